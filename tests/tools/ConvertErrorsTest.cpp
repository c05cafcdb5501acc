/*
 * Runs the ocr-result-convert command line on broken results, inputs and output paths, and checks
 * that every failure looks the same: exit status 1, a single console line starting with
 * "ocr-result-convert: ", and an output file left as it was. The ConvertTest fixture gives each
 * test a scratch folder. The first test builds every bad file from one good two-word result before
 * any case runs. The password case needs img2pdf and qpdf on the path.
 */
#include <allheaders.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/tools/ConvertTools.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

class ConvertErrorsTest : public ConvertTest {};

// A wrong or broken result, input or output is one message and status 1, and the output file
// keeps what it held: nothing partial is ever written.
TEST_F(ConvertErrorsTest, EachFaultIsOneMessageAndTheOutputStaysAsItWas) {
    const std::string folder = m_folder.string();
    const fs::path page = m_folder / "page.png";
    // A 600 x 400 page at 300 dpi; the "box beyond the page" message quotes these pixel sizes
    // back.
    ASSERT_EQ(0, pixWrite(page.c_str(), WhitePage(600, 400, 300, 8).get(), IFF_PNG));
    const OCRPage words = LinesOfWords({{"Hello", "world"}});
    const fs::path good = WriteResult("good.json", words);
    // Only the first 30 bytes of the JSON are kept, so parsing stops mid-document; the byte offset
    // in the message varies, so that case ends in "...".
    std::ofstream(m_folder / "cut.json") << JsonResult(words).substr(0, 30);
    OCRPage notANumber = words;
    notANumber.paragraphs[0].lines[0].x = std::numeric_limits<double>::quiet_NaN();
    WriteResult("nan.json", notANumber);
    OCRPage notUtf8 = words;
    // \xC3 opens a two-byte UTF-8 sequence, but 'r' is not a continuation byte, so the word's text
    // is not valid UTF-8.
    notUtf8.paragraphs[0].lines[0].words[1].text = "w\xC3rld";
    WriteResult("latin1.json", notUtf8);
    OCRPage twiceTheSize = words;
    // The line starts 50 pixels in, so a length of 900 ends at 950, past the 600-pixel page width.
    twiceTheSize.paragraphs[0].lines[0].length = 900;
    WriteResult("wide.json", twiceTheSize);
    std::ofstream(m_folder / "notes.txt") << "not an image";
    std::ofstream(m_folder / "broken.pdf") << "%PDF-1.4\nnothing more";
    const fs::path open = m_folder / "open.pdf";
    const fs::path locked = m_folder / "locked.pdf";
    // qpdf encrypts the PDF with a user password, so the converter cannot open the copy without
    // one; 2>&1 puts tool errors into the assert's message.
    const ProcessOutcome made =
        RunCommand("img2pdf " + Quoted(page.string()) + " -o " + Quoted(open.string()) +
                   " && qpdf --encrypt secret owner 256 -- " + Quoted(open.string()) + " " +
                   Quoted(locked.string()) + " 2>&1");
    ASSERT_EQ(0, made.status) << made.console;

    const fs::path output = m_folder / "out.pdf";
    // The "result of another scale" case reuses the good result with --scale 0.25, so the
    // converter reads its boxes as larger and they fall off the same page.
    const struct {
        const char* fault;
        std::string arguments;
        std::string message;  // the whole line, or its start when it ends with "..."
    } cases[] = {
        {"missing result", Quoted(folder + "/missing.json") + " --input " + Quoted(page.string()),
         "cannot read result \"" + folder + "/missing.json\": No such file or directory"},
        {"result cut short", Quoted(folder + "/cut.json") + " --input " + Quoted(page.string()),
         "cannot read result \"" + folder + "/cut.json\": not well-formed JSON at byte ..."},
        {"box that is not a number",
         Quoted(folder + "/nan.json") + " --input " + Quoted(page.string()),
         "cannot convert result \"" + folder + "/nan.json\": a line's box is not a number"},
        {"text that is not UTF-8",
         Quoted(folder + "/latin1.json") + " --input " + Quoted(page.string()),
         "cannot convert result \"" + folder + "/latin1.json\": a word's text is not UTF-8"},
        {"box beyond the page", Quoted(folder + "/wide.json") + " --input " + Quoted(page.string()),
         "cannot convert result \"" + folder +
             "/wide.json\": a line's box lies beyond page 1 (600 x 400 pixels): was the result "
             "read from this page, with these --page-coords, --scale and --dpi?"},
        {"result of another scale",
         Quoted(good.string()) + " --scale 0.25 --input " + Quoted(page.string()),
         "cannot convert result \"" + good.string() + "\": a line's box lies beyond page 1 ..."},
        {"more results than pages", Quoted(good.string()) + " - --input " + Quoted(page.string()),
         "\"" + page.string() +
             "\" has 1 page, but 2 results were given (one per page, - for a page not read)"},
        {"missing input", Quoted(good.string()) + " --input " + Quoted(folder + "/missing.png"),
         "cannot read input \"" + folder + "/missing.png\": No such file or directory"},
        {"input that is no image",
         Quoted(good.string()) + " --input " + Quoted(folder + "/notes.txt"),
         "cannot read input \"" + folder +
             "/notes.txt\": neither a PDF nor an image leptonica "
             "reads"},
        {"broken PDF", Quoted(good.string()) + " --input " + Quoted(folder + "/broken.pdf"),
         "cannot read input \"" + folder + "/broken.pdf\": ..."},
        {"PDF with a password", Quoted(good.string()) + " --input " + Quoted(locked.string()),
         "cannot read input \"" + locked.string() + "\": ..."},
        {"missing job file",
         Quoted(good.string()) + " --job " + Quoted(folder + "/missing.job.json") + " --input " +
             Quoted(page.string()),
         "cannot read job \"" + folder + "/missing.job.json\": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Writing "earlier" before each run lets the check after it prove the failed run did not
        // truncate or replace the output.
        std::ofstream(output) << "earlier";
        const ProcessOutcome run = Convert(c.arguments + " --to pdf -o " + Quoted(output.string()));
        EXPECT_EQ(1, run.status);
        const std::string line = "ocr-result-convert: " + c.message;
        // A message ending in "..." is only a prefix. The console must start with it and hold
        // exactly one newline, so variable detail such as a byte offset or a PDF reader's reason
        // is allowed, but only on that one line.
        if (line.size() > 3 && line.compare(line.size() - 3, 3, "...") == 0) {
            // rfind with position 0 only tests a match at the start, so it returns 0 exactly when
            // the console begins with the prefix.
            EXPECT_EQ(0u, run.console.rfind(line.substr(0, line.size() - 3), 0)) << run.console;
            EXPECT_EQ(1, std::count(run.console.begin(), run.console.end(), '\n')) << run.console;
        } else {
            EXPECT_EQ(line + "\n", run.console);
        }
        EXPECT_EQ("earlier", ReadWholeFile(output));
    }
    // The loop above only checks out.pdf; this also checks that no file with "partial" in its name
    // is left beside it after all the cases.
    for (const fs::path& file : fs::directory_iterator(m_folder)) {
        EXPECT_EQ(std::string::npos, file.filename().string().find("partial")) << file;
    }
}

// The output never replaces the input or a folder, and a folder that does not exist is named.
TEST_F(ConvertErrorsTest, TheInputAndMissingFoldersAreNeverWrittenTo) {
    const fs::path page = m_folder / "page.png";
    ASSERT_EQ(0, pixWrite(page.c_str(), WhitePage(600, 400, 300, 8).get(), IFF_PNG));
    const std::string before = ReadWholeFile(page);
    const fs::path result = WriteResult("page.json", LinesOfWords({{"Hello"}}));
    // The "." names the input by a different spelling, so a plain string comparison of the two
    // paths would not see that they are the same file.
    const ProcessOutcome itself = ConvertTo("pdf", {result}, page, m_folder / "." / "page.png");
    EXPECT_EQ(1, itself.status);
    EXPECT_EQ("ocr-result-convert: the output \"" + (m_folder / "." / "page.png").string() +
                  "\" is the input itself\n",
              itself.console);
    // The input's bytes must match those read before the run.
    EXPECT_EQ(before, ReadWholeFile(page));

    // The output is the scratch folder itself, which the converter must refuse.
    const ProcessOutcome folder = ConvertTo("alto", {result}, page, m_folder);
    EXPECT_EQ(1, folder.status);
    EXPECT_EQ("ocr-result-convert: cannot write \"" + m_folder.string() + "\": it is a folder\n",
              folder.console);

    // The "missing" folder is never created, so the output cannot be opened and the system's own
    // reason ends the message.
    const fs::path nowhere = m_folder / "missing" / "page.pdf";
    const ProcessOutcome missing = ConvertTo("hocr", {result}, page, nowhere);
    EXPECT_EQ(1, missing.status);
    EXPECT_EQ("ocr-result-convert: cannot write \"" + nowhere.string() +
                  "\": No such file or directory\n",
              missing.console);
}

}  // namespace
}  // namespace orv::test
