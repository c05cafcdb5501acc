// The lines of a second script read again one by one, with made-up readings: which lines are read
// again, which second readings are taken (clearly surer, in the second script), and lines in
// table cells.

#include "tesseract_recognizer/SecondScriptLines.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/PageContent.h"

namespace orv {
namespace {

// A word of one element and its confidence.
struct Word {
    const char* text;
    float confidence;
};

// A line at `top` (each line of a page here has its own) and its words.
struct Line {
    int top;
    std::vector<Word> words;
};

std::vector<IDRS::WordData> WordsOf(const std::vector<Word>& words, int top) {
    std::vector<IDRS::WordData> data;
    int left = 0;
    for (const Word& word : words) {
        IDRS::WordData& placed = data.emplace_back();
        placed.box = test::Rect(left, top, left + 100, top + 30);
        placed.elements.push_back(IDRS::TextElementData{word.text, 100});
        placed.confidence = word.confidence;
        left += 120;
    }
    return data;
}

IDRS::TextLineData LineOf(const Line& line) {
    IDRS::TextLineData data;
    data.words = WordsOf(line.words, line.top);
    data.box = IDRS::EnclosingBox(data.words);
    return data;
}

// A page of one paragraph of `text` lines and a table of `cells`, one line each.
IDRS::PageContentData PageOf(const std::vector<Line>& text, const std::vector<Line>& cells) {
    IDRS::PageContentData content;
    content.zones.push_back(test::TextZoneOf<Line>({text}, LineOf));
    content.zones.push_back(test::TableZoneOf<Line>(cells, LineOf));
    return content;
}

const Line kEnglish{0, {{"Invoice", 96}, {"number", 95}, {"2024-117", 93}}};
const Line kEnglishWithADoubt{100, {{"Dear", 95}, {"Ms", 70}, {"Petrova,", 90}}};
const Line kRussianAsEnglish{200, {{"Cuer", 40}, {"Ne", 60}, {"2024-117", 80}}};  // mean 60
const Line kRussianAsEnglishInACell{300, {{"Ctatyc", 35}}};

TEST(ReadDoubtedLinesAgain, TakesTheClearlySurerReadingOfEachDoubtedLine) {
    const std::vector<Word> russian{{"Счёт", 95}, {"№", 92}, {"2024-117", 94}};
    const struct {
        const char* name;
        std::map<int, std::vector<Word>> again;  // by line top; a line not listed reads nothing
        std::vector<std::string> summary;
    } cases[] = {
        {"SecondScriptLinesReplaced",
         {{200, russian}, {300, {{"Статус", 90}}}},
         {"T:Invoice number 2024-117 / Dear Ms Petrova, / Счёт № 2024-117", "G:Статус"}},
        {"NotClearlySurer",
         {{200, {{"Счёт", 60}, {"№", 70}, {"2024-117", 79}}}},
         {"T:Invoice number 2024-117 / Dear Ms Petrova, / Cuer Ne 2024-117", "G:Ctatyc"}},
        {"JustClearlySurer",
         {{200, {{"Счёт", 60}, {"№", 70}, {"2024-117", 80}}}},
         {"T:Invoice number 2024-117 / Dear Ms Petrova, / Счёт № 2024-117", "G:Ctatyc"}},
        {"OwnScriptLineReadSurer",
         {{100, {{"Dear", 96}, {"Ms", 99}, {"Petrova,", 90}}}},
         {"T:Invoice number 2024-117 / Dear Ms Petrova, / Cuer Ne 2024-117", "G:Ctatyc"}},
        {"NothingReadAgain",
         {},
         {"T:Invoice number 2024-117 / Dear Ms Petrova, / Cuer Ne 2024-117", "G:Ctatyc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDRS::PageContentData content =
            PageOf({kEnglish, kEnglishWithADoubt, kRussianAsEnglish}, {kRussianAsEnglishInACell});
        std::vector<std::pair<int, bool>> read;
        ReadDoubtedLinesAgain(content, [&](const IDRS::IDRS_RECT& box, bool secondFirst) {
            read.emplace_back(box.top, secondFirst);
            const auto again = c.again.find(box.top);
            return again != c.again.end() ? WordsOf(again->second, box.top)
                                          : std::vector<IDRS::WordData>{};
        });
        // The sure line is never read again; the others are, each once, in reading order: the
        // English line with one doubted word with the page's own model first, the garbled
        // Russian ones with the second script's first (their figures count for no script).
        EXPECT_EQ((std::vector<std::pair<int, bool>>{{100, false}, {200, true}, {300, true}}),
                  read);
        EXPECT_EQ(c.summary, test::Summary(content));
    }
}

// A line half of whose letters are in doubted words is read with the second script's model first;
// figures count for no script.
TEST(ReadDoubtedLinesAgain, ReadsALineMostlyDoubtedWithTheSecondScriptFirst) {
    const struct {
        std::vector<Word> words;
        bool secondFirst;
    } cases[] = {
        {{{"Ms", 95}, {"Petrova", 60}}, true},
        {{{"Dear", 95}, {"Ms", 95}, {"Anna", 60}, {"Petrova", 95}}, false},
        {{{"Счёт", 50}, {"2024-117", 95}, {"12.03.2024", 95}}, true},
        {{{"Ctatyc", 95}, {"Счёт", 50}}, false},
        // Figures alone are of no script: the page's own model reads them first.
        {{{"2024-117", 60}, {"125,000", 95}}, false},
    };
    for (const auto& c : cases) {
        IDRS::PageContentData content = PageOf({Line{0, c.words}}, {});
        std::vector<bool> orders;
        ReadDoubtedLinesAgain(content, [&orders](const IDRS::IDRS_RECT&, bool secondFirst) {
            orders.push_back(secondFirst);
            return std::vector<IDRS::WordData>{};
        });
        EXPECT_EQ(std::vector<bool>{c.secondFirst}, orders) << c.words.front().text;
    }
}

}  // namespace
}  // namespace orv
