#include "tesseract_recognizer/LanguageChoice.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <new>
#include <sstream>
#include <utility>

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

struct LanguageModels {
    IDRS::Language language;
    std::array<std::string_view, 2> models;  // best first; empty: none more
};

// Measured on clean pages: Russian and Japanese read as well with their own models, which load
// faster than the script models; the Hangul script model reads Korean better than kor.
constexpr std::array<LanguageModels, 10> kDetectionModels{{
    {IDRS::kLanguageEnglish, {"eng", ""}},
    {IDRS::kLanguageGerman, {"deu", ""}},
    {IDRS::kLanguageFrench, {"fra", ""}},
    {IDRS::kLanguageSpanish, {"spa", ""}},
    {IDRS::kLanguageItalian, {"ita", ""}},
    {IDRS::kLanguageRussian, {"rus", "Cyrillic"}},
    {IDRS::kLanguageJapanese, {"jpn", "Japanese"}},
    {IDRS::kLanguageKorean, {"Hangul", "kor"}},
    {IDRS::kLanguageChineseSimplified, {"HanS", "chi_sim"}},
    {IDRS::kLanguageChineseTraditional, {"HanT", "chi_tra"}},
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

template <std::size_t N>
bool HasAnyModel(std::string_view models, const std::array<std::string_view, N>& wanted) {
    std::size_t start = 0;
    while (start <= models.size()) {
        const std::size_t end = std::min(models.find('+', start), models.size());
        const std::string_view part = models.substr(start, end - start);
        if (std::find(wanted.begin(), wanted.end(), part) != wanted.end()) {
            return true;
        }
        start = end + 1;
    }
    return false;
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

// A copy of `page` that can be turned without touching the original.
GreyPage CopyOf(const GreyPage& page) {
    GreyPage copy;
    copy.pix = PixPtr(pixCopy(nullptr, page.pix.get()));
    if (copy.pix == nullptr) {
        throw std::bad_alloc();
    }
    copy.scale = page.scale;
    copy.resolution = page.resolution;
    copy.layoutResolution = page.layoutResolution;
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

std::vector<std::string_view> DetectionModelsOf(IDRS::Language language) {
    std::vector<std::string_view> models;
    for (const LanguageModels& entry : kDetectionModels) {
        if (entry.language == language) {
            for (const std::string_view model : entry.models) {
                if (!model.empty()) {
                    models.push_back(model);
                }
            }
        }
    }
    return models;
}

std::vector<HanModels> HanModelChoices() {
    return {{"HanS", "HanT"}, {"chi_sim", "chi_tra"}};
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
    return HasAnyModel(models, kHangulModels);
}

LanguageChoice::LanguageChoice(ModelFolder folder, SampleReader readSample)
    : m_folder(std::move(folder)), m_readSample(std::move(readSample)) {}

std::optional<std::string_view> LanguageChoice::InstalledModel(IDRS::Language language) const {
    const std::optional<std::string_view> model = ModelNameOf(language);
    return model && m_folder.Has(*model) ? model : std::nullopt;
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

// The model a page of `script` is read with when its language is to be detected: the best
// installed model of the script's language, when that language is allowed; English otherwise.
std::string LanguageChoice::DetectedModel(const std::string& script,
                                          const IDRS::AnalysisRequest& analysis,
                                          const GreyPage* page, IDRS::PageOrientation degrees) {
    const ScriptFamily family = FamilyOfScript(script);
    const bool sampled = family == ScriptFamily::kLatin || family == ScriptFamily::kHan;
    std::optional<GreyPage> turned;
    if (page != nullptr && sampled && degrees != 0) {
        turned = CopyOf(*page);
        TurnClockwise(*turned, degrees);
        page = &*turned;
    }
    std::optional<std::string> chosen;
    if (family == ScriptFamily::kLatin) {
        chosen = LatinModel(analysis, page);
    } else if (family == ScriptFamily::kHan && page != nullptr) {
        chosen = HanModel(analysis, *page);
    }
    if (!chosen) {
        chosen = BestModelOf(DefaultLanguageOf(family), analysis);
    }
    if (!chosen && family == ScriptFamily::kHan) {
        // Only Traditional is allowed.
        chosen = BestModelOf(IDRS::kLanguageChineseTraditional, analysis);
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
    const SampleReading sample = m_readSample(kEnglishModel, *upright);
    const std::optional<IDRS::Language> guess = GuessLatinLanguage(sample.text);
    return guess ? BestModelOf(*guess, analysis) : std::nullopt;
}

// A Han page: Simplified when a sample reads confidently as Simplified; else Traditional when the
// sample reads clearly more confidently as Traditional (see kTraditionalConfidenceMargin).
std::optional<std::string> LanguageChoice::HanModel(const IDRS::AnalysisRequest& analysis,
                                                    const GreyPage& upright) {
    if (!IsAllowed(IDRS::kLanguageChineseSimplified, analysis) ||
        !IsAllowed(IDRS::kLanguageChineseTraditional, analysis)) {
        return std::nullopt;  // nothing to choose: the one allowed form, if any, is read
    }
    for (const HanModels& pair : HanModelChoices()) {
        if (!m_folder.Has(pair.simplified) || !m_folder.Has(pair.traditional)) {
            continue;
        }
        const std::string simplified(pair.simplified);
        const std::string traditional(pair.traditional);
        const int simplifiedConfidence = m_readSample(simplified, upright).confidence;
        if (simplifiedConfidence >= kConfidentSimplified) {
            return simplified;
        }
        const int traditionalConfidence = m_readSample(traditional, upright).confidence;
        return traditionalConfidence >= simplifiedConfidence + kTraditionalConfidenceMargin
                   ? traditional
                   : simplified;
    }
    return std::nullopt;
}

// The first installed model that reads `language` when detected, if the language is allowed.
std::optional<std::string> LanguageChoice::BestModelOf(
    IDRS::Language language, const IDRS::AnalysisRequest& analysis) const {
    if (!IsAllowed(language, analysis)) {
        return std::nullopt;
    }
    for (const std::string_view model : DetectionModelsOf(language)) {
        if (m_folder.Has(model)) {
            return std::string(model);
        }
    }
    return std::nullopt;
}

}  // namespace orv
