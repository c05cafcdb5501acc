#include <gtest/gtest.h>

#include <string>

#include "tests/iris16_api/FacadeTestSupport.h"
#include "tools/ResultOverlay.h"

namespace orv::tools {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

// Where a bitmap rectangle lies in the upright frame the engine reports in, for a page the
// engine turns `degrees` clockwise to make upright.
IDRS::IDRS_RECT UprightBox(const PixelBox& bitmap, int degrees) {
    const auto rect = [](double left, double top, double right, double bottom) {
        return test::Rect(static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom),
                          static_cast<int>(right));
    };
    switch (degrees) {
        case 90:
            return rect(kHeight - bitmap.bottom, bitmap.left, kHeight - bitmap.top, bitmap.right);
        case 180:
            return rect(kWidth - bitmap.right, kHeight - bitmap.bottom, kWidth - bitmap.left,
                        kHeight - bitmap.top);
        case 270:
            return rect(bitmap.top, kWidth - bitmap.right, bitmap.bottom, kWidth - bitmap.left);
        default:
            return rect(bitmap.left, bitmap.top, bitmap.right, bitmap.bottom);
    }
}

// A box of a line read across the bitmap, or, on a page turned a quarter, down it.
PixelBox Across(double left, double top, double right, double bottom, int degrees) {
    return degrees % 180 == 0 ? PixelBox{left, top, right, bottom}
                              : PixelBox{top, left, bottom, right};
}

void ExpectBox(const PixelBox& expected, const PixelBox& actual) {
    EXPECT_DOUBLE_EQ(expected.left, actual.left);
    EXPECT_DOUBLE_EQ(expected.top, actual.top);
    EXPECT_DOUBLE_EQ(expected.right, actual.right);
    EXPECT_DOUBLE_EQ(expected.bottom, actual.bottom);
}

struct ConventionCase {
    const char* name;
    int degrees;
    bool pageCoords;
    double scaleW;
    double scaleH;
};

class LocateBoxesTest : public test::FacadeTest,
                        public ::testing::WithParamInterface<ConventionCase> {};

// The worker's own traversal writes the result; reading its boxes back must land on the bitmap
// rectangles the words came from, whatever the page's turn, origin and scales.
TEST_P(LocateBoxesTest, BoxesLandWhereTheWordsAreOnTheBitmap) {
    const ConventionCase& c = GetParam();
    const PixelBox lineBox = Across(40, 50, 240, 80, c.degrees);
    const PixelBox firstWord = Across(40, 50, 120, 80, c.degrees);
    const PixelBox secondWord = Across(150, 50, 240, 80, c.degrees);
    m_fields.width = kWidth;
    m_fields.height = kHeight;
    m_fields.use_page_coords = c.pageCoords;
    m_fields.scalar_w = c.scaleW;
    m_fields.scalar_h = c.scaleH;
    m_engine->analysisOrientation = c.degrees;
    const OCRPage page = RecognizeZones({test::TextZone({{test::Paragraph(
        {test::Line(UprightBox(lineBox, c.degrees),
                    {test::Word(UprightBox(firstWord, c.degrees), {{"Hello", 120}}),
                     test::Word(UprightBox(secondWord, c.degrees), {{"world", 120}})})})}})});

    const PageBoxes boxes = LocateBoxes(page, {c.pageCoords, c.scaleW, c.scaleH}, kHeight);
    ASSERT_EQ(1u, boxes.lines.size());
    ExpectBox(lineBox, boxes.lines[0]);
    ASSERT_EQ(2u, boxes.words.size());
    ExpectBox(firstWord, boxes.words[0]);
    ExpectBox(secondWord, boxes.words[1]);
    ASSERT_EQ(1u, boxes.paragraphs.size());
    ExpectBox(lineBox, boxes.paragraphs[0]);
    EXPECT_EQ(page.paragraphs[0].lines[0].words[0].orientation, boxes.orientation);
}

INSTANTIATE_TEST_SUITE_P(
    EveryTurnOriginAndScale, LocateBoxesTest,
    ::testing::Values(ConventionCase{"Upright", 0, false, 1.0, 1.0},
                      ConventionCase{"UprightPageCoords", 0, true, 1.0, 1.0},
                      ConventionCase{"UprightScaled", 0, false, 0.5, 0.25},
                      ConventionCase{"UprightPageCoordsScaled", 0, true, 0.5, 2.0},
                      ConventionCase{"Turned90", 90, false, 1.0, 1.0},
                      ConventionCase{"Turned90PageCoordsScaled", 90, true, 0.5, 0.5},
                      ConventionCase{"Turned90DifferingScales", 90, false, 0.5, 2.0},
                      ConventionCase{"Turned270PageCoordsDifferingScales", 270, true, 2.0, 0.25},
                      ConventionCase{"Turned180", 180, false, 0.5, 2.0},
                      ConventionCase{"Turned180PageCoords", 180, true, 1.0, 1.0},
                      ConventionCase{"Turned270", 270, false, 0.25, 0.25},
                      ConventionCase{"Turned270PageCoords", 270, true, 1.0, 1.0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class LocateWordEdgesTest : public test::FacadeTest {};

// A word records one edge across its line; the other comes from the line, so a word without
// descenders in a line with them reaches the line's top but keeps its own bottom.
TEST_F(LocateWordEdgesTest, WordKeepsItsOwnEdgeAndBorrowsTheLinesOther) {
    m_fields.width = kWidth;
    m_fields.height = kHeight;
    const OCRPage page = RecognizeZones({test::TextZone({{test::Paragraph(
        {test::Line(test::Rect(50, 40, 80, 240),
                    {test::Word(test::Rect(55, 40, 72, 120), {{"Hello", 120}})})})}})});
    const PageBoxes boxes = LocateBoxes(page, {}, kHeight);
    ASSERT_EQ(1u, boxes.words.size());
    ExpectBox({40, 50, 120, 72}, boxes.words[0]);
}

TEST(LocateBoxesWithoutEngineTest, NonFiniteBoxesAndEmptyParagraphsAreLeftOut) {
    OCRPage page;
    page.paragraphs.resize(2);
    OCRLine far;
    far.x = std::numeric_limits<double>::quiet_NaN();
    far.length = 10.0;
    page.paragraphs[1].lines.push_back(far);
    const PageBoxes boxes = LocateBoxes(page, {}, kHeight);
    EXPECT_TRUE(boxes.lines.empty());
    EXPECT_TRUE(boxes.paragraphs.empty());
    EXPECT_EQ(0, boxes.orientation);
}

}  // namespace
}  // namespace orv::tools
