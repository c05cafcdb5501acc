// Script names to languages and models, the Latin language guess, and the Korean models that are
// read without layout analysis.

#include "tesseract_recognizer/ScriptLanguages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

// Names must match exactly: "latin", a trailing space and the empty string all become kOther.
// Every kOther script defaults to English.
TEST(FamilyOfScript, KnowsEveryNameTheOrientationModelGivesASupportedLanguage) {
    const struct {
        const char* script;
        ScriptFamily family;
        IDRS::Language language;  // read as when nothing more is known
    } cases[] = {
        {"Latin", ScriptFamily::kLatin, IDRS::kLanguageEnglish},
        {"Fraktur", ScriptFamily::kLatin, IDRS::kLanguageEnglish},
        {"Cyrillic", ScriptFamily::kCyrillic, IDRS::kLanguageRussian},
        {"Han", ScriptFamily::kHan, IDRS::kLanguageChineseSimplified},
        {"Japanese", ScriptFamily::kJapanese, IDRS::kLanguageJapanese},
        {"Hiragana", ScriptFamily::kJapanese, IDRS::kLanguageJapanese},
        {"Katakana", ScriptFamily::kJapanese, IDRS::kLanguageJapanese},
        {"Korean", ScriptFamily::kKorean, IDRS::kLanguageKorean},
        {"Hangul", ScriptFamily::kKorean, IDRS::kLanguageKorean},
        {"Arabic", ScriptFamily::kOther, IDRS::kLanguageEnglish},
        {"Greek", ScriptFamily::kOther, IDRS::kLanguageEnglish},
        {"", ScriptFamily::kOther, IDRS::kLanguageEnglish},
        {"latin", ScriptFamily::kOther, IDRS::kLanguageEnglish},
        {"Korean ", ScriptFamily::kOther, IDRS::kLanguageEnglish},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.family, FamilyOfScript(c.script)) << c.script;
        // DefaultLanguageOf sees only the family, so all scripts of one family share one default
        // language.
        EXPECT_EQ(c.language, DefaultLanguageOf(FamilyOfScript(c.script))) << c.script;
    }
}

// The vector is compared whole, order included. kLanguageDetect and the value 5 must yield no
// models at all.
TEST(DetectionModelsOf, EndsWithAModelOfTheLanguageOrItsScript) {
    const struct {
        IDRS::Language language;
        std::vector<std::string_view> models;
    } cases[] = {
        {IDRS::kLanguageEnglish, {"eng"}},
        {IDRS::kLanguageFrench, {"fra"}},
        {IDRS::kLanguageRussian, {"rus", "Cyrillic"}},
        {IDRS::kLanguageJapanese, {"jpn", "Japanese"}},
        {IDRS::kLanguageKorean, {"Hangul", "kor"}},
        {IDRS::kLanguageChineseSimplified, {"HanS", "chi_sim"}},
        {IDRS::kLanguageChineseTraditional, {"HanT", "chi_tra"}},
        {IDRS::kLanguageDetect, {}},
        {5, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.models, DetectionModelsOf(c.language)) << c.language;
    }
}

// A language is returned only when its common words lead. Samples with no common words, or with a
// German-French tie, yield nullopt.
TEST(GuessLatinLanguage, FollowsTheCommonWordsOfASample) {
    const struct {
        const char* text;
        std::optional<IDRS::Language> language;
    } cases[] = {
        // As an English model reads them: accents lost or mangled.
        {"Die Prufung der Heizungsanlage ergab keine Mangel und ist nicht mit den Kosten",
         IDRS::kLanguageGerman},
        {"Les producteurs arrivent avant l'aube pour installer leurs etals, et l'odeur du pain",
         IDRS::kLanguageFrench},
        {"Los ninos ayudabamos a pelar las gambas y a cortar el pimiento, pero por la tarde",
         IDRS::kLanguageSpanish},
        {"Il proprietario conosce i gusti di ogni cliente e consiglia sempre il libro che per",
         IDRS::kLanguageItalian},
        {"The northern terminal handled more containers this quarter than in any of the",
         IDRS::kLanguageEnglish},
        // Upper case and punctuation do not hide a word.
        {"DER Bahnhof, DIE Gleise; UND das Dach. Das ist alt.", IDRS::kLanguageGerman},
        // Too few common words, or two languages alike.
        {"", std::nullopt},
        {"Bahnhof Gleise Dach", std::nullopt},
        {"der die und les et des", std::nullopt},
        {"12 345 6789 -- ..", std::nullopt},
        // Codes, amounts and single capitals are not words: "E" is no Italian "and".
        {"Sales 12/19E 12/20E 12/21E E E E E and the of to", IDRS::kLanguageEnglish},
        {"E E E E Y Y Y Y", std::nullopt},
        {"und1 d3r die-das und/der", std::nullopt},
        // Marks around a word do not hide it.
        {"(und) \"der\" die, das.", IDRS::kLanguageGerman},
    };
    for (const auto& c : cases) {
        // Case and surrounding marks are ignored. Tokens with digits, inner marks ("die-das",
        // "und/der") or a lone capital count for nothing. In the Sales sample only "and the of to"
        // count, so it reads as English.
        EXPECT_EQ(c.language, GuessLatinLanguage(c.text)) << c.text;
    }
}

// The list is split on '+', and a part must equal kor or Hangul exactly: "korx" fails. Empty parts
// beside kor do not change the answer, and an empty list reads no Hangul.
TEST(ReadsHangul, LooksAtEveryModelOfTheList) {
    const struct {
        const char* models;
        bool hangul;
    } cases[] = {
        {"eng", false},       {"eng+deu", false},      {"jpn+chi_sim", false}, {"kor", true},
        {"eng+Hangul", true}, {"Latin+kor+eng", true}, {"korx", false},        {"", false},
        {"kor+", true},       {"+kor", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hangul, ReadsHangul(c.models)) << c.models;
    }
}

}  // namespace
}  // namespace orv
