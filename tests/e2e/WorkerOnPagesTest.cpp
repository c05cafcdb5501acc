// The real ocr-worker run on job files made for the committed test pages: exit status, a silent
// console, recognised words, orientation letters, and word positions that land on the word's ink
// when mapped back onto the bitmap, in both coordinate conventions and both output formats.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/JobText.h"
#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestPages.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// One word as the result document gives it.
struct ResultWord {
    double x = 0;
    double y = 0;
    double length = 0;
    double fontSize = 0;
    std::string text;
    std::string orientation;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<ResultWord> WordsFromJson(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text.substr(0, 200);
    std::vector<ResultWord> words;
    if (document.HasParseError() || !document.IsObject()) {
        return words;
    }
    for (const auto& paragraph : document["Page"]["Para"].GetArray()) {
        for (const auto& line : paragraph["Line"].GetArray()) {
            EXPECT_EQ(4u, line["box"].Size());
            for (const auto& word : line["Word"].GetArray()) {
                words.push_back(ResultWord{word["x"].GetDouble(), word["y"].GetDouble(),
                                           word["length"].GetDouble(),
                                           word["font-size"].GetDouble(), word["text"].GetString(),
                                           word["orientation"].GetString()});
            }
        }
    }
    return words;
}

double NumberAttribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    EXPECT_NE(nullptr, value) << name;
    return value != nullptr ? std::atof(value) : 0.0;
}

std::vector<ResultWord> WordsFromXml(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    std::vector<ResultWord> words;
    const TiXmlElement* page = document.RootElement();
    if (page == nullptr) {
        return words;
    }
    EXPECT_STREQ("Page", page->Value());
    for (const TiXmlElement* paragraph = page->FirstChildElement("Para"); paragraph != nullptr;
         paragraph = paragraph->NextSiblingElement("Para")) {
        for (const TiXmlElement* line = paragraph->FirstChildElement("Line"); line != nullptr;
             line = line->NextSiblingElement("Line")) {
            EXPECT_NE(nullptr, line->Attribute("box"));
            for (const TiXmlElement* word = line->FirstChildElement("Word"); word != nullptr;
                 word = word->NextSiblingElement("Word")) {
                if (word->Attribute("x") == nullptr) {
                    continue;  // a word without text
                }
                const char* orientation = word->Attribute("orientation");
                words.push_back(ResultWord{NumberAttribute(*word, "x"), NumberAttribute(*word, "y"),
                                           NumberAttribute(*word, "length"),
                                           NumberAttribute(*word, "font-size"),
                                           word->GetText() != nullptr ? word->GetText() : "",
                                           orientation != nullptr ? orientation : ""});
            }
        }
    }
    return words;
}

struct WorkerCase {
    const char* page;
    const char* language;
    const char* letter;  // orientation letter every word must carry
    bool pageCoords;
    bool xml;
    double scale;  // scalar_w and scalar_h
    std::vector<std::string> words;
};

// Readable case names in failure messages.
void PrintTo(const WorkerCase& c, std::ostream* out) {
    *out << c.page << " " << c.language << (c.pageCoords ? ", page coordinates" : "")
         << (c.xml ? ", XML" : ", JSON") << ", scale " << c.scale;
}

const std::vector<std::string> kEnglishWords{"Quarterly", "Harbour", "containers", "vessels",
                                             "extension"};

// Each orientation once with each coordinate convention and each format between them.
const std::vector<WorkerCase> kCases{
    {"english", "eng", "U", false, false, 1.0, kEnglishWords},
    {"english", "eng", "U", true, true, 0.5, kEnglishWords},
    {"english_cw90", "eng", "R", false, true, 1.0, kEnglishWords},
    {"english_cw90", "eng", "R", true, false, 1.0, kEnglishWords},
    {"english_180", "eng", "D", false, false, 2.0, kEnglishWords},
    {"english_180", "eng", "D", true, true, 1.0, kEnglishWords},
    {"english_ccw90", "eng", "L", false, true, 1.0, kEnglishWords},
    {"english_ccw90", "eng", "L", true, false, 1.0, kEnglishWords},
    // No language given ("osd" is ignored): the page's script picks the model.
    {"english_cw90", "osd", "R", false, false, 1.0, kEnglishWords},
    {"german", "deu", "U", false, false, 1.0, {"Prüfung", "Größere", "Änderungen", "München"}},
    {"table", "eng", "U", false, true, 1.0, {"Supplier", "Quantity", "Lindqvist", "5.75"}},
};

class WorkerOnPage : public ::testing::TestWithParam<WorkerCase> {
  protected:
    // Writes the page as a raw 24-bit bitmap with padded rows and a job file for it.
    fs::path WriteJob(const test::PageBitmap& page) const {
        const WorkerCase& c = GetParam();
        const unsigned int stride = page.width * 3 + 2;
        std::vector<unsigned char> raw(std::size_t{stride} * page.height, 0xAB);
        for (unsigned int y = 0; y < page.height; ++y) {
            std::copy_n(page.pixels.begin() + std::size_t{y} * page.width * 3, page.width * 3,
                        raw.begin() + std::size_t{y} * stride);
        }
        const fs::path bitmap = m_folder / "page.raw";
        std::ofstream(bitmap, std::ios::binary)
            .write(reinterpret_cast<const char*>(raw.data()),
                   static_cast<std::streamsize>(raw.size()));

        const std::string scale = test::JsonString(std::to_string(c.scale));
        const std::string job =
            test::JobText::Required(static_cast<int>(page.width), static_cast<int>(page.height),
                                    static_cast<int>(stride), test::Utf8(bitmap),
                                    test::Utf8(ResultPath()))
                .Set("scalar_w", scale)
                .Set("scalar_h", scale)
                .SetString("language", c.language)
                .SetString("data_path", test::Utf8(m_folder))
                .Set("use_page_coords", c.pageCoords ? "true" : "false")
                .Set("use_xml", c.xml ? "true" : "false")
                .Text();
        const fs::path jobPath = m_folder / "page.job.json";
        std::ofstream(jobPath, std::ios::binary) << job;
        return jobPath;
    }

    fs::path ResultPath() const { return m_folder / "page.result"; }

    // Runs the worker; returns its exit status and leaves its console output in `console`.
    static int RunWorker(const fs::path& job, std::string& console) {
        const test::ProcessOutcome outcome = test::RunProcess(ORV_WORKER_PATH, {test::Utf8(job)});
        console = outcome.console;
        return outcome.status;
    }

    test::ScratchFolder m_scratch{"orv-e2e"};
    const fs::path m_folder = m_scratch.Path();
};

// The rectangle of bitmap pixels a result word stands for: its origin lies on the edge of the word
// box nearest the baseline, and its length runs along the reading direction. `depth` pixels across
// the reading direction are searched for ink.
test::BitmapBox SearchArea(const ResultWord& word, const WorkerCase& c, int height, int depth,
                           int tolerance) {
    const double x = word.x / c.scale;
    const double y = c.pageCoords ? height - word.y / c.scale : word.y / c.scale;
    const double length = word.length / c.scale;
    const auto box = [&](double left, double top, double right, double bottom) {
        return test::BitmapBox{static_cast<int>(std::floor(left)) - tolerance,
                               static_cast<int>(std::floor(top)) - tolerance,
                               static_cast<int>(std::ceil(right)) + tolerance,
                               static_cast<int>(std::ceil(bottom)) + tolerance};
    };
    const std::string& letter = word.orientation;
    if (letter == "U") {  // reads left to right, origin bottom left
        return box(x, y - depth, x + length, y);
    }
    if (letter == "D") {  // upside down: origin top right, text hangs below
        return box(x - length, y, x, y + depth);
    }
    if (letter == "L") {  // reads upwards: baseline on the right, origin at the top end
        return box(x - depth, y, x, y + length);
    }
    return box(x, y, x + depth, y + length);  // "R": reads downwards, baseline on the left
}

// The ink's edges that the result fixes: both ends along the reading direction and the baseline
// side, as (actual - expected) differences.
std::vector<double> EdgeErrors(const ResultWord& word, const WorkerCase& c, int height,
                               const test::BitmapBox& ink) {
    const double x = word.x / c.scale;
    const double y = c.pageCoords ? height - word.y / c.scale : word.y / c.scale;
    const double length = word.length / c.scale;
    const std::string& letter = word.orientation;
    if (letter == "U") {
        return {ink.left - x, ink.right - (x + length), ink.bottom - y};
    }
    if (letter == "D") {
        return {ink.left - (x - length), ink.right - x, ink.top - y};
    }
    if (letter == "L") {
        return {ink.top - y, ink.bottom - (y + length), ink.right - x};
    }
    return {ink.top - y, ink.bottom - (y + length), ink.left - x};
}

TEST_P(WorkerOnPage, RecognisesThePageAndPlacesWordsOnTheirInk) {
    const WorkerCase& c = GetParam();
    const test::PageBitmap page =
        test::LoadPage(std::string(ORV_TEST_PAGES_DIR) + "/" + c.page + ".png");
    const fs::path job = WriteJob(page);
    std::string console;
    ASSERT_EQ(0, RunWorker(job, console)) << console;
    EXPECT_EQ("", console);  // nothing from the engine reaches the console

    const std::string result = ReadText(ResultPath());
    const std::vector<ResultWord> words = c.xml ? WordsFromXml(result) : WordsFromJson(result);
    ASSERT_FALSE(words.empty());
    for (const std::string& expected : c.words) {
        EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                [&](const ResultWord& w) { return w.text == expected; }))
            << "missing word " << expected;
    }

    constexpr int kTolerance = 6;
    constexpr int kDepth = 30;  // less than the gap between lines, more than an x-height
    const int height = static_cast<int>(page.height);
    for (const ResultWord& word : words) {
        SCOPED_TRACE(word.text);
        EXPECT_EQ(c.letter, word.orientation);
        EXPECT_GT(word.fontSize, 0.0);
        const test::BitmapBox ink =
            test::InkWithin(page, SearchArea(word, c, height, kDepth, kTolerance));
        ASSERT_LT(ink.left, ink.right) << "no ink at the word's place";
        for (const double error : EdgeErrors(word, c, height, ink)) {
            EXPECT_LE(std::abs(error), kTolerance + 1.0 / c.scale);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TestPages, WorkerOnPage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WorkerCase>& testCase) {
                             return std::string(testCase.param.page) + "_" +
                                    testCase.param.language +
                                    (testCase.param.pageCoords ? "_PageCoords" : "") +
                                    (testCase.param.xml ? "_Xml" : "_Json");
                         });

}  // namespace
}  // namespace orv
