/*
 * Builds indented JSON text in one buffer from a stream of calls: StartObject/EndObject and
 * StartArray/EndArray must pair up, and each object member needs Key before its value. A stack of
 * open levels tracks whether the innermost container is an array and how many items it holds. The
 * writer adds the commas, line breaks and indents itself and has a RapidJSON writer format the
 * scalars. For example, StartObject, Key("a"), StartArray, Int64(1), Int64(2), EndArray, EndObject
 * yields "{", then a line "    \"a\": [1, 2]", then "}". TakeText hands the text over and resets
 * the writer.
 */
#include "ocr_result/JsonDocumentWriter.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace orv {

namespace {
constexpr std::size_t kInitialCapacity = 256;
constexpr std::size_t kInitialLevels = 32;
constexpr std::size_t kIndentWidth = 4;

// RapidJSON counts string lengths in 32 bits; a longer string must not be cut short silently.
rapidjson::SizeType StringLength(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<rapidjson::SizeType>::max()) {
        throw std::length_error("JSON string longer than 4 GiB");
    }
    return static_cast<rapidjson::SizeType>(bytes.size());
}
}  // namespace

// The RapidJSON writer writes through m_sink, which points at m_buffer, so quoted scalars land in
// the same text as the punctuation added here.
JsonDocumentWriter::JsonDocumentWriter() : m_sink{&m_buffer}, m_scalarWriter(m_sink) {
    m_buffer.reserve(kInitialCapacity);
    m_levels.reserve(kInitialLevels);
}

void JsonDocumentWriter::NewLineAndIndent() {
    m_buffer.push_back('\n');
    // Each open level adds four spaces.
    m_buffer.append(m_levels.size() * kIndentWidth, ' ');
}

void JsonDocumentWriter::BeforeValue(bool isObject) {
    if (m_levels.empty()) {
        return;  // the root value
    }
    Level& level = m_levels.back();
    if (!level.isArray) {
        return;  // a member value: Key() has written what precedes it
    }
    // An object inside an array starts on its own line; other array elements stay on one line,
    // separated by ", ".
    if (isObject) {
        if (level.count > 0) {
            m_buffer.push_back(',');
        }
        NewLineAndIndent();
    } else if (level.count > 0) {
        m_buffer.append(", ");
    }
    ++level.count;
}

void JsonDocumentWriter::StartObject() {
    BeforeValue(true);
    m_buffer.push_back('{');
    m_levels.push_back(Level{0, false});
}

void JsonDocumentWriter::EndObject() {
    assert(!m_levels.empty() && !m_levels.back().isArray);
    const bool hadMembers = m_levels.back().count > 0;
    m_levels.pop_back();
    // EndObject pops the level first, so the brace lines up with its opener's indent; an empty
    // object stays "{}".
    if (hadMembers) {
        NewLineAndIndent();
    }
    m_buffer.push_back('}');
}

void JsonDocumentWriter::StartArray() {
    BeforeValue(false);
    m_buffer.push_back('[');
    m_levels.push_back(Level{0, true});
}

void JsonDocumentWriter::EndArray() {
    assert(!m_levels.empty() && m_levels.back().isArray);
    m_levels.pop_back();
    m_buffer.push_back(']');
}

void JsonDocumentWriter::Key(std::string_view name) {
    assert(!m_levels.empty() && !m_levels.back().isArray);
    Level& level = m_levels.back();
    if (level.count > 0) {
        m_buffer.push_back(',');
    }
    NewLineAndIndent();
    ++level.count;
    Scalar().String(name.data(), StringLength(name));
    m_buffer.append(": ");
}

JsonDocumentWriter::ScalarWriter& JsonDocumentWriter::Scalar() {
    // Each scalar is a complete document to RapidJSON; resetting clears its one-root check.
    m_scalarWriter.Reset(m_sink);
    return m_scalarWriter;
}

void JsonDocumentWriter::Int64(std::int64_t value) {
    BeforeValue(false);
    Scalar().Int64(value);
}

void JsonDocumentWriter::Double(double value) {
    BeforeValue(false);
    // JSON has no NaN or infinity, so those values are written as null.
    if (std::isfinite(value)) {
        Scalar().Double(value);
    } else {
        Scalar().Null();
    }
}

void JsonDocumentWriter::RawNumber(std::string_view digits) {
    BeforeValue(false);
    Scalar().RawValue(digits.data(), digits.size(), rapidjson::kNumberType);
}

void JsonDocumentWriter::Null() {
    BeforeValue(false);
    Scalar().Null();
}

void JsonDocumentWriter::String(std::string_view bytes) {
    BeforeValue(false);
    Scalar().String(bytes.data(), StringLength(bytes));
}

std::string JsonDocumentWriter::TakeText() {
    std::string text = std::move(m_buffer);
    // A moved-from string is left in an unspecified state; clearing it makes the buffer empty
    // again for the next document.
    m_buffer.clear();
    m_buffer.reserve(kInitialCapacity);
    m_levels.clear();
    return text;
}

}  // namespace orv
