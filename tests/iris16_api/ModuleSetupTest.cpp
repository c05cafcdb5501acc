/*
 * Checks the module setup that Initialize runs before the engine is loaded. The order is the image
 * module, then the prepro module with its mobile extension, then the OCR module with its hand
 * writing and Asian extensions, and only then base object creation. A module or extension found
 * not ready ends Initialize with a runtime_error naming it. It sets up no later module and leaves
 * the engine unloaded, so the destructor does not unload it. A failed setup call is only written
 * to the console, and the readiness check that follows decides whether Initialize goes on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/iris16_api/FacadeTestSupport.h"
#include "tests/support/ExpectThrowMsg.h"

namespace orv::test {
namespace {

using test::OrvaneAPITestPeer;

using IDRS::kModuleImage;
using IDRS::kModuleOcr;
using IDRS::kModulePrepro;

// Shared tail of every not-ready message. Each case puts the item's display name before it and the
// raising function after it.
const std::string kMissing =
    " not ready. Some of the IRIS OCR Module files might be missing or broken.";

// The image module gets no extensions. Comparing whole vectors also fixes the order in which each
// module's extensions are requested.
TEST_F(FacadeTest, InitializeSetsEveryModuleUpWithItsExtensionsAndWritesNothing) {
    m_api->Initialize(Job());

    EXPECT_EQ("", m_console.str());
    EXPECT_TRUE(OrvaneAPITestPeer::EngineLoaded(*m_api));
    EXPECT_EQ(1, m_engine->SetupCount(kModuleImage));
    EXPECT_EQ(1, m_engine->SetupCount(kModulePrepro));
    EXPECT_EQ(1, m_engine->SetupCount(kModuleOcr));
    EXPECT_EQ(std::vector<IDRS::Extension>{}, m_engine->setupExtensions[kModuleImage]);
    EXPECT_EQ(std::vector<IDRS::Extension>{IDRS::kExtensionPreproMobile},
              m_engine->setupExtensions[kModulePrepro]);
    EXPECT_EQ((std::vector<IDRS::Extension>{IDRS::kExtensionHandwriting, IDRS::kExtensionAsian}),
              m_engine->setupExtensions[kModuleOcr]);
    EXPECT_EQ(1, m_engine->CallCount("CIDRS::Create"));
}

// One item made not ready. isModule chooses whether number indexes the module or the extension
// readiness table. ocrSetUps is 0 for items before the OCR module and 1 for the OCR module and its
// extensions, because the OCR module's setup runs before its readiness is checked.
struct NotReadyCase {
    const char* name;
    bool isModule;
    unsigned int number;  // module or extension
    std::string expected;
    int ocrSetUps;  // whether the OCR module was reached
};

void PrintTo(const NotReadyCase& c, std::ostream* out) {
    *out << c.name;
}

class NotReady : public FacadeTest, public ::testing::WithParamInterface<NotReadyCase> {};

TEST_P(NotReady, EndsInitializeWithTheItemsErrorAndSetsNoLaterModuleUp) {
    const NotReadyCase& c = GetParam();
    if (c.isModule) {
        m_engine->moduleReady[c.number] = false;
    } else {
        m_engine->extensionReady[c.number] = false;
    }

    EXPECT_THROW_MSG(m_api->Initialize(Job()), std::runtime_error, c.expected);
    EXPECT_EQ(c.ocrSetUps, m_engine->SetupCount(kModuleOcr));
    EXPECT_FALSE(OrvaneAPITestPeer::EngineLoaded(*m_api));
    // No base object is made and nothing is written, because readiness failures go straight to the
    // exception rather than the console.
    EXPECT_EQ(0, m_engine->CallCount("CIDRS::Create"));
    EXPECT_EQ("", m_console.str());
    m_api.reset();
    EXPECT_EQ(0, m_engine->unloadCount);
}

INSTANTIATE_TEST_SUITE_P(
    ModuleTable, NotReady,
    ::testing::Values(
        NotReadyCase{
            "image", true, kModuleImage,
            "IMAGE module" + kMissing + " in orv::iris::OrvaneAPI::SetupImageModule() at 491. ", 0},
        NotReadyCase{
            "prepro", true, kModulePrepro,
            "PREPRO module" + kMissing + " in orv::iris::OrvaneAPI::SetupPreprocModule() at 512. ",
            0},
        NotReadyCase{"prepro_mobile", false, IDRS::kExtensionPreproMobile,
                     "PREPRO MOBILE extension" + kMissing +
                         " in orv::iris::OrvaneAPI::SetupPreprocModule() at 517. ",
                     0},
        NotReadyCase{
            "ocr", true, kModuleOcr,
            "OCR module" + kMissing + " in orv::iris::OrvaneAPI::SetupOcrModule() at 539. ", 1},
        NotReadyCase{"hand_write", false, IDRS::kExtensionHandwriting,
                     "OCR HAND WRITE extension" + kMissing +
                         " in orv::iris::OrvaneAPI::SetupOcrModule() at 544. ",
                     1},
        NotReadyCase{"asian", false, IDRS::kExtensionAsian,
                     "OCR ASIAN2 extension" + kMissing +
                         " in orv::iris::OrvaneAPI::SetupOcrModule() at 549. ",
                     1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// With both OCR extensions not ready only hand writing is named, so it is checked first. The
// second facade, with the OCR module now not ready too, names the module, so the module is checked
// before either extension.
TEST_F(FacadeTest, ChecksTheOcrModuleBeforeItsExtensionsAndHandWritingBeforeAsian) {
    m_engine->extensionReady[IDRS::kExtensionHandwriting] = false;
    m_engine->extensionReady[IDRS::kExtensionAsian] = false;
    EXPECT_THROW_MSG(m_api->Initialize(Job()), std::runtime_error,
                     "OCR HAND WRITE extension" + kMissing +
                         " in orv::iris::OrvaneAPI::SetupOcrModule() at 544. ");

    m_engine->moduleReady[kModuleOcr] = false;
    auto second = std::make_unique<iris::OrvaneAPI>(m_console);
    EXPECT_THROW_MSG(
        second->Initialize(Job()), std::runtime_error,
        "OCR module" + kMissing + " in orv::iris::OrvaneAPI::SetupOcrModule() at 539. ");
}

// With no recognizer installed for the scope of this test, the OCR module is reported with the
// same not-ready message as when its flag is cleared.
TEST_F(FacadeTest, WithoutAnInstalledRecognizerTheOcrModuleIsNotReady) {
    ScopedRecognizer none{nullptr};
    EXPECT_THROW_MSG(
        m_api->Initialize(Job()), std::runtime_error,
        "OCR module" + kMissing + " in orv::iris::OrvaneAPI::SetupOcrModule() at 539. ");
}

// Which kind of exception the image module's setup call throws, and the exact console text
// expected for it.
struct SetupFailureCase {
    const char* name;
    SetupFailure kind;
    std::string written;
};

void PrintTo(const SetupFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class SetupFailureReport : public FacadeTest,
                           public ::testing::WithParamInterface<SetupFailureCase> {};

TEST_P(SetupFailureReport, IsWrittenWithoutNewlineAndFollowedByTheReadinessVerdict) {
    const SetupFailureCase& c = GetParam();
    switch (c.kind) {
        case SetupFailure::kEngineError:
            m_engine->FailSetupWithEngineError(kModuleImage, IDRS::kErrorEngineNotReady, "setup",
                                               77);
            break;
        case SetupFailure::kStdException:
            m_engine->FailSetupWithStdException(kModuleImage, "disk on fire");
            break;
        default:
            m_engine->FailSetupWithOther(kModuleImage);
            break;
    }

    // Ready all the same: the report alone does not end the job.
    m_api->Initialize(Job());
    EXPECT_EQ(c.written, m_console.str());
    EXPECT_TRUE(OrvaneAPITestPeer::EngineLoaded(*m_api));
}

// The engine error arm prints the error id, function and position carried by the exception, and
// the standard arm prints only the exception's text. The other arm prints a fixed text naming
// SetupModule.
INSTANTIATE_TEST_SUITE_P(
    ThreeArms, SetupFailureReport,
    ::testing::Values(
        SetupFailureCase{"engine", SetupFailure::kEngineError,
                         "Load failed, Unknown OCR engine error: Id: 1202 in: setup at: 77"},
        SetupFailureCase{"std", SetupFailure::kStdException, "disk on fire"},
        SetupFailureCase{"other", SetupFailure::kOther,
                         "Unknown error in: orv::iris::OrvaneAPI::SetupModule at:460"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Here the failed setup also leaves the image module not ready. The setup report is still written
// first, then the readiness check throws, and neither prepro nor OCR setup runs.
TEST_F(FacadeTest, AFailedImageSetUpThatLeavesTheModuleNotReadyEndsTheJobThere) {
    m_engine->FailSetupWithEngineError(kModuleImage, IDRS::kErrorEngineNotReady, "setup", 77);
    m_engine->moduleReady[kModuleImage] = false;

    EXPECT_THROW_MSG(
        m_api->Initialize(Job()), std::runtime_error,
        "IMAGE module" + kMissing + " in orv::iris::OrvaneAPI::SetupImageModule() at 491. ");
    EXPECT_EQ("Load failed, Unknown OCR engine error: Id: 1202 in: setup at: 77", m_console.str());
    EXPECT_EQ(0, m_engine->SetupCount(kModulePrepro));
    EXPECT_EQ(0, m_engine->SetupCount(kModuleOcr));
}

// The thrown engine exception holds a nested one. The message starts with a context line naming
// CIDRS, then lists one Code line per exception, outermost first, each with its text, function and
// position.
TEST_F(FacadeTest, BaseObjectFailureIsReportedWithTheContextCIDRS) {
    m_engine->FailAt("CIDRS::Create", IDRS::CIDRSException("kernel", 12, 1201,
                                                           IDRS::CIDRSException("env", 3, 1204)));
    EXPECT_THROW_MSG(
        m_api->Initialize(Job()), std::runtime_error,
        "Engine error, CIDRS, in orv::iris::OrvaneAPI::CreateIdrsBaseObject() at 563\n"
        "Code: \"Character recognition engine already initialized\" in: kernel() at 12\n"
        "Code: \"Unable to load a recognition environment.\" in: env() at 3\n");
    EXPECT_FALSE(OrvaneAPITestPeer::EngineLoaded(*m_api));
}

// Exceptions other than the engine's from base object creation reach the caller unwrapped, keeping
// their own text.
TEST_F(FacadeTest, BaseObjectCreationLetsOtherExceptionsPassUnchanged) {
    m_engine->FailAtWithStdException("CIDRS::Create", "out of handles");
    EXPECT_THROW_MSG(m_api->Initialize(Job()), std::runtime_error, "out of handles");
}

// Unload runs in the destructor only after a finished Initialize, so a facade destroyed without
// Initialize leaves the count at 1.
TEST_F(FacadeTest, DestructionUnloadsTheEngineOnlyAfterACompleteInitialize) {
    m_api->Initialize(Job());
    m_api.reset();
    EXPECT_EQ(1, m_engine->unloadCount);

    auto neverInitialized = std::make_unique<iris::OrvaneAPI>(m_console);
    neverInitialized.reset();
    EXPECT_EQ(1, m_engine->unloadCount);
}

// The destructor catches the engine exception that Unload throws, so tearing down the facade does
// not throw here.
TEST_F(FacadeTest, AnUnloadFailureDoesNotEscapeTheDestructor) {
    m_api->Initialize(Job());
    m_engine->FailAt("CIDRSSetup::Unload", IDRS::CIDRSException("unload", 1, 1));
    EXPECT_NO_THROW(m_api.reset());
}

}  // namespace
}  // namespace orv::test
