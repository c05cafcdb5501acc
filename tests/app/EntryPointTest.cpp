// The worker's whole run in-process: console protocol, exit status and the result file, with the
// engine scripted.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "Common/Exception.h"
#include "app/EntryPoint.h"
#include "tests/support/JobText.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedRecognizer.h"

namespace fs = std::filesystem;

namespace {

const std::string kBanner = "Quillon IRIS OCR Module 11.9.0-ee437c04c2";
const std::string kError = kBanner + ", ERROR: ";

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Job members as keys and JSON values.
using Members = std::vector<std::pair<std::string, std::string>>;

IDRS::IDRS_RECT Box(int top, int left, int bottom, int right) {
    IDRS::IDRS_RECT box;
    box.top = top;
    box.left = left;
    box.bottom = bottom;
    box.right = right;
    return box;
}

// One text zone, one paragraph, one line with the words "Hello" and "world" (12 pt).
IDRS::PageContentData HelloWorldPage() {
    IDRS::WordData hello{Box(10, 10, 30, 60), {{"Hel", 120}, {"lo", 100}}};
    IDRS::WordData world{Box(10, 70, 30, 120), {{"world", 120}}};
    IDRS::TextLineData line{Box(10, 10, 30, 120), {hello, world}};
    IDRS::ZoneData zone;
    zone.type = IDRS::kZoneText;
    zone.groups = {IDRS::ParagraphsGroupData{{IDRS::ParagraphData{{line}}}}};
    IDRS::PageContentData page;
    page.zones = {zone};
    return page;
}

// The console the in-process runs write to: it keeps the text, and the same text with "<flush>"
// wherever a flush reached it, so that a test can see which lines a host receives at once.
class MarkedConsole final : public std::streambuf {
  public:
    const std::string& Text() const { return m_text; }
    const std::string& TextWithFlushes() const { return m_marked; }
    void Clear() {
        m_text.clear();
        m_marked.clear();
    }

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char ch = traits_type::to_char_type(c);
            xsputn(&ch, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        m_text.append(s, static_cast<std::size_t>(n));
        m_marked.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int sync() override {
        m_marked += "<flush>";
        return 0;
    }

  private:
    std::string m_text;
    std::string m_marked;
};

// Runs the worker in-process; every console line, the entry point's and the engine's warnings
// alike, lands in one text, in order.
class WorkerRun : public ::testing::Test {
  protected:
    void SetUp() override { m_recognizer->content = HelloWorldPage(); }

    // A valid 200 x 50 white job with `changes` (key and JSON value) set on it.
    std::string WriteJob(const Members& changes = {}) {
        WriteFile(m_dir / "page.raw", std::string(200 * 3 * 50, '\xff'));
        orv::test::JobText job = orv::test::JobText::Required(
            200, 50, 600, orv::test::Utf8(m_dir / "page.raw"), orv::test::Utf8(ResultPath()));
        for (const auto& [key, json] : changes) {
            job.Set(key, json);
        }
        WriteFile(m_dir / "job.json", job.Text());
        return orv::test::Utf8(m_dir / "job.json");
    }

    fs::path ResultPath() const { return m_dir / "result.out"; }

    int Run(const std::vector<std::string>& args) {
        std::vector<const char*> argv{"ocr-worker"};
        for (const auto& arg : args) {
            argv.push_back(arg.c_str());
        }
        argv.push_back(nullptr);
        return orv::RunWorker(static_cast<int>(args.size() + 1), argv.data(), m_console);
    }

    std::string Console() const { return m_consoleBuffer.Text(); }

    orv::test::ScratchFolder m_scratch{"orv-entry"};
    const fs::path m_dir = m_scratch.Path();
    std::shared_ptr<orv::test::ScriptedRecognizer> m_recognizer =
        std::make_shared<orv::test::ScriptedRecognizer>();
    orv::test::ScopedRecognizer m_installed{m_recognizer};
    MarkedConsole m_consoleBuffer;
    std::ostream m_console{&m_consoleBuffer};
};

TEST_F(WorkerRun, WithoutArgumentAnswersWithTheUsageLines) {
    EXPECT_EQ(1, Run({}));
    EXPECT_EQ(kBanner +
                  ".\nThis module was not designed to run as a standalone application: its "
                  "features are available via the Brevant SDK.\n",
              Console());
    EXPECT_TRUE(m_recognizer->calls.empty());
}

// "--version" alone prints the banner and succeeds; it cannot take a host's job: with more
// arguments it is a job path as any other, and so it is when a file of that name is in the
// working folder.
TEST_F(WorkerRun, VersionAloneAndOnlyWhenNoJobFileIsNamedSo) {
    EXPECT_EQ(0, Run({"--version"}));
    EXPECT_EQ(kBanner + "\n", Console());

    m_consoleBuffer.Clear();
    EXPECT_EQ(1, Run({"--version", "--version"}));
    EXPECT_EQ(kError + "Unrecognized parameter: \"--version\"\n", Console());

    const fs::path before = fs::current_path();
    fs::current_path(m_dir);
    fs::copy_file(WriteJob(), m_dir / "--version");
    m_consoleBuffer.Clear();
    const int status = Run({"--version"});
    fs::current_path(before);
    EXPECT_EQ(0, status);
    EXPECT_EQ("", Console());
    EXPECT_TRUE(fs::exists(ResultPath()));
    EXPECT_FALSE(m_recognizer->calls.empty());
}

TEST_F(WorkerRun, SecondArgumentIsRefusedBeforeAnythingIsRead) {
    const std::string job = WriteJob();
    EXPECT_EQ(1, Run({job, "--verbose", "third"}));
    EXPECT_EQ(kError + "Unrecognized parameter: \"--verbose\"\n", Console());
    EXPECT_TRUE(m_recognizer->calls.empty());
    EXPECT_FALSE(fs::exists(ResultPath()));
}

TEST_F(WorkerRun, SuccessfulJobWritesTheDocumentAndPrintsNothing) {
    EXPECT_EQ(0, Run({WriteJob()}));
    EXPECT_EQ("", Console());
    EXPECT_EQ(R"({
    "Page": {
        "Para": [
            {
                "Line": [
                    {
                        "box": [10, 30, 110, 20],
                        "Word": [
                            {
                                "x": 10,
                                "y": 30,
                                "length": 50,
                                "font-size": 12,
                                "text": "Hello",
                                "orientation": "U"
                            },
                            {
                                "x": 70,
                                "y": 30,
                                "length": 50,
                                "font-size": 12,
                                "text": "world",
                                "orientation": "U"
                            }]
                    }]
            }]
    }
})",
              orv::test::ReadWholeFile(ResultPath()));
}

TEST_F(WorkerRun, XmlIsWrittenOnlyWhenAskedFor) {
    EXPECT_EQ(0, Run({WriteJob({{"use_xml", "false"}})}));
    EXPECT_EQ('{', orv::test::ReadWholeFile(ResultPath()).front());

    EXPECT_EQ(0, Run({WriteJob({{"use_xml", "true"}, {"emitFloatCoords", "true"}})}));
    EXPECT_EQ(R"(<Page>
    <Para id="1">
        <Line id="1" box="10.000000 30.000000 110.000000 20.000000">
            <Word x="10.000000" y="30.000000" length="50.000000" font-size="12.000000" orientation="U">Hello</Word>
            <Word x="70.000000" y="30.000000" length="50.000000" font-size="12.000000" orientation="U">world</Word>
        </Line>
    </Para>
</Page>
)",
              orv::test::ReadWholeFile(ResultPath()));
    EXPECT_EQ("", Console());
}

TEST_F(WorkerRun, EmptyPageWarnsAndStillSucceeds) {
    m_recognizer->content = IDRS::PageContentData{};
    EXPECT_EQ(0, Run({WriteJob()}));
    EXPECT_EQ(
        "OCR results for page are empty. Possible reasons may include: image quality and/or "
        "complexity of document layout.\n",
        Console());
    EXPECT_EQ("{\n    \"Page\": {\n        \"Para\": []\n    }\n}",
              orv::test::ReadWholeFile(ResultPath()));
}

TEST_F(WorkerRun, LanguageWarningsDoNotChangeTheOutcome) {
    EXPECT_EQ(0, Run({WriteJob({{"language", R"("eng xx eng")"}})}));
    EXPECT_EQ("Unknown language \"xx\" ignored.\nDuplicated language entry \"eng\" ignored.\n",
              Console());
    EXPECT_TRUE(fs::exists(ResultPath()));
}

// Each warning line and each report reaches the host at once (flushed after its newline); the
// text of a failed module set-up waits, without a newline, for the report that follows it.
struct FlushCase {
    const char* name;
    Members jobMembers;
    std::function<void(orv::test::ScriptedRecognizer&)> script;
    std::string console;  ///< with "<flush>" where the stream is flushed
};

void PrintTo(const FlushCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsoleFlushes : public WorkerRun, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(ConsoleFlushes, FollowTheLinesTheHostReads) {
    const FlushCase& c = GetParam();
    if (c.script) {
        c.script(*m_recognizer);
    }
    Run({WriteJob(c.jobMembers)});
    EXPECT_EQ(c.console, m_consoleBuffer.TextWithFlushes());
}

const std::string kEmptyPageLine =
    "OCR results for page are empty. Possible reasons may include: image quality and/or "
    "complexity of document layout.\n";

INSTANTIATE_TEST_SUITE_P(
    Console, ConsoleFlushes,
    ::testing::Values(
        FlushCase{"WarningsThenEmptyPage",
                  {{"language", R"("xx eng eng")"}},
                  [](auto& r) { r.content = IDRS::PageContentData{}; },
                  "Unknown language \"xx\" ignored.\n<flush>"
                  "Duplicated language entry \"eng\" ignored.\n<flush>" +
                      kEmptyPageLine + "<flush>"},
        FlushCase{"SetUpFailureThenReport",
                  {},
                  [](auto& r) {
                      r.FailSetupWithEngineError(IDRS::kModuleImage, IDRS::kErrorEngineNotReady,
                                                 "setup", 77);
                      r.moduleReady[IDRS::kModuleImage] = false;
                  },
                  "Load failed, Unknown OCR engine error: Id: 1202 in: setup at: 77" + kError +
                      "IMAGE module not ready. Some of the IRIS OCR Module files might be "
                      "missing or broken. in orv::iris::OrvaneAPI::SetupImageModule() at 491. "
                      "\n<flush>"},
        FlushCase{"SuccessIsSilent", {}, nullptr, ""}),
    [](const ::testing::TestParamInfo<FlushCase>& testCase) { return testCase.param.name; });

// Scale factors on a turned page: whatever the turn, scalar_w scales the bitmap's horizontal axis
// and scalar_h its vertical one. The engine reports, in its upright frame, the box that covers
// bitmap columns 20 to 60 and rows 10 to 30 of the 200 x 50 page; with scalar_w 1.5 and scalar_h
// 0.25 that is x 30 to 90 and y 2.5 to 7.5 (5 to 10 counted from the bottom).
struct TurnedPageCase {
    IDRS::PageOrientation degrees;
    bool pageCoords;
    IDRS::IDRS_RECT upright;  ///< the bitmap box as the engine sees it
    double line[4];           ///< x, y, length, height
    double word[3];           ///< x, y, length
};

void PrintTo(const TurnedPageCase& c, std::ostream* os) {
    *os << c.degrees << (c.pageCoords ? " page" : " image");
}

// The number as the document writes it: rounded half to even, or as a real.
std::string Number(double value, bool emitFloat) {
    char text[32];
    if (!emitFloat) {
        std::snprintf(text, sizeof text, "%.0f", std::nearbyint(value));
    } else {
        std::snprintf(text, sizeof text, value == std::floor(value) ? "%.1f" : "%g", value);
    }
    return text;
}

class TurnedPage : public WorkerRun, public ::testing::WithParamInterface<TurnedPageCase> {};

TEST_P(TurnedPage, ScalesTheBitmapsAxesWhateverTheTurn) {
    const TurnedPageCase& c = GetParam();
    IDRS::WordData word{c.upright, {{"w", 120}}};
    IDRS::ZoneData zone;
    zone.type = IDRS::kZoneText;
    zone.groups = {
        IDRS::ParagraphsGroupData{{IDRS::ParagraphData{{IDRS::TextLineData{c.upright, {word}}}}}}};
    m_recognizer->content = IDRS::PageContentData{};
    m_recognizer->content->zones = {zone};
    m_recognizer->analysisOrientation = c.degrees;

    for (const bool emitFloat : {false, true}) {
        const auto n = [&](double value) { return Number(value, emitFloat); };
        ASSERT_EQ(0, Run({WriteJob({{"scalar_w", R"("1.5")"},
                                    {"scalar_h", R"("0.25")"},
                                    {"use_page_coords", c.pageCoords ? "true" : "false"},
                                    {"emitFloatCoords", emitFloat ? "true" : "false"}})}))
            << Console();
        const std::string document = orv::test::ReadWholeFile(ResultPath());
        const std::string box = "\"box\": [" + n(c.line[0]) + ", " + n(c.line[1]) + ", " +
                                n(c.line[2]) + ", " + n(c.line[3]) + "],";
        const std::string wordPlace = "\"x\": " + n(c.word[0]) + ",\n" + std::string(32, ' ') +
                                      "\"y\": " + n(c.word[1]) + ",\n" + std::string(32, ' ') +
                                      "\"length\": " + n(c.word[2]) + ",";
        EXPECT_NE(std::string::npos, document.find(box)) << box << "\n" << document;
        EXPECT_NE(std::string::npos, document.find(wordPlace)) << wordPlace << "\n" << document;
    }
}

// Upright boxes (top, left, bottom, right) of bitmap columns 20..60, rows 10..30 on a 200 x 50
// page turned by 0, 90, 180 and 270 degrees.
INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedPage,
    ::testing::Values(
        TurnedPageCase{0, false, Box(10, 20, 30, 60), {30, 7.5, 60, 5}, {30, 7.5, 60}},
        TurnedPageCase{0, true, Box(10, 20, 30, 60), {30, 5, 60, 5}, {30, 5, 60}},
        TurnedPageCase{90, false, Box(20, 20, 60, 40), {90, 7.5, 5, 60}, {90, 2.5, 5}},
        TurnedPageCase{90, true, Box(20, 20, 60, 40), {90, 5, 5, 60}, {90, 10, 5}},
        TurnedPageCase{180, false, Box(20, 140, 40, 180), {90, 2.5, 60, 5}, {90, 2.5, 60}},
        TurnedPageCase{180, true, Box(20, 140, 40, 180), {90, 10, 60, 5}, {90, 10, 60}},
        TurnedPageCase{270, false, Box(140, 10, 180, 30), {30, 2.5, 5, 60}, {30, 2.5, 5}},
        TurnedPageCase{270, true, Box(140, 10, 180, 30), {30, 10, 5, 60}, {30, 10, 5}}),
    [](const auto& testCase) {
        return std::to_string(testCase.param.degrees) +
               (testCase.param.pageCoords ? "_page" : "_image");
    });

// Every failure: exactly one report, exit status 1, and an existing result file left as it was.
struct FailureCase {
    const char* name;
    Members jobMembers;  ///< set on the valid job
    std::function<void(orv::test::ScriptedRecognizer&)> script;
    std::string expectedReport;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FailureCase& failure, std::ostream* os) {
    *os << failure.name;
}

void FailAtCall(orv::test::ScriptedRecognizer& recognizer, const char* operation) {
    recognizer.FailAt(
        operation,
        IDRS::CIDRSException("engine.cpp", 77, 1102,
                             IDRS::CIDRSException("inner.cpp", 5, IDRS::kErrorOutOfMemory)));
}

class FailedRun : public WorkerRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedRun, PrintsOneReportAndLeavesTheResultAlone) {
    const FailureCase& c = GetParam();
    if (c.script) {
        c.script(*m_recognizer);
    }
    WriteFile(ResultPath(), "previous result");
    EXPECT_EQ(1, Run({WriteJob(c.jobMembers)}));
    EXPECT_EQ(kError + c.expectedReport + "\n", Console());
    EXPECT_EQ("previous result", orv::test::ReadWholeFile(ResultPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedRun,
    ::testing::Values(
        FailureCase{"JobMember",
                    {{"width", "0"}},
                    nullptr,
                    "Malformed input JSON: \"width\" cannot be 0 or negative"},
        // An engine exception that escapes the façade is reported with its code, file and line.
        FailureCase{"EngineExceptionEscapingTheFacade",
                    {},
                    [](auto& r) { FailAtCall(r, "CImage::Create"); },
                    "1102 in: engine.cpp at 77"},
        // Inside the page pipeline it becomes the façade's report, over several lines.
        FailureCase{"EngineFailureMidPage",
                    {},
                    [](auto& r) { FailAtCall(r, "CPageProcessing::ProcessPage"); },
                    "Engine error, , in orv::iris::OrvaneAPI::Recognize() at 821\n"
                    "Code: \"Invalid call to this method.\" in: engine.cpp() at 77\n"
                    "Code: \"Unable to allocate a block of memory.\" in: inner.cpp() at 5\n"},
        FailureCase{"ResolutionOutOfLimits",
                    {{"dpi", "71"}},
                    nullptr,
                    "Error. Image resolution (71) out of limits (min/max: 72/1200) in "
                    "orv::iris::OrvaneAPI::SetImage() at 378. "},
        FailureCase{"IncompatibleLanguages",
                    {{"language", R"("jpn eng")"}},
                    [](auto& r) { r.compatible = false; },
                    "Incompatible language set for the OCR Engine: jpn eng in "
                    "orv::iris::OrvaneAPI::InitLanguages() at 333. "}),
    [](const ::testing::TestParamInfo<FailureCase>& testCase) { return testCase.param.name; });

TEST_F(WorkerRun, ModuleNotReadyEndsTheRunBeforeAnyImageWork) {
    m_recognizer->moduleReady[0] = false;
    EXPECT_EQ(1, Run({WriteJob()}));
    EXPECT_EQ(kError +
                  "OCR module not ready. Some of the IRIS OCR Module files might be missing or "
                  "broken. in orv::iris::OrvaneAPI::SetupOcrModule() at 539. \n",
              Console());
    EXPECT_EQ(0, m_recognizer->CallCount("CImage::Create"));
    EXPECT_EQ(0, m_recognizer->unloadCount);
    EXPECT_FALSE(fs::exists(ResultPath()));
}

TEST_F(WorkerRun, EngineIsUnloadedAfterASuccessfulRun) {
    EXPECT_EQ(0, Run({WriteJob()}));
    EXPECT_EQ(1, m_recognizer->unloadCount);
}

TEST_F(WorkerRun, DiagnosticExceptionTextIsPrintedWhole) {
    // A path that is not UTF-8 cannot be decoded: the Unicode conversion's nine-line text.
    const std::string job = WriteJob({{"bitmap_path", R"("\u00e9)"
                                                      "\xff"
                                                      R"(")"}});
    EXPECT_EQ(1, Run({job}));
    const std::string console = Console();
    EXPECT_EQ(0u, console.find(kError + "Exception: \n\t Message: Invalid UTF8 sequence length\n"))
        << console;
    EXPECT_NE(std::string::npos, console.find(std::string("\t Platform     : ") +
                                              orv::Common::GetPlatformName() + "\n"));
    // The text ends in a newline and the report adds its own: an empty line closes it.
    EXPECT_EQ("\n\n", console.substr(console.size() - 2));
}

TEST_F(WorkerRun, UnreadableJobPathsAreReportedWithTheirName) {
    EXPECT_EQ(1, Run({""}));
    EXPECT_EQ(kError + "Cannot open input file \"\": No such file or directory\n", Console());

    m_consoleBuffer.Clear();
    // Bytes that are not UTF-8 still name the file, read as Windows-1252.
    EXPECT_EQ(1, Run({orv::test::Utf8(m_dir) + "/caf\xe9.json"}));
    EXPECT_EQ(kError + "Cannot open input file \"" + orv::test::Utf8(m_dir) + "/caf\xc3\xa9.json" +
                  "\": No such file or directory\n",
              Console());
}

TEST_F(WorkerRun, NonAsciiJobPathIsOpened) {
    const std::string job = WriteJob();
    const fs::path renamed = m_dir / fs::u8path(
                                         "t\xc3\xa2"
                                         "che.json");
    fs::rename(fs::u8path(job), renamed);
    EXPECT_EQ(0, Run({orv::test::Utf8(renamed)}));
    EXPECT_TRUE(fs::exists(ResultPath()));
}

TEST_F(WorkerRun, ResultInAMissingFolderCannotBeWritten) {
    const std::string missing = orv::test::Utf8(m_dir / "no-such-folder" / "r.json");
    EXPECT_EQ(1, Run({WriteJob({{"result_path", orv::test::JsonString(missing)}})}));
    EXPECT_EQ(kError + "Cannot open output file \"" + missing + "\": No such file or directory\n",
              Console());
}

// Delegates to a scripted recognizer but throws an int, which is no exception class, when the
// page image is created.
class ThrowsIntAtImageCreation final : public IDRS::IRecognizer {
  public:
    explicit ThrowsIntAtImageCreation(std::shared_ptr<orv::test::ScriptedRecognizer> inner)
        : m_inner(std::move(inner)) {}
    void SetupModule(IDRS::Module m, const std::vector<IDRS::Extension>& e) override {
        m_inner->SetupModule(m, e);
    }
    bool IsModuleReady(IDRS::Module m) const override { return m_inner->IsModuleReady(m); }
    bool IsExtensionReady(IDRS::Extension e) const override { return m_inner->IsExtensionReady(e); }
    void Unload() override { m_inner->Unload(); }
    bool TestCompatibility(const std::vector<IDRS::Language>& l) const override {
        return m_inner->TestCompatibility(l);
    }
    IDRS::ImageLimitsInfo ImageLimits() const override { return m_inner->ImageLimits(); }
    IDRS::AnalysisOutcome AnalyzePage(const IDRS::ImageView& i,
                                      const IDRS::AnalysisRequest& r) override {
        return m_inner->AnalyzePage(i, r);
    }
    std::optional<IDRS::PageContentData> ProcessPage(const IDRS::ImageView& i,
                                                     const IDRS::RecognitionRequest& r) override {
        return m_inner->ProcessPage(i, r);
    }
    void BeforeCall(const char* operation) override {
        if (std::string(operation) == "CImage::Create") {
            throw 7;
        }
        m_inner->BeforeCall(operation);
    }

  private:
    std::shared_ptr<orv::test::ScriptedRecognizer> m_inner;
};

TEST_F(WorkerRun, ExceptionOfNoKnownTypeIsReportedAsUnknown) {
    orv::test::ScopedRecognizer throwing(std::make_shared<ThrowsIntAtImageCreation>(m_recognizer));
    EXPECT_EQ(1, Run({WriteJob()}));
    EXPECT_EQ(kError + "Unknown exception\n", Console());
}

}  // namespace
