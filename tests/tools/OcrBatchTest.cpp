/*
 * End-to-end tests of the ocr-batch script from the built tools folder. The fixture builds its
 * inputs in a scratch folder: two PNGs, a two-page TIFF, a two-page PDF made with img2pdf, and a
 * PNG cut short. Each test runs the batch through the shell with output and errors merged, then
 * checks the status, the summary and "failed: " lines, each page's result, each input's text, and
 * the GNU parallel job log. Batch always uses two jobs and the output folder "out put", so every
 * run also crosses a space in its paths. ReadsOf counts log lines per result name, which proves
 * that each page is read once and that --resume redoes only what is missing.
 */
#include <allheaders.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "page_layout/LeptonicaHandles.h"
#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"
#include "tests/tools/SmallPage.h"
#include "tools/ResultReader.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// ORV_TOOLS_DIR is a compile definition that names the folder of the built tools.
const std::string kToolsDir = ORV_TOOLS_DIR;

// Splits on '\n' and drops the newline; a last line with no newline is kept, and empty text gives
// no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// How many commands of the job log wrote the result named `name`.
int ReadsOf(const fs::path& joblog, const std::string& name) {
    // A line counts when its last "/name" ends the line or is followed only by the closing shell
    // quote; the slash stops "p1.json" from matching ".../doc-p1.json".
    int reads = 0;
    for (const std::string& line : Lines(ReadWholeFile(joblog))) {
        // the command's last argument is the result path, quoted for the shell
        const std::string end = "/" + name;
        // rfind takes the last match, because the result path is the command's last argument.
        const auto at = line.rfind(end);
        // The bool adds 0 or 1, so a line counts at most once.
        reads += at != std::string::npos &&
                 (at + end.size() == line.size() || line.substr(at + end.size()) == "'");
    }
    return reads;
}

// One result per page: the PDF and the TIFF each give "-p1" and "-p2". broken.json is attempted
// but never written.
const char* const kResultNames[] = {"two words.json", "second.json",  "doc-p1.json", "doc-p2.json",
                                    "scan-p1.json",   "scan-p2.json", "broken.json"};

class OcrBatchTest : public ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        // The space in "out put" must survive every command the batch builds.
        m_in = m_folder / "in";
        m_out = m_folder / "out put";
        fs::create_directories(m_in);
        const PixPtr letters = SmallPage("font_sizes.png", 260);
        const PixPtr table = SmallPage("table.png", 400);
        const PixPtr german = SmallPage("german.png", 300);
        // ASSERT stops here if any source image failed to load, before anything is written.
        ASSERT_TRUE(letters && table && german);
        ASSERT_EQ(0, pixWrite((m_in / "two words.png").c_str(), letters.get(), IFF_PNG));
        ASSERT_EQ(0, pixWrite((m_in / "second.png").c_str(), german.get(), IFF_PNG));
        // A two-page TIFF and a two-page PDF, both made here.
        const auto tiff = (m_in / "scan.tif").string();
        // The TIFF's pages are german then table, and the PDF's are table then letters; the word
        // expected on each page follows from this order.
        ASSERT_EQ(0, pixWriteTiff(tiff.c_str(), german.get(), IFF_TIFF_ZIP, "w"));
        ASSERT_EQ(0, pixWriteTiff(tiff.c_str(), table.get(), IFF_TIFF_ZIP, "a"));
        ASSERT_EQ(0, pixWrite((m_folder / "p1.png").c_str(), table.get(), IFF_PNG));
        ASSERT_EQ(0, pixWrite((m_folder / "p2.png").c_str(), letters.get(), IFF_PNG));
        // img2pdf must be installed; its console output is shown when it fails.
        const ProcessOutcome pdf =
            RunCommand("img2pdf " + Quoted((m_folder / "p1.png").string()) + " " +
                       Quoted((m_folder / "p2.png").string()) + " -o " +
                       Quoted((m_in / "doc.pdf").string()) + " 2>&1");
        ASSERT_EQ(0, pdf.status) << pdf.console;
        // A PNG cut short after its first kilobyte: its header reads, its pixels do not.
        const std::string png = ReadWholeFile(m_in / "second.png");
        // Only the first 1024 bytes are kept.
        std::ofstream(m_in / "broken.png", std::ios::binary) << png.substr(0, 1024);
    }

    ProcessOutcome Batch(const std::string& arguments) {
        // Arguments are put in unquoted, so callers can pass several words, options included;
        // "2>&1" joins errors to the output.
        return RunCommand(Quoted(kToolsDir + "/ocr-batch") + " -j 2 -o " + Quoted(m_out.string()) +
                          " " + arguments + " 2>&1");
    }

    // Five inputs, each quoted and followed by a space: six good pages and one broken file.
    std::string Inputs() const {
        std::string inputs;
        for (const char* name :
             {"two words.png", "second.png", "doc.pdf", "scan.tif", "broken.png"}) {
            inputs += Quoted((m_in / name).string()) + " ";
        }
        return inputs;
    }

    fs::path m_in;
    fs::path m_out;
};

std::vector<std::string> FailedLines(const std::string& output) {
    std::vector<std::string> failed;
    for (const std::string& line : Lines(output)) {
        // rfind with position 0 only matches at the start, so this is a prefix test.
        if (line.rfind("failed: ", 0) == 0) {
            failed.push_back(line);
        }
    }
    return failed;
}

// Every good page of every kind of input is read into its own result and its input's text; the
// broken file is one failed line and makes the status 1; a second run with --resume reads only
// what is missing, and never a page twice.
TEST_F(OcrBatchTest, ReadsEveryGoodPageReportsTheBrokenFileAndResumes) {
    // Any failed page makes the status 1.
    const ProcessOutcome first = Batch(Inputs());
    EXPECT_EQ(1, first.status) << first.console;
    EXPECT_NE(std::string::npos, first.console.find("ocr-batch: 6 pages read, 1 failed"))
        << first.console;
    const std::vector<std::string> failed = FailedLines(first.console);
    ASSERT_EQ(1u, failed.size()) << first.console;
    // The line starts with the input's path and ": "; the reason after it is not pinned down.
    EXPECT_EQ(0u, failed[0].find("failed: " + (m_in / "broken.png").string() + ": ")) << failed[0];

    const struct {
        const char* result;
        const char* word;  // a word the page shows
    } pages[] = {
        {"two words.json", "heading"}, {"second.json", "Die"},  {"doc-p1.json", "Supplier"},
        {"doc-p2.json", "heading"},    {"scan-p1.json", "Die"}, {"scan-p2.json", "Supplier"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.result);
        ASSERT_TRUE(fs::exists(m_out / page.result));
        std::string words;
        for (const OCRParagraph& paragraph :
             tools::ReadResultFile(m_out / page.result).paragraphs) {
            for (const OCRLine& line : paragraph.lines) {
                for (const OCRWord& word : line.words) {
                    words += word.text + " ";
                }
            }
        }
        EXPECT_NE(std::string::npos, words.find(page.word)) << words;
    }
    // A failed input leaves neither a result nor a text file.
    EXPECT_FALSE(fs::exists(m_out / "broken.json"));
    EXPECT_FALSE(fs::exists(m_out / "broken.txt"));

    // One text per input, pages in order with a form feed between them.
    const std::string doc = ReadWholeFile(m_out / "doc.txt");
    const auto feed = doc.find('\f');
    ASSERT_NE(std::string::npos, feed) << doc;
    // The PDF's first page is the table, whose cells come out separated by tabs.
    EXPECT_NE(std::string::npos, doc.substr(0, feed).find("Part\tSupplier\tQuantity\tPrice\n"))
        << doc;  // a table row is one line
    EXPECT_NE(std::string::npos, doc.substr(feed).find("heading"));
    // An input with a single page has no form feed.
    EXPECT_EQ(std::string::npos, ReadWholeFile(m_out / "two words.txt").find('\f'));
    EXPECT_NE(std::string::npos, ReadWholeFile(m_out / "scan.txt").find('\f'));

    const fs::path joblog = m_out / "ocr-batch.joblog";
    // Each of the seven names, the broken one included, was attempted exactly once.
    for (const char* name : kResultNames) {  // six good pages and the broken one, each once
        EXPECT_EQ(1, ReadsOf(joblog, name)) << name << "\n" << ReadWholeFile(joblog);
    }

    // Lose one result; --resume reads that page and retries the broken one, nothing else.
    fs::remove(m_out / "doc-p2.json");
    // The modification time proves later that --resume did not rewrite this result.
    const auto kept = fs::last_write_time(m_out / "doc-p1.json");
    const ProcessOutcome resumed = Batch("--resume " + Inputs());
    EXPECT_EQ(1, resumed.status) << resumed.console;
    // 5 skipped is the six good pages minus the removed one; the broken file is retried and
    // counted as failed, not skipped.
    EXPECT_NE(std::string::npos,
              resumed.console.find("ocr-batch: 1 pages read, 1 failed, 5 skipped (already read)"))
        << resumed.console;
    EXPECT_EQ(1u, FailedLines(resumed.console).size()) << resumed.console;
    EXPECT_EQ(kept, fs::last_write_time(m_out / "doc-p1.json"));
    EXPECT_TRUE(fs::exists(m_out / "doc-p2.json"));
    // doc.txt is rebuilt and now holds the second page's text again.
    EXPECT_NE(std::string::npos, ReadWholeFile(m_out / "doc.txt").find("heading"));

    // Copying into std::string makes the == below compare contents rather than pointers.
    for (const std::string name : kResultNames) {
        const bool readAgain = name == "doc-p2.json" || name == "broken.json";
        EXPECT_EQ(readAgain ? 2 : 1, ReadsOf(joblog, name)) << name << "\n"
                                                            << ReadWholeFile(joblog);
    }

    // Without the broken file every page is there: nothing to read, status 0.
    const ProcessOutcome complete = Batch("--resume " + Quoted((m_in / "doc.pdf").string()) + " " +
                                          Quoted((m_in / "two words.png").string()));
    EXPECT_EQ(0, complete.status) << complete.console;
    // 3 skipped: the PDF's two pages and "two words.png".
    EXPECT_NE(std::string::npos,
              complete.console.find("ocr-batch: 0 pages read, 0 failed, 3 skipped (already read)"))
        << complete.console;
}

// Inputs that never become pages: each is one failed line; the others are still read.
TEST_F(OcrBatchTest, InputsThatAreNoPagesAreOneFailedLineEach) {
    // The file starts like a PDF but holds no pages.
    std::ofstream(m_in / "notes.pdf") << "%PDF-1.4 and nothing else";
    std::ofstream(m_in / "notes.tif") << "not an image";
    fs::create_directories(m_in / "again");
    // The same file name in another folder would give the same second.json and second.txt, a
    // clash.
    fs::copy_file(m_in / "second.png", m_in / "again" / "second.png");
    const ProcessOutcome run = Batch(
        Quoted((m_in / "notes.pdf").string()) + " " + Quoted((m_in / "notes.tif").string()) + " " +
        Quoted((m_in / "missing.png").string()) + " " + Quoted((m_in / "second.png").string()) +
        " " + Quoted((m_in / "again" / "second.png").string()));
    EXPECT_EQ(1, run.status) << run.console;
    // Four failures: the empty PDF, the bad TIFF, the missing file and the second "second.png";
    // only the first "second.png" is read.
    EXPECT_NE(std::string::npos, run.console.find("ocr-batch: 1 pages read, 4 failed"))
        << run.console;
    const std::vector<std::string> failed = FailedLines(run.console);
    ASSERT_EQ(4u, failed.size()) << run.console;
    // Only prefixes are checked, and the PDF's reason is left open.
    const std::string expectedStarts[] = {
        "failed: " + (m_in / "notes.pdf").string() + ": ",
        "failed: " + (m_in / "notes.tif").string() + ": ocr-make-job: cannot decode image",
        "failed: " + (m_in / "missing.png").string() + ": no such file",
        "failed: " + (m_in / "again" / "second.png").string() +
            ": its results would overwrite those of " + (m_in / "second.png").string(),
    };
    for (const std::string& start : expectedStarts) {
        // The order of the failed lines is not checked.
        EXPECT_TRUE(std::any_of(failed.begin(), failed.end(),
                                [&](const std::string& line) { return line.rfind(start, 0) == 0; }))
            << start << "\n"
            << run.console;
    }
    EXPECT_TRUE(fs::exists(m_out / "second.json"));
}

TEST_F(OcrBatchTest, AFileNamedLikeAnOptionIsStillAPage) {
    fs::copy_file(m_in / "second.png", m_in / "-dash.png");
    // The batch runs inside m_in with a relative name, so the word really starts with a dash; "--"
    // ends the options. This run does not use Batch, so -j is not given.
    const ProcessOutcome run =
        RunCommand("cd " + Quoted(m_in.string()) + " && " + Quoted(kToolsDir + "/ocr-batch") +
                   " -o " + Quoted(m_out.string()) + " -- -dash.png 2>&1");
    EXPECT_EQ(0, run.status) << run.console;
    EXPECT_TRUE(fs::exists(m_out / "-dash.json"));
    EXPECT_TRUE(fs::exists(m_out / "-dash.txt"));
}

// The options reach the pages; an ssh login file naming only this machine (":") runs them
// through the same path GNU parallel uses for many machines.
TEST_F(OcrBatchTest, AFolderStandsForItsPagesAndOptionsReachThem) {
    // Only the two PNGs are left in the folder.
    fs::remove(m_in / "broken.png");
    fs::remove(m_in / "doc.pdf");
    fs::remove(m_in / "scan.tif");
    // readme.txt is not counted among the pages read, so a folder only contributes its images.
    std::ofstream(m_in / "readme.txt") << "not a page, and not taken from a folder";
    // In GNU parallel's login syntax, "2/" allows two jobs on the machine ":", which is this one.
    std::ofstream(m_folder / "machines") << "2/:\n";
    const ProcessOutcome run =
        Batch("--xml --lang 'eng deu' --sshloginfile " + Quoted((m_folder / "machines").string()) +
              " " + Quoted(m_in.string()));
    EXPECT_EQ(0, run.status) << run.console;
    EXPECT_NE(std::string::npos, run.console.find("ocr-batch: 2 pages read, 0 failed"))
        << run.console;
    const std::string joblog = ReadWholeFile(m_out / "ocr-batch.joblog");
    // The job log records each page's command, so the language option shows up there.
    EXPECT_NE(std::string::npos, joblog.find("--lang")) << joblog;
    EXPECT_NE(std::string::npos, joblog.find("deu")) << joblog;
    // --xml gives results with the ".xml" extension.
    EXPECT_TRUE(fs::exists(m_out / "second.xml"));
    EXPECT_TRUE(fs::exists(m_out / "two words.xml"));
    EXPECT_NE(std::string::npos, ReadWholeFile(m_out / "second.txt").find("Die"));
}

TEST_F(OcrBatchTest, CommandLineMistakesStopBeforeAnyPage) {
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"", "ocr-batch: no INPUT given"},
        {"-j 0 x.png", "ocr-batch: -j needs a whole number from 1 to 99999, not \"0\""},
        {"--dpi 3x x.png", "ocr-batch: --dpi needs a whole number from 72 to 1200, not \"3x\""},
        {"--dpi 71 x.png", "ocr-batch: --dpi needs a whole number from 72 to 1200, not \"71\""},
        {"--dpi 1201 x.png", "ocr-batch: --dpi needs a whole number from 72 to 1200, not \"1201\""},
        {"-o", "ocr-batch: -o needs a value"},
        {"--bogus x.png", "ocr-batch: unknown option \"--bogus\""},
        {"--sshloginfile /nonexistent x.png",
         "ocr-batch: cannot read the ssh login file \"/nonexistent\""},
        // names GNU parallel would read as other places than a file
        {"--sshloginfile .. x.png", "ocr-batch: cannot read the ssh login file \"..\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProcessOutcome run = Batch(c.arguments);
        // Command-line mistakes give status 2, unlike the status 1 that failed pages give.
        EXPECT_EQ(2, run.status);
        EXPECT_EQ(c.message + "\ntry 'ocr-batch --help'\n", run.console);
    }
    // m_out is the same for every case, and no job log means that no case started a page.
    EXPECT_FALSE(fs::exists(m_out / "ocr-batch.joblog"));
}

// --pdf, --hocr and --alto give each input's document with the words of every page read; a page
// that fails keeps its image without text, and the summary names it. The batch runs here beside
// a worker that fails on the PDF's second page (260 rows) and reads every other page.
TEST_F(OcrBatchTest, DocumentsHoldTheWordsOfThePagesReadAndKeepThePagesThatFailed) {
    // The two scripts are copied and the other tools linked into bin, beside the worker script
    // below that the batch is expected to run.
    const fs::path bin = m_folder / "bin";
    fs::create_directories(bin);
    for (const char* script : {"ocr-batch", "ocr-run-page"}) {
        fs::copy_file(kToolsDir + "/" + script, bin / script);
    }
    for (const char* tool : {"ocr-make-job", "ocr-result-text", "ocr-result-convert"}) {
        fs::create_symlink(kToolsDir + "/" + tool, bin / tool);
    }
    // The script exits 1 for a job whose "height" member is 260, which is the PDF's second page,
    // made from letters; it hands every other job to the built worker. The grep depends on how the
    // job file is formatted.
    std::ofstream(bin / "ocr-worker")
        << "#!/bin/sh\n"
           "if grep -q '\"height\": 260,' \"$1\"; then\n"
           "  echo 'Quillon IRIS OCR Module, ERROR: stand-in failure'\n"
           "  exit 1\n"
           "fi\n"
           "exec "
        << Quoted(kToolsDir + "/../app/ocr-worker") << " \"$1\"\n";
    // owner_all gives the owner read, write and execute and clears every other permission bit.
    fs::permissions(bin / "ocr-worker", fs::perms::owner_all);
    // A link left where a document goes is replaced, never written through.
    std::ofstream(m_folder / "outside.pdf") << "outside";
    fs::create_directories(m_out);
    // A symbolic link sits where the document for "second.png" will be written.
    fs::create_symlink(m_folder / "outside.pdf", m_out / "second.pdf");
    const ProcessOutcome run = RunCommand(
        Quoted((bin / "ocr-batch").string()) + " -j 2 -o " + Quoted(m_out.string()) +
        " --pdf --hocr --alto " + Quoted((m_in / "second.png").string()) + " " +
        Quoted((m_in / "doc.pdf").string()) + " " + Quoted((m_in / "scan.tif").string()) + " 2>&1");
    EXPECT_EQ(1, run.status) << run.console;
    // The only failure is the PDF's second page, and its line carries the reason the worker
    // printed.
    EXPECT_EQ(std::vector<std::string>{"failed: " + (m_in / "doc.pdf").string() +
                                       " page 2: stand-in failure"},
              FailedLines(run.console));

    const struct {
        const char* name;
        std::vector<std::string> words;  // a word each page shows; "" for the page that failed
    } documents[] = {
        {"second", {"Die"}},
        {"doc", {"Supplier", ""}},
        {"scan", {"Die", "Supplier"}},
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.name);
        const fs::path pdf = m_out / (std::string(document.name) + ".pdf");
        // qpdf --check must accept each document's structure.
        const ProcessOutcome check = RunCommand("qpdf --check " + Quoted(pdf.string()) + " 2>&1");
        EXPECT_EQ(0, check.status) << check.console;
        const std::string hocr = ReadWholeFile(m_out / (std::string(document.name) + ".hocr"));
        const std::string alto = ReadWholeFile(m_out / (std::string(document.name) + ".alto.xml"));
        for (std::size_t page = 0; page < document.words.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            const std::string number = std::to_string(page + 1);
            // -f and -l limit pdftotext to one page, and "-" sends the text to standard output.
            const ProcessOutcome text = RunCommand("pdftotext -f " + number + " -l " + number +
                                                   " " + Quoted(pdf.string()) + " - 2>&1");
            ASSERT_EQ(0, text.status) << text.console;
            if (document.words[page].empty()) {
                // A page with no text gives only the form feed that pdftotext ends each page with.
                EXPECT_EQ("\f", text.console);
            } else {
                EXPECT_NE(std::string::npos, text.console.find(document.words[page]))
                    << text.console;
            }
            // Every page, the failed one included, appears in the hOCR and in the ALTO.
            EXPECT_NE(std::string::npos, hocr.find("id=\"page_" + number + "\"")) << hocr;
            EXPECT_NE(std::string::npos, alto.find("<Page ID=\"page_" + number + "\"")) << alto;
        }
        // The first word of each document is never empty, so it can be searched in both files.
        EXPECT_NE(std::string::npos, hocr.find(document.words[0])) << hocr;
        EXPECT_NE(std::string::npos, alto.find("CONTENT=\"" + document.words[0])) << alto;
    }
    // The link's target keeps its contents, so the link was not written through.
    EXPECT_EQ("outside", ReadWholeFile(m_folder / "outside.pdf"));
    EXPECT_FALSE(fs::is_symlink(m_out / "second.pdf"));
    // The page that failed is still the input's page.
    for (const fs::path& pdf : {m_in / "doc.pdf", m_out / "doc.pdf"}) {
        // Page 2 of the input and of the output is rendered at 50 dpi; -singlefile names each file
        // from the prefix alone, so the files become "in.ppm" and "out put.ppm".
        const ProcessOutcome render =
            RunCommand("pdftoppm -r 50 -f 2 -l 2 -singlefile " + Quoted(pdf.string()) + " " +
                       Quoted((m_folder / pdf.parent_path().filename()).string()) + " 2>&1");
        ASSERT_EQ(0, render.status) << render.console;
    }
    // EXPECT_TRUE keeps a mismatch from printing both images' bytes.
    EXPECT_TRUE(ReadWholeFile(m_folder / "in.ppm") == ReadWholeFile(m_folder / "out put.ppm"));
}

// An input in OUTDIR whose document would replace it fails, as one whose result would; it is
// never overwritten.
TEST_F(OcrBatchTest, ADocumentNeverReplacesItsInput) {
    const std::string before = ReadWholeFile(m_in / "doc.pdf");
    // OUTDIR is the input's own folder, so the PDF made for doc.pdf would take its place.
    const ProcessOutcome run =
        RunCommand(Quoted(kToolsDir + "/ocr-batch") + " -o " + Quoted(m_in.string()) + " --pdf " +
                   Quoted((m_in / "doc.pdf").string()) + " 2>&1");
    EXPECT_EQ(1, run.status) << run.console;
    EXPECT_EQ(std::vector<std::string>{"failed: " + (m_in / "doc.pdf").string() + ": its result " +
                                       (m_in / "doc.pdf").string() +
                                       " would overwrite an input; give another OUTDIR"},
              FailedLines(run.console));
    EXPECT_EQ(before, ReadWholeFile(m_in / "doc.pdf"));
    // The clash is found before any page is read, so no result exists.
    EXPECT_FALSE(fs::exists(m_in / "doc-p1.json"));
}

}  // namespace
}  // namespace orv::test
