// Nothing Tesseract or leptonica say may reach standard output or standard error: the worker's
// console carries only its own protocol. Each case runs with fds 1 and 2 sent to a file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "idrs/IdrsException.h"
#include "tesseract_recognizer/TesseractRecognizer.h"
#include "tesseract_recognizer/TesseractSession.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestPages.h"
#include "tests/tesseract_recognizer/InstalledModels.h"

namespace orv {
namespace {

// Sends fds 1 and 2 to a temporary file until Finish, which returns what was written.
class CapturedConsole {
  public:
    CapturedConsole() {
        m_path = (m_folder.Path() / "console.txt").string();
#ifdef O_BINARY
        m_file = open(m_path.c_str(), O_CREAT | O_RDWR | O_TRUNC | O_BINARY, 0600);
#else
        m_file = open(m_path.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
#endif
        std::fflush(nullptr);
        m_savedOut = dup(1);
        m_savedErr = dup(2);
        dup2(m_file, 1);
        dup2(m_file, 2);
    }
    ~CapturedConsole() {
        Finish();
    }
    CapturedConsole(const CapturedConsole&) = delete;
    CapturedConsole& operator=(const CapturedConsole&) = delete;

    std::string Finish() {
        if (m_file < 0) {
            return m_text;
        }
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        dup2(m_savedOut, 1);
        dup2(m_savedErr, 2);
        close(m_savedOut);
        close(m_savedErr);
        close(m_file);
        m_file = -1;
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        m_text = text.str();
        return m_text;
    }

  private:
    int m_file = -1;
    int m_savedOut = -1;
    int m_savedErr = -1;
    test::ScratchFolder m_folder{"orv-console"};
    std::string m_path;
    std::string m_text;
};

// Runs `action` and returns the engine error code it raised, 0 when it raised none.
template <class Action>
unsigned int ErrorCodeOf(Action action) {
    try {
        action();
    } catch (const IDRS::CIDRSException& error) {
        return error.GetErrorCode();
    }
    return 0;
}

TEST(QuietEngine, LoadFailuresPrintNothing) {
    unsigned int missingModel = 0;
    unsigned int missingFolder = 0;
    CapturedConsole console;
    // Tesseract complains about xyz and goes on with eng alone.
    missingModel = ErrorCodeOf([] { TesseractSession(test::InstalledModels(), "eng+xyz"); });
    missingFolder = ErrorCodeOf([] { TesseractSession("/nonexistent/tessdata", "eng"); });
    const std::string output = console.Finish();
    EXPECT_EQ("", output);
    EXPECT_EQ(1217u, missingModel);
    EXPECT_EQ(1206u, missingFolder);
}

TEST(QuietEngine, RecognitionPrintsNothing) {
    const test::PageBitmap page =
        test::LoadPage(std::string(ORV_TEST_PAGES_DIR) + "/english_cw90.png");
    std::vector<unsigned char> dot(3, 0);
    const IDRS::ImageView tiny{dot.data(), 1, 1, 3, 3, 300};
    IDRS::RecognitionRequest request;
    request.languages = {IDRS::kLanguageEnglish};
    request.runPageAnalysis = true;
    request.runTextRecognition = true;
    request.analysis.detectOrientation = 1;
    std::size_t zones = 0;
    std::size_t tinyZones = 1;

    CapturedConsole console;
    const auto recognizer = MakeTesseractRecognizer(test::InstalledModels());
    IDRS::AnalysisRequest analysis;
    analysis.detectOrientation = 1;
    recognizer->AnalyzePage(page.View(), analysis);
    zones = recognizer->ProcessPage(page.View(), request)->zones.size();
    // Too little to find an orientation in, and nothing to read: Tesseract has its say on both.
    tinyZones = recognizer->ProcessPage(tiny, request)->zones.size();
    const std::string output = console.Finish();
    EXPECT_EQ("", output);
    EXPECT_GT(zones, 0u);
    EXPECT_EQ(0u, tinyZones);
}

// The extra engines of a page read on two threads load and read as quietly as the first one.
TEST(QuietEngine, RecognitionOnTwoThreadsPrintsNothing) {
    const test::PageBitmap page =
        test::LoadPage(std::string(ORV_TEST_PAGES_DIR) + "/two_columns.png");
    IDRS::RecognitionRequest request;
    request.languages = {0};
    request.runPageAnalysis = true;
    request.runTextRecognition = true;
    request.analysis.detectOrientation = 1;
    std::size_t zones = 0;

    CapturedConsole console;
    const auto recognizer = MakeTesseractRecognizer(test::InstalledModels(), 2);
    zones = recognizer->ProcessPage(page.View(), request)->zones.size();
    const std::string output = console.Finish();
    EXPECT_EQ("", output);
    EXPECT_GT(zones, 1u);
}

}  // namespace
}  // namespace orv
