#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"
#include "tests/tools/OnePagePdf.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

const std::string kToolsDir = ORV_TOOLS_DIR;

// The page runner beside a stand-in worker, as an installation would have them side by side.
class RunPageTest : public ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        m_bin = m_folder / "bin";
        fs::create_directories(m_bin);
        fs::copy_file(kToolsDir + "/ocr-run-page", m_bin / "ocr-run-page");
        fs::create_symlink(kToolsDir + "/ocr-make-job", m_bin / "ocr-make-job");
        m_page = m_folder / "page.pgm";
        const std::string pgm("P5\n2 1\n255\n\xFF\x00", 13);  // two grey pixels
        std::ofstream(m_page, std::ios::binary) << pgm;
    }

    // A worker that runs `body` with the job file as $1 and its result path as $result.
    void InstallWorker(const std::string& body) {
        const fs::path worker = m_bin / "ocr-worker";
        std::ofstream(worker)
            << "#!/bin/sh\n"
               "result=$(sed -n 's/.*\"result_path\": \"\\(.*\\)\",$/\\1/p' \"$1\")\n"
            << body << "\n";
        fs::permissions(worker, fs::perms::owner_all);
    }

    ProcessOutcome RunPage(const fs::path& result, const char* kind = "image",
                           const fs::path& input = {}, const std::string& environment = "") {
        return RunCommand(environment + " " + Quoted((m_bin / "ocr-run-page").string()) + " 7 " +
                          kind + " 1 " + Quoted((input.empty() ? m_page : input).string()) + " " +
                          Quoted(result.string()) + " 2>&1");
    }

    fs::path m_bin;
    fs::path m_page;
};

// One line per page whatever the worker does, the result only when it succeeded, and a worker
// that never takes more than one core.
TEST_F(RunPageTest, OneLinePerPageAndTheResultOnlyOnSuccess) {
    const struct {
        const char* name;
        std::string worker;
        std::string line;
        std::string result;  // empty: no result may appear
    } cases[] = {
        {"success, one thread per worker",
         "printf '%s %s' \"$ORV_THREADS\" \"$OMP_THREAD_LIMIT\" > \"$result\"", "7 ok\n", "1 1"},
        {"failure with a report over several lines",
         "echo 'Quillon IRIS OCR Module 11.9.0, ERROR: Cannot open bitmap'\n"
         "echo '  second line  of it'\nexit 1",
         "7 failed Cannot open bitmap; second line of it\n", ""},
        {"failure that wrote a result anyway", "echo partial > \"$result\"\nexit 1",
         "7 failed failed without a message\n", ""},
        {"success without a result", "exit 0",
         "7 failed the worker exited with 0 but wrote no result\n", ""},
        {"silent failure", "exit 1", "7 failed failed without a message\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallWorker(c.worker);
        const fs::path result = m_folder / "out" / "page.json";
        fs::remove_all(m_folder / "out");
        fs::create_directories(m_folder / "out");
        const ProcessOutcome run = RunPage(result);
        EXPECT_EQ(c.result.empty() ? 1 : 0, run.status);
        EXPECT_EQ(c.line, run.console);
        EXPECT_EQ(c.result, fs::exists(result) ? ReadWholeFile(result) : "");
        // nothing half-done is left beside the result
        EXPECT_EQ(c.result.empty() ? 0 : 1, std::distance(fs::directory_iterator(m_folder / "out"),
                                                          fs::directory_iterator{}));
    }
}

// A page is read only when pdftoppm rendered it at the page's size: a page too large for the
// worker is refused before rendering, a rendering of another size fails with what pdftoppm said,
// and what pdftoppm says about a page it rendered whole is passed on as a warning.
TEST_F(RunPageTest, PdfPagesAreReadOnlyWhenRenderedWhole) {
    InstallWorker("echo '{}' > \"$result\"");
    const fs::path fakeBin = m_folder / "fake";
    fs::create_directories(fakeBin);
    // What pdftoppm does with a page that does not fit its memory: a 1 x 1 image, status 0.
    std::ofstream(fakeBin / "pdftoppm") << "#!/bin/sh\n"
                                           "for root; do :; done\n"
                                           "printf 'P6\\n1 1\\n255\\n\\0\\0\\0' > \"$root.ppm\"\n"
                                           "echo 'Bogus memory allocation size' >&2\n";
    fs::permissions(fakeBin / "pdftoppm", fs::perms::owner_all);
    const std::string line = "0 0 m 72 72 l S";
    const struct {
        const char* name;
        std::string pdf;
        std::string environment;
        std::string report;
    } cases[] = {
        {"a page rendered whole", OnePagePdf("0 0 72 72", "4 0 R", line), "", "7 ok\n"},
        {"a turned page", OnePagePdf("0 0 72 36", "4 0 R", line, "/Rotate 90"), "", "7 ok\n"},
        {"a page pdftoppm complains about", OnePagePdf("0 0 72 72", "[42]"), "",
         "7 ok pdftoppm: Syntax Error: Weird page contents\n"},
        {"a page whose contents cannot be made", OnePagePdf("0 0 72 72", "42"), "",
         "7 failed pdfinfo shows no size for page 1: Syntax Error: Page contents object (page 1) "
         "is wrong type (integer); Syntax Error: Failed to create page (page 1); Syntax Error: "
         "Failed to print boxes for page 1\n"},
        {"a page larger than the worker reads", OnePagePdf("0 0 14400 14400", "4 0 R", line), "",
         "7 failed page 1 is 60000 x 60000 pixels at 300 dpi, more than the worker reads (at most "
         "32768 per side and 75,000,000 in all); give a lower --dpi\n"},
        {"a page pdftoppm did not fit", OnePagePdf("0 0 72 72", "4 0 R", line),
         "PATH=" + Quoted(fakeBin.string()) + ":\"$PATH\"",
         "7 failed pdftoppm rendered 1 x 1 pixels instead of 300 x 300: Bogus memory allocation "
         "size\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pdf = m_folder / "page.pdf";
        std::ofstream(pdf, std::ios::binary) << c.pdf;
        const fs::path result = m_folder / "page.json";
        fs::remove(result);
        const ProcessOutcome run = RunPage(result, "pdf", pdf, c.environment);
        EXPECT_EQ(c.report, run.console);
        EXPECT_EQ(c.report.find(" ok") != std::string::npos, fs::exists(result));
    }
}

}  // namespace
}  // namespace orv::test
