// The whole worker in-process with a scripted engine: the input chooses the job (geometry,
// resolution, scale factors, languages, zones, coordinate and number options) and the page the
// engine "recognises" (zones of any type, paragraph groups, table cells, lines and words with
// any bytes, boxes at any int value, any font size and orientation), and a failure at a named
// engine call. Every run ends in exit status 0 with a result that parses, or in status 1 with
// exactly one error report and no result file. The same page is written once as JSON and once
// as XML, and the two documents must describe the same paragraphs, lines and words.

#include <fuzzer/FuzzedDataProvider.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <tinyxml.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/EntryPoint.h"
#include "idrs/IdrsException.h"
#include "tests/fuzz/SeedFolder.h"
#include "tests/support/ScriptedRecognizer.h"

namespace fs = std::filesystem;

namespace {

// The marker that CheckProtocol counts in the captured console. A successful run must print it
// zero times, and a failed run exactly once.
const std::string kErrorPrefix = "Quillon IRIS OCR Module 11.9.0-ee437c04c2, ERROR: ";

// Prints the finding and its detail to stderr, then aborts. The fuzzing engine records the abort
// as a crash and keeps the current input. Because it is noreturn, code after a failed check may
// assume the check held.
[[noreturn]] void Finding(const std::string& what, const std::string& detail = "") {
    std::fprintf(stderr, "FINDING: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

// ---- Choosing values: mostly from tables of edge values, sometimes anything.

int AnyInt(FuzzedDataProvider& in) {
    // Besides zero, signs and the 16-bit and 32-bit limits, the table holds 47 and 48, the largest
    // width and height ChooseJob can pick. It also holds neighbours of INT_MIN and INT_MAX, so
    // sums and differences of two picks overflow int.
    static constexpr int kEdges[] = {0,       1,           -1,          2,       10,        47,
                                     48,      100,         32767,       32768,   65535,     INT_MAX,
                                     INT_MIN, INT_MAX - 1, INT_MIN + 1, 1 << 30, -(1 << 30)};
    // One byte decides the branch. Once the input runs out, ConsumeBool yields false and
    // ConsumeIntegral<int> yields INT_MIN, so exhausted inputs end in that value.
    if (in.ConsumeBool()) {
        return in.PickValueInArray(kEdges);
    }
    return in.ConsumeIntegral<int>();
}

unsigned int AnyOrientation(FuzzedDataProvider& in) {
    static constexpr unsigned int kQuarterTurns[] = {0, 90, 180, 270};
    // An exhausted input gives probability 0 and picks the first entry. So short inputs get
    // orientation 0, while the other fifth of draws can be any unsigned value.
    if (in.ConsumeProbability<double>() < 0.8) {
        return in.PickValueInArray(kQuarterTurns);
    }
    return in.ConsumeIntegral<unsigned int>();
}

std::string AnyScale(FuzzedDataProvider& in) {
    static constexpr const char* kScales[] = {"1",     "0.24",   "2.5",   " 1",      "1e-300",
                                              "1e300", "1e308",  "3e38",  "0.5x",    "-1",
                                              "0",     "1e-320", "65536", "4.9e-324"};
    // Four sources with equal weight: a fixed edge text, a plain decimal in 1e-9..1e9, any finite
    // double, or up to 8 random bytes. The random bytes may be empty or not a number at all.
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return in.PickValueInArray(kScales);
        case 1: {
            char text[40];
            // %.17g prints enough digits for the double to read back exactly. Its longest output
            // is about 24 characters, so 40 bytes always suffice.
            std::snprintf(text, sizeof text, "%.17g", in.ConsumeFloatingPointInRange(1e-9, 1e9));
            return text;
        }
        case 2: {
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", in.ConsumeFloatingPoint<double>());
            return text;
        }
        default:
            return in.ConsumeRandomLengthString(8);
    }
}

// Returns nullopt half the time, and ChooseJob then leaves the member out. Otherwise it returns 0
// to 3 groups of four comma-separated ints. A count of 0 gives "", which is still written as the
// member.
std::optional<std::string> AnyZones(FuzzedDataProvider& in, int width, int height) {
    if (in.ConsumeBool()) {
        return std::nullopt;
    }
    std::string text;
    const int count = in.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < 4 * count; ++i) {
        int value = AnyInt(in);
        if (in.ConsumeBool()) {
            // Even positions are pulled to width±2 and odd ones to height±2. For example, width 10
            // and height 5 with offsets -2, 0, 2, -2 give "8,5,12,3".
            value = in.ConsumeIntegralInRange(-2, 2) + (i % 2 == 0 ? width : height);
        }
        text += (i > 0 ? "," : "") + std::to_string(value);
    }
    return text;
}

// ---- The job file.

struct JobChoice {
    // Pixel size of the page, drawn from 1 to 48 by ChooseJob. The stride is the byte length of
    // one bitmap row.
    int width = 1;
    int height = 1;
    int stride = 3;
    std::string text;  ///< the job file without use_xml; "%USE_XML%" marks where it goes
};

// Three-way choice: 0 leaves the key out, 1 writes false and 2 writes true. Absent, false and true
// each get tested.
void OptionalBool(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* key,
                  FuzzedDataProvider& in) {
    const int choice = in.ConsumeIntegralInRange(0, 2);
    if (choice != 0) {
        writer.Key(key);
        writer.Bool(choice == 2);
    }
}

// Every Consume call advances the input. Reordering or adding calls here changes what each saved
// corpus entry decodes to, even though the entry still runs.
JobChoice ChooseJob(FuzzedDataProvider& in, const fs::path& bitmap, const fs::path& result) {
    // 71 and 1201 sit just past 72 and 1200, the limits the worker names in its resolution error.
    static constexpr int kDpis[] = {72, 96, 300, 1200, 71, 1201, 1};
    static constexpr const char* kLanguages[] = {"",         "eng",   "eng deu fra",
                                                 "deu\tita", "zz",    "eng eng",
                                                 "jpn kor",  " eng ", "chs cht rus spa"};
    JobChoice job;
    job.width = in.ConsumeIntegralInRange(1, 48);
    job.height = in.ConsumeIntegralInRange(1, 48);
    // Three bytes per pixel, from one byte short of a full row to four bytes of padding. For
    // example, width 10 gives a stride of 29 to 34.
    job.stride = 3 * job.width + in.ConsumeIntegralInRange(-1, 4);
    if (job.stride < 1) {
        job.stride = 1;
    }

    // The writer emits compact JSON with no trailing white space. So the text always ends in the
    // object's closing brace, which the use_xml insertion relies on.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    OptionalBool(writer, "emitFloatCoords", in);
    writer.Key("width");
    writer.Int(job.width);
    writer.Key("height");
    writer.Int(job.height);
    writer.Key("stride");
    writer.Int(job.stride);
    writer.Key("dpi");
    writer.Int(in.PickValueInArray(kDpis));
    for (const char* key : {"scalar_w", "scalar_h"}) {
        const std::string scale = AnyScale(in);
        writer.Key(key);
        // Passing the length keeps NUL bytes from the random texts. The default writer escapes
        // control bytes but does not check UTF-8, so invalid bytes reach the job file unchanged.
        writer.String(scale.data(), static_cast<rapidjson::SizeType>(scale.size()));
    }
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
            break;
        case 1:
            writer.Key("language");
            writer.String(in.PickValueInArray(kLanguages));
            break;
        default: {
            // Up to 12 arbitrary bytes: empty, unknown codes, stray separators or invalid UTF-8.
            const std::string language = in.ConsumeRandomLengthString(12);
            writer.Key("language");
            writer.String(language.data(), static_cast<rapidjson::SizeType>(language.size()));
            break;
        }
    }
    // Both paths name this process's own files, so parallel fuzz processes never share a job,
    // bitmap or result.
    writer.Key("bitmap_path");
    writer.String(bitmap.c_str());
    writer.Key("result_path");
    writer.String(result.c_str());
    writer.Key("data_path");
    writer.String("x");
    OptionalBool(writer, "use_page_coords", in);
    OptionalBool(writer, "auto_rotate", in);
    for (const char* key : {"txt_zones", "ignore_zones"}) {
        // Each list is decided on its own, so a job may carry neither, either or both.
        if (const auto zones = AnyZones(in, job.width, job.height)) {
            writer.Key(key);
            writer.String(zones->c_str());
        }
    }
    writer.EndObject();
    job.text = buffer.GetString();
    return job;
}

// ---- The recognised page.

IDRS::IDRS_RECT AnyBox(FuzzedDataProvider& in) {
    // Each side is drawn separately. A box may therefore be inverted, empty, or so wide that right
    // minus left overflows, as with INT_MIN and INT_MAX.
    IDRS::IDRS_RECT box;
    box.top = AnyInt(in);
    box.left = AnyInt(in);
    box.bottom = AnyInt(in);
    box.right = AnyInt(in);
    return box;
}

// A line holds 0 to 4 words and a word 0 to 3 elements of up to 10 random bytes. This allows words
// with no text, empty texts and embedded NULs.
IDRS::TextLineData AnyLine(FuzzedDataProvider& in) {
    IDRS::TextLineData line;
    line.box = AnyBox(in);
    const int words = in.ConsumeIntegralInRange(0, 4);
    for (int w = 0; w < words; ++w) {
        IDRS::WordData word;
        word.box = AnyBox(in);
        const int elements = in.ConsumeIntegralInRange(0, 3);
        for (int e = 0; e < elements; ++e) {
            IDRS::TextElementData element;
            element.text = in.ConsumeRandomLengthString(10);
            // Font sizes are mostly 0 to 720, otherwise any int, including negatives and extremes.
            element.fontSize = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 720) : AnyInt(in);
            word.elements.push_back(std::move(element));
        }
        line.words.push_back(std::move(word));
    }
    return line;
}

IDRS::PageContentData AnyPage(FuzzedDataProvider& in) {
    // Mostly zones with words, and types the engine does not have.
    static constexpr IDRS::ZoneType kZoneTypes[] = {IDRS::kZoneText,
                                                    IDRS::kZoneText,
                                                    IDRS::kZoneTable,
                                                    IDRS::kZoneGraphic,
                                                    IDRS::kZoneSeparator,
                                                    -1,
                                                    7};
    IDRS::PageContentData page;
    page.originalOrientation = AnyOrientation(in);
    // At most 4 zones. Each can carry 2 groups × 3 paragraphs × 3 lines plus 3 cells × 2 lines,
    // which is 24 lines, so a page has at most 96 lines.
    const int zones = in.ConsumeIntegralInRange(0, 4);
    for (int z = 0; z < zones; ++z) {
        IDRS::ZoneData zone;
        // kZoneText appears twice among seven entries, so a zone is a text zone with probability
        // 2/7.
        zone.type = in.PickValueInArray(kZoneTypes);
        zone.box = AnyBox(in);
        // Content of both kinds whatever the type: the traversal must read only what fits.
        const int groups = in.ConsumeIntegralInRange(0, 2);
        for (int g = 0; g < groups; ++g) {
            IDRS::ParagraphsGroupData group;
            const int paragraphs = in.ConsumeIntegralInRange(0, 3);
            for (int p = 0; p < paragraphs; ++p) {
                IDRS::ParagraphData paragraph;
                const int lines = in.ConsumeIntegralInRange(0, 3);
                for (int l = 0; l < lines; ++l) {
                    paragraph.lines.push_back(AnyLine(in));
                }
                group.paragraphs.push_back(std::move(paragraph));
            }
            zone.groups.push_back(std::move(group));
        }
        const int cells = in.ConsumeIntegralInRange(0, 3);
        for (int c = 0; c < cells; ++c) {
            IDRS::TableCellData cell;
            const int lines = in.ConsumeIntegralInRange(0, 2);
            for (int l = 0; l < lines; ++l) {
                cell.lines.push_back(AnyLine(in));
            }
            zone.cells.push_back(std::move(cell));
        }
        page.zones.push_back(std::move(zone));
    }
    return page;
}

// What the engine will answer, decided once and installed afresh for each run.
struct EngineScript {
    // Each of the first two fields is left empty one time in ten, and the recognizer then has no
    // answer scripted for it.
    std::optional<IDRS::PageOrientation> analysisOrientation;
    std::optional<IDRS::PageContentData> content;
    bool compatible = true;
    std::optional<IDRS::Module> moduleNotReady;
    std::optional<std::string> failingCall;
    // Read only when failingCall is set.
    int failureKind = 0;  ///< 0 engine error, 1 std::runtime_error, 2 neither
};

EngineScript ChooseEngine(FuzzedDataProvider& in) {
    static constexpr const char* kCalls[] = {"CImage::Create",
                                             "CImage::CreateBitmap",
                                             "CImagePixels::FillArea",
                                             "CPage::Create",
                                             "COcrContext::Create",
                                             "CPageAnalysis::AnalyzePage",
                                             "CPageProcessing::ProcessPage",
                                             "CPageContent::QueryPageZones",
                                             "CPageWord::GetTextElements",
                                             "CPageTextLine::GetWords",
                                             "CPolygon::GetBoundingBox",
                                             "CIDRS::Create",
                                             "CPageMetadata::GetOriginalOrientation"};
    static constexpr IDRS::Module kModules[] = {10, 2, 0};
    EngineScript script;
    // Each option is drawn independently. A failure at a named call occurs in about one run in
    // ten, and a module is marked not ready in one in twenty.
    if (in.ConsumeProbability<double>() < 0.9) {
        script.analysisOrientation = AnyOrientation(in);
    }
    if (in.ConsumeProbability<double>() < 0.9) {
        script.content = AnyPage(in);
    }
    if (in.ConsumeProbability<double>() < 0.05) {
        script.compatible = false;
    }
    if (in.ConsumeProbability<double>() < 0.05) {
        script.moduleNotReady = in.PickValueInArray(kModules);
    }
    if (in.ConsumeProbability<double>() < 0.1) {
        script.failingCall = in.PickValueInArray(kCalls);
        script.failureKind = in.ConsumeIntegralInRange(0, 2);
    }
    return script;
}

// Builds a new recognizer on every call. The JSON and XML runs therefore start from identical
// answers, and nothing one run changes in its recognizer carries over to the other.
std::shared_ptr<orv::test::ScriptedRecognizer> MakeRecognizer(const EngineScript& script) {
    auto recognizer = std::make_shared<orv::test::ScriptedRecognizer>();
    recognizer->analysisOrientation = script.analysisOrientation;
    recognizer->content = script.content;
    recognizer->compatible = script.compatible;
    if (script.moduleNotReady) {
        recognizer->moduleReady[*script.moduleNotReady] = false;
    }
    if (script.failingCall) {
        switch (script.failureKind) {
            case 0:
                // The exception kind follows failureKind: the engine's own exception with fixed
                // arguments, a std::runtime_error, or a third kind.
                recognizer->FailAt(*script.failingCall, IDRS::CIDRSException("fuzz", 7, 1234));
                break;
            case 1:
                recognizer->FailAtWithStdException(*script.failingCall, "scripted failure");
                break;
            default:
                recognizer->FailAtWithOther(*script.failingCall);
                break;
        }
    }
    return recognizer;
}

// ---- One run and its checks.

struct RunOutcome {
    // Stays -1 only if RunWorker never returns a value.
    int status = -1;
    std::string console;
    std::optional<std::string> result;
};

RunOutcome RunOnce(const std::string& jobText, const fs::path& jobFile, const fs::path& resultFile,
                   const EngineScript& script) {
    // The previous result is removed first, so a file left by the other writer's run cannot pass
    // as this run's output.
    orv::test::WriteWholeFile(jobFile, jobText);
    fs::remove(resultFile);
    // The scripted recognizer is held for the whole call, which covers the worker run below.
    orv::test::ScopedRecognizer installed(MakeRecognizer(script));

    std::ostringstream console;
    const std::string argument = jobFile.string();
    // Built like main's arguments: argc 2 and a null pointer after the last argument.
    const char* const argv[] = {"ocr-worker", argument.c_str(), nullptr};
    RunOutcome outcome;
    outcome.status = orv::RunWorker(2, argv, console);

    outcome.console = console.str();
    // The result is read only when the file exists. An empty optional therefore means no file,
    // which differs from an empty file.
    if (fs::exists(resultFile)) {
        outcome.result = orv::test::ReadWholeFile(resultFile);
    }
    return outcome;
}

// Restarts one character past each hit, so overlapping matches count. For example, "aa" occurs
// twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Status 0 needs no report and a result file. Status 1 needs exactly one report and no result
// file. Any other status is a finding; the job text and console go in the detail.
void CheckProtocol(const RunOutcome& run, const std::string& job) {
    const std::size_t reports = Occurrences(run.console, kErrorPrefix);
    if (run.status == 0) {
        if (reports != 0 || !run.result) {
            Finding("success without a result file, or with an error report", job + run.console);
        }
    } else if (run.status == 1) {
        if (reports != 1 || run.result) {
            Finding("failure without exactly one report, or with a result file", job + run.console);
        }
    } else {
        Finding("exit status other than 0 and 1", job);
    }
}

/// Paragraphs, each a list of lines, each the texts of its written words.
using PageShape = std::vector<std::vector<std::vector<std::string>>>;

// Requires Page.Para to be an array, then collects each paragraph's lines and each line's word
// texts. Each line's box must be a four-element array.
PageShape JsonShape(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("Page") ||
        !document["Page"].IsObject() || !document["Page"].HasMember("Para") ||
        !document["Page"]["Para"].IsArray()) {
        Finding("JSON result does not parse as a page", text);
    }
    PageShape shape;
    for (const auto& para : document["Page"]["Para"].GetArray()) {
        shape.emplace_back();
        for (const auto& line : para["Line"].GetArray()) {
            shape.back().emplace_back();
            if (!line["box"].IsArray() || line["box"].Size() != 4) {
                Finding("JSON line box is not four numbers", text);
            }
            for (const auto& word : line["Word"].GetArray()) {
                // The explicit length keeps NUL bytes inside a text that a C-string read would cut
                // short.
                shape.back().back().emplace_back(word["text"].GetString(),
                                                 word["text"].GetStringLength());
            }
        }
    }
    return shape;
}

PageShape XmlShape(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* page = document.RootElement();
    // Error is tested before the root is used. A text with no element yields a null root, which
    // counts as a failed parse.
    if (document.Error() || page == nullptr || page->ValueStr() != "Page") {
        Finding(std::string("XML result does not parse as a page: ") + document.ErrorDesc(), text);
    }
    PageShape shape;
    // Children are matched by name, so elements other than Para, Line and Word are passed over at
    // every level.
    for (const TiXmlElement* para = page->FirstChildElement("Para"); para != nullptr;
         para = para->NextSiblingElement("Para")) {
        shape.emplace_back();
        for (const TiXmlElement* line = para->FirstChildElement("Line"); line != nullptr;
             line = line->NextSiblingElement("Line")) {
            shape.back().emplace_back();
            for (const TiXmlElement* word = line->FirstChildElement("Word"); word != nullptr;
                 word = word->NextSiblingElement("Word")) {
                if (word->Attribute("x") == nullptr) {
                    continue;  // a word JSON leaves out
                }
                const char* const wordText = word->GetText();
                // An element with no text gives null, read here as "". This lets an empty JSON
                // text compare equal.
                shape.back().back().emplace_back(wordText != nullptr ? wordText : "");
            }
        }
    }
    return shape;
}

// Texts made only of visible ASCII come back from either document unchanged; other texts
// (white space, control bytes, invalid UTF-8) may be read back differently by the XML parser,
// so only their presence is compared.
bool Comparable(const std::string& text) {
    // Only bytes 0x21 to 0x7E pass. Space and DEL do not, so "a b" is not compared but "a<b" is.
    // An empty text passes because the loop never runs.
    for (const unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7F) {
            return false;
        }
    }
    return true;
}

// Counts must agree at every level. Word texts are compared only when Comparable accepts the JSON
// text; otherwise only the word's presence is checked.
void CompareShapes(const PageShape& json, const PageShape& xml, const std::string& detail) {
    if (json.size() != xml.size()) {
        Finding("JSON and XML hold different paragraph counts", detail);
    }
    for (std::size_t p = 0; p < json.size(); ++p) {
        if (json[p].size() != xml[p].size()) {
            Finding("JSON and XML hold different line counts", detail);
        }
        for (std::size_t l = 0; l < json[p].size(); ++l) {
            if (json[p][l].size() != xml[p][l].size()) {
                Finding("JSON and XML hold different word counts", detail);
            }
            for (std::size_t w = 0; w < json[p][l].size(); ++w) {
                const std::string& text = json[p][l][w];
                if (Comparable(text) && text != xml[p][l][w]) {
                    Finding("JSON and XML hold different word texts", detail);
                }
            }
        }
    }
}

}  // namespace

// Called once per process before any input, so the seed folder exists before the first run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orv::test::PrepareSeedFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Computed once per process. The names carry the process id, so concurrent fuzz processes use
    // separate files.
    static const fs::path bitmapFile = orv::test::OwnSeedFolderFile("worker.raw");
    static const fs::path jobFile = orv::test::OwnSeedFolderFile("worker.json");
    static const fs::path resultFile = orv::test::OwnSeedFolderFile("worker.result");

    FuzzedDataProvider in(data, size);
    const JobChoice job = ChooseJob(in, bitmapFile, resultFile);
    // 0 leaves use_xml out and 1 writes it as false. Both must give the same JSON result path.
    const int useXmlForm = in.ConsumeIntegralInRange(0, 1);  // absent or false: JSON
    const EngineScript script = ChooseEngine(in);
    // The bitmap is exactly stride × height bytes of 0xff. For example, stride 32 and height 5
    // give 160 bytes. The cast happens before the multiplication.
    orv::test::WriteWholeFile(
        bitmapFile, std::string(static_cast<std::size_t>(job.stride) * job.height, '\xff'));

    // The job text ends in "}"; use_xml goes just before it.
    std::string jsonJob = job.text;
    if (useXmlForm == 1) {
        // Inserting at size() - 1 lands just before the closing brace, so {"a":1} becomes
        // {"a":1,"use_xml":false}. The job always has members, so the leading comma is valid.
        jsonJob.insert(jsonJob.size() - 1, ",\"use_xml\":false");
    }
    std::string xmlJob = job.text;
    xmlJob.insert(xmlJob.size() - 1, ",\"use_xml\":true");

    // Both runs share resultFile. The JSON result is read into jsonRun before the XML run removes
    // and rewrites the file.
    const RunOutcome jsonRun = RunOnce(jsonJob, jobFile, resultFile, script);
    CheckProtocol(jsonRun, jsonJob);
    const RunOutcome xmlRun = RunOnce(xmlJob, jobFile, resultFile, script);
    CheckProtocol(xmlRun, xmlJob);
    // The writer form must not decide between success and failure, so any status difference is a
    // finding.
    if (jsonRun.status != xmlRun.status) {
        Finding("the writer choice changed the outcome",
                jsonJob + jsonRun.console + xmlRun.console);
    }
    // The statuses are equal here, so both runs succeeded and CheckProtocol has already ensured
    // both result files were read.
    if (jsonRun.status == 0) {
        CompareShapes(JsonShape(*jsonRun.result), XmlShape(*xmlRun.result),
                      *jsonRun.result + "\n" + *xmlRun.result);
    }
    // Always 0: every failed check has already aborted inside Finding.
    return 0;
}
