// Which models read a page: the models of the listed languages, the model of a detected language
// from the script and a sample (made up here), script names to languages and models, the Latin
// language guess, and the Korean models that are read without layout analysis.

#include "tesseract_recognizer/LanguageChoice.h"

#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/ExpectEngineError.h"
#include "tests/support/ScratchFolder.h"

namespace orv {
namespace {

// A model folder whose model files are stand-ins: the choice only asks which ones are there.
class StandInModels {
  public:
    explicit StandInModels(const std::vector<std::string>& models) {
        for (const std::string& model : models) {
            m_folder.Write(model + ".traineddata", "stand-in");
        }
    }

    ModelFolder Folder() const { return ModelFolder(test::Utf8(m_folder.Path())); }

  private:
    test::ScratchFolder m_folder{"orv-choice"};
};

// What a sample of the page reads as with each model; a model not listed reads nothing.
using Samples = std::map<std::string, SampleReading>;

struct ChoiceCase {
    const char* name;
    std::vector<std::string> installed;
    std::vector<IDRS::Language> languages;
    std::string script;
    std::vector<IDRS::Language> allowed;  // empty: any
    Samples samples;
    const char* models;
};

const SampleReading kGermanSample{"Die Prufung der Heizung ist nicht mit den Kosten und das", 80};

const ChoiceCase kChoiceCases[] = {
    {"ListedLanguagesInTheirOrder",
     {"eng", "deu"},
     {IDRS::kLanguageGerman, IDRS::kLanguageEnglish},
     "",
     {},
     {},
     "deu+eng"},
    {"ARepeatedLanguageOnce",
     {"eng"},
     {IDRS::kLanguageEnglish, IDRS::kLanguageEnglish},
     "",
     {},
     {},
     "eng"},
    {"LatinPageInTheLanguageItsSampleShows",
     {"eng", "deu"},
     {IDRS::kLanguageDetect},
     "Latin",
     {},
     {{"eng", kGermanSample}},
     "deu"},
    {"ListedAndDetectedTogether",
     {"eng", "deu"},
     {IDRS::kLanguageEnglish, IDRS::kLanguageDetect},
     "Latin",
     {},
     {{"eng", kGermanSample}},
     "eng+deu"},
    {"LatinLanguageWithoutItsModelIsReadAsEnglish",
     {"eng"},
     {IDRS::kLanguageDetect},
     "Latin",
     {},
     {{"eng", kGermanSample}},
     "eng"},
    {"LatinLanguageNotAllowedIsReadAsEnglish",
     {"eng", "deu"},
     {IDRS::kLanguageDetect},
     "Latin",
     {IDRS::kLanguageEnglish, IDRS::kLanguageFrench},
     {{"eng", kGermanSample}},
     "eng"},
    {"CyrillicWithItsLanguageModel",
     {"eng", "rus", "Cyrillic"},
     {IDRS::kLanguageDetect},
     "Cyrillic",
     {},
     {},
     "rus"},
    {"CyrillicWithTheScriptModelAlone",
     {"eng", "Cyrillic"},
     {IDRS::kLanguageDetect},
     "Cyrillic",
     {},
     {},
     "Cyrillic"},
    {"UnsupportedScriptIsReadAsEnglish",
     {"eng", "rus"},
     {IDRS::kLanguageDetect},
     "Arabic",
     {},
     {},
     "eng"},
    // Han: Simplified when sure of it, else Traditional only when clearly surer.
    {"HanReadConfidentlyAsSimplified",
     {"eng", "HanS", "HanT"},
     {IDRS::kLanguageDetect},
     "Han",
     {},
     {{"HanS", {"", kConfidentSimplified}}, {"HanT", {"", 99}}},
     "HanS"},
    {"HanClearlySurerAsTraditional",
     {"eng", "HanS", "HanT"},
     {IDRS::kLanguageDetect},
     "Han",
     {},
     {{"HanS", {"", 60}}, {"HanT", {"", 60 + kTraditionalConfidenceMargin}}},
     "HanT"},
    {"HanNotClearlySurerAsTraditional",
     {"eng", "HanS", "HanT"},
     {IDRS::kLanguageDetect},
     "Han",
     {},
     {{"HanS", {"", 60}}, {"HanT", {"", 60 + kTraditionalConfidenceMargin - 1}}},
     "HanS"},
    {"HanWithLanguageModelsOnly",
     {"eng", "chi_sim", "chi_tra"},
     {IDRS::kLanguageDetect},
     "Han",
     {},
     {{"chi_sim", {"", 50}}, {"chi_tra", {"", 70}}},
     "chi_tra"},
    {"HanWithTraditionalAloneAllowed",
     {"eng", "HanS", "HanT"},
     {IDRS::kLanguageDetect},
     "Han",
     {IDRS::kLanguageChineseTraditional},
     {},
     "HanT"},
};

TEST(LanguageChoice, ReadsTheListedLanguagesOrTheDetectedOne) {
    GreyPage page;
    page.pix = PixPtr(pixCreate(40, 20, 8));
    page.resolution = 300;
    for (const ChoiceCase& c : kChoiceCases) {
        SCOPED_TRACE(c.name);
        const StandInModels installed(c.installed);
        LanguageChoice choice(installed.Folder(), [&c](const std::string& models, const GreyPage&) {
            const auto sample = c.samples.find(models);
            return sample != c.samples.end() ? sample->second : SampleReading{};
        });
        IDRS::AnalysisRequest analysis;
        analysis.allowedLanguages = c.allowed;
        EXPECT_EQ(c.models, choice.ModelsFor(c.languages, c.script, analysis, &page, 0));
    }
}

TEST(LanguageChoice, RefusesALanguageWithoutItsModel) {
    const StandInModels installed({"eng"});
    LanguageChoice choice(installed.Folder(),
                          [](const std::string&, const GreyPage&) { return SampleReading{}; });
    const IDRS::AnalysisRequest analysis;
    EXPECT_ENGINE_ERROR_CODE(
        choice.ModelsFor({IDRS::kLanguageEnglish, IDRS::kLanguageFrench}, "", analysis, nullptr, 0),
        IDRS::kErrorInvalidLanguageSet);
    EXPECT_ENGINE_ERROR_CODE(choice.ModelsFor({}, "", analysis, nullptr, 0),
                             IDRS::kErrorInvalidLanguageSet);
}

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
        EXPECT_EQ(c.language, DefaultLanguageOf(FamilyOfScript(c.script))) << c.script;
    }
}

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
        // The rule: at least four common words of the language, and half as many again as the
        // next language.
        {"der die das und", IDRS::kLanguageGerman},
        {"der die das", std::nullopt},
        {"der die das und ist nicht | the and of to", IDRS::kLanguageGerman},
        {"der die das und ist | the and of to", std::nullopt},
        {"der die das und ist nicht | the and of to is", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.language, GuessLatinLanguage(c.text)) << c.text;
    }
}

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
