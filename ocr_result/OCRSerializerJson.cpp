/*
 * Turns the page into the JSON result by walking paragraphs, lines and words in order and driving
 * one JsonDocumentWriter, whose Start and End calls must pair up and whose Key must come before
 * each object member. Paragraphs without lines and words that fail IsWritten are left out
 * entirely. Each number goes through WriteNumber, so one document uses one number form throughout.
 */
#include "ocr_result/OCRSerializerJson.h"

#include <utility>

#include "ocr_result/JsonDocumentWriter.h"
#include "ocr_result/NumberRule.h"

namespace orv {

OCRSerializerJson::OCRSerializerJson(OCRPage pageCopy, bool asReals, std::ostream& console)
    : OCRSerializer(std::move(pageCopy), asReals, console) {}

void OCRSerializerJson::WriteNumber(JsonDocumentWriter& writer, double value) const {
    if (emitFloat) {
        writer.Double(value);
        return;
    }
    // Integer form, rounded half to even: 2.5 gives 2 and 3.5 gives 4. A value beyond the 64-bit
    // range is written as its exact digit text, and NaN or infinity as null, since JSON has no
    // token for them.
    const RoundedNumber rounded = RoundNumber(value);
    switch (rounded.kind) {
        case RoundedNumber::Kind::kInteger:
            writer.Int64(rounded.integer);
            return;
        case RoundedNumber::Kind::kHugeInteger:
            writer.RawNumber(rounded.digits);
            return;
        case RoundedNumber::Kind::kNotFinite:
            writer.Null();
            return;
    }
}

void OCRSerializerJson::WriteWord(JsonDocumentWriter& writer, const OCRWord& word) const {
    writer.StartObject();
    writer.Key("x");
    WriteNumber(writer, word.x);
    writer.Key("y");
    WriteNumber(writer, word.y);
    writer.Key("length");
    WriteNumber(writer, word.length);
    writer.Key("font-size");
    WriteNumber(writer, word.fontSize);
    writer.Key("text");
    writer.String(word.text);
    writer.Key("orientation");
    writer.String(OrientationLetter(word.orientation));
    writer.EndObject();
}

void OCRSerializerJson::WriteLine(JsonDocumentWriter& writer, const OCRLine& line) const {
    writer.StartObject();
    writer.Key("box");
    // The box is one array of four numbers in the order x, y, length, height.
    writer.StartArray();
    WriteNumber(writer, line.x);
    WriteNumber(writer, line.y);
    WriteNumber(writer, line.length);
    WriteNumber(writer, line.height);
    writer.EndArray();
    // The Word array is written even when every word is filtered out, so each line carries one,
    // possibly empty.
    writer.Key("Word");
    writer.StartArray();
    for (const OCRWord& word : line.words) {
        if (IsWritten(word)) {
            WriteWord(writer, word);
        }
    }
    writer.EndArray();
    writer.EndObject();
}

std::string OCRSerializerJson::Serialize() const {
    JsonDocumentWriter writer;
    writer.StartObject();
    writer.Key("Page");
    writer.StartObject();
    writer.Key("Para");
    writer.StartArray();
    for (const OCRParagraph& paragraph : page.paragraphs) {
        // A paragraph or table cell without lines gets no object at all.
        if (paragraph.lines.empty()) {
            continue;
        }
        writer.StartObject();
        writer.Key("Line");
        writer.StartArray();
        for (const OCRLine& line : paragraph.lines) {
            WriteLine(writer, line);
        }
        writer.EndArray();
        writer.EndObject();
    }
    // Closes the levels in reverse of their opening: the Para array, then the Page object, then
    // the root object.
    writer.EndArray();
    writer.EndObject();
    writer.EndObject();
    return writer.TakeText();
}

}  // namespace orv
