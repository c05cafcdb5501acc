/*
 * Pins down the exact text JsonDocumentWriter builds from a sequence of Start/End, Key and value
 * calls. Object members go on their own lines, indented four spaces per object level, with no
 * newline at the end. Scalars and nested arrays stay inline inside an array, while objects inside
 * an array start on a new line. Number text is also checked: reals use shortest round-trip form,
 * NaN and infinities become null, and integers cover the full int64 range. Strings and keys escape
 * only the quote, the backslash and control bytes. TakeText returns the finished document and
 * leaves the writer empty.
 */
#include "ocr_result/JsonDocumentWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace orv {
namespace {

// One layout case: a named series of writer calls and the whole text it must produce. The name is
// streamed on failure so a broken case can be identified.
struct LayoutCase {
    const char* name;
    std::function<void(JsonDocumentWriter&)> write;
    std::string expected;
};

TEST(JsonDocumentWriterTest, LaysOutObjectsAndArraysInTheDocumentsOwnStyle) {
    const LayoutCase cases[] = {
        {"empty object",
         [](JsonDocumentWriter& w) {
             w.StartObject();
             w.EndObject();
         },
         "{}"},
        {"empty array",
         [](JsonDocumentWriter& w) {
             w.StartArray();
             w.EndArray();
         },
         "[]"},
        {"members on indented lines, no newline at the end",
         [](JsonDocumentWriter& w) {
             w.StartObject();
             w.Key("a");
             w.Int64(1);
             w.Key("b");
             w.String("x");
             w.EndObject();
         },
         "{\n    \"a\": 1,\n    \"b\": \"x\"\n}"},
        {"scalars of an array stay on one line",
         [](JsonDocumentWriter& w) {
             w.StartObject();
             w.Key("box");
             w.StartArray();
             w.Int64(1);
             w.Int64(-2);
             w.Double(3.5);
             w.EndArray();
             w.EndObject();
         },
         "{\n    \"box\": [1, -2, 3.5]\n}"},
        {"objects of an array each on a new line, closing bracket right after the last",
         [](JsonDocumentWriter& w) {
             // The first object starts on a new line one level in, and its members sit a further
             // level in. The second object follows a comma and a newline, and the array's closing
             // bracket comes straight after the last object with no newline before it.
             w.StartArray();
             w.StartObject();
             w.Key("a");
             w.Int64(1);
             w.EndObject();
             w.StartObject();
             w.EndObject();
             w.EndArray();
         },
         "[\n    {\n        \"a\": 1\n    },\n    {}]"},
        {"nested arrays stay inline",
         [](JsonDocumentWriter& w) {
             w.StartArray();
             w.StartArray();
             w.Int64(1);
             w.Int64(2);
             w.EndArray();
             w.StartArray();
             w.EndArray();
             w.EndArray();
         },
         "[[1, 2], []]"},
        {"an object after a scalar element gets the comma before its newline",
         [](JsonDocumentWriter& w) {
             // The comma stays on the null's line, and then the newline puts the object at one
             // level of indent: "[null,\n    {}]".
             w.StartArray();
             w.Null();
             w.StartObject();
             w.EndObject();
             w.EndArray();
         },
         "[null,\n    {}]"},
        {"object in object closes at the remaining level",
         [](JsonDocumentWriter& w) {
             // The inner object's members sit at eight spaces and its closing brace at four, one
             // level less than its members.
             w.StartObject();
             w.Key("Page");
             w.StartObject();
             w.Key("Para");
             w.StartArray();
             w.EndArray();
             w.EndObject();
             w.EndObject();
         },
         "{\n    \"Page\": {\n        \"Para\": []\n    }\n}"},
        {"raw number text as given",
         [](JsonDocumentWriter& w) {
             w.StartArray();
             // The digits go out verbatim, so a value far beyond int64 is neither parsed nor
             // rounded.
             w.RawNumber("-123456789012345678901234");
             w.EndArray();
         },
         "[-123456789012345678901234]"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh writer so no nesting state or text carries over from an earlier
        // case.
        JsonDocumentWriter writer;
        c.write(writer);
        EXPECT_EQ(c.expected, writer.TakeText()) << c.name;
    }
}

TEST(JsonDocumentWriterTest, TakeTextLeavesAnEmptyWriterForTheNextDocument) {
    JsonDocumentWriter writer;
    writer.StartArray();
    writer.Int64(7);
    writer.EndArray();
    EXPECT_EQ("[7]", writer.TakeText());
    writer.StartObject();
    writer.EndObject();
    // Without the reset inside TakeText, this would read "[7]{}" instead of "{}".
    EXPECT_EQ("{}", writer.TakeText());
}

struct ScalarCase {
    double value;
    const char* text;
};

TEST(JsonDocumentWriterTest, RealsAreShortestRoundTripTextAndNonFiniteValuesNull) {
    const double inf = std::numeric_limits<double>::infinity();
    // Integral reals keep a ".0" (100.0) and -0.0 keeps its sign. Very large or very small values
    // switch to an exponent with no "+" sign and no padding (1e21, 1.5e-7). NaN and both
    // infinities become null because JSON has no literal for them.
    const ScalarCase cases[] = {
        {0.0, "0.0"},   {100.0, "100.0"},       {220.5, "220.5"},   {0.000123, "0.000123"},
        {1e21, "1e21"}, {1.5e-7, "1.5e-7"},     {-12.25, "-12.25"}, {0.1, "0.1"},
        {-0.0, "-0.0"}, {std::nan(""), "null"}, {inf, "null"},      {-inf, "null"},
    };
    for (const auto& c : cases) {
        JsonDocumentWriter writer;
        writer.StartArray();
        writer.Double(c.value);
        writer.EndArray();
        EXPECT_EQ(std::string("[") + c.text + "]", writer.TakeText()) << "value " << c.value;
    }
}

TEST(JsonDocumentWriterTest, IntegersUseTheFull64BitRange) {
    JsonDocumentWriter writer;
    writer.StartArray();
    // The int64 minimum has no positive int64 counterpart, so its digits cannot be produced by
    // negating it first.
    writer.Int64(std::numeric_limits<std::int64_t>::min());
    writer.Int64(0);
    writer.Int64(std::numeric_limits<std::int64_t>::max());
    writer.EndArray();
    EXPECT_EQ("[-9223372036854775808, 0, 9223372036854775807]", writer.TakeText());
}

struct EscapeCase {
    std::string bytes;
    std::string written;  // without the surrounding quotes
};

TEST(JsonDocumentWriterTest, StringsEscapeQuoteBackslashAndControlBytesOnly) {
    const EscapeCase cases[] = {
        {"plain", "plain"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
        {std::string("\x00\x01\x0B\x1A\x1F", 5), "\\u0000\\u0001\\u000B\\u001A\\u001F"},
        {"a\x7F", "a\x7F"},
        // non-ASCII passes unchanged, valid UTF-8 or not
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"\xFF\xC3", "\xFF\xC3"},
        {"/ & < > '", "/ & < > '"},
        {"", ""},
    };
    for (const auto& c : cases) {
        JsonDocumentWriter writer;
        writer.StartArray();
        writer.String(c.bytes);
        writer.EndArray();
        EXPECT_EQ("[\"" + c.written + "\"]", writer.TakeText()) << "text " << c.written;
    }
}

TEST(JsonDocumentWriterTest, KeysAreEscapedLikeStrings) {
    JsonDocumentWriter writer;
    writer.StartObject();
    // The key goes through the same escaping as String, so the quote inside it becomes \".
    writer.Key("a\"b");
    writer.Int64(1);
    writer.EndObject();
    EXPECT_EQ("{\n    \"a\\\"b\": 1\n}", writer.TakeText());
}

}  // namespace
}  // namespace orv
