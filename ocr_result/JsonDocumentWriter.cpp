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

JsonDocumentWriter::JsonDocumentWriter() : sink_{&buffer_}, scalarWriter_(sink_) {
    buffer_.reserve(kInitialCapacity);
    levels_.reserve(kInitialLevels);
}

void JsonDocumentWriter::NewLineAndIndent() {
    buffer_.push_back('\n');
    buffer_.append(levels_.size() * kIndentWidth, ' ');
}

void JsonDocumentWriter::BeforeValue(bool isObject) {
    if (levels_.empty()) {
        return;  // the root value
    }
    Level& level = levels_.back();
    if (!level.isArray) {
        return;  // a member value: Key() has written what precedes it
    }
    if (isObject) {
        if (level.count > 0) {
            buffer_.push_back(',');
        }
        NewLineAndIndent();
    } else if (level.count > 0) {
        buffer_.append(", ");
    }
    ++level.count;
}

void JsonDocumentWriter::StartObject() {
    BeforeValue(true);
    buffer_.push_back('{');
    levels_.push_back(Level{0, false});
}

void JsonDocumentWriter::EndObject() {
    assert(!levels_.empty() && !levels_.back().isArray);
    const bool hadMembers = levels_.back().count > 0;
    levels_.pop_back();
    if (hadMembers) {
        NewLineAndIndent();
    }
    buffer_.push_back('}');
}

void JsonDocumentWriter::StartArray() {
    BeforeValue(false);
    buffer_.push_back('[');
    levels_.push_back(Level{0, true});
}

void JsonDocumentWriter::EndArray() {
    assert(!levels_.empty() && levels_.back().isArray);
    levels_.pop_back();
    buffer_.push_back(']');
}

void JsonDocumentWriter::Key(std::string_view name) {
    assert(!levels_.empty() && !levels_.back().isArray);
    Level& level = levels_.back();
    if (level.count > 0) {
        buffer_.push_back(',');
    }
    NewLineAndIndent();
    ++level.count;
    Scalar().String(name.data(), StringLength(name));
    buffer_.append(": ");
}

JsonDocumentWriter::ScalarWriter& JsonDocumentWriter::Scalar() {
    // Each scalar is a complete document to RapidJSON; resetting clears its one-root check.
    scalarWriter_.Reset(sink_);
    return scalarWriter_;
}

void JsonDocumentWriter::Int64(std::int64_t value) {
    BeforeValue(false);
    Scalar().Int64(value);
}

void JsonDocumentWriter::Double(double value) {
    BeforeValue(false);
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
    std::string text = std::move(buffer_);
    buffer_.clear();
    buffer_.reserve(kInitialCapacity);
    levels_.clear();
    return text;
}

}  // namespace orv
