// Labels and values that Tesseract's layout took for two columns go back onto one line per row;
// columns of text, and rows with other words between, stay as they were read.

#include "page_layout/LabelColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idrs/ContentWalk.h"
#include "tests/support/PageContent.h"

namespace orv {
namespace {

using test::Placed;

// A text zone of one paragraph of `lines`, its box around them.
IDRS::ZoneData Zone(const std::vector<std::vector<Placed>>& lines) {
    IDRS::ZoneData zone =
        test::TextZoneOf(std::vector<std::vector<std::vector<Placed>>>{lines}, test::PlacedLine);
    zone.box = IDRS::EnclosingBox(zone.groups.front().paragraphs.front().lines);
    return zone;
}

TEST(JoinLabelsAndValues, PutsValuesOnTheirLabelsLinesOnly) {
    const struct {
        const char* name;
        std::vector<IDRS::ZoneData> zones;
        std::vector<std::string> expected;
    } cases[] = {
        {"LabelsAndAmounts",
         {Zone({{{"Tea", 100, 100}}, {{"Bread", 100, 150}}, {{"TOTAL", 100, 200}}}),
          Zone({{{"2.10", 900, 100}}, {{"3.40", 900, 150}}, {{"5.50", 900, 200}}})},
         {"T:Tea 2.10 / Bread 3.40 / TOTAL 5.50"}},
        // Labels that Tesseract split into two zones, a heading without a value.
        {"LabelsInTwoZones",
         {Zone({{{"Shop", 100, 50}}, {{"Tea", 100, 100}}}), Zone({{{"Bread", 100, 150}}}),
          Zone({{{"2.10", 900, 100}}, {{"3.40", 900, 150}}})},
         {"T:Shop / Tea 2.10", "T:Bread 3.40"}},
        // Two columns of text: the gutter is narrow beside the lines.
        {"TwoColumnsOfText",
         {Zone({{{"one", 100, 100}, {"two", 180, 100}, {"three", 260, 100}, {"four", 380, 100}},
                {{"five", 100, 150}, {"six", 200, 150}, {"seven", 280, 150}}}),
          Zone({{{"eight", 600, 100}, {"nine", 720, 100}}, {{"ten", 600, 150}}})},
         {"T:one two three four / five six seven", "T:eight nine / ten"}},
        // A column of text, a table beside it: the table's first column stands between.
        {"WordsBetween",
         {Zone({{{"Ferry", 100, 100}, {"traffic", 220, 100}, {"rose", 380, 100}},
                {{"this", 100, 150}, {"spring", 200, 150}}}),
          Zone({{{"Route", 500, 100}}, {{"Kelby", 500, 150}, {"14", 900, 150}}}),
          Zone({{{"Daily", 900, 100}}, {{"35", 1100, 150}}})},
         {"T:Ferry traffic rose / this spring", "T:Route / Kelby 14", "T:Daily / 35"}},
        // Fields beside fields: a line naming a field of its own is no value.
        {"FieldsBesideFields",
         {Zone({{{"Tea", 100, 100}}, {{"Bread", 100, 150}}}),
          Zone({{{"Rating:", 900, 100}, {"Neutral", 1060, 100}}, {{"3.40", 900, 150}}})},
         {"T:Tea / Bread", "T:Rating: Neutral / 3.40"}},
        // A value without a label on its row: the zone is no column of values.
        {"ValueWithoutALabel",
         {Zone({{{"Tea", 100, 100}}, {{"Bread", 100, 150}}}),
          Zone({{{"2.10", 900, 100}}, {{"3.40", 900, 150}}, {{"9.99", 900, 300}}})},
         {"T:Tea / Bread", "T:2.10 / 3.40 / 9.99"}},
    };
    for (const auto& c : cases) {
        IDRS::PageContentData content;
        content.zones = c.zones;
        JoinLabelsAndValues(content);
        EXPECT_EQ(c.expected, test::Summary(content)) << c.name;
    }
}

}  // namespace
}  // namespace orv
