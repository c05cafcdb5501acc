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

class OcrJobTest : public ::testing::Test {
  protected:
    OcrJobTest() {
        options.set_width(4);
        options.set_height(2);
        options.set_stride(12);
        options.set_dpi(300);
        options.set_scalar_w(1.0);
        options.set_scalar_h(1.0);
        options.set_bitmap(std::vector<unsigned char>(24, 255));
    }

    std::shared_ptr<test::ScriptedRecognizer> engine = std::make_shared<test::ScriptedRecognizer>();
    test::ScopedRecognizer installed{engine};
    JobOptions options;
    std::ostringstream console;
};

const std::string kRunBeforeConfigure = "OcrJob::Run called before OcrJob::Configure completed";

TEST_F(OcrJobTest, RunBeforeConfigureIsRefusedWithoutTouchingTheEngine) {
    OcrJob job(console);
    const auto callsBeforeRun = engine->calls.size();
    EXPECT_THROW_MSG(job.Run(), std::logic_error, kRunBeforeConfigure);
    EXPECT_EQ(callsBeforeRun, engine->calls.size());
    EXPECT_EQ("", console.str());
}

// A set-up that failed part-way leaves no image to recognise.
TEST_F(OcrJobTest, RunAfterAFailedConfigureIsRefused) {
    engine->moduleReady[IDRS::kModuleOcr] = false;
    OcrJob job(console);
    EXPECT_THROW(job.Configure(options), std::runtime_error);
    const auto callsAfterConfigure = engine->calls.size();
    EXPECT_THROW_MSG(job.Run(), std::logic_error, kRunBeforeConfigure);
    EXPECT_EQ(callsAfterConfigure, engine->calls.size());
}

TEST_F(OcrJobTest, EachStepRunsOnce) {
    OcrJob job(console);
    job.Configure(options);
    EXPECT_THROW_MSG(job.Configure(options), std::logic_error, "OcrJob::Configure called twice");
    EXPECT_EQ(1, engine->SetupCount(IDRS::kModuleOcr));

    const std::string document = job.Run();
    EXPECT_EQ('{', document.front());
    const auto callsAfterRun = engine->calls.size();
    EXPECT_THROW_MSG(job.Run(), std::logic_error, "OcrJob::Run called twice");
    EXPECT_EQ(callsAfterRun, engine->calls.size());
}

}  // namespace
}  // namespace orv
