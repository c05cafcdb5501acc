/*
 * Drives the recognition facade through FacadeTest's fake engine. Each test builds zones of
 * paragraphs, lines, words or table cells, runs them through RecognizeZones and checks the OCRPage
 * that comes out. The parameterized Geometry suite sets scale, page size, page-coordinate mode and
 * the engine's analysis orientation before the run. It then compares line and word placement
 * against worked numbers for the four quarter turns. VisitorTest calls the text and table visitors
 * directly through OrvaneAPITestPeer, after SetOptions has given them a job, to check zone-type
 * errors and an orientation outside the quarter turns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "iris16_api/EngineGuard.h"
#include "tests/iris16_api/FacadeTestSupport.h"
#include "tests/support/ExpectThrowMsg.h"

namespace orv::test {
namespace {

using test::OrvaneAPITestPeer;

// The engine box of the worked examples: top 100, left 200, bottom 130, right 400, so its
// corners are (200, 100) and (400, 130).
const IDRS::IDRS_RECT kBox = Rect(100, 200, 130, 400);

// One worked placement: the page setup to apply and the line and word values expected back, with
// name labelling the generated test.
struct GeometryCase {
    const char* name;
    // Engine analysis orientation in degrees; the cases use 0, 90, 180 and 270.
    IDRS::PageOrientation degrees;
    // When true, y is measured from the page's other edge: upright with H = 800, the box bottom
    // 130 scaled to 65 comes out as 400 - 65 = 335.
    bool pageCoords;
    double scale;  // scalar_w = scalar_h
    // Page width and height (W, H); in the half turn with W = 800 the box's x 200..400 becomes 800
    // - 400 = 400 up to 800 - 200 = 600.
    int width;
    int height;
    OCRLine line;  // x, y, length, height
    OCRWord word;  // x, y, (text), (font size), orientation code, length
};

// Prints only the case name, so gtest's failure output and test listing show the label instead of
// the struct's raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* out) {
    *out << c.name;
}

class Geometry : public FacadeTest, public ::testing::WithParamInterface<GeometryCase> {};

// Line length and height are always the box's 200 by 30 times the scale, whatever the turn; the
// word's height and font size are not compared.
TEST_P(Geometry, PlacesLinesAndWordsByOrientationAndPageCoordinates) {
    const GeometryCase& c = GetParam();
    m_fields.scalar_w = c.scale;
    m_fields.scalar_h = c.scale;
    m_fields.width = c.width;
    m_fields.height = c.height;
    m_fields.use_page_coords = c.pageCoords;
    // The fake engine reports this orientation from its page analysis, and the facade places
    // everything according to it.
    m_engine->analysisOrientation = c.degrees;

    // One text zone holding one paragraph with a single line of the one word "w", built from kBox.
    const OCRPage page = RecognizeZones({TextZone({{Paragraph({LineOfWord(kBox, "w")})}})});

    ASSERT_EQ(1u, page.paragraphs.size());
    ASSERT_EQ(1u, page.paragraphs[0].lines.size());
    const OCRLine& line = page.paragraphs[0].lines[0];
    EXPECT_EQ(c.line.x, line.x);
    EXPECT_EQ(c.line.y, line.y);
    EXPECT_EQ(c.line.length, line.length);
    EXPECT_EQ(c.line.height, line.height);
    ASSERT_EQ(1u, line.words.size());
    const OCRWord& word = line.words[0];
    EXPECT_EQ(c.word.x, word.x);
    EXPECT_EQ(c.word.y, word.y);
    EXPECT_EQ(c.word.length, word.length);
    EXPECT_EQ(c.word.orientation, word.orientation);
}

// Expected-line builder; only the four fields the test compares are set.
OCRLine L(double x, double y, double length, double height) {
    OCRLine line;
    line.x = x;
    line.y = y;
    line.length = length;
    line.height = height;
    return line;
}

// Expected-word builder; text and font size are left unset because the test never compares them.
OCRWord W(double x, double y, double length, int orientation) {
    OCRWord word;
    word.x = x;
    word.y = y;
    word.length = length;
    word.orientation = orientation;
    return word;
}

// Word orientation codes come out as 0, 3, 2 and 1 for 0, 90, 180 and 270 degrees. In the quarter
// turn the line takes y 300 from the box's left edge (x 200 → -100 + 400) while the word takes 200
// from its right edge (x 400).
INSTANTIATE_TEST_SUITE_P(
    Examples, Geometry,
    ::testing::Values(
        // Halved upright page: corners map to (100, 50) and (200, 65).
        GeometryCase{"upright_halved", 0, false, 0.5, 400, 800, L(100, 65, 100, 15),
                     W(100, 65, 100, 0)},
        // Page coordinates with H = 800: matrix (0.5, 0, 0, -0.5, 0, 400), y from 335 to 350.
        GeometryCase{"upright_halved_page_coords", 0, true, 0.5, 400, 800, L(100, 335, 100, 15),
                     W(100, 335, 100, 0)},
        // Quarter turn: matrix (0, -0.5, 0.5, 0, 0, 400); x 50..65, y 200..300.
        GeometryCase{"quarter_turn", 90, false, 0.5, 400, 800, L(65, 300, 100, 15),
                     W(65, 200, 100, 3)},
        // Quarter turn, page coordinates: matrix (0, 0.5, 0.5, 0, 0, 0); x 50..65, y 100..200.
        GeometryCase{"quarter_turn_page_coords", 90, true, 0.5, 400, 800, L(65, 100, 100, 15),
                     W(65, 200, 100, 3)},
        // Half turn, W = 800, H = 1000: x 400..600, y 870..900.
        GeometryCase{"half_turn", 180, false, 1.0, 800, 1000, L(600, 870, 200, 30),
                     W(600, 870, 200, 2)},
        // Half turn, page coordinates: x 400..600, y 100..130.
        GeometryCase{"half_turn_page_coords", 180, true, 1.0, 800, 1000, L(600, 130, 200, 30),
                     W(600, 130, 200, 2)},
        // Three quarters: x 670..700, y 200..400.
        GeometryCase{"three_quarters", 270, false, 1.0, 800, 1000, L(670, 200, 200, 30),
                     W(670, 200, 200, 1)},
        // Three quarters, page coordinates: x 670..700, y 600..800.
        GeometryCase{"three_quarters_page_coords", 270, true, 1.0, 800, 1000, L(670, 800, 200, 30),
                     W(670, 800, 200, 1)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Rect(130, 400, 100, 200) is kBox with top/bottom and left/right swapped; after sorting the
// corners the line reads x 200, y 130, length 400 - 200 = 200, height 130 - 100 = 30, the same as
// an upright kBox at scale 1.
TEST_F(FacadeTest, ACornerOrderReversedByTheEngineIsPutRightBeforeUse) {
    // bottom above top and right left of left: lengths must still come out positive.
    const OCRPage page =
        RecognizeZones({TextZone({{Paragraph({LineOfWord(Rect(130, 400, 100, 200), "w")})}})});
    const OCRLine& line = page.paragraphs.at(0).lines.at(0);
    EXPECT_EQ(200, line.x);
    EXPECT_EQ(130, line.y);
    EXPECT_EQ(200, line.length);
    EXPECT_EQ(30, line.height);
}

// Two groups of paragraphs flatten into three page paragraphs in order: a three-line one, an empty
// one and a one-line one. The empty engine paragraph still yields a page paragraph with no lines.
TEST_F(FacadeTest, TextZonesGiveOneParagraphPerEngineParagraphEmptyOnesIncluded) {
    const IDRS::IDRS_RECT box = Rect(0, 0, 1, 1);
    const OCRPage page = RecognizeZones({TextZone({
        {Paragraph({LineOfWord(box, "a"), LineOfWord(box, "b"), LineOfWord(box, "c")}),
         Paragraph({})},
        {Paragraph({LineOfWord(box, "d")})},
    })});

    ASSERT_EQ(3u, page.paragraphs.size());
    ASSERT_EQ(3u, page.paragraphs[0].lines.size());
    EXPECT_EQ("c", page.paragraphs[0].lines[2].words.at(0).text);
    EXPECT_TRUE(page.paragraphs[1].lines.empty());
    EXPECT_EQ("d", page.paragraphs[2].lines.at(0).words.at(0).text);
}

// The four cells become four paragraphs in cell order; the blank third cell gives a paragraph with
// no lines instead of being skipped.
TEST_F(FacadeTest, TableZonesGiveOneParagraphPerCellBlankCellsIncluded) {
    const IDRS::IDRS_RECT box = Rect(0, 0, 1, 1);
    const OCRPage page = RecognizeZones({TableZone(
        {{LineOfWord(box, "r1c1")}, {LineOfWord(box, "r1c2")}, {}, {LineOfWord(box, "r2c2")}})});

    ASSERT_EQ(4u, page.paragraphs.size());
    EXPECT_EQ("r1c1", page.paragraphs[0].lines.at(0).words.at(0).text);
    EXPECT_EQ("r1c2", page.paragraphs[1].lines.at(0).words.at(0).text);
    EXPECT_TRUE(page.paragraphs[2].lines.empty());
    EXPECT_EQ("r2c2", page.paragraphs[3].lines.at(0).words.at(0).text);
}

// Element texts are joined in order. The word's fontSize is the first element's style value
// divided by ten, so 120 gives 12.0 and 95 gives 9.5, while later values (90, 300, 0) are ignored.
// The middle word has no elements, so its text is empty and its fontSize 0.
TEST_F(FacadeTest, WordsJoinTheirElementsAndTakeTheFirstElementsFontSize) {
    const IDRS::IDRS_RECT box = Rect(0, 0, 1, 1);
    const OCRPage page = RecognizeZones({TextZone({{Paragraph({
        Line(box, {Word(box, {{"A", 120}, {"", 90}, {"BC", 300}}), Word(box, {}),
                   Word(box, {{std::string("X\0Y", 3), 95}, {"\xC3\xA9", 0}})}),
        Line(box, {}),
    })}})});

    const auto& lines = page.paragraphs.at(0).lines;
    ASSERT_EQ(2u, lines.size());
    ASSERT_EQ(3u, lines[0].words.size());
    EXPECT_EQ("ABC", lines[0].words[0].text);
    EXPECT_EQ(12.0, lines[0].words[0].fontSize);
    EXPECT_EQ("", lines[0].words[1].text);
    EXPECT_EQ(0.0, lines[0].words[1].fontSize);
    // An element's text ends at its first NUL byte, as the engine hands it over.
    EXPECT_EQ("X\xC3\xA9", lines[0].words[2].text);
    EXPECT_EQ(9.5, lines[0].words[2].fontSize);
    EXPECT_TRUE(lines[1].words.empty());
    // Only the first element of each word has its style read.
    EXPECT_EQ(2, m_engine->CallCount("CPageTextElement::GetStyle"));
}

// ---- Zone-type errors and orientations outside the four quarter turns, on the visitors
// themselves.

class VisitorTest : public FacadeTest {
  protected:
    // Gives the API a job's options up front, since these tests call the visitors directly instead
    // of going through a recognition run.
    VisitorTest() { OrvaneAPITestPeer::SetOptions(*m_api, Job()); }

    // Wraps one zone in page content and returns its handle, the form the visitors take.
    IDRS::CPageZone ZoneHandle(IDRS::ZoneData zone) {
        IDRS::PageContentData content;
        content.zones.push_back(std::move(zone));
        return IDRS::CPageContent::FromData(std::move(content)).QueryPageZones().GetAt(0);
    }
};

// The text visitor's message as thrown: the type complaint followed by two location suffixes that
// both name VisitTextZone.
const std::string kTextZoneTypeError =
    "Recognition failed: Runtime error: Text Zone expected in "
    "orv::iris::OrvaneAPI::VisitTextZone() at 1079.  in "
    "orv::iris::OrvaneAPI::VisitTextZone() at 1125. ";

// Each visitor throws on a zone of the other type, and neither adds a paragraph to the page before
// throwing.
TEST_F(VisitorTest, EachVisitorRefusesAZoneOfTheOtherType) {
    OCRPage page;
    EXPECT_THROW_MSG(OrvaneAPITestPeer::VisitTextZone(*m_api, ZoneHandle(TableZone({})), page),
                     std::runtime_error, kTextZoneTypeError);
    EXPECT_THROW_MSG(OrvaneAPITestPeer::VisitTableZone(*m_api, ZoneHandle(TextZone({})), page),
                     std::runtime_error,
                     "Recognition failed: Runtime error: Table Zone expected in "
                     "orv::iris::OrvaneAPI::VisitTableZone() at 1316.  in "
                     "orv::iris::OrvaneAPI::VisitTableZone() at 1334. ");
    EXPECT_TRUE(page.paragraphs.empty());
}

// A zone of type code 5 is refused by VisitTextZone with the same message as a table zone. Run
// under RunGuarded for Recognize, it gains another "Recognition failed: " prefix and a suffix
// naming Recognize, so the prefix appears twice.
TEST_F(VisitorTest, TheZoneTypeErrorIsWrappedOnceMoreByRecognizesGuard) {
    OCRPage page;
    const IDRS::CPageZone zone = ZoneHandle(ZoneOfType(5));
    EXPECT_THROW_MSG(
        iris::RunGuarded("orv::iris::OrvaneAPI::Recognize", {821, 825, 829},
                         [&] { OrvaneAPITestPeer::VisitTextZone(*m_api, zone, page); }),
        std::runtime_error,
        "Recognition failed: " + kTextZoneTypeError +
            " in orv::iris::OrvaneAPI::Recognize() at 825. ");
}

// With orientation code 7 and a transform that doubles and shifts by 5, every coordinate and
// length of the line and word stays 0, so the transform is not applied. The word still gets
// orientation code 2 and keeps its text.
TEST_F(VisitorTest, AnOrientationOutsideTheQuarterTurnsPlacesEverythingAtZero) {
    OrvaneAPITestPeer::SetOrientation(*m_api, 7);
    OrvaneAPITestPeer::SetTransform(*m_api, iris::PageMatrix{2, 0, 0, 2, 5, 5});
    OCRPage page;

    OrvaneAPITestPeer::VisitTextZone(
        *m_api, ZoneHandle(TextZone({{Paragraph({LineOfWord(kBox, "w")})}})), page);

    const OCRLine& line = page.paragraphs.at(0).lines.at(0);
    EXPECT_EQ((std::vector<double>{0, 0, 0, 0}),
              (std::vector<double>{line.x, line.y, line.length, line.height}));
    const OCRWord& word = line.words.at(0);
    EXPECT_EQ((std::vector<double>{0, 0, 0}), (std::vector<double>{word.x, word.y, word.length}));
    EXPECT_EQ(2, word.orientation);
    EXPECT_EQ("w", word.text);
}

}  // namespace
}  // namespace orv::test
