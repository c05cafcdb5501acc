/*
 * Drives the facade's Initialize against a scripted engine. It sets up the image, prepro and OCR
 * modules in that order, each with its extensions, then creates the base object. A module or
 * extension that is not ready ends Initialize with a std::runtime_error naming the item and the
 * facade function. After that, no later module is set up and no base object is created. A failing
 * setup call is only written to the console, and the readiness check decides whether the job ends.
 * The destructor unloads the engine only after a complete Initialize, and an unload failure stays
 * inside it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/iris/FacadeTestSupport.h"
#include "tests/support/ExpectThrowMsg.h"

namespace orv::test {
namespace {

using iris::OrvaneAPITestPeer;

using IDRS::kModuleImage;
using IDRS::kModuleOcr;
using IDRS::kModulePrepro;

// Shared middle of every not-ready message: the item name goes before it, and " in <function>() at
// <n>. " after it.
const std::string kMissing =
    " not ready. Some of the IRIS OCR Module files might be missing or broken.";

TEST_F(FacadeTest, InitializeSetsEveryModuleUpWithItsExtensionsAndWritesNothing) {
    api->Initialize(job);

    EXPECT_EQ("", console.str());
    EXPECT_TRUE(OrvaneAPITestPeer::EngineLoaded(*api));
    EXPECT_EQ(1, engine->SetupCount(kModuleImage));
    EXPECT_EQ(1, engine->SetupCount(kModulePrepro));
    EXPECT_EQ(1, engine->SetupCount(kModuleOcr));
    // Image gets no extensions, prepro gets the mobile extension, and OCR gets handwriting then
    // Asian, in that order.
    EXPECT_EQ(std::vector<IDRS::Extension>{}, engine->setupExtensions[kModuleImage]);
    EXPECT_EQ(std::vector<IDRS::Extension>{IDRS::kExtensionPreproMobile},
              engine->setupExtensions[kModulePrepro]);
    EXPECT_EQ((std::vector<IDRS::Extension>{IDRS::kExtensionHandwriting, IDRS::kExtensionAsian}),
              engine->setupExtensions[kModuleOcr]);
    // The base object is created once, after all three modules.
    EXPECT_EQ(1, engine->CallCount("CIDRS::Create"));
}

struct NotReadyCase {
    const char* name;
    bool isModule;
    unsigned int number;  // module or extension
    std::string expected;
    // Number of OCR module setups expected. Failures in image or prepro stop before OCR (0), while
    // OCR-side failures happen after its setup (1).
    int ocrSetUps;  // whether the OCR module was reached
};

// Names the case in gtest output instead of dumping the struct's bytes.
void PrintTo(const NotReadyCase& c, std::ostream* out) {
    *out << c.name;
}

class NotReady : public FacadeTest, public ::testing::WithParamInterface<NotReadyCase> {};

TEST_P(NotReady, EndsInitializeWithTheItemsErrorAndSetsNoLaterModuleUp) {
    const NotReadyCase& c = GetParam();
    if (c.isModule) {
        engine->moduleReady[c.number] = false;
    } else {
        engine->extensionReady[c.number] = false;
    }

    EXPECT_THROW_MSG(api->Initialize(job), std::runtime_error, c.expected);
    // Together with a zero CIDRS::Create count, this shows nothing after the failing item runs.
    EXPECT_EQ(c.ocrSetUps, engine->SetupCount(kModuleOcr));
    EXPECT_FALSE(OrvaneAPITestPeer::EngineLoaded(*api));
    EXPECT_EQ(0, engine->CallCount("CIDRS::Create"));
    EXPECT_EQ("", console.str());
    api.reset();
    // Initialize never completed, so destroying the facade must not unload the engine.
    EXPECT_EQ(0, engine->unloadCount);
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

// With both extensions not ready, the handwriting error wins, so handwriting is checked before
// Asian.
TEST_F(FacadeTest, ChecksTheOcrModuleBeforeItsExtensionsAndHandWritingBeforeAsian) {
    engine->extensionReady[IDRS::kExtensionHandwriting] = false;
    engine->extensionReady[IDRS::kExtensionAsian] = false;
    EXPECT_THROW_MSG(api->Initialize(job), std::runtime_error,
                     "OCR HAND WRITE extension" + kMissing +
                         " in orv::iris::OrvaneAPI::SetupOcrModule() at 544. ");

    engine->moduleReady[kModuleOcr] = false;
    // A fresh facade for the second attempt. With the OCR module also not ready, its error now
    // wins, so the module is checked before its extensions.
    auto second = std::make_unique<iris::OrvaneAPI>(console);
    EXPECT_THROW_MSG(
        second->Initialize(job), std::runtime_error,
        "OCR module" + kMissing + " in orv::iris::OrvaneAPI::SetupOcrModule() at 539. ");
}

TEST_F(FacadeTest, WithoutAnInstalledRecognizerTheOcrModuleIsNotReady) {
    // Uninstalls the recognizer for this scope, which is enough to make the OCR module report not
    // ready.
    ScopedRecognizer none{nullptr};
    EXPECT_THROW_MSG(
        api->Initialize(job), std::runtime_error,
        "OCR module" + kMissing + " in orv::iris::OrvaneAPI::SetupOcrModule() at 539. ");
}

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
    // Each arm makes the image module's setup call fail in one way: an engine exception, a
    // std::exception, or any other thrown type.
    switch (c.kind) {
        case SetupFailure::EngineError:
            engine->FailSetupWithEngineError(kModuleImage, IDRS::kErrorEngineNotReady, "setup", 77);
            break;
        case SetupFailure::StdException:
            engine->FailSetupWithStdException(kModuleImage, "disk on fire");
            break;
        default:
            engine->FailSetupWithOther(kModuleImage);
            break;
    }

    // Ready all the same: the report alone does not end the job.
    api->Initialize(job);
    // Each kind gets its own text, written with no trailing newline. The other-type arm names the
    // facade's SetupModule as its location.
    EXPECT_EQ(c.written, console.str());
    EXPECT_TRUE(OrvaneAPITestPeer::EngineLoaded(*api));
}

INSTANTIATE_TEST_SUITE_P(
    ThreeArms, SetupFailureReport,
    ::testing::Values(
        SetupFailureCase{"engine", SetupFailure::EngineError,
                         "Load failed, Unknown OCR engine error: Id: 1202 in: setup at: 77"},
        SetupFailureCase{"std", SetupFailure::StdException, "disk on fire"},
        SetupFailureCase{"other", SetupFailure::Other,
                         "Unknown error in: orv::iris::OrvaneAPI::SetupModule at:460"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FacadeTest, AFailedImageSetUpThatLeavesTheModuleNotReadyEndsTheJobThere) {
    engine->FailSetupWithEngineError(kModuleImage, IDRS::kErrorEngineNotReady, "setup", 77);
    // Setup fails and the module is also not ready, so the report is written first and then the
    // readiness check throws.
    engine->moduleReady[kModuleImage] = false;

    EXPECT_THROW_MSG(
        api->Initialize(job), std::runtime_error,
        "IMAGE module" + kMissing + " in orv::iris::OrvaneAPI::SetupImageModule() at 491. ");
    EXPECT_EQ("Load failed, Unknown OCR engine error: Id: 1202 in: setup at: 77", console.str());
    EXPECT_EQ(0, engine->SetupCount(kModulePrepro));
    EXPECT_EQ(0, engine->SetupCount(kModuleOcr));
}

TEST_F(FacadeTest, BaseObjectFailureIsReportedWithTheContextCIDRS) {
    // An engine exception holding an inner one. Each level becomes its own line of the message,
    // with its code described in words.
    engine->FailAt("CIDRS::Create",
                   IDRS::CIDRSException("kernel", 12, 1201, IDRS::CIDRSException("env", 3, 1204)));
    EXPECT_THROW_MSG(
        api->Initialize(job), std::runtime_error,
        "Engine error, CIDRS, in orv::iris::OrvaneAPI::CreateIdrsBaseObject() at 563\n"
        "Code: \"Character recognition engine already initialized\" in: kernel() at 12\n"
        "Code: \"Unable to load a recognition environment.\" in: env() at 3\n");
    EXPECT_FALSE(OrvaneAPITestPeer::EngineLoaded(*api));
}

TEST_F(FacadeTest, BaseObjectCreationLetsOtherExceptionsPassUnchanged) {
    // A std::exception from base object creation is rethrown with its message untouched, with no
    // engine-error context added.
    engine->FailAtWithStdException("CIDRS::Create", "out of handles");
    EXPECT_THROW_MSG(api->Initialize(job), std::runtime_error, "out of handles");
}

TEST_F(FacadeTest, DestructionUnloadsTheEngineOnlyAfterACompleteInitialize) {
    api->Initialize(job);
    api.reset();
    EXPECT_EQ(1, engine->unloadCount);

    // A facade that never ran Initialize must not unload on destruction, so the count stays at 1.
    auto neverInitialized = std::make_unique<iris::OrvaneAPI>(console);
    neverInitialized.reset();
    EXPECT_EQ(1, engine->unloadCount);
}

TEST_F(FacadeTest, AnUnloadFailureDoesNotEscapeTheDestructor) {
    api->Initialize(job);
    // The unload is scripted to throw. The destructor must absorb it, since an exception leaving a
    // destructor would end the program.
    engine->FailAt("CIDRSSetup::Unload", IDRS::CIDRSException("unload", 1, 1));
    EXPECT_NO_THROW(api.reset());
}

}  // namespace
}  // namespace orv::test
