// The reading order of a page's zones by their boxes: down each column, columns left to right,
// a zone across the columns between what stands above it and what stands below it.

#include "page_layout/ReadingOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/PageContent.h"

namespace orv {
namespace {

using test::Rect;

struct NamedBox {
    std::string name;
    IDRS::IDRS_RECT box;
};

// The names of `boxes` in the order OrderZones puts zones of those boxes, given in this order.
std::string Ordered(const std::vector<NamedBox>& boxes) {
    IDRS::PageContentData content;
    for (const NamedBox& named : boxes) {
        IDRS::ZoneData zone;
        zone.box = named.box;
        zone.groups.emplace_back();
        zone.groups.back().paragraphs.emplace_back();
        zone.groups.back().paragraphs.back().lines.emplace_back();
        IDRS::WordData word;
        word.elements.emplace_back();
        word.elements.back().text = named.name;
        zone.groups.back().paragraphs.back().lines.back().words.push_back(word);
        content.zones.push_back(zone);
    }
    OrderZones(content);
    std::string order;
    for (const std::string& zone : test::Summary(content)) {
        order += (order.empty() ? "" : " ") + zone.substr(2);
    }
    return order;
}

TEST(OrderZones, ReadsDownEachColumnThenAcross) {
    const struct {
        const char* name;
        std::vector<NamedBox> boxes;
        const char* expected;
    } cases[] = {
        // Tesseract's order went across: the right column's first block came second.
        {"TwoColumns",
         {{"a", Rect(100, 100, 900, 400)},
          {"c", Rect(1000, 100, 1800, 700)},
          {"b", Rect(100, 450, 900, 700)}},
         "a b c"},
        // A heading and a zone across the page part the columns into sections.
        {"SectionsAcrossThePage",
         {{"head", Rect(100, 50, 1800, 90)},
          {"r1", Rect(1000, 100, 1800, 400)},
          {"l1", Rect(100, 100, 900, 400)},
          {"wide", Rect(100, 450, 1800, 500)},
          {"r2", Rect(1000, 550, 1800, 900)},
          {"l2", Rect(100, 550, 900, 900)}},
         "head l1 r1 wide l2 r2"},
        // A table beside a column of text, its rows read as zones placed by position.
        {"TableBesideAColumn",
         {{"row1", Rect(1000, 100, 1800, 140)},
          {"text", Rect(100, 100, 900, 600)},
          {"row2", Rect(1000, 160, 1800, 200)},
          {"row3", Rect(1000, 220, 1800, 260)}},
         "text row1 row2 row3"},
        // A zone without a box follows the zone it followed.
        {"ZoneWithoutABox",
         {{"b", Rect(100, 450, 900, 700)},
          {"none", Rect(0, 0, 0, 0)},
          {"a", Rect(100, 100, 900, 400)}},
         "a b none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Ordered(c.boxes)) << c.name;
    }
}

}  // namespace
}  // namespace orv
