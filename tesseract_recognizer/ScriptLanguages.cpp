#include "tesseract_recognizer/ScriptLanguages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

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

}  // namespace orv
