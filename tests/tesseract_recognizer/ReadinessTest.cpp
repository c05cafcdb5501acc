// Module readiness, language compatibility and refused requests, decided by the language-data
// folder and the request before Tesseract is called.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "idrs/IdrsValues.h"
#include "idrs/Recognizer.h"
#include "tesseract_recognizer/TesseractRecognizer.h"
#include "tests/support/ExpectEngineError.h"
#include "tests/support/ExpectThrowMsg.h"
#include "tests/tesseract_recognizer/InstalledModels.h"
#include "tests/tesseract_recognizer/ModelFolderFixture.h"

namespace orv {
namespace {

// One parameter set: the models written into the folder, named without the ".traineddata" suffix
// that the missing list adds, and the readiness and set-up text expected from them.
struct ReadinessCase {
    std::vector<std::string> models;
    bool ocrReady;  // the OCR module and its hand-writing and Asian extensions
    /// The models the OCR module's set-up names as missing; empty when it is ready.
    std::string missing;
};

// Joins the folder fixture, which supplies MakeFolder and Path, with the per-case parameters.
class Readiness : public ModelFolderFixture, public ::testing::WithParamInterface<ReadinessCase> {};

// Only eng and osd decide readiness: the {"deu", "osd"} case is still missing eng, and the {"eng",
// "osd", "deu"} case is ready despite the extra model.
TEST_P(Readiness, FollowsTheEnglishAndOrientationModels) {
    MakeFolder(GetParam().models);
    const auto recognizer = MakeTesseractRecognizer(Path());
    const auto setUp = [&recognizer] {
        recognizer->SetupModule(IDRS::kModuleOcr,
                                {IDRS::kExtensionHandwriting, IDRS::kExtensionAsian});
    };
    // The refusal lists the missing models in the order eng, then osd, comma separated, then names
    // the quoted folder and ends with ". ".
    if (GetParam().ocrReady) {
        EXPECT_NO_THROW(setUp());
    } else {
        // The set-up text the façade prints before its "not ready" line.
        EXPECT_THROW_MSG(
            setUp(), std::runtime_error,
            "Language models missing: " + GetParam().missing + " not in \"" + Path() + "\". ");
    }
    // The readiness queries agree with the set-up outcome, and the hand-writing and Asian
    // extensions share the OCR module's answer.
    EXPECT_EQ(GetParam().ocrReady, recognizer->IsModuleReady(IDRS::kModuleOcr));
    EXPECT_EQ(GetParam().ocrReady, recognizer->IsExtensionReady(IDRS::kExtensionHandwriting));
    EXPECT_EQ(GetParam().ocrReady, recognizer->IsExtensionReady(IDRS::kExtensionAsian));
    // Image and pre-processing code is linked in: always ready.
    EXPECT_TRUE(recognizer->IsModuleReady(IDRS::kModuleImage));
    EXPECT_TRUE(recognizer->IsModuleReady(IDRS::kModulePrepro));
    EXPECT_TRUE(recognizer->IsExtensionReady(IDRS::kExtensionPreproMobile));
    // Modules and extensions the engine does not have.
    EXPECT_FALSE(recognizer->IsModuleReady(5));
    EXPECT_FALSE(recognizer->IsExtensionReady(9));
}

// Six folders, from empty to complete; with one of the two needed models present, only the other
// one is named.
INSTANTIATE_TEST_SUITE_P(
    ModelFolders, Readiness,
    ::testing::Values(ReadinessCase{{}, false, "eng.traineddata, osd.traineddata"},
                      ReadinessCase{{"eng"}, false, "osd.traineddata"},
                      ReadinessCase{{"osd"}, false, "eng.traineddata"},
                      ReadinessCase{{"deu", "osd"}, false, "eng.traineddata"},
                      ReadinessCase{{"eng", "osd"}, true, ""},
                      ReadinessCase{{"eng", "osd", "deu"}, true, ""}));

// A model folder that says how it was found adds that, and one that is no folder at all says so.
TEST(ModelReport, NamesWhereTheWorkerLooked) {
    // Built with one thread and set up with no extensions, so only the model folder can make the
    // set-up fail.
    const auto setUp = [](const ModelFolder& models) {
        MakeTesseractRecognizer(models, 1)->SetupModule(IDRS::kModuleOcr, {});
    };
    // An empty path gives no model list at all, just "no folder" followed by the finder's note in
    // parentheses.
    EXPECT_THROW_MSG(setUp(ModelFolder("", "TESSDATA_PREFIX not set; no default folder")),
                     std::runtime_error,
                     "Language models missing: no folder to read them from (TESSDATA_PREFIX not "
                     "set; no default folder). ");
    // A path that does not exist reads like an empty folder: both models are listed, then the
    // quoted path, then the note.
    EXPECT_THROW_MSG(setUp(ModelFolder("/no/such/folder", "named by TESSDATA_PREFIX")),
                     std::runtime_error,
                     "Language models missing: eng.traineddata, osd.traineddata not in "
                     "\"/no/such/folder\" (named by TESSDATA_PREFIX). ");
}

// Compatibility needs a model for every listed language. An unknown id, -1 or an empty list fails
// even when the other languages are installed.
TEST_F(ModelFolderFixture, CompatibilityNeedsEveryListedModel) {
    MakeFolder({"eng", "osd", "deu"});
    const auto recognizer = MakeTesseractRecognizer(Path());
    const struct {
        std::vector<IDRS::Language> languages;
        bool compatible;
    } cases[] = {
        {{IDRS::kLanguageEnglish}, true},
        {{IDRS::kLanguageGerman, IDRS::kLanguageEnglish}, true},
        {{IDRS::kLanguageDetect}, true},   // detection falls back on English
        {{IDRS::kLanguageFrench}, false},  // French is not installed
        // Tesseract would drop fra from "eng+fra" silently.
        {{IDRS::kLanguageEnglish, IDRS::kLanguageFrench}, false},
        {{IDRS::kLanguageEnglish, 5}, false},  // 5 stands for no language
        {{-1}, false},
        {{}, false},
    };
    // Each case prints its language list on failure, since the table rows have no names.
    for (const auto& c : cases) {
        EXPECT_EQ(c.compatible, recognizer->TestCompatibility(c.languages))
            << ::testing::PrintToString(c.languages);
    }
}

// Detection falls back on English, so without eng it is refused, although osd is present.
TEST_F(ModelFolderFixture, DetectionNeedsEnglishToFallBackOn) {
    MakeFolder({"deu", "osd"});
    EXPECT_FALSE(MakeTesseractRecognizer(Path())->TestCompatibility({IDRS::kLanguageDetect}));
}

// Asks for analysis and text recognition with orientation detection on, and gives a known
// orientation of 0. Tests change single fields of this request.
IDRS::RecognitionRequest Request(std::vector<IDRS::Language> languages) {
    IDRS::RecognitionRequest request;
    request.languages = std::move(languages);
    request.runPageAnalysis = true;
    request.runTextRecognition = true;
    request.analysis.detectOrientation = 1;
    request.knownOrientation = 0;
    return request;
}

// A blank 40 by 30 page, three bytes a pixel: a stride of 120 is 40 × 3, at 300 dpi.
class WhitePage : public ModelFolderFixture {
  protected:
    std::vector<unsigned char> m_pixels = std::vector<unsigned char>(40 * 30 * 3, 255);
    IDRS::ImageView m_view{m_pixels.data(), 40, 30, 120, 3, 300};
};

// eng alone is not enough (osd is missing), so analysis and processing both fail with not-ready.
TEST_F(WhitePage, WithoutTheOcrModelsNothingIsRecognised) {
    MakeFolder({"eng"});
    const auto recognizer = MakeTesseractRecognizer(Path());
    EXPECT_ENGINE_ERROR_CODE(recognizer->AnalyzePage(m_view, IDRS::AnalysisRequest{}),
                             IDRS::kErrorEngineNotReady);
    EXPECT_ENGINE_ERROR_CODE(recognizer->ProcessPage(m_view, Request({IDRS::kLanguageEnglish})),
                             IDRS::kErrorEngineNotReady);
}

// A language without a model, also one mixed with English, the id 5, and an empty list each raise
// an invalid language set instead of being dropped.
TEST_F(WhitePage, LanguagesWithoutAnInstalledModelAreRefused) {
    MakeFolder({"eng", "osd"});
    const auto recognizer = MakeTesseractRecognizer(Path());
    const std::vector<IDRS::Language> refused[] = {
        {IDRS::kLanguageGerman}, {IDRS::kLanguageEnglish, IDRS::kLanguageGerman}, {5}, {}};
    for (const auto& languages : refused) {
        EXPECT_ENGINE_ERROR_CODE(recognizer->ProcessPage(m_view, Request(languages)),
                                 IDRS::kErrorInvalidLanguageSet);
    }
}

// A damaged model passes the readiness test (the file is there) but fails to load: an engine
// failure, never a crash inside Tesseract.
TEST_F(WhitePage, DamagedModelsFailAsEngineErrors) {
    // osd is installed first; eng.traineddata is rewritten on each pass of the loop below.
    MakeFolder({"osd"});
    const std::string model = Path() + "/eng.traineddata";
    std::ifstream installed(test::InstalledModels() + "/eng.traineddata", std::ios::binary);
    // Up to the first 100000 bytes of the real model, giving a file that starts right but is cut
    // short.
    std::string head(100000, '\0');
    installed.read(head.data(), static_cast<std::streamsize>(head.size()));
    for (const std::string& content : {std::string("not a model"), head}) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the recognizer reads it.
        std::ofstream(model, std::ios::binary | std::ios::trunc) << content;
        const auto recognizer = MakeTesseractRecognizer(Path());
        // Readiness only looks for the file, so the damaged model still counts as ready; the
        // failure shows up only when processing loads it.
        EXPECT_TRUE(recognizer->IsModuleReady(IDRS::kModuleOcr));
        EXPECT_ENGINE_ERROR_CODE(recognizer->ProcessPage(m_view, Request({IDRS::kLanguageEnglish})),
                                 IDRS::kErrorEngineFailure);
    }
}

// Views the SDK could never build, checked before Tesseract sees them (it aborts on some).
TEST(TesseractRecognizer, RefusesMalformedImages) {
    const auto recognizer = MakeTesseractRecognizer(test::InstalledModels());
    // The buffer holds only 64 × 64 pixels, so the larger views below must be refused on their
    // figures alone.
    std::vector<unsigned char> pixels(64 * 64 * 3, 255);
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
    // Each bad view must be refused by both analysis and processing, with the same
    // invalid-arguments code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_ENGINE_ERROR_CODE(recognizer->AnalyzePage(c.view, IDRS::AnalysisRequest{}),
                                 IDRS::kErrorInvalidArguments);
        EXPECT_ENGINE_ERROR_CODE(recognizer->ProcessPage(c.view, Request({IDRS::kLanguageEnglish})),
                                 IDRS::kErrorInvalidArguments);
    }
    // The view is good here, so the refusal comes from the orientation alone: 45, 360 and 1 are
    // each rejected.
    for (const IDRS::PageOrientation degrees : {45u, 360u, 1u}) {
        IDRS::RecognitionRequest request = Request({IDRS::kLanguageEnglish});
        request.knownOrientation = degrees;
        EXPECT_ENGINE_ERROR_CODE(recognizer->ProcessPage(good, request),
                                 IDRS::kErrorInvalidArguments);
    }
}

// The reported limits match the bounds tested above: 32769 wide or tall fails, and 10000 × 7501 =
// 75010000 pixels fails against 75000000.
TEST(TesseractRecognizer, ReportsTheEnginesImageLimits) {
    const IDRS::ImageLimitsInfo limits =
        MakeTesseractRecognizer(test::InstalledModels())->ImageLimits();
    EXPECT_EQ(32768u, limits.maxWidth);
    EXPECT_EQ(32768u, limits.maxHeight);
    EXPECT_EQ(75000000u, limits.maxSize);
    EXPECT_EQ(72u, limits.minResolution);
    EXPECT_EQ(1200u, limits.maxResolution);
}

}  // namespace
}  // namespace orv
