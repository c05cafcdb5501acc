#pragma once

// The JSON result's own layout: objects broken over indented lines, arrays of scalars kept on
// one line, arrays of objects with each element on a new line and the closing "]" right after
// the last element. RapidJSON writes every scalar (number text and string escaping).

#include <rapidjson/encodings.h>
#include <rapidjson/writer.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class JsonDocumentWriter {
  public:
    JsonDocumentWriter();
    JsonDocumentWriter(const JsonDocumentWriter&) = delete;
    JsonDocumentWriter& operator=(const JsonDocumentWriter&) = delete;

    /// Opens an object as the next value.
    void StartObject();
    /// Closes the innermost open object.
    void EndObject();
    /// Opens an array as the next value.
    void StartArray();
    /// Closes the innermost open array.
    void EndArray();
    /// Writes the key of the next member of the innermost open object.
    void Key(std::string_view name);

    /// Writes an integer value.
    void Int64(std::int64_t value);
    /// Writes a real as the shortest text that reads back to the same value; NaN and infinite
    /// values, which JSON cannot hold, are written as null.
    void Double(double value);
    /// Writes a number whose text is already formed (digits only, with an optional sign).
    void RawNumber(std::string_view digits);
    /// Writes a null value.
    void Null();
    /// Writes a string value: its bytes escaped for JSON, bytes of 0x80 and above unchanged.
    void String(std::string_view bytes);

    /// Hands over the document written so far and leaves the writer empty.
    std::string TakeText();

  private:
    /// Appends RapidJSON's output to the document buffer.
    struct BufferSink {
        using Ch = char;
        std::string* buffer = nullptr;
        void Put(char c) { buffer->push_back(c); }
        void Flush() {}
    };
    /// One open object or array.
    struct Level {
        std::size_t count = 0;  ///< members or elements written so far
        bool isArray = false;
    };
    using ScalarWriter = rapidjson::Writer<BufferSink, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                           rapidjson::CrtAllocator, rapidjson::kWriteNoFlags>;

    void BeforeValue(bool isObject);
    void NewLineAndIndent();
    ScalarWriter& Scalar();

    std::string m_buffer;
    std::vector<Level> m_levels;
    BufferSink m_sink;
    ScalarWriter m_scalarWriter;
};

}  // namespace orv
