// The lines of a second script read again one by one, with made-up readings: which lines are read
// again, which second readings are kept, and lines in table cells.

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
const Line kEnglishWithADoubt{100, {{"Dear", 95}, {"Ms", 70}, {"Petrova,", 90}}};  // mean 85
const Line kRussianAsEnglish{200, {{"Cuer", 40}, {"Ne", 60}, {"2024-117", 90}}};
const Line kRussianAsEnglishInACell{300, {{"Ctatyc", 35}}};

TEST(ReadDoubtedLinesAgain, KeepsTheClearlySurerReadingOfEachDoubtedLine) {
    const std::vector<Word> russian{{"Счёт", 95}, {"№", 92}, {"2024-117", 94}};
    // The English line read again with a Cyrillic "М": a mean of 95 is just clearly surer.
    const std::vector<Word> englishAgainJustShort{{"Dear", 95}, {"Мs", 99}, {"Petrova,", 89}};
    const std::vector<Word> englishAgainJustSure{{"Dear", 96}, {"Мs", 99}, {"Petrova,", 90}};
    const struct {
        const char* name;
        std::map<int, std::vector<Word>> again;  // by line top; a line not listed reads nothing
        std::vector<std::string> summary;
    } cases[] = {
        {"SecondScriptLinesReplaced",
         {{200, russian}, {300, {{"Статус", 90}}}},
         {"T:Invoice number 2024-117 / Dear Ms Petrova, / Счёт № 2024-117", "G:Статус"}},
        {"NotClearlySurer",
         {{100, englishAgainJustShort}},
         {"T:Invoice number 2024-117 / Dear Ms Petrova, / Cuer Ne 2024-117", "G:Ctatyc"}},
        {"JustClearlySurer",
         {{100, englishAgainJustSure}},
         {"T:Invoice number 2024-117 / Dear Мs Petrova, / Cuer Ne 2024-117", "G:Ctatyc"}},
        {"NothingReadAgain",
         {},
         {"T:Invoice number 2024-117 / Dear Ms Petrova, / Cuer Ne 2024-117", "G:Ctatyc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDRS::PageContentData content =
            PageOf({kEnglish, kEnglishWithADoubt, kRussianAsEnglish}, {kRussianAsEnglishInACell});
        std::vector<int> read;
        ReadDoubtedLinesAgain(content, [&](const IDRS::IDRS_RECT& box) {
            read.push_back(box.top);
            const auto again = c.again.find(box.top);
            return again != c.again.end() ? WordsOf(again->second, box.top)
                                          : std::vector<IDRS::WordData>{};
        });
        // The sure line is never read again; the others are, each once, in reading order.
        EXPECT_EQ((std::vector<int>{100, 200, 300}), read);
        EXPECT_EQ(c.summary, test::Summary(content));
    }
}

}  // namespace
}  // namespace orv
