#include "tesseract_recognizer/TesseractSession.h"

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "tesseract_recognizer/EngineErrors.h"
#include "tesseract_recognizer/PageReader.h"

namespace orv {
namespace {

// Tesseract prints through its own debug stream; the null device swallows it.
constexpr const char* kNullDevice = "/dev/null";

// OpenMP regions in Tesseract run on one thread from here on (this thread's setting).
void KeepOpenMpSerial() {
    omp_set_max_active_levels(0);
}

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

TesseractSession::TesseractSession(const std::string& folder, const std::string& models)
    : m_models(models), m_api(std::make_unique<tesseract::TessBaseAPI>()) {
    SilenceLeptonica();
    KeepOpenMpSerial();
    // Set before Init so that even load failures are written to the null device.
    m_api->SetVariable("debug_file", kNullDevice);
    const std::vector<std::string> names{"debug_file"};
    const std::vector<std::string> values{kNullDevice};
    // The orientation model exists only for the legacy engine.
    const tesseract::OcrEngineMode mode =
        models == "osd" ? tesseract::OEM_TESSERACT_ONLY : tesseract::OEM_DEFAULT;
    if (m_api->Init(folder.c_str(), models.c_str(), mode, nullptr, 0, &names, &values, false) !=
        0) {
        RaiseEngineError(EngineError::EngineFailure, "TesseractSession::Init", __LINE__);
    }
    // Tesseract loads "eng+xyz" as "eng" when xyz is missing: every asked model must be loaded.
    std::vector<std::string> loaded;
    m_api->GetLoadedLanguagesAsVector(&loaded);
    for (const std::string& wanted : SplitModels(models)) {
        if (std::find(loaded.begin(), loaded.end(), wanted) == loaded.end()) {
            RaiseEngineError(EngineError::InvalidLanguageSet, "TesseractSession::Init", __LINE__);
        }
    }
}

TesseractSession::~TesseractSession() {
    m_api->End();
}

std::optional<OrientationFinding> TesseractSession::DetectOrientation(const GreyPage& page) {
    KeepOpenMpSerial();
    m_api->SetPageSegMode(tesseract::PSM_OSD_ONLY);
    m_api->SetImage(page.pix.get());
    m_api->SetSourceResolution(static_cast<int>(page.resolution));
    int degrees = 0;
    float orientationConfidence = 0;
    const char* script = nullptr;
    float scriptConfidence = 0;
    const bool found = m_api->DetectOrientationScript(&degrees, &orientationConfidence, &script,
                                                      &scriptConfidence);
    m_api->Clear();
    if (!found) {
        return std::nullopt;
    }
    OrientationFinding finding;
    // Tesseract counts the page's turn the other way round.
    finding.degrees = static_cast<IDRS::PageOrientation>((360 - degrees % 360) % 360);
    finding.script = script != nullptr ? script : "";
    return finding;
}

IDRS::PageContentData TesseractSession::Read(const GreyPage& page, const ReadMode& mode) {
    KeepOpenMpSerial();
    m_api->SetPageSegMode(mode.analyseLayout ? tesseract::PSM_AUTO : tesseract::PSM_SINGLE_BLOCK);
    m_api->SetImage(page.pix.get());
    m_api->SetSourceResolution(static_cast<int>(page.resolution));

    IDRS::PageContentData content;
    if (mode.recognizeText) {
        if (m_api->Recognize(nullptr) != 0) {
            m_api->Clear();
            RaiseEngineError(EngineError::EngineFailure, "TesseractSession::Read", __LINE__);
        }
        const std::unique_ptr<tesseract::ResultIterator> iterator(m_api->GetIterator());
        if (iterator != nullptr) {
            const PixPtr binary(m_api->GetThresholdedImage());
            content = ReadPageContent(*iterator, iterator.get(),
                                      PageFrame{page.scale, page.resolution, binary.get()});
        }
    } else {
        const std::unique_ptr<tesseract::PageIterator> iterator(m_api->AnalyseLayout());
        if (iterator != nullptr) {
            const PixPtr binary(m_api->GetThresholdedImage());
            content = ReadPageContent(*iterator, nullptr,
                                      PageFrame{page.scale, page.resolution, binary.get()});
        }
    }
    m_api->Clear();
    return content;
}

}  // namespace orv
