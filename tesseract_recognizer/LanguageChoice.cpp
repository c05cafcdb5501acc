#include "tesseract_recognizer/LanguageChoice.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <new>
#include <sstream>
#include <utility>

#include "Common/Exception.h"
#include "Common/UnicodeUtils.h"
#include "page_layout/EngineErrors.h"

namespace orv {
namespace {

struct ScriptName {
    std::string_view name;
    ScriptFamily family;
};

// Every script of the orientation model that a supported language is written in. The model
// reports "Japanese" for Han mixed with kana and "Korean" for Han mixed with Hangul, besides the
// plain script names; "Fraktur" is its name for broken Latin type.
constexpr std::array<ScriptName, 10> kScriptNames{{
    {"Latin", ScriptFamily::kLatin},
    {"Fraktur", ScriptFamily::kLatin},
    {"Cyrillic", ScriptFamily::kCyrillic},
    {"Han", ScriptFamily::kHan},
    {"Bopomofo", ScriptFamily::kHan},
    {"Japanese", ScriptFamily::kJapanese},
    {"Hiragana", ScriptFamily::kJapanese},
    {"Katakana", ScriptFamily::kJapanese},
    {"Korean", ScriptFamily::kKorean},
    {"Hangul", ScriptFamily::kKorean},
}};

struct LanguageFamily {
    IDRS::Language language;
    ScriptFamily family;
};

constexpr std::array<LanguageFamily, 10> kLanguageFamilies{{
    {IDRS::kLanguageEnglish, ScriptFamily::kLatin},
    {IDRS::kLanguageGerman, ScriptFamily::kLatin},
    {IDRS::kLanguageFrench, ScriptFamily::kLatin},
    {IDRS::kLanguageSpanish, ScriptFamily::kLatin},
    {IDRS::kLanguageItalian, ScriptFamily::kLatin},
    {IDRS::kLanguageRussian, ScriptFamily::kCyrillic},
    {IDRS::kLanguageJapanese, ScriptFamily::kJapanese},
    {IDRS::kLanguageKorean, ScriptFamily::kKorean},
    {IDRS::kLanguageChineseSimplified, ScriptFamily::kHan},
    {IDRS::kLanguageChineseTraditional, ScriptFamily::kHan},
}};

struct StopWords {
    IDRS::Language language;
    std::string_view words;  // blank-separated, lower case, without accents
};

// Frequent short words that belong to one of the languages only (words shared by two, such as
// "la", "de", "un", "con", "su" or "ne", would blur the count).
constexpr std::array<StopWords, 5> kStopWords{{
    {IDRS::kLanguageEnglish,
     " the and of to is that with was are this which from have for by be it "},
    {IDRS::kLanguageGerman,
     " der die das und ist nicht mit den dem sich auf ein eine einer einen zu von wird sind "
     "auch im "},
    {IDRS::kLanguageFrench,
     " les et des du une est pas qui dans pour sur aux ce cette sont avec au leur leurs elle "
     "mais nous vous "},
    {IDRS::kLanguageSpanish, " el los las y por para sus como pero este esta muy "},
    {IDRS::kLanguageItalian,
     " gli di che della delle dei degli nel nella alla alle per non sono anche questo questa "
     "e "},
}};

// Fewer hits than this, or a runner-up this close, tell nothing.
constexpr int kMinimumHits = 4;

constexpr std::array<std::string_view, 2> kHangulModels{"kor", "Hangul"};

// Calls `visit` with each model of a list in the "a+b" form, until it returns true; true then.
template <class Visit>
bool AnyModel(std::string_view models, Visit visit) {
    std::size_t start = 0;
    while (start <= models.size()) {
        const std::size_t end = std::min(models.find('+', start), models.size());
        if (visit(models.substr(start, end - start))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// True when one of `models` ("a+b") is of a language written in `family`.
bool ReadsFamily(std::string_view models, ScriptFamily family) {
    return AnyModel(models, [family](std::string_view model) {
        const std::optional<IDRS::Language> language = LanguageOfModel(model);
        return language && FamilyOfLanguage(*language) == family;
    });
}

// The family of the script a character is written in; kOther for digits, marks and anything
// unsupported. Kana and Han count as Japanese, since a Japanese model gives both.
ScriptFamily FamilyOfCharacter(UInt32 cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0xC0 && cp <= 0x24F)) {
        return ScriptFamily::kLatin;
    }
    if (cp >= 0x400 && cp <= 0x4FF) {
        return ScriptFamily::kCyrillic;
    }
    if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF)) {
        return ScriptFamily::kJapanese;
    }
    if ((cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF)) {
        return ScriptFamily::kHan;
    }
    if ((cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x3130 && cp <= 0x318F)) {
        return ScriptFamily::kKorean;
    }
    return ScriptFamily::kOther;
}

// The share of the characters of `text` other than blanks that are written in `family` (Han
// counting for Japanese too); 0 for text without such characters or that is not UTF-8.
double ShareOfFamily(std::string_view text, ScriptFamily family) {
    int wanted = 0;
    int counted = 0;
    for (std::size_t at = 0; at < text.size();) {
        UInt32 cp = static_cast<unsigned char>(text[at]);
        std::size_t consumed = 1;
        if (cp >= 0x80) {
            try {
                Uni::CodePoint_from_UTF8_Multi(reinterpret_cast<const byte*>(text.data() + at),
                                               text.size() - at, cp, consumed);
            } catch (const Uni::UnicodeException&) {
                return 0;
            }
            if (consumed == 0) {
                return 0;
            }
        }
        at += consumed;
        if (cp == ' ' || cp == '\n' || cp == '\t' || cp == '\r') {
            continue;
        }
        ++counted;
        const ScriptFamily of = FamilyOfCharacter(cp);
        if (of == family || (family == ScriptFamily::kJapanese && of == ScriptFamily::kHan)) {
            ++wanted;
        }
    }
    return counted > 0 ? static_cast<double>(wanted) / counted : 0;
}

// The characters of `reading` that `other` does not give as often, each once per time it is
// read beyond that.
std::vector<SampleSymbol> UnsharedSymbols(const SampleReading& reading,
                                          const SampleReading& other) {
    std::map<std::string, int> shared;
    for (const SampleSymbol& symbol : other.symbols) {
        ++shared[symbol.text];
    }
    std::vector<SampleSymbol> unshared;
    for (const SampleSymbol& symbol : reading.symbols) {
        int& left = shared[symbol.text];
        if (left > 0) {
            --left;
        } else {
            unshared.push_back(symbol);
        }
    }
    return unshared;
}

// The median confidence of `symbols` (the upper one of an even count); 0 when there are none.
float MedianConfidence(std::vector<SampleSymbol> symbols) {
    if (symbols.empty()) {
        return 0;
    }
    const auto middle = symbols.begin() + static_cast<std::ptrdiff_t>(symbols.size() / 2);
    std::nth_element(
        symbols.begin(), middle, symbols.end(),
        [](const SampleSymbol& a, const SampleSymbol& b) { return a.confidence < b.confidence; });
    return middle->confidence;
}

// The word `token` stands for, in lower-case ASCII letters, when it can be a common word: marks
// around it are dropped and accented letters left out; tokens with digits or marks inside (codes,
// amounts, "12/19E") and single capitals (initials, grades) count as nothing.
std::string CommonWordOf(const std::string& token) {
    const auto isMark = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && !std::isalnum(byte);
    };
    std::size_t begin = 0;
    std::size_t end = token.size();
    while (begin < end && isMark(token[begin])) {
        ++begin;
    }
    while (end > begin && isMark(token[end - 1])) {
        --end;
    }
    std::string letters;
    for (std::size_t i = begin; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(token[i]);
        if (byte >= 0x80) {
            continue;
        }
        if (!std::isalpha(byte)) {
            return "";
        }
        letters += static_cast<char>(std::tolower(byte));
    }
    if (letters.size() == 1 && end - begin == 1 &&
        std::isupper(static_cast<unsigned char>(token[begin]))) {
        return "";
    }
    return letters;
}

constexpr const char* kEnglishModel = "eng";

bool IsAllowed(IDRS::Language language, const IDRS::AnalysisRequest& analysis) {
    const auto& allowed = analysis.allowedLanguages;
    return allowed.empty() || std::find(allowed.begin(), allowed.end(), language) != allowed.end();
}

// An upright copy of `page` when it must be turned clockwise by `degrees` to be read; nothing when
// it lies upright already (the original is read then).
std::optional<GreyPage> TurnedCopy(const GreyPage& page, IDRS::PageOrientation degrees) {
    if (degrees == 0) {
        return std::nullopt;
    }
    GreyPage copy;
    copy.pix = PixPtr(pixCopy(nullptr, page.pix.get()));
    if (copy.pix == nullptr) {
        throw std::bad_alloc();
    }
    copy.scale = page.scale;
    copy.resolution = page.resolution;
    copy.layoutResolution = page.layoutResolution;
    TurnClockwise(copy, degrees);
    return copy;
}

}  // namespace

ScriptFamily FamilyOfScript(std::string_view script) {
    for (const ScriptName& entry : kScriptNames) {
        if (entry.name == script) {
            return entry.family;
        }
    }
    return ScriptFamily::kOther;
}

IDRS::Language DefaultLanguageOf(ScriptFamily family) {
    switch (family) {
        case ScriptFamily::kHan:
            return IDRS::kLanguageChineseSimplified;
        case ScriptFamily::kCyrillic:
            return IDRS::kLanguageRussian;
        case ScriptFamily::kJapanese:
            return IDRS::kLanguageJapanese;
        case ScriptFamily::kKorean:
            return IDRS::kLanguageKorean;
        case ScriptFamily::kLatin:
        case ScriptFamily::kOther:
            break;
    }
    return IDRS::kLanguageEnglish;
}

std::optional<IDRS::Language> LanguageOfModel(std::string_view model) {
    for (const IDRS::LanguageCode& entry : IDRS::kLanguageCodes) {
        if (ModelNameOf(entry.language) == model) {
            return entry.language;
        }
    }
    return std::nullopt;
}

ScriptFamily FamilyOfLanguage(IDRS::Language language) {
    for (const LanguageFamily& entry : kLanguageFamilies) {
        if (entry.language == language) {
            return entry.family;
        }
    }
    return ScriptFamily::kOther;
}

bool ReadsAsTraditional(const SampleReading& simplified, const SampleReading& traditional) {
    const std::vector<SampleSymbol> simplifiedOnly = UnsharedSymbols(simplified, traditional);
    const std::vector<SampleSymbol> traditionalOnly = UnsharedSymbols(traditional, simplified);
    return !traditionalOnly.empty() &&
           MedianConfidence(traditionalOnly) >= MedianConfidence(simplifiedOnly) + kHanFormMargin;
}

std::optional<IDRS::Language> GuessLatinLanguage(std::string_view text) {
    std::array<int, kStopWords.size()> hits{};
    std::istringstream words{std::string(text)};
    std::string word;
    while (words >> word) {
        const std::string letters = CommonWordOf(word);
        if (letters.empty()) {
            continue;
        }
        const std::string key = " " + letters + " ";
        for (std::size_t i = 0; i < kStopWords.size(); ++i) {
            if (kStopWords[i].words.find(key) != std::string_view::npos) {
                ++hits[i];
            }
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < hits.size(); ++i) {
        if (hits[i] > hits[best]) {
            best = i;
        }
    }
    int runnerUp = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (i != best) {
            runnerUp = std::max(runnerUp, hits[i]);
        }
    }
    // A clear lead: at least the minimum, and half as many again as the next language.
    if (hits[best] < kMinimumHits || 2 * hits[best] < 3 * runnerUp) {
        return std::nullopt;
    }
    return kStopWords[best].language;
}

bool ReadsHangul(std::string_view models) {
    return AnyModel(models, [](std::string_view model) {
        return std::find(kHangulModels.begin(), kHangulModels.end(), model) != kHangulModels.end();
    });
}

bool ReadsHanCharacters(std::string_view models) {
    return ReadsFamily(models, ScriptFamily::kHan) || ReadsFamily(models, ScriptFamily::kJapanese);
}

LanguageChoice::LanguageChoice(ModelFolder folder, SampleReader readSample)
    : m_folder(std::move(folder)), m_readSample(std::move(readSample)) {}

std::optional<std::string_view> LanguageChoice::InstalledModel(IDRS::Language language) const {
    const std::optional<std::string_view> model = ModelNameOf(language);
    return model && m_folder.Has(*model) ? model : std::nullopt;
}

std::string LanguageChoice::ScriptToRead(const std::string& script, float confidence,
                                         const IDRS::AnalysisRequest& analysis,
                                         const GreyPage& page, IDRS::PageOrientation degrees) {
    if (FamilyOfScript(script) != ScriptFamily::kCyrillic || confidence >= kClearScriptConfidence) {
        return script;
    }
    const std::optional<std::string> russian = AllowedModel(IDRS::kLanguageRussian, analysis);
    const std::optional<std::string> english = AllowedModel(IDRS::kLanguageEnglish, analysis);
    if (!russian || !english) {
        return script;
    }
    const std::optional<GreyPage> turned = TurnedCopy(page, degrees);
    const GreyPage& upright = turned ? *turned : page;
    const int russianConfidence = m_readSample(*russian, upright, kLatinSampleInches).confidence;
    const int englishConfidence = m_readSample(*english, upright, kLatinSampleInches).confidence;
    return englishConfidence > russianConfidence ? std::string("Latin") : script;
}

std::string LanguageChoice::ModelsFor(const std::vector<IDRS::Language>& languages,
                                      const std::string& script,
                                      const IDRS::AnalysisRequest& analysis, const GreyPage* page,
                                      IDRS::PageOrientation degrees) {
    static constexpr const char* kWhere = "TesseractRecognizer::ProcessPage";
    std::vector<std::string> models;
    const auto add = [&models](std::string_view model) {
        if (std::find(models.begin(), models.end(), model) == models.end()) {
            models.emplace_back(model);
        }
    };
    for (const IDRS::Language language : languages) {
        if (language == IDRS::kLanguageDetect) {
            add(DetectedModel(script, analysis, page, degrees));
            continue;
        }
        const std::optional<std::string_view> model = InstalledModel(language);
        if (!model) {
            RaiseEngineError(IDRS::kErrorInvalidLanguageSet, kWhere, __LINE__);
        }
        add(*model);
    }
    if (models.empty()) {
        RaiseEngineError(IDRS::kErrorInvalidLanguageSet, kWhere, __LINE__);
    }
    return JoinModels(models);
}

// The model a page of `script` is read with when its language is to be detected: the model of the
// script's language, when that language is allowed and installed; English otherwise.
std::string LanguageChoice::DetectedModel(const std::string& script,
                                          const IDRS::AnalysisRequest& analysis,
                                          const GreyPage* page, IDRS::PageOrientation degrees) {
    const ScriptFamily family = FamilyOfScript(script);
    const bool sampled = family == ScriptFamily::kLatin || family == ScriptFamily::kHan;
    std::optional<GreyPage> turned;
    if (page != nullptr && sampled && (turned = TurnedCopy(*page, degrees))) {
        page = &*turned;
    }
    std::optional<std::string> chosen;
    if (family == ScriptFamily::kLatin) {
        chosen = LatinModel(analysis, page);
    } else if (family == ScriptFamily::kHan && page != nullptr) {
        chosen = HanModel(analysis, *page);
    }
    if (!chosen) {
        chosen = AllowedModel(DefaultLanguageOf(family), analysis);
    }
    if (!chosen && family == ScriptFamily::kHan) {
        // Only Traditional is allowed.
        chosen = AllowedModel(IDRS::kLanguageChineseTraditional, analysis);
    }
    return chosen ? *chosen : std::string(kEnglishModel);
}

// A Latin page: the language whose common words an English reading of a sample shows most.
// Nothing when none stands out: English then, which reads forms and tables of names and numbers
// better than the Latin script model (and loads in a fraction of its time).
std::optional<std::string> LanguageChoice::LatinModel(const IDRS::AnalysisRequest& analysis,
                                                      const GreyPage* upright) {
    if (upright == nullptr) {
        return std::nullopt;
    }
    const SampleReading sample = m_readSample(kEnglishModel, *upright, kLatinSampleInches);
    const std::optional<IDRS::Language> guess = GuessLatinLanguage(sample.text);
    return guess ? AllowedModel(*guess, analysis) : std::nullopt;
}

// A Han page: a sample read with both Chinese models tells Simplified from Traditional (see
// ReadsAsTraditional).
std::optional<std::string> LanguageChoice::HanModel(const IDRS::AnalysisRequest& analysis,
                                                    const GreyPage& upright) {
    const std::optional<std::string> simplified =
        AllowedModel(IDRS::kLanguageChineseSimplified, analysis);
    const std::optional<std::string> traditional =
        AllowedModel(IDRS::kLanguageChineseTraditional, analysis);
    if (!simplified || !traditional) {
        return std::nullopt;  // nothing to choose: the one allowed form, if any, is read
    }
    const SampleReading simplifiedSample = m_readSample(*simplified, upright, kHanSampleInches);
    const SampleReading traditionalSample = m_readSample(*traditional, upright, kHanSampleInches);
    return ReadsAsTraditional(simplifiedSample, traditionalSample) ? traditional : simplified;
}

std::optional<std::string> LanguageChoice::SecondScriptModel(
    const std::string& models, const std::string& script, const GreyPage& doubtful,
    float confidence, const IDRS::AnalysisRequest& analysis) {
    const ScriptFamily family = FamilyOfScript(script);
    // Japanese is written in Han characters too.
    const bool read =
        ReadsFamily(models, family) || (family == ScriptFamily::kHan && ReadsHanCharacters(models));
    if (family == ScriptFamily::kOther || read) {
        return std::nullopt;
    }
    std::optional<std::string> other = AllowedModel(DefaultLanguageOf(family), analysis);
    if (family == ScriptFamily::kHan) {
        const std::optional<std::string> form = HanModel(analysis, doubtful);
        other = form    ? form
                : other ? other
                        : AllowedModel(IDRS::kLanguageChineseTraditional, analysis);
    }
    if (!other) {
        return std::nullopt;
    }
    // The lines are all read at most once more: the sheet is less than the sample band.
    const SampleReading reading = m_readSample(*other, doubtful, kLatinSampleInches);
    // Figures read surely by any model: a sure reading counts only when it is mostly letters of
    // the script named.
    if (static_cast<float>(reading.confidence) < confidence + kForeignScriptMargin ||
        ShareOfFamily(reading.text, family) < kForeignScriptShare) {
        return std::nullopt;
    }
    if (family == ScriptFamily::kLatin) {
        // Lines in another Latin language than English, when their words tell.
        const std::optional<IDRS::Language> guess = GuessLatinLanguage(reading.text);
        if (const std::optional<std::string> model =
                guess ? AllowedModel(*guess, analysis) : std::nullopt) {
            other = model;
        }
    }
    return other;
}

std::string LanguageChoice::LeadingScriptFirst(const std::string& models, const std::string& mixed,
                                               const std::vector<LineText>& lines) {
    std::string other;
    if (mixed.size() > models.size() + 1 &&
        mixed.compare(0, models.size() + 1, models + "+") == 0) {
        other = mixed.substr(models.size() + 1);
    } else if (mixed.size() > models.size() + 1 &&
               mixed.compare(mixed.size() - models.size() - 1, std::string::npos, "+" + models) ==
                   0) {
        other = mixed.substr(0, mixed.size() - models.size() - 1);
    } else {
        return mixed;  // not a mix of `models` with another script's
    }
    // The family of the first model of a list ("rus+eng": Cyrillic).
    const auto familyOf = [](std::string_view list) {
        const std::optional<IDRS::Language> language =
            LanguageOfModel(list.substr(0, list.find('+')));
        return language ? FamilyOfLanguage(*language) : ScriptFamily::kOther;
    };
    const ScriptFamily otherFamily = familyOf(other);
    const ScriptFamily ownFamily = familyOf(models);
    double otherArea = 0;
    double allArea = 0;
    for (const LineText& line : lines) {
        allArea += line.area;
        if (ShareOfFamily(line.text, otherFamily) > ShareOfFamily(line.text, ownFamily)) {
            otherArea += line.area;
        }
    }
    const bool otherLeads = otherArea > allArea / 2;
    return otherLeads ? other + "+" + models : models + "+" + other;
}

// The installed model of `language`, if the language is allowed.
std::optional<std::string> LanguageChoice::AllowedModel(
    IDRS::Language language, const IDRS::AnalysisRequest& analysis) const {
    if (!IsAllowed(language, analysis)) {
        return std::nullopt;
    }
    const std::optional<std::string_view> model = InstalledModel(language);
    return model ? std::optional<std::string>(*model) : std::nullopt;
}

}  // namespace orv
