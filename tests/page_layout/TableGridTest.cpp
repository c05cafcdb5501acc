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

using test::Placed;
using test::Rect;
using test::Summary;

// A text zone of one paragraph per entry, each paragraph one line per entry.
IDRS::ZoneData TextZone(const std::vector<std::vector<std::vector<Placed>>>& paragraphs) {
    return test::TextZoneOf(paragraphs, test::PlacedLine);
}

// Tesseract's kind of table zone: one cell per line.
IDRS::ZoneData TableZone(const std::vector<std::vector<Placed>>& lines) {
    return test::TableZoneOf(lines, test::PlacedLine);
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
          TextZone({{{{"Count", 400, 100}}, {{"12", 400, 150}}, {{"40", 400, 200}}}}),
          TextZone({{{{"Cost", 700, 100}}, {{"4.10", 700, 150}}, {{"0.75", 700, 200}}}})},
         {},
         {"T:Prices this year", "G:Item|Count|Cost|Valve|12|4.10|Gasket|40|0.75"}});
    // The rule: without rules a table needs three columns; labels with their values (a
    // receipt's lines) are text, each amount on its label's line.
    cases.push_back({"LabelsAndValuesStayText",
                     {TextZone({{{{"Total", 100, 100}, {"22.60", 700, 100}}},
                                {{{"Cash", 100, 150}, {"30.00", 700, 150}}},
                                {{{"Change", 100, 200}, {"7.40", 700, 200}}}})},
                     {},
                     {"T:Total 22.60|Cash 30.00|Change 7.40"}});
    // Tesseract's own table zone without a table's evidence: each line text where it stands.
    cases.push_back({"TableZoneWithoutColumnsIsText",
                     {TableZone({{{"Alpha", 100, 100}}, {{"Beta", 100, 150}}})},
                     {},
                     {"T:Alpha", "T:Beta"}});
    // A column of text beside an open table: its short lines are no cells, and the table's rows
    // stay whole and in order.
    cases.push_back(
        {"TextColumnBesideATable",
         {TextZone(
              {{{{"The", 100, 100}, {"port", 180, 100}, {"was", 280, 100}, {"busy", 360, 100}},
                {{"this", 100, 150}, {"year", 200, 150}, {"and", 300, 150}, {"last", 380, 150}},
                {{"too.", 100, 200}}}}),
          TextZone({{{{"Berth", 700, 100}}, {{"North", 700, 150}}, {{"South", 700, 200}}}}),
          TextZone({{{{"Ships", 950, 100}}, {{"112", 950, 150}}, {{"87", 950, 200}}}}),
          TextZone({{{{"Tonnes", 1150, 100}}, {{"48", 1150, 150}}, {{"31", 1150, 200}}}})},
         {},
         {"T:The port was busy / this year and last / too.",
          "G:Berth|Ships|Tonnes|North|112|48|South|87|31"}});
    // Labels of a figure beside a table line up with a few of its rows only: they stay text.
    cases.push_back(
        {"FigureLabelsBesideATableStayOut",
         {TextZone(
             {{{{"Item", 100, 100}, {"Count", 400, 100}, {"Cost", 700, 100}}},
              {{{"Valve", 100, 150}, {"12", 400, 150}, {"4.10", 700, 150}}},
              {{{"Gasket", 100, 200}, {"40", 400, 200}, {"0.75", 700, 200}}},
              {{{"Hinge", 100, 250}, {"7", 400, 250}, {"2.30", 700, 250}, {"Peak", 1200, 250}}},
              {{{"Lever", 100, 300}, {"3", 400, 300}, {"1.15", 700, 300}}}})},
         {},
         {"G:Item|Count|Cost|Valve|12|4.10|Gasket|40|0.75|Hinge|7|2.30|Lever|3|1.15", "T:Peak"}});
    // Rules around groups of rows: a band of three text rows, each filling both columns, is
    // three rows of the table.
    cases.push_back({"RuledBandsOfSeveralRows",
                     {TextZone({{{{"Fees", 150, 120}, {"9.5", 600, 120}}},
                                {{{"Loans", 150, 160}, {"4.0", 600, 160}}},
                                {{{"Bonds", 150, 200}, {"2.1", 600, 200}}},
                                {{{"Total", 150, 320}, {"15.6", 600, 320}}}})},
                     {Horizontal({100, 300, 400}, 100, 900), {}},
                     {"G:Fees|9.5|Loans|4.0|Bonds|2.1|Total|15.6"}});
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
    content.zones.push_back(
        TextZone({{{{"Item", 100, 100}, {"Count", 400, 100}, {"Cost", 700, 100}}},
                  {{{"Valve", 100, 150}, {"12", 400, 150}, {"4.10", 700, 150}}},
                  {{{"Gasket", 100, 200}, {"40", 400, 200}, {"0.75", 700, 200}}}}));
    BuildTableCells(content, RulingLines{});
    ASSERT_EQ(2u, content.zones.size());
    EXPECT_EQ(IDRS::kZoneGraphic, content.zones[0].type);
    EXPECT_EQ((std::vector<std::string>{"P:", "G:Item|Count|Cost|Valve|12|4.10|Gasket|40|0.75"}),
              Summary(content));
}

}  // namespace
}  // namespace orv
