// The job's steps in their one order: any other order is refused before the engine is touched.

#include "app/OcrJob.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "job/JobOptions.h"
#include "tests/support/ExpectThrowMsg.h"
#include "tests/support/ScriptedRecognizer.h"

namespace orv {
namespace {

// m_installed is built from m_engine, so m_engine must be declared first. The engine's calls
// record is what lets the tests prove that a refused step never reached the engine.
class OcrJobTest : public ::testing::Test {
  protected:
    // Each row takes 12 bytes over 2 rows, which is the 24 bytes assigned, all set to 255.
    static JobOptions WhitePage() {
        JobOptions::Fields fields;
        fields.width = 4;
        fields.height = 2;
        fields.stride = 12;
        fields.dpi = 300;
        fields.scalar_w = 1.0;
        fields.scalar_h = 1.0;
        fields.bitmap.assign(24, 255);
        return JobOptions(std::move(fields));
    }

    std::shared_ptr<test::ScriptedRecognizer> m_engine =
        std::make_shared<test::ScriptedRecognizer>();
    test::ScopedRecognizer m_installed{m_engine};
    JobOptions m_options = WhitePage();
    std::ostringstream m_console;
};

// Both a job that was never configured and one whose Configure threw must be refused with this
// same message.
const std::string kRunBeforeConfigure = "OcrJob::Run called before OcrJob::Configure completed";

TEST_F(OcrJobTest, RunBeforeConfigureIsRefusedWithoutTouchingTheEngine) {
    OcrJob job(m_console);
    const auto callsBeforeRun = m_engine->calls.size();
    // Besides the throw, the call count and the empty console show the refusal happens before any
    // engine call or console output.
    EXPECT_THROW_MSG(job.Run(), std::logic_error, kRunBeforeConfigure);
    EXPECT_EQ(callsBeforeRun, m_engine->calls.size());
    EXPECT_EQ("", m_console.str());
}

// A set-up that failed part-way leaves no image to recognise.
TEST_F(OcrJobTest, RunAfterAFailedConfigureIsRefused) {
    // Marking the OCR module not ready makes Configure throw part-way through.
    m_engine->moduleReady[IDRS::kModuleOcr] = false;
    OcrJob job(m_console);
    EXPECT_THROW(job.Configure(m_options), std::runtime_error);
    const auto callsAfterConfigure = m_engine->calls.size();
    EXPECT_THROW_MSG(job.Run(), std::logic_error, kRunBeforeConfigure);
    EXPECT_EQ(callsAfterConfigure, m_engine->calls.size());
}

TEST_F(OcrJobTest, EachStepRunsOnce) {
    OcrJob job(m_console);
    job.Configure(m_options);
    // SetupCount stays at 1, which shows the refused second Configure did not set the module up
    // again.
    EXPECT_THROW_MSG(job.Configure(m_options), std::logic_error, "OcrJob::Configure called twice");
    EXPECT_EQ(1, m_engine->SetupCount(IDRS::kModuleOcr));

    const std::string document = job.Run();
    // A successful Run returns the document text, which starts with '{'.
    EXPECT_EQ('{', document.front());
    const auto callsAfterRun = m_engine->calls.size();
    EXPECT_THROW_MSG(job.Run(), std::logic_error, "OcrJob::Run called twice");
    EXPECT_EQ(callsAfterRun, m_engine->calls.size());
}

}  // namespace
}  // namespace orv
