// The walk over the recognised page as plain values: the reading order of its lines and the one
// rule for what is left empty.

#include "idrs/ContentWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/PageContent.h"

namespace {

IDRS::TextLineData Line(const std::vector<std::string>& words) {
    IDRS::TextLineData line;
    for (const std::string& text : words) {
        IDRS::WordData word;
        word.elements.push_back(IDRS::TextElementData{text, 100});
        line.words.push_back(word);
    }
    return line;
}

// A text zone of paragraphs of lines of words; an empty line stands for one whose words left.
IDRS::ZoneData TextZone(const std::vector<std::vector<std::vector<std::string>>>& paragraphs) {
    return orv::test::TextZoneOf(paragraphs, Line);
}

// A table zone of cells of one line each; an empty list stands for a cell whose words left.
IDRS::ZoneData TableZone(const std::vector<std::vector<std::string>>& cells) {
    return orv::test::TableZoneOf(cells, Line);
}

IDRS::ZoneData Picture() {
    IDRS::ZoneData zone;
    zone.type = IDRS::kZoneGraphic;
    return zone;
}

using orv::test::Summary;

TEST(ContentWalk, VisitsParagraphLinesThenCellLinesZoneByZone) {
    IDRS::PageContentData content;
    IDRS::ZoneData mixed = TextZone({{{"a"}, {"b"}}, {{"c"}}});
    mixed.cells = TableZone({{"d"}}).cells;
    content.zones = {Picture(), mixed, TableZone({{"e"}, {"f", "g"}})};
    std::string lines;
    IDRS::ForEachLine(content, [&lines](const IDRS::TextLineData& line) {
        lines += std::to_string(line.words.size());
    });
    EXPECT_EQ("111112", lines);
    std::string words;
    IDRS::ForEachWord(content,
                      [&words](const IDRS::WordData& word) { words += word.elements[0].text; });
    EXPECT_EQ("abcdefg", words);
}

TEST(PruneEmpty, DropsWhatLostItsWordsAndKeepsEveryCellOfATable) {
    const struct {
        const char* name;
        std::vector<IDRS::ZoneData> zones;
        std::vector<std::string> expected;
    } cases[] = {
        {"EmptyLineLeavesItsParagraph", {TextZone({{{"a"}, {}}})}, {"T:a"}},
        {"EmptyParagraphLeavesItsZone", {TextZone({{{}}, {{"b"}}})}, {"T:b"}},
        {"ZoneWithoutWordsGoes", {TextZone({{{}}, {{}, {}}}), TextZone({{{"c"}}})}, {"T:c"}},
        // Cells are the table's grid, row by row: an empty one holds its place.
        {"EmptyCellStays", {TableZone({{"a"}, {}, {"c"}, {"d"}})}, {"G:a||c|d"}},
        {"TableWithoutWordsGoes", {TableZone({{}, {}}), Picture()}, {"P:"}},
        // Zones that never held lines are no leftovers.
        {"PicturesStay", {Picture(), TextZone({{{"a"}}})}, {"P:", "T:a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDRS::PageContentData content;
        content.zones = c.zones;
        IDRS::PruneEmpty(content);
        EXPECT_EQ(c.expected, Summary(content));
    }
}

TEST(Enclosing, HoldsEveryBox) {
    IDRS::TextLineData line = Line({"a", "b", "c"});
    const int boxes[3][4] = {{10, 5, 30, 25}, {40, 2, 60, 20}, {70, 8, 90, 28}};
    for (int i = 0; i < 3; ++i) {
        line.words[i].box.left = boxes[i][0];
        line.words[i].box.top = boxes[i][1];
        line.words[i].box.right = boxes[i][2];
        line.words[i].box.bottom = boxes[i][3];
    }
    const IDRS::IDRS_RECT box = IDRS::EnclosingBox(line.words);
    EXPECT_EQ(10, box.left);
    EXPECT_EQ(2, box.top);
    EXPECT_EQ(90, box.right);
    EXPECT_EQ(28, box.bottom);
}

}  // namespace
