// Which models read a page: the models of the listed languages, the model of a detected language
// from the script and a sample (made up here), script names to languages, the Latin language
// guess, Simplified or Traditional from two readings, the second script of a mixed page, and the
// Korean models that are read without layout analysis.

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

const SampleReading kGermanSample{
    "Die Prufung der Heizung ist nicht mit den Kosten und das", 80, {}};

// A band of a Simplified and of a Traditional page read with each Chinese model: both give 的 and
// 在 alike; where they differ, each model gives its own form, and the Simplified model is less
// sure of Traditional glyphs than of its own (the Traditional model is sure of both, as measured).
const SampleReading kSimplifiedPageAsSimplified{
    "的们在书馆的", 90, {{"的", 99}, {"们", 98}, {"在", 97}, {"书", 97}, {"馆", 96}, {"的", 99}}};
const SampleReading kSimplifiedPageAsTraditional{
    "的們在書館的", 90, {{"的", 98}, {"們", 96}, {"在", 97}, {"書", 96}, {"館", 95}, {"的", 98}}};
const SampleReading kTraditionalPageAsSimplified{
    "的们在书馆的", 90, {{"的", 98}, {"们", 90}, {"在", 97}, {"书", 92}, {"馆", 88}, {"的", 98}}};
const SampleReading kTraditionalPageAsTraditional{
    "的們在書館的", 90, {{"的", 99}, {"們", 98}, {"在", 98}, {"書", 97}, {"館", 97}, {"的", 99}}};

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
    // Detection reads with the model a job naming the language reads with.
    {"CyrillicWithItsLanguageModel",
     {"eng", "rus", "Cyrillic"},
     {IDRS::kLanguageDetect},
     "Cyrillic",
     {},
     {},
     "rus"},
    {"ScriptModelAloneIsNoLanguage",
     {"eng", "Cyrillic", "Hangul"},
     {IDRS::kLanguageDetect},
     "Cyrillic",
     {},
     {},
     "eng"},
    {"UnsupportedScriptIsReadAsEnglish",
     {"eng", "rus"},
     {IDRS::kLanguageDetect},
     "Arabic",
     {},
     {},
     "eng"},
    {"HanSurerAsSimplified",
     {"eng", "chi_sim", "chi_tra", "HanS", "HanT"},
     {IDRS::kLanguageDetect},
     "Han",
     {},
     {{"chi_sim", kSimplifiedPageAsSimplified}, {"chi_tra", kSimplifiedPageAsTraditional}},
     "chi_sim"},
    {"HanSurerAsTraditional",
     {"eng", "chi_sim", "chi_tra"},
     {IDRS::kLanguageDetect},
     "Han",
     {},
     {{"chi_sim", kTraditionalPageAsSimplified}, {"chi_tra", kTraditionalPageAsTraditional}},
     "chi_tra"},
    {"HanWithTraditionalAloneAllowed",
     {"eng", "chi_sim", "chi_tra"},
     {IDRS::kLanguageDetect},
     "Han",
     {IDRS::kLanguageChineseTraditional},
     {},
     "chi_tra"},
    {"HanWithTraditionalAloneInstalled",
     {"eng", "chi_tra"},
     {IDRS::kLanguageDetect},
     "Han",
     {},
     {},
     "chi_tra"},
};

TEST(LanguageChoice, ReadsTheListedLanguagesOrTheDetectedOne) {
    GreyPage page;
    page.pix = PixPtr(pixCreate(40, 20, 8));
    page.resolution = 300;
    for (const ChoiceCase& c : kChoiceCases) {
        SCOPED_TRACE(c.name);
        const StandInModels installed(c.installed);
        LanguageChoice choice(
            installed.Folder(), [&c](const std::string& models, const GreyPage&, int) {
                const auto sample = c.samples.find(models);
                return sample != c.samples.end() ? sample->second : SampleReading{};
            });
        IDRS::AnalysisRequest analysis;
        analysis.allowedLanguages = c.allowed;
        EXPECT_EQ(c.models, choice.ModelsFor(c.languages, c.script, analysis, &page, 0));
    }
}

// A receipt in faded Latin print that the orientation model calls Cyrillic, unsure: the Russian
// model reads its letters as the Cyrillic ones they look like, less surely than English does.
TEST(LanguageChoice, ReadsAnUnsureCyrillicFindingAsLatinWhenEnglishReadsItMoreSurely) {
    const struct {
        const char* name;
        std::string script;
        float confidence;
        std::vector<IDRS::Language> allowed;  // empty: any
        int russian;                          // the sample's confidence with each model
        int english;
        const char* read;  // the script the page is read as
        int samples;       // readings asked for
    } cases[] = {
        {"UnsureAndEnglishSurer", "Cyrillic", 0.16f, {}, 41, 73, "Latin", 2},
        {"UnsureAndRussianSurer", "Cyrillic", 0.5f, {}, 91, 45, "Cyrillic", 2},
        {"UnsureAndAlike", "Cyrillic", 0.5f, {}, 60, 60, "Cyrillic", 2},
        {"SureOfCyrillic", "Cyrillic", 1.9f, {}, 41, 73, "Cyrillic", 0},
        {"OtherScriptsUnsure", "Han", 0.1f, {}, 41, 73, "Han", 0},
        {"RussianNotAllowed", "Cyrillic", 0.1f, {IDRS::kLanguageEnglish}, 41, 73, "Cyrillic", 0},
        {"EnglishNotAllowed", "Cyrillic", 0.1f, {IDRS::kLanguageRussian}, 41, 73, "Cyrillic", 0},
    };
    const StandInModels installed({"eng", "rus"});
    GreyPage page;
    page.pix = PixPtr(pixCreate(40, 20, 8));
    page.resolution = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int samples = 0;
        LanguageChoice choice(
            installed.Folder(), [&](const std::string& models, const GreyPage& upright, int) {
                ++samples;
                // Sampled upright: the page below lies turned by a quarter.
                EXPECT_EQ(20, PixWidth(upright.pix.get()));
                return SampleReading{"", models == "rus" ? c.russian : c.english, {}};
            });
        IDRS::AnalysisRequest analysis;
        analysis.allowedLanguages = c.allowed;
        EXPECT_EQ(c.read, choice.ScriptToRead(c.script, c.confidence, analysis, page, 90));
        EXPECT_EQ(c.samples, samples);
    }
}

TEST(LanguageChoice, RefusesALanguageWithoutItsModel) {
    const StandInModels installed({"eng"});
    LanguageChoice choice(installed.Folder(),
                          [](const std::string&, const GreyPage&, int) { return SampleReading{}; });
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

// The evidence is where the readings differ, whatever the typeface makes of the whole: the median
// confidence of the characters only one reading gives, each time it gives them.
TEST(ReadsAsTraditional, FollowsTheCharactersTheReadingsDoNotShare) {
    const auto reading = [](std::vector<SampleSymbol> symbols) {
        return SampleReading{"", 0, std::move(symbols)};
    };
    const float sure = 97;
    const struct {
        const char* name;
        SampleReading simplified;
        SampleReading traditional;
        bool traditionalWins;
    } cases[] = {
        {"SimplifiedPage", kSimplifiedPageAsSimplified, kSimplifiedPageAsTraditional, false},
        {"TraditionalPage", kTraditionalPageAsSimplified, kTraditionalPageAsTraditional, true},
        {"SharedCharactersDoNotCount", reading({{"的", 60}, {"们", 90}, {"在", 60}}),
         reading({{"的", 99}, {"們", 89}, {"在", 99}}), false},
        // Two of the four 的 are the Traditional reading's own, and unsure ones.
        {"ARepeatedCharacterCountsEachTime", reading({{"的", 99}, {"的", 99}, {"门", 90}}),
         reading({{"的", 99}, {"的", 99}, {"的", 60}, {"的", 60}, {"門", 95}}), false},
        {"AMisreadCharacterDoesNotDecide",
         reading({{"们", 98}, {"书", 98}, {"馆", 98}, {"图", 10}, {"的", 99}}),
         reading({{"們", 97}, {"書", 97}, {"館", 97}, {"圖", 97}, {"的", 99}}), false},
        {"JustClearlySurer", reading({{"们", sure}}), reading({{"們", sure + kHanFormMargin}}),
         true},
        {"NotClearlySurer", reading({{"们", sure}}),
         reading({{"們", sure + kHanFormMargin - 0.1f}}), false},
        {"EqualReadingsAreSimplified", reading({{"的", 99}, {"在", 99}}),
         reading({{"在", 99}, {"的", 99}}), false},
        {"NothingReadIsSimplified", reading({}), reading({}), false},
        {"OnlyTheTraditionalReadingGaveCharacters", reading({}), reading({{"們", 50}}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.traditionalWins, ReadsAsTraditional(c.simplified, c.traditional)) << c.name;
    }
}

// A page read under detection and its doubtful lines: the model of the second script they are in.
TEST(LanguageChoice, NamesTheModelOfASecondScriptThatReadsItsLinesClearlyBetter) {
    GreyPage lines;
    lines.pix = PixPtr(pixCreate(40, 20, 8));
    lines.resolution = 300;
    const SampleReading english{"Invoice number 2024-117, issued 12 March", 96, {}};
    const SampleReading german{"Die Prufung der Heizung ist nicht mit den Kosten und das", 95, {}};
    const struct {
        const char* name;
        std::vector<std::string> installed;
        std::string models;  // the page was read with
        std::string script;  // of the doubtful lines
        float confidence;    // of the doubtful lines as the page was read
        std::vector<IDRS::Language> allowed;
        Samples samples;
        std::optional<std::string> second;
    } cases[] = {
        {"LatinLinesOnACyrillicPage",
         {"eng", "rus"},
         "rus",
         "Latin",
         50,
         {},
         {{"eng", english}},
         "eng"},
        {"GermanLinesTellTheirLanguage",
         {"eng", "deu", "rus"},
         "rus",
         "Latin",
         50,
         {},
         {{"eng", german}},
         "deu"},
        {"NotClearlyBetter",
         {"eng", "rus"},
         "rus",
         "Latin",
         static_cast<float>(english.confidence - kForeignScriptMargin) + 0.5f,
         {},
         {{"eng", english}},
         std::nullopt},
        {"JustClearlyBetter",
         {"eng", "rus"},
         "rus",
         "Latin",
         static_cast<float>(english.confidence - kForeignScriptMargin),
         {},
         {{"eng", english}},
         "eng"},
        {"ScriptTheModelsRead",
         {"eng", "deu", "rus"},
         "deu+rus",
         "Latin",
         50,
         {},
         {{"eng", english}},
         std::nullopt},
        {"HanLinesOnAJapanesePage",
         {"eng", "jpn", "chi_sim", "chi_tra"},
         "jpn",
         "Han",
         50,
         {},
         {{"chi_sim", kSimplifiedPageAsSimplified}},
         std::nullopt},
        {"FiguresAreNoScript",
         {"eng", "rus"},
         "eng",
         "Cyrillic",
         40,
         {},
         {{"rus", {"187.1 386.1 156.5 (30.9) 2210 2600", 95, {}}}},
         std::nullopt},
        {"MostlyLettersOfTheScript",
         {"eng", "rus"},
         "eng",
         "Cyrillic",
         40,
         {},
         {{"rus", {"Счёт № 2024-117 от 12 марта", 95, {}}}},
         "rus"},
        {"UnsupportedScript",
         {"eng", "rus"},
         "rus",
         "Arabic",
         50,
         {},
         {{"eng", english}},
         std::nullopt},
        {"LanguageNotAllowed",
         {"eng", "rus"},
         "rus",
         "Latin",
         50,
         {IDRS::kLanguageRussian, IDRS::kLanguageGerman},
         {{"eng", english}},
         std::nullopt},
        {"ModelNotInstalled",
         {"eng", "rus"},
         "eng",
         "Japanese",
         50,
         {},
         {{"jpn", english}},
         std::nullopt},
        {"JapaneseLinesOnAnEnglishPage",
         {"eng", "jpn"},
         "eng",
         "Japanese",
         40,
         {},
         {{"jpn", {"来月の国際会議では、新しい翻訳システムを発表します。", 93, {}}}},
         "jpn"},
        {"TraditionalLinesOnAnEnglishPage",
         {"eng", "chi_sim", "chi_tra"},
         "eng",
         "Han",
         40,
         {},
         {{"chi_sim", kTraditionalPageAsSimplified}, {"chi_tra", kTraditionalPageAsTraditional}},
         "chi_tra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StandInModels installed(c.installed);
        LanguageChoice choice(
            installed.Folder(), [&c](const std::string& models, const GreyPage&, int) {
                const auto sample = c.samples.find(models);
                return sample != c.samples.end() ? sample->second : SampleReading{};
            });
        IDRS::AnalysisRequest analysis;
        analysis.allowedLanguages = c.allowed;
        EXPECT_EQ(c.second,
                  choice.SecondScriptModel(c.models, c.script, lines, c.confidence, analysis));
    }
}

// A page read with the models of two scripts: the script whose lines cover more of it leads,
// whatever the sample said; lines are counted by area, as a line of Japanese holds fewer
// characters than a line of English as long.
TEST(LanguageChoice, PutsTheModelsOfThePagesLeadingScriptFirst) {
    const LineText russian{"Оплата производится в течение тридцати дней", 100};
    const LineText english{"Payment is due within thirty days of delivery.", 100};
    const LineText japanese{"発表の資料は前日までに事務局へ送ってください。", 100};
    const LineText figures{"2024-117 12.03.2024 5531", 100};
    const struct {
        const char* name;
        std::string models;  // the language of the page chose
        std::string mixed;   // with the second script's, as the sample ordered them
        std::vector<LineText> lines;
        std::string leading;
    } cases[] = {
        {"SampleRight", "eng", "eng+rus", {english, english, russian}, "eng+rus"},
        {"SampleWrong", "eng", "eng+rus", {english, russian, russian}, "rus+eng"},
        {"OtherFirstAndRight", "eng", "rus+eng", {russian, russian, english}, "rus+eng"},
        {"OtherFirstAndWrong", "rus", "eng+rus", {russian, russian, english}, "rus+eng"},
        {"ByAreaNotByLetters",
         "eng",
         "eng+jpn",
         {{english.text, 100}, {japanese.text, 150}},
         "jpn+eng"},
        {"FiguresCountForThePagesOwnScript",
         "eng",
         "eng+rus",
         {english, figures, figures, russian},
         "eng+rus"},
        {"NoLines", "eng", "rus+eng", {}, "eng+rus"},
        {"NotAMixOfTheModels", "deu", "eng+rus", {russian}, "eng+rus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.leading, LanguageChoice::LeadingScriptFirst(c.models, c.mixed, c.lines));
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

TEST(ReadsHanCharacters, LooksAtEveryModelOfTheList) {
    const struct {
        const char* models;
        bool han;
    } cases[] = {
        {"eng", false},    {"rus+eng", false},    {"kor", false},
        {"chi_sim", true}, {"eng+chi_tra", true}, {"jpn+eng", true},
        {"HanS", false},   {"chi_simx", false},   {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.han, ReadsHanCharacters(c.models)) << c.models;
    }
}

}  // namespace
}  // namespace orv
