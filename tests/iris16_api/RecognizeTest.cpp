/*
 * Checks Recognize against a scripted engine. It covers the requests built for page analysis and
 * processing, and how the orientation and script found by the analysis are passed on. It also
 * covers how engine boxes are turned, scaled and placed in the OCRPage, which zones become
 * paragraphs, and how each step's failures are wrapped. Most tests set job fields and the engine's
 * scripted results, initialize on a white page and recognize. They then read the engine's recorded
 * requests or the filled page. A failure inside a guarded step comes back with that step's context
 * line and then Recognize's own tail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/iris16_api/FacadeTestSupport.h"
#include "tests/support/EveryLanguage.h"
#include "tests/support/ExpectThrowMsg.h"

namespace orv::test {
namespace {

// The scripted engine keeps each request as it stands when the page is analysed or processed, so
// a setting applied too late, or an orientation not taken from the analysis, shows here.
TEST_F(FacadeTest, RecognizePassesTheFixedSettingsAndLanguagesToTheEngine) {
    m_engine->analysisOrientation = 90;
    RecognizeZones({});

    ASSERT_TRUE(m_engine->lastAnalysis.has_value());
    const IDRS::AnalysisRequest& analysis = *m_engine->lastAnalysis;
    EXPECT_EQ(1, analysis.skewDetection);
    EXPECT_EQ(0, analysis.dimensionAdjust);
    EXPECT_EQ(1, analysis.detectOrientation);
    EXPECT_EQ(0, analysis.detectLanguage);  // "eng" was named
    EXPECT_EQ(EveryLanguage(), analysis.allowedLanguages);
    // The analysis is allowed every supported language, not just the named eng, while recognition
    // receives only the parsed list.
    EXPECT_EQ(1, analysis.argument);

    ASSERT_TRUE(m_engine->lastRecognition.has_value());
    const IDRS::RecognitionRequest& recognition = *m_engine->lastRecognition;
    EXPECT_EQ(std::vector<IDRS::Language>{IDRS::kLanguageEnglish}, recognition.languages);
    EXPECT_EQ(0, recognition.textType);
    EXPECT_EQ(1, recognition.textDetectionSensitivity);
    EXPECT_EQ(1, recognition.fontInfoComputation);
    EXPECT_EQ(4, recognition.workdepth);
    EXPECT_TRUE(recognition.runPageAnalysis);
    EXPECT_TRUE(recognition.runTextRecognition);
    EXPECT_EQ(std::optional<IDRS::PageOrientation>(90), recognition.knownOrientation);
    EXPECT_EQ(1, recognition.analysis.skewDetection);
    EXPECT_EQ(4u, m_engine->processedWidth);
    EXPECT_EQ(4u, m_engine->processedHeight);
}

// The writing system the analysis found travels with the page, so processing need not look for
// it again.
TEST_F(FacadeTest, RecognizeAsksTheEngineToDetectTheLanguageWhenNoneWasNamed) {
    m_fields.language = "osd";
    // Recognition must receive exactly the name and confidence the analysis reported, since
    // processing does not look for the script again.
    m_engine->analysisScript = IDRS::ScriptFinding{"Cyrillic", 0.25f, 0};
    RecognizeZones({});
    EXPECT_EQ(1, m_engine->lastAnalysis->detectLanguage);
    EXPECT_EQ(std::vector<IDRS::Language>{IDRS::kLanguageDetect},
              m_engine->lastRecognition->languages);
    ASSERT_TRUE(m_engine->lastRecognition->knownScript.has_value());
    EXPECT_EQ("Cyrillic", m_engine->lastRecognition->knownScript->name);
    EXPECT_EQ(0.25f, m_engine->lastRecognition->knownScript->confidence);
}

// Also when the analysis leaves the turn it found to processing (no result object).
TEST_F(FacadeTest, TheScriptTravelsWhenTheAnalysisLeavesTheTurnToProcessing) {
    m_fields.language = "osd";
    // With no orientation from the analysis, knownOrientation stays empty, while the script, here
    // found at a turn of 180, is still passed on.
    m_engine->analysisOrientation.reset();
    m_engine->analysisScript = IDRS::ScriptFinding{"Latin", 3.5f, 180};
    RecognizeZones({});
    EXPECT_FALSE(m_engine->lastRecognition->knownOrientation.has_value());
    ASSERT_TRUE(m_engine->lastRecognition->knownScript.has_value());
    EXPECT_EQ("Latin", m_engine->lastRecognition->knownScript->name);
    EXPECT_EQ(180u, m_engine->lastRecognition->knownScript->turn);
}

// One orientation source. An empty analysis means the analysis has no result object, and only then
// does the content's original orientation in metadata decide.
struct OrientationCase {
    const char* name;
    std::optional<IDRS::PageOrientation> analysis;  // none: the analysis has no result
    IDRS::PageOrientation metadata;
    int letter;  // the result word's orientation code: 0 U, 1 R, 2 D, 3 L
};

void PrintTo(const OrientationCase& c, std::ostream* out) {
    *out << c.name;
}

class Orientation : public FacadeTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(Orientation, ComesFromTheAnalysisOrElseFromTheMetadata) {
    const OrientationCase& c = GetParam();
    m_engine->analysisOrientation = c.analysis;
    IDRS::PageContentData content;
    content.originalOrientation = c.metadata;
    content.zones = {TextZone({{Paragraph({LineOfWord(Rect(0, 0, 1, 1), "w")})}})};
    m_engine->content = content;
    InitializeWithWhitePage();
    OCRPage page;

    m_api->Recognize(page);

    EXPECT_EQ(c.letter, page.paragraphs.at(0).lines.at(0).words.at(0).orientation);
}

// An analysis turn of 90 gives letter 3 and 270 gives 1, while 180 gives 2 from either source. A
// turn of 45 gives 0 even when the metadata holds 90, so an analysis result, once present, is not
// replaced by the metadata.
INSTANTIATE_TEST_SUITE_P(
    Sources, Orientation,
    ::testing::Values(
        OrientationCase{"analysis_0", 0, 270, 0}, OrientationCase{"analysis_90", 90, 0, 3},
        OrientationCase{"analysis_180", 180, 0, 2}, OrientationCase{"analysis_270", 270, 0, 1},
        OrientationCase{"analysis_not_a_quarter_turn_keeps_upright", 45, 90, 0},
        OrientationCase{"metadata_180", std::nullopt, 180, 2},
        OrientationCase{"metadata_270", std::nullopt, 270, 1},
        OrientationCase{"metadata_not_a_quarter_turn_keeps_upright", std::nullopt, 45, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FacadeTest, WithNeitherAnalysisNorContentTheResultStaysEmpty) {
    m_engine->analysisOrientation = std::nullopt;
    m_engine->content = std::nullopt;
    InitializeWithWhitePage();
    OCRPage page;
    EXPECT_NO_THROW(m_api->Recognize(page));
    EXPECT_TRUE(page.paragraphs.empty());
}

// Where the engine's boxes land in the result: scalar_w scales the bitmap's horizontal axis and
// scalar_h its vertical one, whatever the turn; page coordinates count y from the bottom. The
// engine reports, in its upright frame, the box of bitmap columns 100 to 300 and rows 200 to 250
// of an 800 x 1000 page; with scalar_w 2 and scalar_h 3 that is x 200 to 600 and y 600 to 750
// (2250 to 2400 from the bottom).
struct PlacementCase {
    std::optional<IDRS::PageOrientation> degrees;  // as the analysis finds it
    bool pageCoords;
    IDRS::IDRS_RECT upright;   // the bitmap box as the engine sees it
    std::vector<double> line;  // x, y, length, height
    std::vector<double> word;  // x, y, length
};

// An empty turn prints, and names the test, as 999.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.degrees.value_or(999) << (c.pageCoords ? " page" : " image");
}

class Placement : public FacadeTest, public ::testing::WithParamInterface<PlacementCase> {};

// Upright example: the box of columns 100 to 300 and rows 200 to 250 gives x 100 × 2 = 200, length
// 200 × 2 = 400 and height 50 × 3 = 150. The line's y is the box's lower edge, 250 × 3 = 750 in
// image coordinates. With page coordinates it is 3000 − 750 = 2250, where 3000 is the page height
// 1000 × 3. At 90 the same scaled box comes back with length 150 and height 400, and the word's y
// (600) differs from the line's (750).
TEST_P(Placement, FollowsTheTurnTheScalesAndTheOrigin) {
    const PlacementCase& c = GetParam();
    m_fields.scalar_w = 2.0;
    m_fields.scalar_h = 3.0;
    m_fields.width = 800;
    m_fields.height = 1000;
    m_fields.use_page_coords = c.pageCoords;
    m_engine->analysisOrientation = c.degrees;

    const OCRPage page = RecognizeZones({TextZone({{Paragraph({LineOfWord(c.upright, "w")})}})});

    const OCRLine& line = page.paragraphs.at(0).lines.at(0);
    EXPECT_EQ(c.line, (std::vector<double>{line.x, line.y, line.length, line.height}));
    const OCRWord& word = line.words.at(0);
    EXPECT_EQ(c.word, (std::vector<double>{word.x, word.y, word.length}));
}

// A turn that is no quarter turn leaves the page upright.
INSTANTIATE_TEST_SUITE_P(
    Turns, Placement,
    ::testing::Values(
        PlacementCase{0, false, Rect(200, 100, 250, 300), {200, 750, 400, 150}, {200, 750, 400}},
        PlacementCase{0, true, Rect(200, 100, 250, 300), {200, 2250, 400, 150}, {200, 2250, 400}},
        PlacementCase{45, false, Rect(200, 100, 250, 300), {200, 750, 400, 150}, {200, 750, 400}},
        PlacementCase{90, false, Rect(100, 750, 300, 800), {600, 750, 150, 400}, {600, 600, 150}},
        PlacementCase{90, true, Rect(100, 750, 300, 800), {600, 2250, 150, 400}, {600, 2400, 150}},
        PlacementCase{180, false, Rect(750, 500, 800, 700), {600, 600, 400, 150}, {600, 600, 400}},
        PlacementCase{180, true, Rect(750, 500, 800, 700), {600, 2400, 400, 150}, {600, 2400, 400}},
        PlacementCase{270, false, Rect(500, 200, 700, 250), {200, 600, 150, 400}, {200, 600, 150}},
        PlacementCase{
            270, true, Rect(500, 200, 700, 250), {200, 2400, 150, 400}, {200, 2400, 150}}),
    [](const auto& testCase) {
        return std::to_string(testCase.param.degrees.value_or(999)) +
               (testCase.param.pageCoords ? "_page" : "_image");
    });

// Recognize does not clear the OCRPage. The paragraph placed beforehand stays, with no lines,
// whether content is missing or present with no zones. Each pass uses a fresh facade so each
// content setting gets its own Initialize.
TEST_F(FacadeTest, EmptyContentOrNoZonesLeaveTheResultUntouched) {
    for (const bool hasContent : {false, true}) {
        auto facade = std::make_unique<iris::OrvaneAPI>(m_console);
        m_engine->content = hasContent
                                ? std::optional<IDRS::PageContentData>(IDRS::PageContentData{})
                                : std::nullopt;
        facade->Initialize(Job());
        const std::vector<unsigned char> white(48, 255);
        facade->SetImage(white.data(), 4, 4, 1, 12, 300);
        OCRPage page;
        page.paragraphs.resize(1);

        EXPECT_NO_THROW(facade->Recognize(page)) << hasContent;
        EXPECT_EQ(1u, page.paragraphs.size()) << hasContent;
        EXPECT_TRUE(page.paragraphs[0].lines.empty()) << hasContent;
    }
}

// Only the table zone and the text zone produce paragraphs, in the order the engine lists zones.
// Zones made with types 1, 3 and -1 add nothing.
TEST_F(FacadeTest, ZonesAreVisitedInEngineOrderAndOtherTypesArePassedOver) {
    const IDRS::IDRS_RECT box = Rect(0, 0, 1, 1);
    const OCRPage page = RecognizeZones({
        ZoneOfType(1),
        TableZone({{LineOfWord(box, "cell")}}),
        ZoneOfType(3),
        TextZone({{Paragraph({LineOfWord(box, "text")})}}),
        ZoneOfType(-1),
    });

    ASSERT_EQ(2u, page.paragraphs.size());
    EXPECT_EQ("cell", page.paragraphs[0].lines.at(0).words.at(0).text);
    EXPECT_EQ("text", page.paragraphs[1].lines.at(0).words.at(0).text);
}

// ---- Failures: each guarded step wraps its own failure, Recognize wraps it once more.

struct StepFailureCase {
    // operation names the SDK call the scripted engine makes throw, and expected is the whole
    // runtime_error text.
    const char* name;
    const char* operation;  // the SDK call made to fail
    std::string expected;
};

void PrintTo(const StepFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class StepFailure : public FacadeTest, public ::testing::WithParamInterface<StepFailureCase> {};

const std::string kEngineCode = "Code: \"Invalid call to this method.\" in: sdk() at 5\n";
const std::string kRecognizeTail = " in orv::iris::OrvaneAPI::Recognize() at 825. ";

TEST_P(StepFailure, ReachesTheCallerAsOneNestedRuntimeError) {
    const StepFailureCase& c = GetParam();
    m_engine->FailAt(c.operation, IDRS::CIDRSException("sdk", 5, 1102));
    const IDRS::IDRS_RECT box = Rect(0, 0, 1, 1);
    // A text zone followed by a table zone lets both zone visiting steps be reached when no
    // earlier step fails.
    IDRS::PageContentData content;
    content.zones = {TextZone({{Paragraph({LineOfWord(box, "a")})}}),
                     TableZone({{LineOfWord(box, "b")}})};
    m_engine->content = content;
    InitializeWithWhitePage();
    OCRPage page;

    EXPECT_THROW_MSG(m_api->Recognize(page), std::runtime_error, c.expected);
}

// Builds the doubly wrapped text: Recognize's "Recognition failed: " prefix, then the step's
// context line with function and position, the engine's Code line, and Recognize's tail.
std::string Nested(const char* function, int line) {
    return "Recognition failed: Engine error, , in orv::iris::OrvaneAPI::" + std::string(function) +
           "() at " + std::to_string(line) + "\n" + kEngineCode + kRecognizeTail;
}

// Failures in page creation and page processing carry only Recognize's context line and no tail,
// while each listed step with its own guard is wrapped twice through Nested.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepFailure,
    ::testing::Values(
        StepFailureCase{
            "page", "CPage::Create",
            "Engine error, , in orv::iris::OrvaneAPI::Recognize() at 821\n" + kEngineCode},
        StepFailureCase{"context", "COcrContext::Create", Nested("PrepareOcrContext", 851)},
        StepFailureCase{"page_params", "COcrParams::SetWorkdepth",
                        Nested("PrepareOcrPageParams", 886)},
        StepFailureCase{"analysis_params", "CPageAnalysisParams::SetAllowedLanguages",
                        Nested("PreparePageAnalysisParams", 914)},
        StepFailureCase{"analysis", "CPageAnalysis::AnalyzePage", Nested("AnalyzePage", 947)},
        StepFailureCase{
            "processing", "CPageProcessing::ProcessPage",
            "Engine error, , in orv::iris::OrvaneAPI::Recognize() at 821\n" + kEngineCode},
        StepFailureCase{"layout", "CPageAnalysisResult::GetPageOrientation",
                        Nested("AnalizeLayout", 1060)},
        StepFailureCase{"text_zone", "CPageWord::GetTextElements", Nested("VisitTextZone", 1121)},
        StepFailureCase{"table_zone", "CPageZoneTable::GetCells", Nested("VisitTableZone", 1330)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The step's standard exception arm adds its own "Recognition failed: " prefix, so the text shows
// it twice, and its unknown exception arm uses a fixed text. The same facade and page are used
// again after the first throw.
TEST_F(FacadeTest, OtherFailuresOfAStepUseTheirOwnArmLines) {
    m_engine->FailAtWithStdException("COcrContext::SetTextType", "boom");
    InitializeWithWhitePage();
    OCRPage page;
    EXPECT_THROW_MSG(m_api->Recognize(page), std::runtime_error,
                     "Recognition failed: Recognition failed: boom in "
                     "orv::iris::OrvaneAPI::PrepareOcrContext() at 855. " +
                         kRecognizeTail);

    m_engine->FailAtWithOther("COcrContext::SetTextType");
    EXPECT_THROW_MSG(m_api->Recognize(page), std::runtime_error,
                     "Recognition failed: Unknown exception in "
                     "orv::iris::OrvaneAPI::PrepareOcrContext() at 859. " +
                         kRecognizeTail);
}

// An unknown exception outside any guarded step gets Recognize's own fixed text, with no prefix
// and no nesting.
TEST_F(FacadeTest, AFailureOutsideTheStepsUsesRecognizesOtherArms) {
    m_engine->FailAtWithOther("CPageProcessing::Create");
    InitializeWithWhitePage();
    OCRPage page;
    EXPECT_THROW_MSG(m_api->Recognize(page), std::runtime_error,
                     "Unknown exception in orv::iris::OrvaneAPI::Recognize() at 829. ");
}

}  // namespace
}  // namespace orv::test
