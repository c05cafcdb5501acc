// Table cells found over recognised words: ruled grids, rules across only, open tables, and the
// pages that must stay as they were.

#include "page_layout/TableGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idrs/ContentWalk.h"
#include "tests/support/PageContent.h"

namespace orv {
namespace {

constexpr int kWordHeight = 30;
constexpr int kLetterWidth = 20;

using test::Rect;
using test::Summary;

// A word placed at (left, top), one element per word.
struct Placed {
    const char* text;
    int left;
    int top;
};

IDRS::TextLineData Line(const std::vector<Placed>& words) {
    IDRS::TextLineData line;
    for (const Placed& placed : words) {
        IDRS::WordData word;
        const int width = kLetterWidth * static_cast<int>(std::string(placed.text).size());
        word.box = Rect(placed.left, placed.top, placed.left + width, placed.top + kWordHeight);
        word.elements.push_back(IDRS::TextElementData{placed.text, 100});
        line.words.push_back(std::move(word));
    }
    line.box = IDRS::EnclosingBox(line.words);
    return line;
}

// A text zone of one paragraph per entry, each paragraph one line per entry.
IDRS::ZoneData TextZone(const std::vector<std::vector<std::vector<Placed>>>& paragraphs) {
    return test::TextZoneOf(paragraphs, Line);
}

// Tesseract's kind of table zone: one cell per line.
IDRS::ZoneData TableZone(const std::vector<std::vector<Placed>>& lines) {
    return test::TableZoneOf(lines, Line);
}

struct TableCase {
    const char* name;
    std::vector<IDRS::ZoneData> zones;
    RulingLines rules;
    std::vector<std::string> expected;
};

std::vector<IDRS::IDRS_RECT> Horizontal(std::vector<int> ys, int left, int right) {
    std::vector<IDRS::IDRS_RECT> rules;
    for (const int y : ys) {
        rules.push_back(Rect(left, y, right, y + 3));
    }
    return rules;
}

std::vector<IDRS::IDRS_RECT> Vertical(std::vector<int> xs, int top, int bottom) {
    std::vector<IDRS::IDRS_RECT> rules;
    for (const int x : xs) {
        rules.push_back(Rect(x, top, x + 3, bottom));
    }
    return rules;
}

std::vector<TableCase> Cases() {
    std::vector<TableCase> cases;
    // Tesseract's view of a ruled grid: one block per row, each row one line over all columns, a
    // vertical rule read as "|", an empty cell.
    cases.push_back(
        {"RuledGridSplitsRowsIntoCells",
         {TextZone({{{{"Stock", 100, 20}, {"list", 220, 20}}}}),
          TextZone({{{{"Part", 150, 130}, {"Supplier", 450, 130}, {"Price", 750, 130}}}}),
          TextZone({{{{"Bolt", 150, 230}, {"|", 399, 230}, {"3.20", 750, 230}}}})},
         {Horizontal({100, 200, 300}, 100, 1000), Vertical({100, 400, 700, 1000}, 100, 303)},
         {"T:Stock list", "G:Part|Supplier|Price|Bolt||3.20"}});
    // The rule: a ruled table has three rules at least, two rows; one row between two rules is
    // text in a frame.
    cases.push_back({"TwoRulesAreNoRuledTable",
                     {TextZone({{{{"Part", 150, 130}, {"Price", 750, 130}}}})},
                     {Horizontal({100, 200}, 100, 1000), {}},
                     {"T:Part Price"}});
    // Rules across only: columns from the white gap; a cell of two lines stays one cell.
    cases.push_back({"HorizontalRulesKeepTwoLineCellsWhole",
                     {TextZone({{{{"Site", 150, 120}, {"Count", 600, 120}}},
                                {{{"North", 150, 220}, {"42", 600, 220}}, {{"yard", 150, 260}}},
                                {{{"Depot", 150, 320}, {"7", 600, 320}}}})},
                     {Horizontal({100, 200, 300, 400}, 100, 900), {}},
                     {"G:Site|Count|North / yard|42|Depot|7"}});
    // An open table that Tesseract cut into one block per column; the heading above stays text.
    cases.push_back(
        {"OpenTableFromColumnBlocks",
         {TextZone({{{{"Prices", 100, 20}, {"this", 260, 20}, {"year", 360, 20}}}}),
          TextZone({{{{"Item", 100, 100}}, {{"Valve", 100, 150}}, {{"Gasket", 100, 200}}}}),
          TextZone({{{{"Cost", 500, 100}}, {{"4.10", 500, 150}}, {{"0.75", 500, 200}}}})},
         {},
         {"T:Prices this year", "G:Item|Cost|Valve|4.10|Gasket|0.75"}});
    // Tesseract's own table zone with a single column keeps one cell per row.
    cases.push_back({"OneColumnTableZone",
                     {TableZone({{{"Alpha", 100, 100}}, {{"Beta", 100, 150}}})},
                     {},
                     {"G:Alpha|Beta"}});
    // Two columns of prose: long pieces are no cells.
    const std::vector<Placed> leftWords{{"one", 100, 0},  {"two", 180, 0},  {"three", 260, 0},
                                        {"four", 380, 0}, {"five", 480, 0}, {"six", 580, 0}};
    std::vector<std::vector<Placed>> left, right;
    for (int row = 0; row < 4; ++row) {
        left.emplace_back();
        right.emplace_back();
        for (const Placed& word : leftWords) {
            left.back().push_back({word.text, word.left, 100 + 45 * row});
            right.back().push_back({word.text, word.left + 700, 100 + 45 * row});
        }
    }
    IDRS::ZoneData leftColumn = TextZone({left});
    IDRS::ZoneData rightColumn = TextZone({right});
    cases.push_back({"TwoColumnsOfProseStayText",
                     {leftColumn, rightColumn},
                     {},
                     {"T:one two three four five six / one two three four five six / one two "
                      "three four five six / one two three four five six",
                      "T:one two three four five six / one two three four five six / one two "
                      "three four five six / one two three four five six"}});
    // Two short rows are too few for a table.
    cases.push_back({"TwoRowsAreNoTable",
                     {TextZone({{{{"Name", 100, 100}, {"Date", 500, 100}}},
                                {{{"Keller", 100, 150}, {"May", 500, 150}}}})},
                     {},
                     {"T:Name Date|Keller May"}});
    // A box of rules around one column of text is a frame, not a table.
    cases.push_back({"RuledFrameWithOneColumnStaysText",
                     {TextZone({{{{"Note", 150, 120}, {"this", 260, 120}}},
                                {{{"and", 150, 220}, {"that", 260, 220}}}})},
                     {Horizontal({100, 200, 300}, 100, 900), Vertical({100, 900}, 100, 303)},
                     {"T:Note this|and that"}});
    return cases;
}

TEST(TableGrid, FindsCellsAndLeavesOtherTextAlone) {
    for (TableCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        IDRS::PageContentData content;
        content.zones = c.zones;
        BuildTableCells(content, c.rules);
        EXPECT_EQ(c.expected, Summary(content));
    }
}

TEST(TableGrid, LeavesZonesWithoutWordsInPlace) {
    IDRS::PageContentData content;
    IDRS::ZoneData picture;
    picture.type = IDRS::kZoneGraphic;
    picture.box = Rect(0, 0, 50, 50);
    content.zones.push_back(picture);
    content.zones.push_back(TextZone({{{{"Item", 100, 100}, {"Cost", 500, 100}}},
                                      {{{"Valve", 100, 150}, {"4.10", 500, 150}}},
                                      {{{"Gasket", 100, 200}, {"0.75", 500, 200}}}}));
    BuildTableCells(content, RulingLines{});
    ASSERT_EQ(2u, content.zones.size());
    EXPECT_EQ(IDRS::kZoneGraphic, content.zones[0].type);
    EXPECT_EQ((std::vector<std::string>{"P:", "G:Item|Cost|Valve|4.10|Gasket|0.75"}),
              Summary(content));
}

}  // namespace
}  // namespace orv
