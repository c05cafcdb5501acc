/*
 * Tests ReadJobFile, which reads a UTF-8 JSON job file into JobOptions and loads the bitmap it
 * names. The fixture writes a bitmap of stride times height bytes and builds a complete, valid job
 * as an ordered member list. Each test removes, replaces, prepends or appends members, writes the
 * text to a file with a non-ASCII name through Read, and checks the decoded options or the exact
 * message thrown. Failures come in four kinds: a member error naming the key, a document error
 * naming the job file, a bitmap error naming the bitmap file, and an open error from the file
 * layer.
 */
#include "job/JobFile.h"

#include "Common/Exception.h"
#include "tests/job/JobFiles.h"
#include "tests/support/ExpectThrowMsg.h"
#include "tests/support/JobText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

using test::PathOf;
using test::ScratchFolder;

constexpr int kWidth = 4;
constexpr int kHeight = 3;
// The bitmap file must hold exactly stride times height bytes, here 12 × 3 = 36.
constexpr int kStride = 12;

// Member errors put the quoted key after a colon, e.g. "Malformed input JSON: \"width\" entry is
// missing", while DocumentError names the file instead.
std::string MemberError(const std::string& key, const std::string& ending) {
    return "Malformed input JSON: \"" + key + "\"" + ending;
}

// Builds job files from an ordered member list, starting from a complete, valid job.
class JobFileTest : public ::testing::Test {
  protected:
    // Fills the bitmap with i * 7 so a byte-for-byte comparison catches a shifted or truncated
    // read. Every member, required and optional, then gets a valid value: scalars as JSON strings,
    // zone lists as comma-separated strings.
    JobFileTest() {
        m_bitmap = std::string(kStride * kHeight, '\0');
        for (size_t i = 0; i < m_bitmap.size(); ++i) {
            m_bitmap[i] = static_cast<char>(i * 7);
        }
        m_bitmapPath = m_dir.Write("bitmap.raw", m_bitmap);
        m_resultPath = m_dir.File("r\xC3\xA9sult.json");
        m_job.Set("emitFloatCoords", "true")
            .Set("width", std::to_string(kWidth))
            .Set("height", std::to_string(kHeight))
            .Set("stride", std::to_string(kStride))
            .Set("dpi", "300")
            .Set("scalar_w", "\"0.24\"")
            .Set("scalar_h", "\"1.5e0\"")
            .Set("language", "\"eng deu\"")
            .Set("bitmap_path", Quote(m_bitmapPath))
            .Set("result_path", Quote(m_resultPath))
            .Set("data_path", "\"/no/such/data\"")
            .Set("use_page_coords", "true")
            .Set("auto_rotate", "false")
            .Set("use_xml", "true")
            .Set("txt_zones", "\"1,2,3,4\"")
            .Set("ignore_zones", "\"5,6,7,8,9,10,11,12\"");
    }

    // Makes a JSON string literal by adding quotes only; the scratch paths used here go in
    // unescaped.
    static std::string Quote(const std::string& text) { return "\"" + text + "\""; }

    /// Replaces the value of `key` (or appends it); a null value removes the member.
    void Set(const std::string& key, const char* value) {
        // Removal is how the missing-member cases are built; the other members keep their order.
        if (value == nullptr) {
            m_job.Remove(key);
        } else {
            m_job.Set(key, value);
        }
    }

    std::string Json() const { return m_job.Text(); }

    /// Writes the job file and reads it.
    JobOptions Read(const std::string& json) {
        // Every call overwrites the same job file, so a test can read several variants in turn.
        m_jobPath = m_dir.Write(
            "j\xC3\xB6"
            "b.json",
            json);
        JobOptions options;
        ReadJobFile(options, PathOf(m_jobPath));
        return options;
    }

    // No colon or key follows the path, unlike MemberError; the UTF-16/UTF-32 test expects the
    // found encoding appended after it.
    std::string DocumentError() const { return "Malformed input JSON \"" + m_jobPath + "\""; }
    std::string BitmapError() const { return "Malformed input bitmap \"" + m_bitmapPath + "\""; }

    ScratchFolder m_dir{"orv-job"};
    std::string m_bitmap;
    std::string m_bitmapPath;
    std::string m_resultPath;
    // Set to the path Read writes, so DocumentError can name it before any Read; this relies on
    // m_dir being declared earlier, since members initialize in declaration order.
    std::string m_jobPath = m_dir.File(
        "j\xC3\xB6"
        "b.json");
    test::JobText m_job;
};

// auto_rotate and data_path are set but not compared here; bitmap_bytes must equal the file
// written at bitmap_path.
TEST_F(JobFileTest, CompleteJobFillsEveryField) {
    const JobOptions options = Read(Json());
    EXPECT_TRUE(options.emitFloatCoords());
    EXPECT_EQ(kWidth, options.width());
    EXPECT_EQ(kHeight, options.height());
    EXPECT_EQ(kStride, options.stride());
    EXPECT_EQ(300, options.dpi());
    // scalar_w is parsed from the string "0.24" and scalar_h from "1.5e0", covering decimal and
    // exponent forms.
    EXPECT_DOUBLE_EQ(0.24, options.scalar_w());
    EXPECT_DOUBLE_EQ(1.5, options.scalar_h());
    EXPECT_EQ("eng deu", options.language());
    EXPECT_EQ(m_resultPath, options.result_path().ToUTF8String());
    EXPECT_EQ(m_bitmap, std::string(options.bitmap_bytes().begin(), options.bitmap_bytes().end()));
    EXPECT_TRUE(options.use_page_coords());
    EXPECT_TRUE(options.use_xml());
    EXPECT_EQ(std::vector<Int32>({1, 2, 3, 4}), options.txt_zones());
    EXPECT_EQ(std::vector<Int32>({5, 6, 7, 8, 9, 10, 11, 12}), options.ignore_zones());
}

// Removing the seven optional members gives false, an empty language and empty zone lists instead
// of an error.
TEST_F(JobFileTest, OptionalMembersKeepTheirDefaults) {
    for (const char* key : {"emitFloatCoords", "language", "use_page_coords", "auto_rotate",
                            "use_xml", "txt_zones", "ignore_zones"}) {
        Set(key, nullptr);
    }
    const JobOptions options = Read(Json());
    EXPECT_FALSE(options.emitFloatCoords());
    EXPECT_EQ("", options.language());
    EXPECT_FALSE(options.use_page_coords());
    EXPECT_FALSE(options.use_xml());
    EXPECT_TRUE(options.txt_zones().empty());
    EXPECT_TRUE(options.ignore_zones().empty());
}

TEST_F(JobFileTest, ValuesDecodedFromJsonStrings) {
    Set("result_path", "\"out/\\u00e9\\ud83d\\ude00.json\"");
    Set("language", "\"eng\\u0000deu\"");  // kept up to the first NUL character
    const JobOptions options = Read(Json());
    EXPECT_EQ("out/\xC3\xA9\xF0\x9F\x98\x80.json", options.result_path().ToUTF8String());
    EXPECT_EQ("eng", options.language());
}

struct AcceptedCase {
    const char* name;
    const char* key;
    const char* value;
};

void PrintTo(const AcceptedCase& c, std::ostream* os) {
    *os << c.name;
}

class JobFileAcceptedTest : public JobFileTest,
                            public ::testing::WithParamInterface<AcceptedCase> {};

// Each case replaces or adds one member of the valid job; the JSON is printed if reading throws.
TEST_P(JobFileAcceptedTest, IsAccepted) {
    Set(GetParam().key, GetParam().value);
    EXPECT_NO_THROW(Read(Json())) << Json();
}

// Leading whitespace before a scalar is accepted though trailing whitespace is not (see
// ScalarWTrailingSpace). The largest Int32 is a valid dpi and data_path may be any string, even
// empty. Unknown members are ignored whatever their value, including a key that differs from
// use_xml only in case.
const AcceptedCase kAcceptedCases[] = {
    {"ScalarLeadingSpace", "scalar_w", "\" 0.5\""},
    {"ScalarLeadingNewline", "scalar_w", "\"\\n0.5\""},
    {"ScalarSignedExponent", "scalar_h", "\"+2.5E-1\""},
    {"ScalarTiny", "scalar_h", "\"1e-300\""},
    {"DpiLargest", "dpi", "2147483647"},
    {"DataPathAnyText", "data_path", "\"\""},
    {"AutoRotateTrue", "auto_rotate", "true"},
    {"UnknownMember", "Extra", "[1, {\"x\": null}]"},
    {"CaseDifferingOptionalKey", "Use_Xml", "\"not even a boolean\""},
    {"WhitespaceTokens", "dpi", " \t\r\n 300 \t\r\n "},
};

INSTANTIATE_TEST_SUITE_P(Members, JobFileAcceptedTest, ::testing::ValuesIn(kAcceptedCases),
                         [](const ::testing::TestParamInfo<AcceptedCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

struct ZoneCase {
    const char* name;
    const char* value;
    std::vector<Int32> zones;
};

void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.name;
}

class JobFileZoneTest : public JobFileTest, public ::testing::WithParamInterface<ZoneCase> {};

// The same text goes into txt_zones and ignore_zones, so each case checks that both lists parse
// alike.
TEST_P(JobFileZoneTest, ParsesTheList) {
    Set("txt_zones", GetParam().value);
    Set("ignore_zones", GetParam().value);
    const JobOptions options = Read(Json());
    EXPECT_EQ(GetParam().zones, options.txt_zones());
    EXPECT_EQ(GetParam().zones, options.ignore_zones());
}

// Lists may be empty or blank, end with one comma, and have spaces after commas or around the
// whole list; values take signs and leading zeros. The smallest Int32 is written -2147483647 - 1
// because the literal 2147483648 does not fit in int. The eight-value case shows eight values are
// accepted as well as four.
const ZoneCase kZoneCases[] = {
    {"Empty", "\"\"", {}},
    {"SpacesOnly", "\"   \"", {}},
    {"TrailingComma", "\"1,2,3,4,\"", {1, 2, 3, 4}},
    {"SpaceAfterComma", "\"1, 2, 3, 4\"", {1, 2, 3, 4}},
    {"SurroundingSpace", "\" 1,2,3,4 \"", {1, 2, 3, 4}},
    {"SignsAndLimits",
     "\"-1,+2,0,2147483647,-2147483648,007,6,7\"",
     {-1, 2, 0, 2147483647, -2147483647 - 1, 7, 6, 7}},
};

INSTANTIATE_TEST_SUITE_P(Zones, JobFileZoneTest, ::testing::ValuesIn(kZoneCases),
                         [](const ::testing::TestParamInfo<ZoneCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

// One refused member: the key and value to set, the key expected in the report and the message
// ending; reportedKey equals key in every case here.
struct MemberErrorCase {
    const char* name;
    const char* key;
    const char* value;  // null: member removed
    const char* reportedKey;
    const char* ending;
};

void PrintTo(const MemberErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class JobFileMemberErrorTest : public JobFileTest,
                               public ::testing::WithParamInterface<MemberErrorCase> {};

// Zone lists must be strings. Three, five or six values give the count error, while a space before
// a comma, a doubled or leading comma, a letter, a fraction, a lone sign or a value outside Int32
// is a format error. As "1,2,3,4,99999999999" shows, a bad fifth value reports format rather than
// count.
TEST_P(JobFileMemberErrorTest, ReportsTheMember) {
    const MemberErrorCase& c = GetParam();
    Set(c.key, c.value);
    SCOPED_TRACE(Json());
    EXPECT_THROW_MSG(Read(Json()), std::runtime_error, MemberError(c.reportedKey, c.ending));
}

// Message endings: missing, wrong JSON type, not positive, malformed text inside a string, and a
// zone list of the wrong length.
constexpr char kMissing[] = " entry is missing";
constexpr char kType[] = " has wrong type";
constexpr char kPositive[] = " cannot be 0 or negative";
constexpr char kFormat[] = " has wrong format";
constexpr char kCount[] = " has wrong number of elements";

// Integer members must be JSON integers within Int32: a string, fraction, exponent, boolean or
// value past either limit is a type error, while 0, -5 and -0 are refused as not positive. Scalars
// must be JSON strings holding a finite decimal number with nothing after it, so inf, nan, hex,
// 1e999, a comma and an embedded NUL are format errors. -0.5, 0, -0.0 and 1e-400, which underflows
// to 0, are refused as not positive.
const MemberErrorCase kMemberErrorCases[] = {
    {"EmitFloatCoordsNumber", "emitFloatCoords", "1", "emitFloatCoords", kType},
    {"EmitFloatCoordsNull", "emitFloatCoords", "null", "emitFloatCoords", kType},
    {"WidthMissing", "width", nullptr, "width", kMissing},
    {"WidthString", "width", "\"640\"", "width", kType},
    {"WidthFraction", "width", "640.0", "width", kType},
    {"WidthExponent", "width", "1e3", "width", kType},
    {"WidthAboveInt32", "width", "2147483648", "width", kType},
    {"WidthBelowInt32", "width", "-2147483649", "width", kType},
    {"WidthBoolean", "width", "true", "width", kType},
    {"WidthZero", "width", "0", "width", kPositive},
    {"WidthNegative", "width", "-5", "width", kPositive},
    {"WidthNegativeZero", "width", "-0", "width", kPositive},
    {"HeightMissing", "height", nullptr, "height", kMissing},
    {"StrideMissing", "stride", nullptr, "stride", kMissing},
    {"StrideZero", "stride", "0", "stride", kPositive},
    {"DpiMissing", "dpi", nullptr, "dpi", kMissing},
    {"DpiFraction", "dpi", "300.5", "dpi", kType},
    {"DpiNegative", "dpi", "-300", "dpi", kPositive},
    {"ScalarWMissing", "scalar_w", nullptr, "scalar_w", kMissing},
    {"ScalarWNumber", "scalar_w", "0.5", "scalar_w", kType},
    {"ScalarWTrailingLetter", "scalar_w", "\"0.5x\"", "scalar_w", kFormat},
    {"ScalarWLetters", "scalar_w", "\"abc\"", "scalar_w", kFormat},
    {"ScalarWTrailingSpace", "scalar_w", "\"0.5 \"", "scalar_w", kFormat},
    {"ScalarWEmpty", "scalar_w", "\"\"", "scalar_w", kFormat},
    {"ScalarWSpacesOnly", "scalar_w", "\"  \"", "scalar_w", kFormat},
    {"ScalarWInfinity", "scalar_w", "\"inf\"", "scalar_w", kFormat},
    {"ScalarWNan", "scalar_w", "\"nan\"", "scalar_w", kFormat},
    {"ScalarWHexadecimal", "scalar_w", "\"0x1p3\"", "scalar_w", kFormat},
    {"ScalarWOverflow", "scalar_w", "\"1e999\"", "scalar_w", kFormat},
    {"ScalarWEmbeddedNul", "scalar_w", "\"0.5\\u0000\"", "scalar_w", kFormat},
    {"ScalarWComma", "scalar_w", "\"0,5\"", "scalar_w", kFormat},
    {"ScalarWNegative", "scalar_w", "\"-0.5\"", "scalar_w", kPositive},
    {"ScalarWZero", "scalar_w", "\"0\"", "scalar_w", kPositive},
    {"ScalarWUnderflowToZero", "scalar_w", "\"1e-400\"", "scalar_w", kPositive},
    {"ScalarHMissing", "scalar_h", nullptr, "scalar_h", kMissing},
    {"ScalarHArray", "scalar_h", "[\"1\"]", "scalar_h", kType},
    {"ScalarHNegativeZero", "scalar_h", "\"-0.0\"", "scalar_h", kPositive},
    {"LanguageNumber", "language", "5", "language", kType},
    {"LanguageNull", "language", "null", "language", kType},
    {"BitmapPathMissing", "bitmap_path", nullptr, "bitmap_path", kMissing},
    {"BitmapPathNumber", "bitmap_path", "5", "bitmap_path", kType},
    {"ResultPathMissing", "result_path", nullptr, "result_path", kMissing},
    {"ResultPathObject", "result_path", "{}", "result_path", kType},
    {"DataPathMissing", "data_path", nullptr, "data_path", kMissing},
    {"DataPathNumber", "data_path", "1", "data_path", kType},
    {"UsePageCoordsString", "use_page_coords", "\"true\"", "use_page_coords", kType},
    {"AutoRotateNumber", "auto_rotate", "1", "auto_rotate", kType},
    {"UseXmlNull", "use_xml", "null", "use_xml", kType},
    {"TxtZonesNumber", "txt_zones", "1234", "txt_zones", kType},
    {"TxtZonesArray", "txt_zones", "[1,2,3,4]", "txt_zones", kType},
    {"TxtZonesThreeValues", "txt_zones", "\"1,2,3\"", "txt_zones", kCount},
    {"TxtZonesFiveValues", "txt_zones", "\"1,2,3,4,5,\"", "txt_zones", kCount},
    {"TxtZonesSpaceBeforeComma", "txt_zones", "\"1 ,2,3,4\"", "txt_zones", kFormat},
    {"TxtZonesDoubleComma", "txt_zones", "\"1,,2,3,4\"", "txt_zones", kFormat},
    {"TxtZonesSemicolons", "txt_zones", "\"1;2;3;4\"", "txt_zones", kFormat},
    {"TxtZonesLeadingComma", "txt_zones", "\",1,2,3,4\"", "txt_zones", kFormat},
    {"TxtZonesLetter", "txt_zones", "\"1,2,3,x\"", "txt_zones", kFormat},
    {"TxtZonesFraction", "txt_zones", "\"1,2,3,4.5\"", "txt_zones", kFormat},
    {"TxtZonesLoneSign", "txt_zones", "\"1,2,3,4,-\"", "txt_zones", kFormat},
    {"TxtZonesAboveInt32AtEnd", "txt_zones", "\"1,2,3,2147483648\"", "txt_zones", kFormat},
    {"TxtZonesAboveInt32AfterFour", "txt_zones", "\"1,2,3,4,99999999999\"", "txt_zones", kFormat},
    {"TxtZonesBelowInt32", "txt_zones", "\"-2147483649,2,3,4\"", "txt_zones", kFormat},
    {"IgnoreZonesBoolean", "ignore_zones", "false", "ignore_zones", kType},
    {"IgnoreZonesSixValues", "ignore_zones", "\"1,2,3,4,5,6\"", "ignore_zones", kCount},
    {"IgnoreZonesLetters", "ignore_zones", "\"a,b,c,d\"", "ignore_zones", kFormat},
};

INSTANTIATE_TEST_SUITE_P(Members, JobFileMemberErrorTest, ::testing::ValuesIn(kMemberErrorCases),
                         [](const ::testing::TestParamInfo<MemberErrorCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

// Anything but one strict JSON object is the same document error. That includes empty or blank
// text, other top-level values and trailing commas or content. It also covers comments, single
// quotes, bare keys, NaN, Infinity, leading zeros or dots, raw tabs in strings and form feed or
// vertical tab as whitespace. A NUL byte, a second or trailing byte-order mark and nesting 100000
// deep fail the same way.
TEST_F(JobFileTest, DocumentErrorsNameTheJobFile) {
    const std::string texts[] = {
        "",
        "   ",
        "[]",
        "[{\"width\": 4}]",
        "1",
        "\"text\"",
        "null",
        "{",
        "{\"width\": 4,}",
        "{\"width\": 4} {}",
        "{} x",
        "// comment\n{}",
        "{/* c */}",
        "{'width': 4}",
        "{width: 4}",
        "{\"a\": NaN}",
        "{\"a\": Infinity}",
        "{\"a\": 01}",
        "{\"a\": .5}",
        "{\"a\": \"tab\there\"}",
        "\f{}",
        "\v{}",
        std::string("{}\0{\"x\"", 7),
        std::string("{\"a\": \"x\0y\"}", 12),
        "\xEF\xBB\xBF\xEF\xBB\xBF{}",  // one byte-order mark is skipped, not two
        "{}\xEF\xBB\xBF",
        std::string(100000, '[') + std::string(100000, ']'),
    };
    for (const std::string& text : texts) {
        // Only the first 40 characters are traced so the deeply nested text does not flood the
        // output.
        SCOPED_TRACE(::testing::PrintToString(text.substr(0, 40)));
        EXPECT_THROW_MSG(Read(text), std::runtime_error, DocumentError());
    }
}

// Windows tools (Set-Content -Encoding UTF8, .NET's Encoding.UTF8) start UTF-8 with a byte-order
// mark; the job reads as without it.
TEST_F(JobFileTest, Utf8ByteOrderMarkIsSkipped) {
    // The mark is removed before parsing, so the job reads the same; a marked bare {} fails on
    // width, showing parsing went on past the mark.
    const JobOptions options = Read("\xEF\xBB\xBF" + Json());
    EXPECT_EQ(kWidth, options.width());
    EXPECT_EQ(m_resultPath, options.result_path().ToUTF8String());
    EXPECT_THROW_MSG(Read("\xEF\xBB\xBF{}"), std::runtime_error, MemberError("width", kMissing));
}

// UTF-16 (PowerShell 5's `>` and Out-File) and UTF-32 are refused with what was found.
TEST_F(JobFileTest, Utf16AndUtf32AreNamedInTheReport) {
    // The job text in an encoding of `unitBytes` bytes per character, after `mark`.
    const auto encoded = [this](int unitBytes, bool bigEndian, const std::string& mark) {
        std::string text = mark;
        for (const char c : Json()) {
            std::string unit(static_cast<size_t>(unitBytes), '\0');
            unit[bigEndian ? unit.size() - 1 : 0] = c;  // the job text is ASCII
            text += unit;
        }
        return text;
    };
    struct Case {
        int unitBytes;
        bool bigEndian;
        std::string mark;
        const char* found;
    };
    const Case cases[] = {
        {2, false, "\xFF\xFE", "UTF-16 (little-endian, with byte-order mark)"},
        {2, true, "\xFE\xFF", "UTF-16 (big-endian, with byte-order mark)"},
        {2, false, "", "UTF-16 (little-endian)"},
        {2, true, "", "UTF-16 (big-endian)"},
        {4, false, std::string("\xFF\xFE\0\0", 4), "UTF-32 (little-endian, with byte-order mark)"},
        {4, true, std::string("\0\0\xFE\xFF", 4), "UTF-32 (big-endian, with byte-order mark)"},
        {4, false, "", "UTF-32 (little-endian)"},
        {4, true, "", "UTF-32 (big-endian)"},
    };
    // Each encoding is recognised with or without its mark, and the report names the kind found
    // after the document error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        EXPECT_THROW_MSG(Read(encoded(c.unitBytes, c.bigEndian, c.mark)), std::runtime_error,
                         DocumentError() + ": " + c.found + " text; a job file is UTF-8");
    }
}

// With no members at all, width is the member reported missing.
TEST_F(JobFileTest, EmptyObjectFailsOnWidth) {
    EXPECT_THROW_MSG(Read("{}"), std::runtime_error, MemberError("width", kMissing));
}

// Four bad members are set at once; only the first in the check order dpi, scalar_h, use_xml,
// ignore_zones is reported, and fixing it exposes the next.
TEST_F(JobFileTest, FixedOrderDecidesWhichErrorIsReported) {
    Set("ignore_zones", "1");
    Set("use_xml", "1");
    Set("scalar_h", "2");
    Set("dpi", "\"x\"");
    EXPECT_THROW_MSG(Read(Json()), std::runtime_error, MemberError("dpi", kType));
    Set("dpi", "300");
    EXPECT_THROW_MSG(Read(Json()), std::runtime_error, MemberError("scalar_h", kType));
    Set("scalar_h", "\"2\"");
    EXPECT_THROW_MSG(Read(Json()), std::runtime_error, MemberError("use_xml", kType));
    Set("use_xml", "false");
    EXPECT_THROW_MSG(Read(Json()), std::runtime_error, MemberError("ignore_zones", kType));
}

// Keys are compared case-sensitively, so Width and WIDTH leave width missing. When a key appears
// twice, only the first occurrence is used and the second is not even type-checked.
TEST_F(JobFileTest, KeysMatchExactlyAndTheFirstDuplicateCounts) {
    Set("width", nullptr);
    Set("Width", "4");
    Set("WIDTH", "4");
    EXPECT_THROW_MSG(Read(Json()), std::runtime_error, MemberError("width", kMissing));

    // Saved so the second and third parts each start from a job with no width member.
    const test::JobText withoutWidth = m_job;
    m_job.Prepend("width", "4").Append("width", "\"not an integer\"");
    EXPECT_NO_THROW(Read(Json()));

    m_job = withoutWidth;
    m_job.Prepend("width", "\"first\"").Append("width", "4");
    EXPECT_THROW_MSG(Read(Json()), std::runtime_error, MemberError("width", kType));
}

TEST_F(JobFileTest, BitmapSizeMustMatchStrideTimesHeight) {
    // One byte short, one byte over and an empty file are all refused against the expected 36.
    for (const size_t size : {m_bitmap.size() - 1, m_bitmap.size() + 1, size_t{0}}) {
        m_dir.Write("bitmap.raw", std::string(size, 'b'));
        SCOPED_TRACE(size);
        EXPECT_THROW_MSG(Read(Json()), std::runtime_error, BitmapError());
    }
}

// The overflow check comes first, so a bitmap path that does not exist still gives the bitmap
// error rather than an open error; 2^31 is one past the largest Int32. m_bitmapPath is updated so
// BitmapError names that path.
TEST_F(JobFileTest, BitmapSizeBeyond32BitsIsRefusedBeforeReading) {
    // 65536 x 32768 = 2^31 does not fit; the file is not even looked at.
    Set("stride", "65536");
    Set("height", "32768");
    Set("bitmap_path", "\"/no/such/bitmap.raw\"");
    m_bitmapPath = "/no/such/bitmap.raw";
    EXPECT_THROW_MSG(Read(Json()), std::runtime_error, BitmapError());
}

// result_path is removed, yet the bitmap's open error is what gets reported, so the bitmap is read
// before result_path is looked at; a folder as bitmap gives the directory error.
TEST_F(JobFileTest, BitmapIsReadBeforeTheLaterMembers) {
    const std::string missing = m_dir.File("missing.raw");
    Set("bitmap_path", Quote(missing).c_str());
    Set("result_path", nullptr);
    EXPECT_THROW_MSG(Read(Json()), std::runtime_error,
                     "Cannot open input file \"" + missing + "\": No such file or directory");

    Set("bitmap_path", Quote(m_dir.File("")).c_str());
    EXPECT_THROW_MSG(Read(Json()), std::runtime_error,
                     "Cannot open input file \"" + m_dir.File("") + "\": Is a directory");
}

// A missing job file surfaces as the file layer's open error, not as a document error.
TEST_F(JobFileTest, MissingJobFileIsAnOpenError) {
    JobOptions options;
    const std::string missing = m_dir.File("none.json");
    EXPECT_THROW_MSG(ReadJobFile(options, PathOf(missing)), std::runtime_error,
                     "Cannot open input file \"" + missing + "\": No such file or directory");
}

// Invalid UTF-8 in a path string is not turned into a member or document error; the Unicode
// exception escapes as its own type.
TEST_F(JobFileTest, MalformedUtf8InAPathPassesTheUnicodeErrorThrough) {
    Set("result_path", "\"bad\xFF\"");
    EXPECT_THROW(Read(Json()), Uni::UnicodeException);
}

TEST_F(JobFileTest, LongJobFileIsParsed) {
    // Far beyond the 256 inline bytes of the parse copy.
    Set("padding", ("\"" + std::string(100000, 'p') + "\"").c_str());
    // The padding is an unknown member, so it is ignored and width still reads.
    EXPECT_EQ(kWidth, Read(Json()).width());
}

}  // namespace
}  // namespace orv
