/*
 * Sets the engine up for one job and unloads it when the façade goes. Initialize runs the image,
 * pre-processing and OCR set-ups in that order, then creates the base object and builds the
 * languages. Each set-up passes through SetupModule, which only writes a failure to the console,
 * and then RequireReady turns a zero readiness result into a std::runtime_error naming the
 * function. Initialize stops at the first throw, so engineLoaded is true only when every step
 * succeeded, and the destructor reads that flag to decide whether to unload.
 */
#include <sstream>
#include <stdexcept>

#include "idrs/IdrsSetup.h"
#include "idrs/IdrsValues.h"
#include "iris16_api/ErrorReports.h"
#include "iris16_api/IrisOrvaneAPI.h"
#include "job/JobOptions.h"

namespace orv::iris {
namespace {

using IDRS::kExtensionAsian;
using IDRS::kExtensionHandwriting;
using IDRS::kExtensionPreproMobile;
using IDRS::kModuleImage;
using IDRS::kModuleOcr;
using IDRS::kModulePrepro;

// Each value is the number written after "at" in one failure point's message.
constexpr UInt32 kLineSetupModuleUnknown = 460;
constexpr UInt32 kLineImageNotReady = 491;
constexpr UInt32 kLinePreproNotReady = 512;
constexpr UInt32 kLinePreproMobileNotReady = 517;
constexpr UInt32 kLineOcrNotReady = 539;
constexpr UInt32 kLineHandWriteNotReady = 544;
constexpr UInt32 kLineAsianNotReady = 549;
constexpr UInt32 kLineCreateIdrs = 563;

// Throws the "not ready" error of a module or extension whose readiness test returned 0.
void RequireReady(IDRS::IDRS_BOOL ready, const char* function, UInt32 line, const char* message) {
    if (ready == 0) {
        std::ostringstream text;
        FormatErrorAt(text, function, line, message);
        throw std::runtime_error(text.str());
    }
}

}  // namespace

// The language array is created here, so InitLanguages can append to it without creating it first.
OrvaneAPI::OrvaneAPI(std::ostream& console)
    : m_console(console), languages(IDRS::TObjPtrArray<IDRS::Language>::Create()) {}

OrvaneAPI::~OrvaneAPI() {
    if (engineLoaded) {
        // Its result is of no use here, and nothing may leave a destructor.
        try {
            IDRS::CIDRSSetup::Unload();
        } catch (...) {
        }
        engineLoaded = false;
    }
    // The members go in reverse order of declaration: image, analysisResult, idrs, ignoreZones,
    // textZones, languages.
}

void OrvaneAPI::Initialize(const JobOptions& jobOptions) {
    SetupImageModule();
    SetupPreprocModule();
    SetupOcrModule();
    CreateIdrsBaseObject();
    // Stored before InitLanguages, which reads the job's language text through this pointer.
    options = &jobOptions;
    InitLanguages();
    // Set last, so a throw in any earlier step leaves it false and the destructor skips Unload.
    engineLoaded = true;
}

void OrvaneAPI::SetupModule(IDRS::Module module, const std::vector<IDRS::Extension>& extensions) {
    // A failed set-up is only reported; the readiness checks that follow decide.
    std::ostringstream text;
    try {
        IDRS::CIDRSSetup::SetupModule(module, extensions);
        return;
    } catch (const IDRS::CIDRSException& error) {
        text << "Load failed, "
             << "Unknown OCR engine error"
             << ": Id: " << error.GetErrorCode() << " in: " << error.GetLocation()
             << " at: " << error.GetLine();
    } catch (const std::exception& error) {
        text << error.what();
    } catch (...) {
        text << "Unknown error in: "
             << "orv::iris::OrvaneAPI::SetupModule"
             << " at:" << kLineSetupModuleUnknown;
    }
    // No newline and no flush: the error that ends the job follows on the same line.
    m_console << text.str();
}

void OrvaneAPI::SetupImageModule() {
    static constexpr const char* kFunction = "orv::iris::OrvaneAPI::SetupImageModule";
    SetupModule(kModuleImage, {});
    RequireReady(IDRS::CIDRSSetup::IsModuleReady(kModuleImage), kFunction, kLineImageNotReady,
                 "IMAGE module not ready. Some of the IRIS OCR Module files might be missing or "
                 "broken.");
}

void OrvaneAPI::SetupPreprocModule() {
    static constexpr const char* kFunction = "orv::iris::OrvaneAPI::SetupPreprocModule";
    // The module is tested before its extension, so when both are missing only the module's error
    // is thrown.
    SetupModule(kModulePrepro, {kExtensionPreproMobile});
    RequireReady(IDRS::CIDRSSetup::IsModuleReady(kModulePrepro), kFunction, kLinePreproNotReady,
                 "PREPRO module not ready. Some of the IRIS OCR Module files might be missing or "
                 "broken.");
    RequireReady(IDRS::CIDRSSetup::IsExtensionReady(kExtensionPreproMobile), kFunction,
                 kLinePreproMobileNotReady,
                 "PREPRO MOBILE extension not ready. Some of the IRIS OCR Module files might be "
                 "missing or broken.");
}

void OrvaneAPI::SetupOcrModule() {
    static constexpr const char* kFunction = "orv::iris::OrvaneAPI::SetupOcrModule";
    // Both extensions are required; handwriting is tested before Asian, so when both fail only the
    // handwriting error is raised.
    SetupModule(kModuleOcr, {kExtensionHandwriting, kExtensionAsian});
    RequireReady(IDRS::CIDRSSetup::IsModuleReady(kModuleOcr), kFunction, kLineOcrNotReady,
                 "OCR module not ready. Some of the IRIS OCR Module files might be missing or "
                 "broken.");
    RequireReady(IDRS::CIDRSSetup::IsExtensionReady(kExtensionHandwriting), kFunction,
                 kLineHandWriteNotReady,
                 "OCR HAND WRITE extension not ready. Some of the IRIS OCR Module files might be "
                 "missing or broken.");
    RequireReady(IDRS::CIDRSSetup::IsExtensionReady(kExtensionAsian), kFunction, kLineAsianNotReady,
                 "OCR ASIAN2 extension not ready. Some of the IRIS OCR Module files might be "
                 "missing or broken.");
}

void OrvaneAPI::CreateIdrsBaseObject() {
    // Only engine errors are translated here; anything else passes unchanged.
    try {
        idrs = IDRS::CIDRS::Create();
    } catch (const IDRS::CIDRSException& error) {
        std::ostringstream text;
        // With the context "CIDRS" this writes the header line, then one "Code: " line per
        // exception of the chain.
        FormatIdrsError(text, "orv::iris::OrvaneAPI::CreateIdrsBaseObject", kLineCreateIdrs,
                        "CIDRS", &error);
        // Create threw, so idrs was never assigned and keeps its earlier value.
        throw std::runtime_error(text.str());
    }
}

}  // namespace orv::iris
