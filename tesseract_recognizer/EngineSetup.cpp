#include "tesseract_recognizer/EngineSetup.h"

#include <leptonica/allheaders.h>
#ifdef _OPENMP
#include <omp.h>
#endif
#include <tesseract/baseapi.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "page_layout/EngineErrors.h"
#include "tesseract_recognizer/ModelFiles.h"

namespace orv {
namespace {

// Tesseract prints through its own debug stream; the null device swallows it.
#ifdef _WIN32
constexpr const char* kNullDevice = "nul";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

std::vector<std::string> SplitModels(const std::string& models) {
    std::vector<std::string> parts;
    std::stringstream stream(models);
    std::string part;
    while (std::getline(stream, part, '+')) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

}  // namespace

void SilenceLeptonica() {
    setMsgSeverity(L_SEVERITY_NONE);
}

// OpenMP regions in Tesseract run on one thread from here on (this thread's setting). A build
// without OpenMP (the Windows one: its Tesseract has none) has nothing to switch off.
void KeepOpenMpSerial() {
#ifdef _OPENMP
    omp_set_max_active_levels(0);
#endif
}

std::unique_ptr<tesseract::TessBaseAPI> LoadEngine(const std::string& folder,
                                                   const std::string& models, DebugOutput output) {
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    KeepOpenMpSerial();
    std::vector<std::string> names;
    std::vector<std::string> values;
    if (output == DebugOutput::kRedirect) {
        // Set before Init so that even load failures are written to the null device.
        api->SetVariable("debug_file", kNullDevice);
        names.emplace_back("debug_file");
        values.emplace_back(kNullDevice);
    }
    // The orientation model exists only for the legacy engine.
    const tesseract::OcrEngineMode mode =
        models == "osd" ? tesseract::OEM_TESSERACT_ONLY : tesseract::OEM_DEFAULT;
    // The model files through ModelReader: on Windows any folder name, past 260 characters too.
    if (api->Init(folder.c_str(), 0, models.c_str(), mode, nullptr, 0, &names, &values, false,
                  ModelReader()) != 0) {
        RaiseEngineError(IDRS::kErrorEngineFailure, "TesseractSession::Init", __LINE__);
    }
    // Tesseract loads "eng+xyz" as "eng" when xyz is missing: every asked model must be loaded.
    std::vector<std::string> loaded;
    api->GetLoadedLanguagesAsVector(&loaded);
    for (const std::string& wanted : SplitModels(models)) {
        if (std::find(loaded.begin(), loaded.end(), wanted) == loaded.end()) {
            RaiseEngineError(IDRS::kErrorInvalidLanguageSet, "TesseractSession::Init", __LINE__);
        }
    }
    return api;
}

}  // namespace orv
