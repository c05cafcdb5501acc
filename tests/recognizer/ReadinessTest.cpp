// Module readiness, language compatibility and refused requests, decided by the language-data
// folder and the request before Tesseract is called.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "idrs/Recognizer.h"
#include "tesseract_recognizer/TesseractRecognizer.h"
#include "tests/support/ExpectEngineError.h"
#include "tests/recognizer/ModelFolderFixture.h"

namespace orv {
namespace {

// Codes the tests expect IDRS::CIDRSException to carry. EXPECT_ENGINE_ERROR_CODE compares each of
// them with the raised code as text.
constexpr unsigned int kInvalidArgument = 1101;
constexpr unsigned int kNotReady = 1202;
constexpr unsigned int kEngineFailure = 1206;
constexpr unsigned int kInvalidLanguageSet = 1217;

// One folder layout: the models linked into it, and the readiness expected for module 0 and
// extensions 1 and 3.
struct ReadinessCase {
    std::vector<std::string> models;
    bool ocrReady;  // the OCR module and its hand-writing and Asian extensions
};

// Each parameter gets its own scratch folder from MakeFolder, which TearDown removes again.
class Readiness : public ModelFolderFixture, public ::testing::WithParamInterface<ReadinessCase> {};

TEST_P(Readiness, FollowsTheEnglishAndOrientationModels) {
    MakeFolder(GetParam().models);
    const auto recognizer = MakeTesseractRecognizer(Path());
    // SetupModule runs before every readiness query. The expectations below then depend only on
    // which models the folder holds.
    recognizer->SetupModule(0, {1, 3});
    EXPECT_EQ(GetParam().ocrReady, recognizer->IsModuleReady(0));
    EXPECT_EQ(GetParam().ocrReady, recognizer->IsExtensionReady(1));
    EXPECT_EQ(GetParam().ocrReady, recognizer->IsExtensionReady(3));
    // Image and pre-processing code is linked in: always ready.
    EXPECT_TRUE(recognizer->IsModuleReady(10));
    // Module 10, module 2 and extension 7 are expected ready even for the empty folder, so no
    // model file decides them.
    EXPECT_TRUE(recognizer->IsModuleReady(2));
    EXPECT_TRUE(recognizer->IsExtensionReady(7));
    // Modules and extensions the engine does not have.
    EXPECT_FALSE(recognizer->IsModuleReady(5));
    // Module 5 and extension 9 must report not ready in every folder, including the one holding
    // eng and osd.
    EXPECT_FALSE(recognizer->IsExtensionReady(9));
}

// Readiness needs eng and osd together: either one alone fails, and so does deu with osd. An extra
// deu beside the two does not hurt.
INSTANTIATE_TEST_SUITE_P(ModelFolders, Readiness,
                         ::testing::Values(ReadinessCase{{}, false}, ReadinessCase{{"eng"}, false},
                                           ReadinessCase{{"osd"}, false},
                                           ReadinessCase{{"deu", "osd"}, false},
                                           ReadinessCase{{"eng", "osd"}, true},
                                           ReadinessCase{{"eng", "osd", "deu"}, true}));

// One folder holding eng, osd and deu serves every case. The empty list and the value -1 must be
// refused as well as uninstalled languages.
TEST_F(ModelFolderFixture, CompatibilityNeedsEveryListedModel) {
    MakeFolder({"eng", "osd", "deu"});
    const auto recognizer = MakeTesseractRecognizer(Path());
    const struct {
        std::vector<IDRS::Language> languages;
        bool compatible;
    } cases[] = {
        {{0}, true},     {{1, 0}, true}, {{101}, true},  // detection falls back on English
        {{2}, false},                                    // French is not installed
        {{0, 2}, false},  // Tesseract would drop fra from "eng+fra" silently
        {{0, 5}, false},  // 5 stands for no language
        {{-1}, false},   {{}, false},
    };
    for (const auto& c : cases) {
        // The language list is printed on failure, since the cases have no names.
        EXPECT_EQ(c.compatible, recognizer->TestCompatibility(c.languages))
            << ::testing::PrintToString(c.languages);
    }
}

// With osd and deu but no eng, the value 101 is refused even though a model other than osd is
// present.
TEST_F(ModelFolderFixture, DetectionNeedsEnglishToFallBackOn) {
    MakeFolder({"deu", "osd"});
    EXPECT_FALSE(MakeTesseractRecognizer(Path())->TestCompatibility({101}));
}

// Asks for both page analysis and text recognition, with orientation detection on and known
// orientation 0. Tests vary only the language list, or overwrite knownOrientation afterwards.
IDRS::RecognitionRequest Request(std::vector<IDRS::Language> languages) {
    IDRS::RecognitionRequest request;
    request.languages = std::move(languages);
    request.runPageAnalysis = true;
    request.runTextRecognition = true;
    request.analysis.detectOrientation = 1;
    request.knownOrientation = 0;
    return request;
}

// A blank 40 by 30 page at 3 bytes a pixel: 40 × 3 = 120 bytes a row, the stride given to the
// view, at 300 dpi. m_pixels is declared first, so it exists when m_view takes its data pointer.
class WhitePage : public ModelFolderFixture {
  protected:
    std::vector<unsigned char> m_pixels = std::vector<unsigned char>(40 * 30 * 3, 255);
    IDRS::ImageView m_view{m_pixels.data(), 40, 30, 120, 3, 300};
};

TEST_F(WhitePage, WithoutTheOcrModelsNothingIsRecognised) {
    MakeFolder({"eng"});
    const auto recognizer = MakeTesseractRecognizer(Path());
    // With eng alone, module 0 is not ready. Both analysis and processing must then raise
    // kNotReady, each for the same blank page.
    EXPECT_ENGINE_ERROR_CODE(recognizer->AnalyzePage(m_view, IDRS::AnalysisRequest{}), kNotReady);
    EXPECT_ENGINE_ERROR_CODE(recognizer->ProcessPage(m_view, Request({0})), kNotReady);
}

TEST_F(WhitePage, LanguagesWithoutAnInstalledModelAreRefused) {
    MakeFolder({"eng", "osd"});
    const auto recognizer = MakeTesseractRecognizer(Path());
    // Each list must be refused with kInvalidLanguageSet by ProcessPage itself, the empty list
    // included, while eng and osd are both present.
    const std::vector<IDRS::Language> refused[] = {{1}, {0, 1}, {5}, {}};
    for (const auto& languages : refused) {
        EXPECT_ENGINE_ERROR_CODE(recognizer->ProcessPage(m_view, Request(languages)),
                                 kInvalidLanguageSet);
    }
}

// A damaged model passes the readiness test (the file is there) but fails to load: an engine
// failure, never a crash inside Tesseract.
TEST_F(WhitePage, DamagedModelsFailAsEngineErrors) {
    MakeFolder({"osd"});
    // eng.traineddata is a real file written in the scratch folder, so it can be overwritten with
    // damaged content on each round.
    const std::string model = Path() + "/eng.traineddata";
    std::ifstream installed(std::string(ORV_TESSDATA_DIR) + "/eng.traineddata", std::ios::binary);
    // The first 100000 bytes of the installed English model: a truncated file that starts like a
    // real one, unlike the plain-text case.
    std::string head(100000, '\0');
    installed.read(head.data(), static_cast<std::streamsize>(head.size()));
    for (const std::string& content : {std::string("not a model"), head}) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the recognizer is made.
        std::ofstream(model, std::ios::binary | std::ios::trunc) << content;
        const auto recognizer = MakeTesseractRecognizer(Path());
        // Readiness only looks for the file, so it is still true here. The failure must come from
        // processing as kEngineFailure.
        EXPECT_TRUE(recognizer->IsModuleReady(0));
        EXPECT_ENGINE_ERROR_CODE(recognizer->ProcessPage(m_view, Request({0})), kEngineFailure);
    }
}

// Views the SDK could never build, checked before Tesseract sees them (it aborts on some).
TEST(TesseractRecognizer, RefusesMalformedImages) {
    const auto recognizer = MakeTesseractRecognizer(ORV_TESSDATA_DIR);
    std::vector<unsigned char> pixels(64 * 64 * 3, 255);
    // A well-formed view, with 64 × 3 = 192 bytes a row. Each bad case breaks one rule and keeps
    // the rest consistent. For example, "four bytes a pixel" has stride 64 × 4 = 256, and "wider
    // than 32768" has stride 32769 × 3 = 98307.
    const IDRS::ImageView good{pixels.data(), 64, 64, 192, 3, 300};
    const struct {
        const char* what;
        IDRS::ImageView view;
    } cases[] = {
        {"no pixels", {nullptr, 64, 64, 192, 3, 300}},
        {"no width", {pixels.data(), 0, 64, 192, 3, 300}},
        {"no height", {pixels.data(), 64, 0, 192, 3, 300}},
        {"rows shorter than the width", {pixels.data(), 64, 64, 191, 3, 300}},
        {"four bytes a pixel", {pixels.data(), 64, 64, 256, 4, 300}},
        {"two bytes a pixel", {pixels.data(), 64, 64, 128, 2, 300}},
        {"resolution below 72", {pixels.data(), 64, 64, 192, 3, 71}},
        {"resolution above 1200", {pixels.data(), 64, 64, 192, 3, 1201}},
        {"wider than 32768", {pixels.data(), 32769, 1, 98307, 3, 300}},
        {"taller than 32768", {pixels.data(), 1, 32769, 3, 3, 300}},
        {"more than 75000000 pixels", {pixels.data(), 10000, 7501, 30000, 3, 300}},
    };
    // The large cases still point at the 64 × 64 buffer. They pass only if their sizes are refused
    // before any pixel is read. 10000 × 7501 = 75010000 exceeds the pixel limit, though both sides
    // stay under 32768.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_ENGINE_ERROR_CODE(recognizer->AnalyzePage(c.view, IDRS::AnalysisRequest{}),
                                 kInvalidArgument);
        EXPECT_ENGINE_ERROR_CODE(recognizer->ProcessPage(c.view, Request({0})), kInvalidArgument);
    }
    // Only turns the tests use elsewhere (0, 90, 180 and 270) are accepted as known orientations.
    // 360 is refused rather than taken as 0.
    for (const IDRS::PageOrientation degrees : {45u, 360u, 1u}) {
        IDRS::RecognitionRequest request = Request({0});
        request.knownOrientation = degrees;
        EXPECT_ENGINE_ERROR_CODE(recognizer->ProcessPage(good, request), kInvalidArgument);
    }
}

// The same bounds that the malformed-image cases overstep by one.
TEST(TesseractRecognizer, ReportsTheEnginesImageLimits) {
    const IDRS::ImageLimitsInfo limits = MakeTesseractRecognizer(ORV_TESSDATA_DIR)->ImageLimits();
    EXPECT_EQ(32768u, limits.maxWidth);
    EXPECT_EQ(32768u, limits.maxHeight);
    EXPECT_EQ(75000000u, limits.maxSize);
    EXPECT_EQ(72u, limits.minResolution);
    EXPECT_EQ(1200u, limits.maxResolution);
}

}  // namespace
}  // namespace orv
