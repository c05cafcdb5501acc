/*
 * Runs the ocr-show tool as a separate process on a blank 300 x 200 page and OCR results kept in a
 * scratch folder, then checks its exit status, its console text and the picture it writes. SetUp
 * writes every input the tests share into m_folder: the page, a JSON result in the default
 * convention, an XML result in page coordinates at half scale, and two job files that describe
 * that half-scale convention. Show builds each command line from a result name, options and an
 * output path, with standard error merged into the console text. The tests cover where the
 * outlines land, how failures are reported, and which kinds of output path get replaced.
 */
#include <allheaders.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/JobText.h"
#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"
#include "tests/tools/OverlayProbes.h"
#include "tools/ResultOverlay.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// The tool is run from this path as its own process, so each test sees only its exit status, its
// console text and the files it leaves.
const std::string kShow = std::string(ORV_TOOLS_DIR) + "/ocr-show";

// One line on a 300 x 200 page, bitmap pixels 40..239 across and 50..79 down, holding the words
// "Hello" (40..119) and "world" (150..239), written as each convention writes them.
const char* const kJsonPlain = R"({
    "Page": {
        "Para": [
            {
                "Line": [
                    {
                        "box": [40, 80, 200, 30],
                        "Word": [
                            {"x": 40, "y": 80, "length": 80, "font-size": 12, "text": "Hello",
                             "orientation": "U"},
                            {"x": 150, "y": 80, "length": 90, "font-size": 12, "text": "world",
                             "orientation": "U"}]
                    }]
            }]
    }
})";

// use_page_coords with scalar 0.5: y counts up from the bottom, every number halved.
const char* const kXmlPageCoordsHalf = R"(<Page>
    <Para id="1">
        <Line id="1" box="20.000000 60.000000 100.000000 15.000000">
            <Word x="20.000000" y="60.000000" length="40.000000" font-size="12.000000" orientation="U">Hello</Word>
            <Word x="75.000000" y="60.000000" length="45.000000" font-size="12.000000" orientation="U">world</Word>
        </Line>
    </Para>
</Page>
)";

class OcrShowTest : public ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        m_page = m_folder / "page.png";
        // The page's size must be 300 x 200 because page-coordinate results count y up from the
        // bottom. For example, Word y 60 at scale 0.5 is 120 up, which is 200 - 120 = 80 down, the
        // same as the JSON's y.
        PixPtr white(pixCreate(300, 200, 8));
        pixSetAll(white.get());
        ASSERT_EQ(0, pixWrite(m_page.c_str(), white.get(), IFF_PNG));
        std::ofstream(m_folder / "plain.json") << kJsonPlain;
        std::ofstream(m_folder / "half.xml") << kXmlPageCoordsHalf;
        std::ofstream(m_folder / "half.job.json") << HalfJob();
        // As Windows tools write it (Set-Content -Encoding UTF8): the worker skips the mark.
        std::ofstream(m_folder / "half-marked.job.json") << "\xEF\xBB\xBF" << HalfJob();
    }

    // Scalars go in as quoted strings. The job describes the same convention as half.xml, so the
    // job-file cases must draw exactly what the option cases draw.
    static std::string HalfJob() {
        return JobText()
            .Set("scalar_w", "\"0.5\"")
            .Set("scalar_h", "\"0.5\"")
            .Set("use_page_coords", "true")
            .Text();
    }

    ProcessOutcome Show(const std::string& result, const std::string& options,
                        const fs::path& output) {
        // Paths are quoted because the scratch folder may hold spaces. Options are appended
        // unquoted so one string can carry several flags.
        return RunCommand(Quoted(kShow) + " " + Quoted((m_folder / result).string()) + " " +
                          Quoted(m_page.string()) + " " + Quoted(output.string()) + " " + options +
                          " 2>&1");
    }

    fs::path m_page;
};

// Whatever the document and the convention, the picture has the page's size and the outlines
// sit on the bitmap pixels the words came from.
TEST_F(OcrShowTest, BoxesSitWhereTheResultSaysOnAPictureOfThePagesSize) {
    const struct {
        const char* name;
        const char* result;
        std::string options;
    } cases[] = {
        {"JSON, default convention", "plain.json", ""},
        {"XML, page coordinates and scale from options", "half.xml", "--page-coords --scale 0.5"},
        {"XML, separate scales", "half.xml", "--page-coords --scale-w 0.5 --scale-h 0.5"},
        {"XML, convention from the job file", "half.xml",
         "--job " + Quoted((m_folder / "half.job.json").string())},
        {"XML, convention from a job file with a byte-order mark", "half.xml",
         "--job " + Quoted((m_folder / "half-marked.job.json").string())},
    };
    // Word edges lie on the words' own bitmap pixels, for example 40..119 across and 50..79 down
    // for "Hello". Line outlines sit one pixel outside them, at 39, 240 and 80, and paragraph
    // frames three pixels outside, at 37 and 47.
    const std::vector<OverlayProbe> probes = {
        {"first word's left edge", 40, 65, tools::kWordColour},
        {"first word's right edge", 119, 65, tools::kWordColour},
        {"first word's top edge", 80, 50, tools::kWordColour},
        {"first word's bottom edge", 80, 79, tools::kWordColour},
        {"second word's left edge", 150, 65, tools::kWordColour},
        {"second word's right edge", 239, 65, tools::kWordColour},
        {"between the words", 135, 65, {255, 255, 255}},
        {"line outline left", 39, 65, tools::kLineColour},
        {"line outline right", 240, 65, tools::kLineColour},
        {"line outline below", 135, 80, tools::kLineColour},
        {"paragraph frame left", 37, 65, tools::kParagraphColour},
        {"paragraph frame above", 135, 47, tools::kParagraphColour},
    };
    // Each case writes the same output path, so every case reads back only its own picture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = m_folder / "shown.png";
        // Removing the output first keeps a picture left by an earlier case from hiding a run that
        // wrote nothing.
        fs::remove(output);
        const ProcessOutcome run = Show(c.result, c.options, output);
        ASSERT_EQ(0, run.status) << run.console;
        // A successful run prints nothing at all, so any warning fails the case.
        EXPECT_EQ("", run.console);
        const PixPtr picture(pixRead(output.c_str()));
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(300, pixGetWidth(picture.get()));
        EXPECT_EQ(200, pixGetHeight(picture.get()));
        ExpectColoursAt(picture.get(), probes);
    }
}

TEST_F(OcrShowTest, FailuresGetOneMessageStatus1AndNoPicture) {
    // The first 40 characters stop inside the nested objects, leaving the JSON unterminated.
    std::ofstream(m_folder / "cut.json") << std::string(kJsonPlain).substr(0, 40);
    // Nesting that would overflow the stack of a recursive parser.
    std::ofstream(m_folder / "deep.json") << "{\"Page\": " << std::string(200000, '[');
    // 50000 nested elements, far beyond the 64 levels the expected message names.
    std::ofstream deepXml(m_folder / "deep.xml");
    for (int i = 0; i < 50000; ++i) {
        deepXml << "<a>";
    }
    deepXml.close();
    std::ofstream(m_folder / "notes.txt") << "no image";
    // Job files the worker refuses: UTF-16 (PowerShell 5's Out-File), and JSON text with a NUL
    // byte, where a parse that stops at the NUL would not see what follows it.
    std::string utf16 = "\xFF\xFE";
    // Interleaving a zero after each byte gives UTF-16LE only because HalfJob's text is all ASCII.
    for (const char c : HalfJob()) {
        utf16 += c;
        utf16 += '\0';
    }
    std::ofstream(m_folder / "utf16.job.json", std::ios::binary) << utf16;
    // A valid job, a NUL, then a second object that would change scalar_w. The expected rejection
    // shows the whole file is read, not just the text before the NUL.
    std::ofstream(m_folder / "nul.job.json", std::ios::binary)
        << HalfJob() << '\0' << "{\"scalar_w\": 2}";
    const std::string folder = m_folder.string();
    // Using plain.json as a job fails because it has no scalar_w. Using deep.json as a job fails
    // with "not a JSON object" rather than a depth error. Some messages end without a newline so
    // that later detail in them is not pinned.
    const struct {
        std::string command;
        std::string message;
    } cases[] = {
        {Quoted(folder + "/missing.json") + " " + Quoted(m_page.string()),
         "ocr-show: cannot read result \"" + folder +
             "/missing.json\": No such file or directory\n"},
        {Quoted(folder + "/cut.json") + " " + Quoted(m_page.string()),
         "ocr-show: cannot read result \"" + folder + "/cut.json\": not well-formed JSON"},
        {Quoted(folder + "/plain.json") + " " + Quoted(folder + "/notes.txt"),
         "ocr-show: cannot decode image \"" + folder + "/notes.txt\"\n"},
        {Quoted(folder + "/plain.json") + " " + Quoted(m_page.string()) + " --job " +
             Quoted(folder + "/plain.json"),
         "ocr-show: cannot read job \"" + folder +
             "/plain.json\": \"scalar_w\" is missing or not a decimal number above 0\n"},
        {Quoted(folder + "/deep.json") + " " + Quoted(m_page.string()),
         "ocr-show: cannot read result \"" + folder +
             "/deep.json\": not well-formed JSON at byte 200009\n"},
        {Quoted(folder + "/deep.xml") + " " + Quoted(m_page.string()),
         "ocr-show: cannot read result \"" + folder +
             "/deep.xml\": XML elements nest more than 64 deep\n"},
        {Quoted(folder + "/plain.json") + " " + Quoted(m_page.string()) + " --job " +
             Quoted(folder + "/deep.json"),
         "ocr-show: cannot read job \"" + folder + "/deep.json\": not a JSON object\n"},
        {Quoted(folder + "/plain.json") + " " + Quoted(m_page.string()) + " --job " +
             Quoted(folder + "/utf16.job.json"),
         "ocr-show: cannot read job \"" + folder +
             "/utf16.job.json\": UTF-16 (little-endian, with byte-order mark) text; a job file is "
             "UTF-8\n"},
        {Quoted(folder + "/plain.json") + " " + Quoted(m_page.string()) + " --job " +
             Quoted(folder + "/nul.job.json"),
         "ocr-show: cannot read job \"" + folder + "/nul.job.json\": not a JSON object\n"},
        {Quoted(folder + "/plain.json") + " " + Quoted(m_page.string()) + " --scale 0",
         "ocr-show: --scale needs a decimal number greater than 0, not \"0\"\ntry 'ocr-show "
         "--help'\n"},
        {Quoted(folder + "/plain.json") + " " + Quoted(m_page.string()) + " --scale 2 --job x",
         "ocr-show: --job already says how the result was made"},
    };
    // No case may create this file, including the cases that fail only after the image has been
    // read.
    const fs::path output = m_folder / "never.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const ProcessOutcome run =
            RunCommand(Quoted(kShow) + " " + c.command + " " + Quoted(output.string()) + " 2>&1");
        EXPECT_EQ(1, run.status);
        // The console must start with the message; text after it is not checked.
        EXPECT_EQ(0u, run.console.find(c.message)) << run.console;
        EXPECT_FALSE(fs::exists(output));
    }
    // The argument count is checked: one file argument instead of three is refused with status 1.
    const ProcessOutcome missingArgument = RunCommand(Quoted(kShow) + " only-one 2>&1");
    EXPECT_EQ(1, missingArgument.status);
    EXPECT_EQ(0u, missingArgument.console.find(
                      "ocr-show: expected RESULT, IMAGE and OUT.png, got 1 file arguments"));
}

// The picture replaces a file, or the file a symbolic link leads to, and nothing else: a folder,
// a pipe or a device stays what it was, as the worker treats its result path.
TEST_F(OcrShowTest, OnlyAFileIsReplacedAndALinkKeepsPointingAtIt) {
    const fs::path fifo = m_folder / "fifo";
    // A named pipe stands for an output that is not a regular file. It must still be a pipe after
    // the runs.
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    fs::create_directory(m_folder / "folder");
    std::ofstream(m_folder / "old.png") << "old";
    // Link targets are relative, so they resolve inside m_folder. to-new leads to a file that does
    // not exist yet, so writing through it must create new.png.
    fs::create_symlink("fifo", m_folder / "to-fifo");
    fs::create_symlink("old.png", m_folder / "to-old");
    fs::create_symlink("new.png", m_folder / "to-new");
    const struct {
        const char* output;
        std::string message;  // empty: written
        const char* written;  // where the picture must be then
    } cases[] = {
        {"fifo", "it is not a regular file", nullptr},
        {"to-fifo", "it is not a regular file", nullptr},
        {"folder", "it is a folder", nullptr},
        {"old.png", "", "old.png"},
        {"to-old", "", "old.png"},
        {"to-new", "", "new.png"},
    };
    // old.png is written before to-old, and both cases end with the picture in old.png.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const fs::path output = m_folder / c.output;
        const ProcessOutcome run = Show("plain.json", "", output);
        // An empty message marks a case that must succeed. The picture is then read from where the
        // link leads, not from the link's own name.
        if (c.message.empty()) {
            EXPECT_EQ(0, run.status) << run.console;
            const PixPtr picture(pixRead((m_folder / c.written).c_str()));
            ASSERT_NE(nullptr, picture);
            EXPECT_EQ(300, pixGetWidth(picture.get()));
        } else {
            EXPECT_EQ(1, run.status);
            // The refusal names the path as given, so a link is reported by its own name rather
            // than its target.
            EXPECT_EQ("ocr-show: cannot write \"" + output.string() + "\": " + c.message + "\n",
                      run.console);
        }
    }
    // The outputs that were refused keep their kind, and both links remain links after their
    // targets are written.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(m_folder / "folder"));
    EXPECT_TRUE(fs::is_symlink(m_folder / "to-old"));
    EXPECT_TRUE(fs::is_symlink(m_folder / "to-new"));
    // nothing half-written is left beside them
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find("tmp")) << entry.path();
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find("partial"))
            << entry.path();
    }
}

}  // namespace
}  // namespace orv::test
