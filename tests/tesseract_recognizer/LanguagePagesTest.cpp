// Small pages of prose in other languages and scripts, read with their own language and with the
// detected language: the right letters (accents, Simplified or Traditional characters,
// Hangul) and the right orientation.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "idrs/ContentWalk.h"
#include "idrs/Recognizer.h"
#include "tesseract_recognizer/TesseractRecognizer.h"
#include "tests/support/EveryLanguage.h"
#include "tests/support/TestPages.h"
#include "tests/tesseract_recognizer/InstalledModels.h"
#include "tests/tesseract_recognizer/ModelFolderFixture.h"
#include "tests/tesseract_recognizer/SharedRecognizer.h"

namespace orv {
namespace {

struct Reading {
    IDRS::PageOrientation orientation = 0;
    std::string text;   // every word, without white space: CJK words are single characters
    std::string words;  // every word with its box, one a line
};

// Every word's text, without white space.
std::string TextOf(const IDRS::PageContentData& content) {
    std::string text;
    IDRS::ForEachWord(content, [&text](const IDRS::WordData& word) {
        for (const IDRS::TextElementData& element : word.elements) {
            text += element.text;
        }
    });
    return text;
}

// Every word with its box, one a line.
std::string WordsOf(const IDRS::PageContentData& content) {
    std::ostringstream words;
    IDRS::ForEachWord(content, [&words](const IDRS::WordData& word) {
        for (const IDRS::TextElementData& element : word.elements) {
            words << element.text;
        }
        words << ' ' << word.box.left << ',' << word.box.top << ',' << word.box.right << ','
              << word.box.bottom << '\n';
    });
    return words.str();
}

test::PageBitmap LoadTestPage(const std::string& page) {
    return test::LoadPage(std::string(ORV_TEST_PAGES_DIR) + "/" + page + ".png");
}

// Reads `bitmap` the way the SDK does: a separate analysis (which finds the script when the
// language is to be detected), then processing told the orientation the analysis found.
Reading Read(IDRS::IRecognizer& recognizer, const test::PageBitmap& bitmap,
             const std::vector<IDRS::Language>& languages) {
    IDRS::AnalysisRequest analysis;
    analysis.detectOrientation = 1;
    analysis.detectLanguage =
        languages == std::vector<IDRS::Language>{IDRS::kLanguageDetect} ? 1 : 0;
    analysis.allowedLanguages = test::EveryLanguage();
    const IDRS::AnalysisOutcome outcome = recognizer.AnalyzePage(bitmap.View(), analysis);
    IDRS::RecognitionRequest request;
    request.languages = languages;
    request.runPageAnalysis = true;
    request.runTextRecognition = true;
    request.analysis = analysis;
    if (outcome.hasResult) {
        request.knownOrientation = outcome.orientation;
    }
    const auto content = recognizer.ProcessPage(bitmap.View(), request);
    Reading reading;
    if (!content) {
        ADD_FAILURE() << "no content";
        return reading;
    }
    reading.orientation = content->originalOrientation;
    reading.text = TextOf(*content);
    reading.words = WordsOf(*content);
    return reading;
}

Reading Read(IDRS::IRecognizer& recognizer, const std::string& page,
             const std::vector<IDRS::Language>& languages) {
    SCOPED_TRACE(page);
    return Read(recognizer, LoadTestPage(page), languages);
}

IDRS::IRecognizer& InstalledRecognizer() {
    return test::SharedRecognizer();
}

struct LanguagePage {
    const char* page;
    IDRS::Language language;
    IDRS::PageOrientation orientation;   // clockwise turn that makes the page upright
    std::vector<std::string> fragments;  // found in the text read, white space removed
};

void PrintTo(const LanguagePage& c, std::ostream* out) {
    *out << c.page;
}

void ExpectFragments(const Reading& reading, const LanguagePage& page) {
    for (const std::string& fragment : page.fragments) {
        EXPECT_NE(std::string::npos, reading.text.find(fragment))
            << "missing " << fragment << " in " << reading.text;
    }
}

// Each fragment shows a fault of its own when it is missing: French accents lost to an English
// reading, Traditional characters turned Simplified, Hangul broken apart by the layout analysis.
const std::vector<LanguagePage> kLanguagePages{
    {"lang_french_small", 2, 0, {"marché", "mêle", "mûres", "étals,"}},
    {"lang_chinese_simplified_small", 49, 0, {"图书馆", "阅览室", "学校"}},
    {"lang_chinese_traditional_small", 50, 0, {"楓葉", "遊客", "觀賞", "麵館"}},
    {"lang_korean_small", 48, 0, {"작은", "있습니다.", "산책을", "사진을"}},
    // `convert -rotate 90` turns clockwise; turning it 270 degrees more makes it upright.
    {"lang_japanese_small_cw90", 47, 270, {"商店街", "八百屋", "スーパー"}},
};

class LanguagePageTest : public ::testing::TestWithParam<LanguagePage> {};

TEST_P(LanguagePageTest, ReadsWithItsOwnLanguage) {
    const Reading reading = Read(InstalledRecognizer(), GetParam().page, {GetParam().language});
    EXPECT_EQ(GetParam().orientation, reading.orientation);
    ExpectFragments(reading, GetParam());
}

TEST_P(LanguagePageTest, ReadsWithTheDetectedLanguage) {
    const Reading reading = Read(InstalledRecognizer(), GetParam().page, {IDRS::kLanguageDetect});
    EXPECT_EQ(GetParam().orientation, reading.orientation);
    ExpectFragments(reading, GetParam());
}

INSTANTIATE_TEST_SUITE_P(SmallPages, LanguagePageTest, ::testing::ValuesIn(kLanguagePages),
                         [](const ::testing::TestParamInfo<LanguagePage>& testCase) {
                             return std::string(testCase.param.page);
                         });

// A page read under detection and with the languages `named`, and fragments detection must read.
struct NamedPage {
    const char* page;
    std::vector<IDRS::Language> named;
    std::vector<std::string> fragments;  // white space removed
};

// Detection reads a page exactly as a job naming the languages it found: the same words in the
// same places. The Chinese pages are set in other typefaces than those above (in one of them a
// sample of an inch read as Simplified would have passed for Simplified); the mixed page holds
// Russian and English lines, and is mostly Latin to the orientation model: the Russian lines in
// its English sample have them read again line by line with the Russian model first, which on
// this page gives the words naming both languages gives.
TEST(DetectedLanguage, ReadsThePageAsNamingIt) {
    const NamedPage cases[] = {
        {"lang_chinese_simplified_uming_cn_small",
         {IDRS::kLanguageChineseSimplified},
         {"我们学校", "阅览室", "学生们"}},
        {"lang_chinese_traditional_ukai_tw_small",
         {IDRS::kLanguageChineseTraditional},
         {"楓葉", "遊客", "觀賞", "麵館"}},
        {"lang_mixed_russian_english_small",
         {IDRS::kLanguageRussian, IDRS::kLanguageEnglish},
         {"Счёт", "Invoicenumber", "Поставщик:", "Customerreference:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const Reading named = Read(InstalledRecognizer(), c.page, c.named);
        const Reading detected = Read(InstalledRecognizer(), c.page, {IDRS::kLanguageDetect});
        EXPECT_EQ(named.words, detected.words);
        for (const std::string& fragment : c.fragments) {
            EXPECT_NE(std::string::npos, detected.text.find(fragment))
                << "missing " << fragment << " in " << detected.text;
        }
    }
}

// Faint print: ink a third as dark as the page's (faded print, a pale scan), lighter than mid-grey
// everywhere. The sample that tells the language and the doubtful lines of a second script are
// still found and read: before, a faint Traditional page came out Simplified, a French one
// English, and the Russian lines of a mixed page as garbled English.
TEST(DetectedLanguage, ReadsFaintPrintAsNamingItsLanguage) {
    const NamedPage cases[] = {
        {"lang_french_small", {IDRS::kLanguageFrench}, {"marché", "mêle", "mûres"}},
        {"lang_chinese_traditional_small",
         {IDRS::kLanguageChineseTraditional},
         {"楓葉", "遊客", "觀賞"}},
        {"lang_mixed_russian_english_small",
         {IDRS::kLanguageRussian, IDRS::kLanguageEnglish},
         {"Счёт", "Поставщик:", "Customerreference:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        test::PageBitmap bitmap = LoadTestPage(c.page);
        for (unsigned char& value : bitmap.pixels) {
            value = static_cast<unsigned char>(255 - (255 - value) / 3);
        }
        const Reading named = Read(InstalledRecognizer(), bitmap, c.named);
        const Reading detected = Read(InstalledRecognizer(), bitmap, {IDRS::kLanguageDetect});
        for (const std::string& fragment : c.fragments) {
            EXPECT_NE(std::string::npos, named.text.find(fragment))
                << "named: missing " << fragment << " in " << named.text;
            EXPECT_NE(std::string::npos, detected.text.find(fragment))
                << "detected: missing " << fragment << " in " << detected.text;
        }
    }
}

// Detection never picks a language the caller did not allow: a Traditional Chinese page is read
// in English when only English is allowed, and in Traditional Chinese when only that is.
TEST(DetectionOfAllowedLanguages, KeepsToTheList) {
    const test::PageBitmap bitmap = LoadTestPage("lang_chinese_traditional_small");
    const struct {
        std::vector<IDRS::Language> allowed;
        bool readsTraditional;
    } cases[] = {{{IDRS::kLanguageEnglish}, false},
                 {{IDRS::kLanguageEnglish, IDRS::kLanguageChineseTraditional}, true},
                 {{IDRS::kLanguageChineseTraditional}, true}};
    for (const auto& c : cases) {
        const auto recognizer = MakeTesseractRecognizer(test::InstalledModels());
        IDRS::RecognitionRequest request;
        request.languages = {IDRS::kLanguageDetect};
        request.runPageAnalysis = true;
        request.runTextRecognition = true;
        request.analysis.detectLanguage = 1;
        request.analysis.allowedLanguages = c.allowed;
        const auto content = recognizer->ProcessPage(bitmap.View(), request);
        ASSERT_TRUE(content.has_value());
        const std::string text = TextOf(*content);
        EXPECT_EQ(c.readsTraditional, text.find("楓葉") != std::string::npos)
            << c.allowed.size() << " allowed: " << text;
    }
}

}  // namespace
}  // namespace orv
