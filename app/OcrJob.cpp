#include "app/OcrJob.h"

#include <memory>
#include <stdexcept>

#include "iris16_api/IrisOrvaneAPI.h"
#include "job/JobOptions.h"
#include "ocr_result/OCRSerializerJson.h"
#include "ocr_result/OCRSerializerXml.h"

namespace {
// The job hands every bitmap over as 24-bit colour.
constexpr int kPixelFormatColour = 1;
}  // namespace

namespace orv {

OcrJob::OcrJob(std::ostream& console)
    : facade(std::make_unique<iris::OrvaneAPI>(console)), m_console(console) {}

OcrJob::~OcrJob() {
    // The façade goes first: it may unload the engine, whose objects must not outlive it.
    facade.reset();
}

void OcrJob::Configure(const JobOptions& jobOptions) {
    // A second set-up would load the engine again over the first one.
    if (m_stage != Stage::kCreated) {
        throw std::logic_error("OcrJob::Configure called twice");
    }
    // A Configure that fails part-way stays in kConfiguring: the engine is in no state to run.
    m_stage = Stage::kConfiguring;
    options = &jobOptions;
    facade->Initialize(jobOptions);

    facade->SetTextZones(jobOptions.txt_zones());
    facade->SetIgnoreZones(jobOptions.ignore_zones());
    // The façade only reads the pixels while SetImage runs, so the job's own bytes are handed
    // over without a copy (the largest bitmaps are hundreds of megabytes).
    const auto& bitmap = jobOptions.bitmap_bytes();
    facade->SetImage(bitmap.data(), static_cast<unsigned int>(jobOptions.width()),
                     static_cast<unsigned int>(jobOptions.height()), kPixelFormatColour,
                     static_cast<unsigned int>(jobOptions.stride()),
                     static_cast<unsigned int>(jobOptions.dpi()));
    m_stage = Stage::kConfigured;
}

std::string OcrJob::Run() {
    switch (m_stage) {
        case Stage::kCreated:
        case Stage::kConfiguring:
            throw std::logic_error("OcrJob::Run called before OcrJob::Configure completed");
        case Stage::kRun:
            // The page would receive the recognised paragraphs a second time.
            throw std::logic_error("OcrJob::Run called twice");
        case Stage::kConfigured:
            break;
    }
    m_stage = Stage::kRun;
    facade->Recognize(page);

    std::unique_ptr<OCRSerializer> serializer;
    if (options->use_xml()) {
        serializer =
            std::make_unique<OCRSerializerXml>(page, options->emitFloatCoords(), m_console);
    } else {
        serializer =
            std::make_unique<OCRSerializerJson>(page, options->emitFloatCoords(), m_console);
    }
    return serializer->Serialize();
}

}  // namespace orv
