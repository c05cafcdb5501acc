#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

const std::string kResultText = std::string(ORV_TOOLS_DIR) + "/ocr-result-text";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// A reading that never ends must fail in the child, not fill this machine's memory; sanitizer
// builds reserve far more address space than any limit that would help.
void LimitMemory() {
    if (!kSanitized) {
        const rlimit limit{4UL << 30, 4UL << 30};
        setrlimit(RLIMIT_AS, &limit);
    }
}

class ResultTextCommandTest : public ScratchFolderTest {};

// What is no file (a pipe nobody writes to, an endless device, a folder) is refused at once
// with one message, instead of blocking or reading until the memory runs out.
TEST_F(ResultTextCommandTest, WhatIsNoFileIsRefusedAtOnce) {
    const fs::path fifo = m_folder / "result.json";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    fs::create_directory(m_folder / "folder.json");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {fifo.string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {(m_folder / "folder.json").string(), "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ProcessOutcome run =
            RunProcess(kResultText, {c.path}, std::chrono::seconds(10), LimitMemory);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(1, run.status);
        EXPECT_EQ("ocr-result-text: cannot read result \"" + c.path + "\": " + c.reason + "\n",
                  run.console);
    }
}

}  // namespace
}  // namespace orv::test
