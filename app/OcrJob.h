#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "ocr_result/OCRResult.h"

namespace orv {

class JobOptions;

namespace iris {
class OrvaneAPI;
}

/// One OCR job: drives the engine façade over a validated job and produces the result document.
/// Called once each, in order: constructor, Configure, Run, destructor. Any other order (Run
/// before a completed Configure, a second Configure or Run) throws std::logic_error and leaves the
/// engine untouched.
class OcrJob {
  public:
    /// Console lines of the engine and the serializer (warnings) go to `console`, which must
    /// outlive the job.
    explicit OcrJob(std::ostream& console);
    ~OcrJob();
    OcrJob(const OcrJob&) = delete;
    OcrJob& operator=(const OcrJob&) = delete;

    /// Sets the engine up for the job and hands it the zones and the bitmap.
    void Configure(const JobOptions& options);
    /// Recognises the page and returns the JSON or XML result document.
    std::string Run();

  private:
    /// How far the job has come; each step is taken once, in this order.
    enum class Stage { kCreated, kConfiguring, kConfigured, kRun };

    std::unique_ptr<iris::OrvaneAPI> facade;
    const JobOptions* options = nullptr;  ///< not owned; outlives the job
    OCRPage page;
    std::ostream& m_console;  ///< not owned
    Stage m_stage = Stage::kCreated;
};

}  // namespace orv
