#include <allheaders.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "page_layout/LeptonicaHandles.h"
#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"
#include "tests/tools/OnePagePdf.h"
#include "tests/tools/StandInBatch.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Everything below a folder: each path with a file's content, a link's target or "folder".
std::map<std::string, std::string> Snapshot(const fs::path& folder, const fs::path& leaveOut) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
        const fs::path& path = it->path();
        if (path == leaveOut) {
            it.disable_recursion_pending();
            continue;
        }
        entries[path.string()] = it->is_symlink()     ? "link to " + fs::read_symlink(path).string()
                                 : it->is_directory() ? "folder"
                                 : it->is_regular_file() ? ReadWholeFile(path)
                                                         : "special";
    }
    return entries;
}

// ocr-batch under hostile names and careless use.
class HostileBatchTest : public StandInBatch {};

const std::string kLongName(236, 'x');
const std::string kTooLongName(251, 'y');

// Names and arguments a careless or hostile user may give: each is read as the file it names or
// refused with a line naming it, and nothing outside the output folder changes, hidden files
// and the folder itself included.
TEST_F(HostileBatchTest, HostileNamesAreReadOrRefusedAndNothingOutsideOutdirChanges) {
    const struct {
        const char* name;
        std::map<std::string, std::string> files;  // path in the run's folder, content
        std::string arguments;
        const char* outdir;  // relative to the run's folder
        int status;
        std::map<std::string, std::string> outputs;  // path in the output folder, content
        std::vector<std::string> lines;              // summary lines that must be there
    } cases[] = {
        {"a folder named like an expression of find",
         {{"-delete/p.pgm", Page(11, 7)}},
         "-o out -- -delete",
         "out",
         0,
         {{"p.txt", "11x7\n"}},
         {}},
        {"folders named like find's operators",
         {{"!/p.pgm", Page(11, 7)}, {"(/q.pgm", Page(12, 7)}},
         "-o out '!' '('",
         "out",
         0,
         {{"p.txt", "11x7\n"}, {"q.txt", "12x7\n"}},
         {}},
        {"a file named like an option",
         {{"-x.pgm", Page(11, 7)}},
         "-o out -- -x.pgm",
         "out",
         0,
         {{"-x.txt", "11x7\n"}, {"-x.json", ""}},
         {}},
        {"an output folder named like an option",
         {{"p.pgm", Page(11, 7)}},
         "-o - p.pgm",
         "-",
         0,
         {{"p.txt", "11x7\n"}},
         {}},
        {"a name ending in a newline, beside the name without it",
         {{"n.pgm\n", Page(11, 7)}, {"n.pgm", Page(12, 7)}},
         "-o out 'n.pgm\n'",
         "out",
         0,
         {{"n.txt", "11x7\n"}},
         {}},
        {"a name that is not UTF-8",
         {{"\xFF.pgm", Page(11, 7)}},
         "-o out '\xFF.pgm'",
         "out",
         0,
         {{"\xFF.txt", "11x7\n"}},
         {}},
        {"hidden names and a name that is only an extension",
         {{".pgm", Page(11, 7)}, {".hidden.pgm", Page(12, 7)}},
         "-o out .pgm .hidden.pgm",
         "out",
         0,
         {{".pgm.txt", "11x7\n"}, {".hidden.txt", "12x7\n"}},
         {}},
        {"a 240-byte name",
         {{kLongName + ".pgm", Page(11, 7)}},
         "-o out " + kLongName + ".pgm",
         "out",
         0,
         {{kLongName + ".txt", "11x7\n"}},
         {}},
        {"a name whose results would be too long",
         {{kTooLongName + ".pgm", Page(11, 7)}},
         "-o out " + kTooLongName + ".pgm",
         "out",
         1,
         {},
         {"failed: " + kTooLongName + ".pgm: its results would be named \"" + kTooLongName +
          ".json\", longer than the 255 bytes a name may have here; rename it"}},
        {"a result that would replace its own input",
         {{"out/p.json", Page(11, 7)}},
         "-o out out/p.json",
         "out",
         1,
         {{"p.json", Page(11, 7)}},
         {"failed: out/p.json: its result "}},
        {"a folder and a file in it given again",
         {{"in/p.pgm", Page(11, 7)}},
         "-o out in in/ ./in/p.pgm",
         "out",
         0,
         {{"p.txt", "11x7\n"}},
         {"skipped: in/p.pgm: given more than once", "skipped: ./in/p.pgm: given more than once"}},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = m_folder / ("run" + std::to_string(run++));
        for (const auto& [path, content] : c.files) {
            Write(folder / path, content);
        }
        Write(folder / "keep.txt", "the user's own");
        Write(folder / ".keep", "hidden, and the user's own");
        const fs::path outdir = folder / c.outdir;
        const auto before = Snapshot(folder, outdir);
        const ProcessOutcome result = Batch(folder, c.arguments);
        EXPECT_EQ(c.status, result.status) << result.console;
        EXPECT_EQ(before, Snapshot(folder, outdir));
        for (const auto& [path, content] : c.outputs) {
            EXPECT_TRUE(fs::exists(outdir / path)) << path << "\n" << result.console;
            if (!content.empty()) {
                EXPECT_EQ(content, ReadWholeFile(outdir / path)) << path;
            }
        }
        for (const std::string& line : c.lines) {
            EXPECT_EQ(1u, LinesStartingWith(result.console, line).size()) << line << "\n"
                                                                          << result.console;
        }
    }
}

// Links someone left in the output folder in place of the batch's files are replaced, never
// written through; a records folder that is a link stops the batch before anything is written.
TEST_F(HostileBatchTest, LinksInTheOutputFolderLeadNowhere) {
    Write(m_folder / "p.pgm", Page(11, 7));
    Write(m_folder / "victim.txt", "the user's own");
    const fs::path out = m_folder / "out";
    fs::create_directories(out);
    for (const char* name : {"ocr-batch.joblog", "p.json", "p.txt"}) {
        fs::create_symlink("../victim.txt", out / name);
    }
    ProcessOutcome result = Batch(m_folder, "-o out p.pgm");
    EXPECT_EQ(0, result.status) << result.console;
    EXPECT_EQ("the user's own", ReadWholeFile(m_folder / "victim.txt"));
    EXPECT_EQ("11x7\n", ReadWholeFile(out / "p.txt"));
    EXPECT_FALSE(fs::is_symlink(out / "p.json"));

    fs::remove_all(out / ".ocr-batch");
    fs::create_directories(m_folder / "elsewhere");
    fs::create_symlink("../elsewhere", out / ".ocr-batch");
    result = Batch(m_folder, "-o out p.pgm");
    EXPECT_EQ(1, result.status);
    EXPECT_EQ("ocr-batch: \"" + (out / ".ocr-batch").string() +
                  "\" is a symbolic link, not ocr-batch's own folder\n",
              result.console);
    EXPECT_TRUE(fs::is_empty(m_folder / "elsewhere"));
}

// A folder stands for the pages directly inside it, whatever their names; everything else in it
// is named as skipped, with the reason; a folder without pages is a failure, not a success.
TEST_F(HostileBatchTest, AFolderNamesEveryFileItDoesNotRead) {
    const fs::path in = m_folder / "in";
    Write(in / "a.pgm", Page(11, 7));
    Write(in / "\xFF.pgm", Page(12, 7));
    Write(in / "UPPER.PGM", Page(14, 7));
    Write(m_folder / "elsewhere" / "real.pgm", Page(15, 7));
    fs::create_symlink("../elsewhere/real.pgm", in / "link.pgm");
    fs::create_symlink("nowhere.pgm", in / "dangling.pgm");
    Write(in / ".hidden.pgm", Page(16, 7));
    Write(in / "sub" / "c.pgm", Page(16, 7));
    Write(in / "readme.txt", "notes");
    fs::create_directories(m_folder / "empty");

    const ProcessOutcome result = Batch(m_folder, "-o out in empty");
    EXPECT_EQ(1, result.status);
    EXPECT_EQ(1u, LinesStartingWith(result.console, "ocr-batch: 4 pages read, 2 failed").size())
        << result.console;
    const fs::path out = m_folder / "out";
    const std::map<std::string, std::string> texts = {{"a.txt", "11x7\n"},
                                                      {"\xFF.txt", "12x7\n"},
                                                      {"UPPER.txt", "14x7\n"},
                                                      {"link.txt", "15x7\n"}};
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(text, ReadWholeFile(out / name)) << name;
    }
    const std::vector<std::string> expected = {
        "failed: empty: holds no image or PDF",
        "failed: in/dangling.pgm: no such file",
        "skipped: in/.hidden.pgm: hidden",
        "skipped: in/readme.txt: not an image or PDF by its name",
        "skipped: in/sub: a folder (only the files directly inside a folder are read)",
    };
    for (const std::string& line : expected) {
        EXPECT_EQ(1u, LinesStartingWith(result.console, line).size()) << line << "\n"
                                                                      << result.console;
    }
    EXPECT_FALSE(fs::exists(out / "c.txt"));
    EXPECT_FALSE(fs::exists(out / "hidden.txt"));
}

// A run never mixes in results of an earlier input: a page that fails now shows as not read,
// and --resume reads again what another input of the same name, or a cut-off result, left.
TEST_F(HostileBatchTest, ResultsOfAnEarlierInputAreNeverTakenForThisOnes) {
    const fs::path tiff = m_folder / "doc.tif";
    const auto writeTiff = [&](int firstWidth, int secondWidth) {
        const PixPtr first(pixCreate(firstWidth, 7, 8));
        const PixPtr second(pixCreate(secondWidth, 7, 8));
        ASSERT_EQ(0, pixWriteTiff(tiff.c_str(), first.get(), IFF_TIFF_ZIP, "w"));
        ASSERT_EQ(0, pixWriteTiff(tiff.c_str(), second.get(), IFF_TIFF_ZIP, "a"));
    };
    const fs::path out = m_folder / "out";
    const auto summary = [](const ProcessOutcome& result) {
        return result.console.substr(0, result.console.find(','));
    };

    writeTiff(11, 12);
    Write(m_folder / "one.pgm", Page(11, 7));
    ProcessOutcome result = Batch(m_folder, "-o out doc.tif one.pgm");
    EXPECT_EQ(0, result.status) << result.console;
    EXPECT_EQ("11x7\n\f12x7\n", ReadWholeFile(out / "doc.txt"));
    EXPECT_EQ("11x7\n", ReadWholeFile(out / "one.txt"));

    writeTiff(11, 13);  // its second page fails now, and so does the one page of the other
    Write(m_folder / "one.pgm", Page(13, 7));
    result = Batch(m_folder, "-o out doc.tif one.pgm");
    EXPECT_EQ(1, result.status) << result.console;
    EXPECT_EQ("11x7\n\f[page 2 was not read]\n", ReadWholeFile(out / "doc.txt"));
    EXPECT_FALSE(fs::exists(out / "doc-p2.json"));
    EXPECT_FALSE(fs::exists(out / "one.json"));
    EXPECT_FALSE(fs::exists(out / "one.txt"));

    writeTiff(14, 15);  // another input of the same name: both pages are read again
    result = Batch(m_folder, "--resume -o out doc.tif");
    EXPECT_EQ(0, result.status) << result.console;
    EXPECT_EQ("ocr-batch: 2 pages read", summary(result));
    EXPECT_EQ("14x7\n\f15x7\n", ReadWholeFile(out / "doc.txt"));

    fs::resize_file(out / "doc-p1.json", 20);  // cut off: read again, the other page kept
    result = Batch(m_folder, "--resume -o out doc.tif");
    EXPECT_EQ(0, result.status) << result.console;
    EXPECT_NE(std::string::npos,
              result.console.find("ocr-batch: 1 pages read, 0 failed, 1 skipped (already read)"))
        << result.console;
    EXPECT_EQ("14x7\n\f15x7\n", ReadWholeFile(out / "doc.txt"));
}

// What was read although something complained is read, with one warning line each: a TIFF
// whose list of pages breaks off, a PDF page pdftoppm rendered with complaints.
TEST_F(HostileBatchTest, ComplaintsAboutPagesReadAreWarnings) {
    const fs::path tiff = m_folder / "doc.tif";
    const PixPtr page(pixCreate(11, 7, 8));
    ASSERT_EQ(0, pixWriteTiff(tiff.c_str(), page.get(), IFF_TIFF_ZIP, "w"));
    std::string bytes = ReadWholeFile(tiff);
    ASSERT_EQ("II", bytes.substr(0, 2));
    const auto number = [&](std::size_t at, int count) {
        std::size_t value = 0;
        for (int i = count - 1; i >= 0; --i) {
            value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
        }
        return value;
    };
    const std::size_t directory = number(4, 4);
    const std::size_t link = directory + 2 + 12 * number(directory, 2);
    bytes.replace(link, 4, "\xF0\xFF\xFF\x7F");  // to a second page past the end
    Write(tiff, bytes);
    Write(m_folder / "w.pdf", OnePagePdf("0 0 72 72", "[42]"));

    const ProcessOutcome result = Batch(m_folder, "-o out doc.tif w.pdf");
    EXPECT_EQ(0, result.status) << result.console;
    EXPECT_EQ(std::vector<std::string>(
                  {"warning: doc.tif: the list of pages of TIFF image \"" + tiff.string() +
                       "\" breaks off after page 1; any later page is lost",
                   "warning: w.pdf: pdftoppm: Syntax Error: Weird page contents"}),
              LinesStartingWith(result.console, "warning: "));
    EXPECT_EQ("11x7\n", ReadWholeFile(m_folder / "out" / "doc.txt"));
    EXPECT_EQ("300x300\n", ReadWholeFile(m_folder / "out" / "w.txt"));
}

// A full disk, as a file-size limit shows it: the text that cannot be written is a failed line
// of the summary, the earlier text stays, and nothing half-written is left.
TEST_F(HostileBatchTest, AWriteErrorIsReportedAndLeavesNothingPartial) {
    Write(m_folder / "p.pgm", Page(11, 7));
    ASSERT_EQ(0, Batch(m_folder, "-o out p.pgm").status);
    const fs::path out = m_folder / "out";
    const auto listing = Snapshot(out, {});

    const ProcessOutcome result = Batch(m_folder, "--resume -o out p.pgm", "ulimit -f 0 &&");
    EXPECT_EQ(1, result.status);
    EXPECT_EQ(0u,
              result.console.find("ocr-batch: 0 pages read, 1 failed, 1 skipped (already read)"))
        << result.console;
    EXPECT_EQ(1u, LinesStartingWith(result.console,
                                    "failed: " + (out / "p.txt").string() + ": cannot be written: ")
                      .size())
        << result.console;
    EXPECT_EQ("11x7\n", ReadWholeFile(out / "p.txt"));
    EXPECT_EQ(listing, Snapshot(out, {}));
}

// A page runner killed outright leaves its scratch folder; the next run on this machine removes
// it, but never one whose runner still holds it.
TEST_F(HostileBatchTest, ScratchFoldersOfKilledRunnersAreRemovedByTheNextRun) {
    Write(m_folder / "killed.pgm", Page(17, 7));
    Write(m_folder / "p.pgm", Page(11, 7));
    const std::string base = "ocr-run-page-" + std::to_string(getuid());

    const ProcessOutcome killed = Batch(m_folder, "-o out killed.pgm");
    EXPECT_EQ(1, killed.status);
    EXPECT_EQ(
        1u, LinesStartingWith(killed.console, "failed: killed.pgm: no worker reported on this page")
                .size())
        << killed.console;
    std::vector<std::string> left = ScratchLeft();
    EXPECT_EQ(1, std::count_if(left.begin(), left.end(),
                               [&](const std::string& path) {
                                   return path.rfind(base + "/page.", 0) == 0 &&
                                          path.find('/', base.size() + 1) == std::string::npos;
                               }))
        << testing::PrintToString(left);

    // A folder whose runner is alive: this test holds its lock.
    const fs::path live = m_tmp / base / "page.live";
    fs::create_directories(live);
    const int lock = open((live / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_LE(0, lock);
    ASSERT_EQ(0, flock(lock, LOCK_EX));
    EXPECT_EQ(0, Batch(m_folder, "-o out p.pgm").status);
    close(lock);
    EXPECT_EQ((std::vector<std::string>{base, base + "/.lock", base + "/page.live",
                                        base + "/page.live/.lock"}),
              ScratchLeft());
}

TEST_F(HostileBatchTest, AnOutputFolderThatCannotBeWrittenStopsBeforeAnyPage) {
    Write(m_folder / "p.pgm", Page(11, 7));
    // Nobody, root included, may create a file in a process's folder under /proc.
    const ProcessOutcome result = Batch(m_folder, "-o /proc/1 p.pgm");
    EXPECT_EQ(1, result.status);
    EXPECT_EQ("ocr-batch: cannot write in the output folder \"/proc/1\"\n", result.console);
}

}  // namespace
}  // namespace orv::test
