// Rows of dashes read as words: which lines are dropped as dashed rules.

#include "page_layout/DashedRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idrs/ContentWalk.h"
#include "tests/support/PageContent.h"

namespace orv {
namespace {

using test::Rect;

// A word of `width` x `height` at `left` on the row at `top`, read with `confidence`.
struct Piece {
    std::string text;
    int left;
    int width;
    int height;
    float confidence;
};

IDRS::TextLineData Line(int top, const std::vector<Piece>& pieces) {
    IDRS::TextLineData line;
    for (const Piece& piece : pieces) {
        IDRS::WordData word;
        word.box = Rect(piece.left, top, piece.left + piece.width, top + piece.height);
        word.elements.push_back(IDRS::TextElementData{piece.text, 100});
        word.confidence = piece.confidence;
        line.words.push_back(word);
        line.box = line.words.size() == 1 ? word.box : IDRS::Enclosing(line.box, word.box);
    }
    return line;
}

// Five lines of body text 60 pixels high, and the line of the case between them.
IDRS::PageContentData PageWith(const IDRS::TextLineData& tested) {
    IDRS::PageContentData page;
    page.zones.emplace_back();
    page.zones.back().type = IDRS::kZoneText;
    page.zones.back().groups.emplace_back();
    auto& lines = page.zones.back().groups.back().paragraphs.emplace_back().lines;
    for (int i = 0; i < 5; ++i) {
        lines.push_back(Line(100 * i, {{"Total", 0, 160, 60, 96}, {"12.50", 300, 150, 60, 95}}));
    }
    lines.insert(lines.begin() + 2, tested);
    page.zones.back().box = IDRS::Enclosing(lines.front().box, lines.back().box);
    return page;
}

std::size_t LineCount(const IDRS::PageContentData& content) {
    std::size_t count = 0;
    IDRS::ForEachLine(content, [&count](const IDRS::TextLineData&) { ++count; });
    return count;
}

// The rule: three words or more, at most half the median line high, read with a mean
// confidence under 50.
TEST(DropDashedRuleLines, DropsLowRowsReadWithoutConfidence) {
    const std::vector<Piece> dashes{{"ee", 0, 60, 8, 20},
                                    {"Co", 80, 36, 7, 12},
                                    {"A", 160, 20, 6, 30},
                                    {"NS", 210, 60, 8, 15},
                                    {"NaS", 290, 90, 20, 10}};
    const struct {
        const char* name;
        std::vector<Piece> line;
        bool dropped;
    } cases[] = {
        {"row of dashes", dashes, true},
        {"two dashes only", {{"ee", 0, 60, 8, 20}, {"Co", 80, 60, 8, 12}}, false},
        {"small print read surely",
         {{"0161", 0, 60, 18, 93}, {"4127", 80, 60, 18, 91}, {"8812", 160, 60, 18, 90}},
         false},
        {"body text read badly",
         {{"Tctal", 0, 150, 60, 30}, {"l2.5O", 200, 150, 60, 20}, {"ee", 400, 60, 60, 10}},
         false},
        {"a row more than half a line high",
         {{"ee", 0, 60, 31, 20}, {"Co", 80, 60, 31, 12}, {"A", 160, 20, 31, 30}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDRS::PageContentData page = PageWith(Line(250, c.line));
        EXPECT_EQ(DropDashedRuleLines(page), c.dropped ? 1u : 0u);
        EXPECT_EQ(LineCount(page), c.dropped ? 5u : 6u);
    }
}

}  // namespace
}  // namespace orv
