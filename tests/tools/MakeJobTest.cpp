/*
 * Tests MakeJob, which reads an image, writes its pixels as a raw bitmap in the output folder next
 * to a JSON job file, and returns the job file's path; the last test covers the ocr-make-job
 * command that wraps it. Before each test the fixture writes a 2×1 PNG at 200 dpi into a scratch
 * folder, and ReadJob parses whatever MakeJob wrote so that each member can be checked. The tests
 * cover names taken from the image, from a page number or from --name, exact path encoding,
 * relative paths, and errors that stop the run before any file is written. The command is started
 * as a separate process, and its exit status and combined console output are compared.
 */
#include "tools/MakeJob.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ExpectThrowMsg.h"
#include "tests/support/Process.h"
#include "tests/tools/TestImages.h"

namespace orv::tools {
namespace {

namespace fs = std::filesystem;
using test::Rgba;

class MakeJobTest : public test::ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        // The space in the name checks that the output names keep it, as in "tiny page.raw".
        m_image = m_folder / "tiny page.png";
        const Rgba pixels[] = {{255, 0, 0, 255}, {0, 128, 255, 255}};
        // Two opaque pixels; the 200 is the resolution stored in the PNG, and the job's dpi
        // repeats it when the options give none.
        test::WriteImage(m_image, test::MakeColourPix(2, 1, pixels, false).get(), IFF_PNG, 200);
    }

    // Parses the job file; the test fails when it is not strict JSON.
    rapidjson::Document ReadJob(const std::string& jobPath) {
        rapidjson::Document job;
        job.Parse(test::ReadWholeFile(jobPath).c_str());
        // EXPECT rather than ASSERT, because ASSERT macros only work in functions that return
        // void; after a parse error the later member lookups make the failure visible.
        EXPECT_FALSE(job.HasParseError());
        EXPECT_TRUE(job.IsObject());
        return job;
    }

    // Path of the PNG that SetUp writes; tests pass it to MakeJob directly or copy it under
    // another name.
    fs::path m_image;
};

TEST_F(MakeJobTest, WritesTheBitmapAndAJobWithEveryMember) {
    MakeJobOptions options;
    options.image = m_image.string();
    // Neither "out" nor "nested" exists yet.
    options.outDir = (m_folder / "out" / "nested").string();  // created on the way
    const std::string jobPath = MakeJob(options);

    const fs::path outDir = m_folder / "out" / "nested";
    // The job file is named from the image name without its extension plus ".job.json", inside
    // outDir.
    EXPECT_EQ((outDir / "tiny page.job.json").string(), jobPath);
    // Six bytes: three per pixel, with no alpha and no row padding, which matches a stride of 6
    // for a width of 2.
    EXPECT_EQ(std::string("\xFF\x00\x00\x00\x80\xFF", 6),
              test::ReadWholeFile(outDir / "tiny page.raw"));

    const rapidjson::Document job = ReadJob(jobPath);
    EXPECT_EQ(2, job["width"].GetInt());
    EXPECT_EQ(1, job["height"].GetInt());
    EXPECT_EQ(6, job["stride"].GetInt());
    // options.dpi is empty, so the dpi comes from the resolution stored in the PNG.
    EXPECT_EQ(200, job["dpi"].GetInt());
    // The scalars are strings that copy options.scale exactly; the default is "1".
    EXPECT_STREQ("1", job["scalar_w"].GetString());
    EXPECT_STREQ("1", job["scalar_h"].GetString());
    EXPECT_STREQ("eng", job["language"].GetString());
    EXPECT_EQ((outDir / "tiny page.raw").string(), job["bitmap_path"].GetString());
    // Without useXml the result is named with ".result.json".
    EXPECT_EQ((outDir / "tiny page.result.json").string(), job["result_path"].GetString());
    EXPECT_EQ(outDir.string(), job["data_path"].GetString());
    EXPECT_FALSE(job["emitFloatCoords"].GetBool());
    EXPECT_FALSE(job["use_page_coords"].GetBool());
    EXPECT_FALSE(job["use_xml"].GetBool());
    EXPECT_STREQ("", job["txt_zones"].GetString());
    EXPECT_STREQ("", job["ignore_zones"].GetString());
    // auto_rotate is left out of the job entirely rather than written as false.
    EXPECT_FALSE(job.HasMember("auto_rotate"));
}

TEST_F(MakeJobTest, OptionsReachTheJob) {
    MakeJobOptions options;
    options.image = m_image.string();
    options.outDir = m_folder.string();
    options.dpi = 96;
    options.language = "eng deu";
    options.useXml = true;
    options.usePageCoords = true;
    options.emitFloat = true;
    options.textZones = "1,2,3,4";
    options.ignoreZones = "0,0,1,1";
    options.scale = "0.24";
    const rapidjson::Document job = ReadJob(MakeJob(options));
    EXPECT_EQ(96, job["dpi"].GetInt());
    EXPECT_STREQ("0.24", job["scalar_w"].GetString());
    EXPECT_STREQ("0.24", job["scalar_h"].GetString());
    EXPECT_STREQ("eng deu", job["language"].GetString());
    // useXml changes the result's extension to ".xml".
    EXPECT_EQ((m_folder / "tiny page.result.xml").string(), job["result_path"].GetString());
    EXPECT_TRUE(job["emitFloatCoords"].GetBool());
    EXPECT_TRUE(job["use_page_coords"].GetBool());
    EXPECT_TRUE(job["use_xml"].GetBool());
    EXPECT_STREQ("1,2,3,4", job["txt_zones"].GetString());
    EXPECT_STREQ("0,0,1,1", job["ignore_zones"].GetString());
}

TEST_F(MakeJobTest, PageOfATiffGetsItsOwnNames) {
    // The TIFF test needs Leptonica built with TIFF support.
    if (!test::kTiffAndJpeg) {
        GTEST_SKIP() << test::kNoTiffAndJpeg;
    }
    const Rgba pixels[] = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}};
    const auto tiff = m_folder / "scan.tif";
    // Mode "w" creates the TIFF with a page 2 pixels wide, and "a" appends a page 3 pixels wide,
    // so a width of 3 proves page 2 was read.
    ASSERT_EQ(0, pixWriteTiff(tiff.string().c_str(), test::MakeColourPix(2, 1, pixels, false).get(),
                              IFF_TIFF_ZIP, "w"));
    ASSERT_EQ(0, pixWriteTiff(tiff.string().c_str(), test::MakeColourPix(3, 1, pixels, false).get(),
                              IFF_TIFF_ZIP, "a"));
    MakeJobOptions options;
    options.image = tiff.string();
    options.outDir = m_folder.string();
    options.page = 2;
    options.pageGiven = true;
    const std::string jobPath = MakeJob(options);
    // A page that was asked for adds "-p2" to every name made from the image.
    EXPECT_EQ((m_folder / "scan-p2.job.json").string(), jobPath);
    const rapidjson::Document job = ReadJob(jobPath);
    EXPECT_EQ(3, job["width"].GetInt());
    EXPECT_EQ((m_folder / "scan-p2.raw").string(), job["bitmap_path"].GetString());
    EXPECT_EQ((m_folder / "scan-p2.result.json").string(), job["result_path"].GetString());
}

// --name names the files whatever the image is called, also a name no job file could hold.
TEST_F(MakeJobTest, AnOwnNameReplacesTheImagesName) {
#ifdef _WIN32
    const fs::path image = m_folder / ".png";
#else
    const fs::path image = m_folder / "caf\xE9.png";  // Latin-1, not UTF-8
#endif
    fs::copy_file(m_image, image);
    MakeJobOptions options;
    options.image = image.string();
    options.outDir = m_folder.string();
    // Even with pageGiven set, the files are named "page" alone, with no "-p1" added.
    options.page = 1;
    options.pageGiven = true;
    options.name = "page";
    const std::string jobPath = MakeJob(options);
    EXPECT_EQ((m_folder / "page.job.json").string(), jobPath);
    const rapidjson::Document job = ReadJob(jobPath);
    // Paths in the job are UTF-8, so the expected values use u8string.
    EXPECT_EQ((m_folder / "page.raw").u8string(), job["bitmap_path"].GetString());
    EXPECT_EQ((m_folder / "page.result.json").u8string(), job["result_path"].GetString());
}

TEST_F(MakeJobTest, PathsWithQuotesBackslashesAndNonAsciiStayExact) {
#ifdef _WIN32
    // Windows names hold no quote marks, and a backslash separates folders there; the job
    // maker's narrow arguments are in the ANSI code page there, so the name stays ASCII.
    const fs::path outDir = m_folder / "say 'cheese' cafe";
#else
    // Quotes and backslashes must be escaped in the JSON, and the parsed strings must still equal
    // the path exactly.
    const fs::path outDir = m_folder / "say \"cheese\" \\ caf\xC3\xA9";
#endif
    MakeJobOptions options;
    options.image = m_image.string();
    options.outDir = outDir.string();
    const rapidjson::Document job = ReadJob(MakeJob(options));
    EXPECT_EQ((outDir / "tiny page.raw").u8string(), job["bitmap_path"].GetString());
    EXPECT_EQ(outDir.u8string(), job["data_path"].GetString());
}

TEST_F(MakeJobTest, RelativeFoldersBecomeAbsolutePaths) {
    // The working folder belongs to the whole process, so it is saved here and put back for the
    // tests that run later.
    const fs::path previous = fs::current_path();
    fs::current_path(m_folder);
    MakeJobOptions options;
    options.image = "tiny page.png";
    options.outDir = "./rel/";
    const std::string jobPath = MakeJob(options);
    // The folder is put back before any check runs on the job.
    fs::current_path(previous);
    const rapidjson::Document job = ReadJob(jobPath);
    // The relative image and folder were resolved against the working folder as it was when
    // MakeJob ran.
    EXPECT_TRUE(fs::path(job["bitmap_path"].GetString()).is_absolute());
    EXPECT_TRUE(fs::exists(job["bitmap_path"].GetString()));
}

TEST_F(MakeJobTest, RefusesTextsTheWorkerCouldNotDecodeAndWritesNothing) {
    MakeJobOptions options;
    options.image = m_image.string();
    options.outDir = m_folder.string();
    // A lone 0xFF byte cannot appear anywhere in valid UTF-8.
    options.language = "eng\xFF";
    EXPECT_THROW_MSG(MakeJob(options), std::invalid_argument,
                     "the job's language \"eng\xFF\" is not valid UTF-8");
    // The text is checked before the bitmap is written, so neither file exists afterwards.
    EXPECT_FALSE(fs::exists(m_folder / "tiny page.raw"));
    EXPECT_FALSE(fs::exists(m_folder / "tiny page.job.json"));
}

TEST_F(MakeJobTest, OutputFolderThatIsAFileIsReported) {
    // A regular file now sits at the path given as the output folder.
    std::ofstream(m_folder / "taken") << "x";
    MakeJobOptions options;
    options.image = m_image.string();
    options.outDir = (m_folder / "taken").string();
    // The message ends with the system's reason for the failed folder creation.
    EXPECT_THROW_MSG(MakeJob(options), std::runtime_error,
                     "cannot create output folder \"" + options.outDir + "\": Not a directory");
}

// The command itself: its exit status, what it prints (standard output and error together).
test::ProcessOutcome RunMakeJob(const std::vector<std::string>& arguments) {
    // ORV_MAKE_JOB_PATH is a compile definition that names the built command.
    return test::RunProcess(ORV_MAKE_JOB_PATH, arguments);
}

TEST_F(MakeJobTest, CommandPrintsTheJobPathOrOneErrorWithStatus1) {
    const test::ProcessOutcome made = RunMakeJob({m_image.string(), m_folder.string()});
    EXPECT_EQ(0, made.status);
    // On success the only output is the job path followed by a newline.
    EXPECT_EQ((m_folder / "tiny page.job.json").string() + "\n", made.console);

    const std::string missing = (m_folder / "none.png").string();
    const test::ProcessOutcome failed = RunMakeJob({missing, m_folder.string()});
    EXPECT_EQ(1, failed.status);
    // Each error is one line prefixed with the command's name, and the status is 1.
    EXPECT_EQ("ocr-make-job: cannot open image \"" + missing + "\": No such file or directory\n",
              failed.console);

    const test::ProcessOutcome counted = RunMakeJob({"--count-pages", m_image.string()});
    EXPECT_EQ(0, counted.status);
    // --count-pages prints the number of pages; a PNG has one.
    EXPECT_EQ("1\n", counted.console);

    const test::ProcessOutcome misused = RunMakeJob({"--dpi"});
    EXPECT_EQ(1, misused.status);
    // A find result of 0 requires the message at the very start, followed by the hint line;
    // anything after that is allowed.
    EXPECT_EQ(
        0u, misused.console.find("ocr-make-job: --dpi needs a value\ntry 'ocr-make-job --help'\n"))
        << misused.console;
}

}  // namespace
}  // namespace orv::tools
