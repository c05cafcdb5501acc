// Hostile jobs through the shipped worker binary: every one ends, within a time limit, in exactly
// one error report and no result file, or in success where the job is valid after all. The
// worker recognises with the real engine; the pages are small and white, so recognition is quick
// and finds nothing.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/JobText.h"
#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string kError = "Quillon IRIS OCR Module 11.9.0-ee437c04c2, ERROR: ";
#ifdef _WIN32
// Windows names a missing folder so even where a file stands in the folder's place.
const std::string kNotAFolder = "No such file or directory";
const char* const kNullDevice = "NUL";
#define ORV_PLATFORM_LINE "\t Platform     : Windows\n"
#else
const std::string kNotAFolder = "Not a directory";
const char* const kNullDevice = "/dev/null";
#define ORV_PLATFORM_LINE "\t Platform     : Linux\n"
#endif
const std::string kEmptyPage =
    "OCR results for page are empty. Possible reasons may include: image quality and/or "
    "complexity of document layout.\n";
const std::string kEmptyDocument = "{\n    \"Page\": {\n        \"Para\": []\n    }\n}";
// Stands for the case's scratch folder in job texts and expected reports.
const std::string kDir = "{dir}";
// Marks a member the case leaves out of the job.
const std::string kAbsent = "<absent>";

constexpr std::size_t kWhitePageBytes = 40 * 3 * 20;

/// One hostile job and how the worker must answer it.
struct HostileCase {
    const char* name;
    /// Members replacing (or, when new, following) those of a valid 40 x 20 white job; values are
    /// raw JSON text.
    std::vector<std::pair<std::string, std::string>> members;
    int status;
    /// The whole console output; "{dir}" stands for the scratch folder.
    std::string console;
    /// Size of the bitmap file the job names (white bytes).
    std::size_t bitmapBytes = kWhitePageBytes;
    /// When set, the job file's whole text instead of the members.
    std::string rawJob = "";
    /// When set, the worker's argument instead of the job file's path.
    std::string argument = "";
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string JobFileText(const HostileCase& c) {
    if (!c.rawJob.empty()) {
        return c.rawJob;
    }
    orv::test::JobText job =
        orv::test::JobText::Required(40, 20, 120, kDir + "/page.raw", kDir + "/result.json");
    for (const auto& [key, value] : c.members) {
        if (value == kAbsent) {
            job.Remove(key);
        } else {
            job.Set(key, value);
        }
    }
    return job.Text();
}

// ---- Values too long to write out.

std::string Repeated(const std::string& part, std::size_t count, const std::string& separator) {
    std::string text;
    text.reserve((part.size() + separator.size()) * count);
    for (std::size_t i = 0; i < count; ++i) {
        text += (i > 0 ? separator : "") + part;
    }
    return text;
}

// About 5 MB: three hundred thousand ignore zones over the whole of a 2000 x 2000 page, which
// must be painted once, not once per zone.
std::string ManyWholePageZones() {
    return "\"" + Repeated("0,0,2000,2000", 300000, ",") + "\"";
}

// Nested text zones, each one pixel inside the one before.
std::string ManyNestedZones() {
    std::string text = "\"";
    for (int i = 0; i < 500; ++i) {
        text += (i > 0 ? "," : "") + std::to_string(i) + "," + std::to_string(i) + "," +
                std::to_string(2000 - 2 * i) + "," + std::to_string(2000 - 2 * i);
    }
    return text + "\"";
}

std::string NestedArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

const std::string kDiagnosticInvalidUTF8 =
    "Exception: \n"
    "\t Message: Invalid UTF8 sequence length\n"
    "\t Conditional expression: !((bytesNeeded < 2) || (bytesNeeded > 4))\n"
    "\t Version      : 11.9.0-ee437c04c2\n" ORV_PLATFORM_LINE
    "\t Architecture : AMD64\n"
    "\t Filename     : UnicodeUtils.cpp\n"
    "\t Function     : orv::Uni::CodePoint_from_UTF8_Multi\n"
    "\t Linenumber   : 1491\n\n";

const std::string kDiagnosticInvalidUTF8Data =
    "Exception: \n"
    "\t Message: Invalid UTF8 data\n"
    "\t Conditional expression: (utf8In[i] & UINT32_C(0xC0)) == UINT32_C(0x80)\n"
    "\t Version      : 11.9.0-ee437c04c2\n" ORV_PLATFORM_LINE
    "\t Architecture : AMD64\n"
    "\t Filename     : UnicodeUtils.cpp\n"
    "\t Function     : orv::Uni::CodePoint_from_UTF8_Multi\n"
    "\t Linenumber   : 1502\n\n";

std::string UnicodeDiagnostic(const std::string& message, const std::string& condition, int line) {
    return "Exception: \n\t Message: " + message + "\n\t Conditional expression: " + condition +
           "\n\t Version      : 11.9.0-ee437c04c2\n" ORV_PLATFORM_LINE
           "\t Architecture : AMD64\n\t Filename     : UnicodeUtils.cpp\n"
           "\t Function     : orv::Uni::CodePoint_from_UTF8_Multi\n\t Linenumber   : " +
           std::to_string(line) + "\n\n";
}

std::string SetImageError(const std::string& message, int line) {
    return kError + message + " in orv::iris::OrvaneAPI::SetImage() at " + std::to_string(line) +
           ". \n";
}

std::vector<HostileCase> HostileCases() {
    return {
        // Zone values at the 32-bit extremes are clipped or cover nothing; the job succeeds.
        {"ZoneWithNegativeWidth", {{"txt_zones", "\"0,0,-5,10\""}}, 0, kEmptyPage},
        {"ZoneBeyondTheImage",
         {{"txt_zones", "\"2147483647,0,1,1\""}, {"ignore_zones", "\"5000,5000,10,10\""}},
         0,
         kEmptyPage},
        {"ZoneWhoseEndWrapsPast32Bits",
         {{"txt_zones", "\"-1,-1,2,2\""}, {"ignore_zones", "\"-1,0,-1,20\""}},
         0,
         kEmptyPage},
        {"ZonesAtBothExtremes",
         {{"txt_zones", "\"-2147483648,-2147483648,2147483647,2147483647,0,0,-1,-1\""},
          {"ignore_zones", "\"2147483647,2147483647,2147483647,2147483647\""}},
         0,
         kEmptyPage},
        {"ZoneValueBeyond32Bits",
         {{"txt_zones", "\"2147483648,0,1,1\""}},
         1,
         kError + "Malformed input JSON: \"txt_zones\" has wrong format\n"},

        // Resolution at its limits.
        {"Dpi71",
         {{"dpi", "71"}},
         1,
         SetImageError("Error. Image resolution (71) out of limits (min/max: 72/1200)", 378)},
        {"Dpi72", {{"dpi", "72"}}, 0, kEmptyPage},
        {"Dpi1200", {{"dpi", "1200"}}, 0, kEmptyPage},
        {"Dpi1201",
         {{"dpi", "1201"}},
         1,
         SetImageError("Error. Image resolution (1201) out of limits (min/max: 72/1200)", 378)},

        // Geometry that would make a product wrap or a row run past the bitmap.
        {"StrideShorterThanARow",
         {{"stride", "119"}},
         1,
         SetImageError("Error. Image stride (119) too small for width (40) (min: 120)", 387),
         119 * 20},
        {"WidthTimesHeightBeyond32Bits",
         {{"width", "65536"}, {"height", "65536"}, {"stride", "1"}},
         1,
         SetImageError("Error. Image size (in pixels) 4294967296 out of limits. Max: 75000000",
                       369),
         65536},
        {"WidthBeyondTheLimitWithASmallProduct",
         {{"width", "32769"}, {"height", "1"}, {"stride", "1"}},
         1,
         SetImageError("Error. Image width (32769) out of limits. Max: 32768", 369),
         1},
        {"WidestPageOfOneRow",
         {{"width", "32768"}, {"height", "1"}, {"stride", "98304"}},
         0,
         kEmptyPage,
         98304},
        {"TallestPageOfOneColumn",
         {{"width", "1"}, {"height", "32768"}, {"stride", "3"}},
         0,
         kEmptyPage,
         98304},
        {"StrideTimesHeightBeyond32Bits",
         {{"stride", "2147483647"}, {"height", "2"}},
         1,
         kError + "Malformed input bitmap \"{dir}/page.raw\"\n"},
        {"StrideTimesHeightOfExactly2To31",
         {{"stride", "1073741824"}, {"height", "2"}},
         1,
         kError + "Malformed input bitmap \"{dir}/page.raw\"\n"},
        {"WidthBeyondInt32",
         {{"width", "2147483648"}},
         1,
         kError + "Malformed input JSON: \"width\" has wrong type\n"},

        // Files that are not what they claim to be; none may block the worker.
        {"BitmapPathIsAFolder",
         {{"bitmap_path", "\"{dir}/folder\""}},
         1,
         kError + "Cannot open input file \"{dir}/folder\": Is a directory\n"},
        {"BitmapPathIsAFifo",
         {{"bitmap_path", "\"{dir}/fifo\""}},
         1,
         kError + "Cannot open input file \"{dir}/fifo\": Invalid argument\n"},
        {"ResultFolderIsARegularFile",
         {{"result_path", "\"{dir}/file/result.json\""}},
         1,
         kEmptyPage + kError +
             "Cannot open output file \"{dir}/file/result.json\": " + kNotAFolder + "\n"},
        {"ResultPathIsAFolder",
         {{"result_path", "\"{dir}/folder\""}},
         1,
         kEmptyPage + kError + "Cannot open output file \"{dir}/folder\": Is a directory\n"},
        {"ResultPathIsAFifoWithoutReader",
         {{"result_path", "\"{dir}/fifo\""}},
         1,
         kEmptyPage + kError + "Cannot open output file \"{dir}/fifo\": Invalid argument\n"},
        {"ResultPathIsADevice",
         {{"result_path", std::string("\"") + kNullDevice + "\""}},
         1,
         kEmptyPage + kError + "Cannot open output file \"" + kNullDevice +
             "\": Invalid argument\n"},
        {"JobPathIsAFolder",
         {},
         1,
         kError + "Cannot open input file \"{dir}/folder\": Is a directory\n",
         kWhitePageBytes,
         "",
         "{dir}/folder"},

        // Job texts built to exhaust the reader.
        {"JobOfSeveralMegabytes",
         {{"width", "2000"},
          {"height", "2000"},
          {"stride", "6000"},
          {"ignore_zones", ManyWholePageZones()},
          {"txt_zones", ManyNestedZones()}},
         0,
         kEmptyPage,
         6000 * 2000},
        {"HundredThousandNestedArrays",
         {},
         1,
         kError + "Malformed input JSON \"{dir}/job.json\"\n",
         kWhitePageBytes,
         NestedArrays(100000)},
        {"HundredThousandNestedArraysInAnIgnoredMember",
         {{"deep", NestedArrays(100000)}},
         0,
         kEmptyPage},
        {"EmptyJobFile",
         {},
         1,
         kError + "Malformed input JSON \"{dir}/job.json\"\n",
         kWhitePageBytes,
         " "},
        {"NulByteInTheJob",
         {},
         1,
         kError + "Malformed input JSON \"{dir}/job.json\"\n",
         kWhitePageBytes,
         std::string("{\"width\": 40\0, \"x\": 1}", 22)},

        // Text that is not UTF-8 where UTF-8 is expected.
        {"InvalidUTF8InTheBitmapPath",
         {{"bitmap_path", "\"{dir}/page\xff.raw\""}},
         1,
         kError + kDiagnosticInvalidUTF8},
        {"InvalidUTF8InTheResultPath",
         {{"result_path", "\"{dir}/result\xc0.json\""}},
         1,
         kError + kDiagnosticInvalidUTF8Data},
        {"LoneSurrogateEscapeInAPath",
         {{"result_path", "\"{dir}/\\ud800.json\""}},
         1,
         kError + "Malformed input JSON \"{dir}/job.json\"\n"},
        // A path is shown whole in its report, each NUL as the escape the job wrote.
        {"NulInTheBitmapPath",
         {{"bitmap_path", "\"{dir}/page.raw\\u0000.other\""}},
         1,
         kError + "Cannot open input file \"{dir}/page.raw\\u0000.other\": Invalid argument\n"},
        {"NulInTheResultPath",
         {{"result_path", "\"{dir}/result.json\\u0000\""}},
         1,
         kEmptyPage + kError +
             "Cannot open output file \"{dir}/result.json\\u0000\": Invalid argument\n"},

        // Only the shortest UTF-8 form of a character counts: longer forms of "/" must not
        // lead out of "folder" to files that exist.
        {"OverlongSlashesInTheBitmapPath",
         {{"bitmap_path", "\"{dir}/folder\xc0\xaf..\xc0\xafpage.raw\""}},
         1,
         kError + kDiagnosticInvalidUTF8},
        {"OverlongSlashesInTheResultPath",
         {{"result_path", "\"{dir}/folder\xe0\x80\xaf..\xe0\x80\xafresult.json\""}},
         1,
         kError + kDiagnosticInvalidUTF8},
        {"OverlongSlashInTheDataPath",
         {{"data_path", "\"{dir}\xf0\x80\x80\xafpage.raw\""}},
         1,
         kError + kDiagnosticInvalidUTF8},
        {"EncodedSurrogateInAPath",
         {{"result_path", "\"{dir}/\xed\xa0\x80.json\""}},
         1,
         kError + UnicodeDiagnostic("Bad UTF8 code point",
                                    "!((0xD800 <= inUnit) && (inUnit <= 0xDFFF))", 1518)},
        {"ValuePastTheLastCodePointInAPath",
         {{"result_path", "\"{dir}/\xf4\x90\x80\x80.json\""}},
         1,
         kError + UnicodeDiagnostic("UTF8 codepoint is out of range", "inUnit <= 0x10FFFF", 1523)},
        // The argument falls back to Windows-1252, so the overlong bytes name no existing file.
        {"OverlongSlashesInTheJobPathArgument",
         {},
         1,
         kError +
             "Cannot open input file \"{dir}/folder\xc3\x80\xc2\xaf..\xc3\x80\xc2\xafjob.json\": "
             "No such file or directory\n",
         kWhitePageBytes,
         "",
         "{dir}/folder\xc0\xaf..\xc0\xafjob.json"},
        {"InvalidUTF8InTheLanguageCodes",
         {{"language", "\"eng \xff\xfe deu\""}},
         0,
         "Unknown language \"\xff\xfe\" ignored.\n" + kEmptyPage},
        {"InvalidUTF8InTheJobPathArgument",
         {},
         1,
         kError +
             "Cannot open input file \"{dir}/missing\xc3\xbf.json\": No such file or directory\n",
         kWhitePageBytes,
         "",
         "{dir}/missing\xff.json"},
    };
}

#ifdef _WIN32
// The cases Windows has no counterpart for, with the reason.
const char* NoWindowsCounterpart(const std::string& name) {
    if (name.find("Fifo") != std::string::npos) {
        return "Windows has no FIFOs in its file system; the device cases stand for them";
    }
    if (name == "InvalidUTF8InTheJobPathArgument" ||
        name == "OverlongSlashesInTheJobPathArgument") {
        return "a Windows command line is UTF-16 text: no argument holds bytes that are not text";
    }
    return nullptr;
}
#endif

// Names the case in failure messages.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileJobTest : public ::testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override {
#ifdef _WIN32
        if (const char* reason = NoWindowsCounterpart(GetParam().name)) {
            GTEST_SKIP() << reason;
        }
#endif
        m_dir = m_scratch.Path() / GetParam().name;
        fs::create_directories(m_dir / "folder");
#ifndef _WIN32
        ASSERT_EQ(0, ::mkfifo((m_dir / "fifo").c_str(), 0600));
#endif
        Write(m_dir / "file", "not a folder");
        Write(m_dir / "page.raw", std::string(GetParam().bitmapBytes, '\xff'));
    }
    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string InDir(const std::string& text) const {
        return Replace(text, kDir, orv::test::Utf8(m_dir));
    }

    orv::test::ScratchFolder m_scratch{"orv-hostile"};
    fs::path m_dir;
};

TEST_P(HostileJobTest, EndsInOneReportOrSuccessWithoutHanging) {
    const HostileCase& c = GetParam();
    Write(m_dir / "job.json", InDir(JobFileText(c)));
    const std::string argument =
        c.argument.empty() ? orv::test::Utf8(m_dir / "job.json") : InDir(c.argument);

    const orv::test::ProcessOutcome outcome =
        orv::test::RunProcess(OCR_WORKER_PATH, {argument}, std::chrono::seconds(60));

    ASSERT_FALSE(outcome.timedOut) << "the worker did not end; console so far:\n"
                                   << outcome.console;
    EXPECT_EQ(c.status, outcome.status);
    EXPECT_EQ(InDir(c.console), outcome.console);
    if (c.status == 0) {
        EXPECT_EQ(kEmptyDocument, Read(m_dir / "result.json"));
    } else {
        EXPECT_FALSE(fs::exists(m_dir / "result.json")) << "a failed run left a result file";
    }
}

INSTANTIATE_TEST_SUITE_P(Worker, HostileJobTest, ::testing::ValuesIn(HostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

}  // namespace
