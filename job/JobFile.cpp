#include "job/JobFile.h"

#include "Common/StackBackedStorage.h"
#include "job/FileIO.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace orv {

namespace {

constexpr char kMissing[] = " entry is missing";
constexpr char kWrongType[] = " has wrong type";
constexpr char kNotPositive[] = " cannot be 0 or negative";
constexpr char kWrongFormat[] = " has wrong format";
constexpr char kWrongCount[] = " has wrong number of elements";

[[noreturn]] void FailMember(const char* key, const char* ending) {
    throw std::runtime_error(std::string("Malformed input JSON: \"") + key + "\"" + ending);
}

[[noreturn]] void FailDocument(const UString& path) {
    throw std::runtime_error("Malformed input JSON \"" + path.ToUTF8String() + "\"");
}

// How a text that is not UTF-8 begins: its byte-order mark or, without one, where the NUL bytes
// of its first ASCII characters fall.
constexpr int kNonNul = -1;
struct EncodingStart {
    int bytes[4];  // kNonNul: any byte but NUL
    size_t length;
    const char* name;
};
// Longer marks first: FF FE 00 00 begins with the mark of UTF-16 LE.
constexpr EncodingStart kForeignEncodings[] = {
    {{0x00, 0x00, 0xFE, 0xFF}, 4, "UTF-32 (big-endian, with byte-order mark)"},
    {{0xFF, 0xFE, 0x00, 0x00}, 4, "UTF-32 (little-endian, with byte-order mark)"},
    {{0xFE, 0xFF}, 2, "UTF-16 (big-endian, with byte-order mark)"},
    {{0xFF, 0xFE}, 2, "UTF-16 (little-endian, with byte-order mark)"},
    {{0x00, 0x00, 0x00, kNonNul}, 4, "UTF-32 (big-endian)"},
    {{kNonNul, 0x00, 0x00, 0x00}, 4, "UTF-32 (little-endian)"},
    {{0x00, kNonNul}, 2, "UTF-16 (big-endian)"},
    {{kNonNul, 0x00}, 2, "UTF-16 (little-endian)"},
};

bool StartsAs(std::string_view bytes, const EncodingStart& start) {
    if (bytes.size() < start.length) {
        return false;
    }
    for (size_t i = 0; i < start.length; ++i) {
        const int byte = static_cast<unsigned char>(bytes[i]);
        if (start.bytes[i] == kNonNul ? byte == 0 : byte != start.bytes[i]) {
            return false;
        }
    }
    return true;
}

// The name of the encoding `bytes` are in when it is not UTF-8; null otherwise.
const char* ForeignEncoding(std::string_view bytes) {
    for (const EncodingStart& start : kForeignEncodings) {
        if (StartsAs(bytes, start)) {
            return start.name;
        }
    }
    return nullptr;
}

[[noreturn]] void FailBitmap(const UString& path) {
    throw std::runtime_error("Malformed input bitmap \"" + path.ToUTF8String() + "\"");
}

// The member, or null when it is absent (and optional). The first of duplicated keys counts.
const rapidjson::Value* FindEntry(const rapidjson::Value& object, const char* key, bool optional) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd()) {
        if (!optional) {
            FailMember(key, kMissing);
        }
        return nullptr;
    }
    return &member->value;
}

std::string StringOf(const rapidjson::Value& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

std::istringstream ClassicStream(const std::string& text) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    return stream;
}

bool OnlyWhitespaceFrom(const std::string& text, size_t position) {
    return position >= text.size() ||
           text.find_first_not_of(" \t\n\v\f\r", position) == std::string::npos;
}

void ReadGeometryBitmap(JobOptions::Fields& fields, const UString& bitmapPath) {
    const std::int64_t expected = static_cast<std::int64_t>(fields.stride) * fields.height;
    // The size is a signed 32-bit quantity everywhere downstream; a larger one would wrap.
    if (expected > std::numeric_limits<Int32>::max()) {
        FailBitmap(bitmapPath);
    }
    ReadFileBytes(bitmapPath, fields.bitmap);
    if (static_cast<std::uint64_t>(fields.bitmap.size()) != static_cast<std::uint64_t>(expected)) {
        FailBitmap(bitmapPath);
    }
}

}  // namespace

bool ReadBoolEntry(const rapidjson::Value& object, const char* key, bool optional, bool& value) {
    const rapidjson::Value* entry = FindEntry(object, key, optional);
    if (entry == nullptr) {
        return false;
    }
    if (!entry->IsBool()) {
        FailMember(key, kWrongType);
    }
    value = entry->GetBool();
    return true;
}

bool ReadPositiveIntEntry(const rapidjson::Value& object, const char* key, bool optional,
                          Int32& value) {
    const rapidjson::Value* entry = FindEntry(object, key, optional);
    if (entry == nullptr) {
        return false;
    }
    // The parser keeps a number written with a fraction or an exponent as a double, and one
    // outside the signed 32-bit range as a wider integer; neither is an int here.
    if (!entry->IsInt()) {
        FailMember(key, kWrongType);
    }
    value = entry->GetInt();
    if (value < 1) {
        FailMember(key, kNotPositive);
    }
    return true;
}

bool ReadStringEntry(const rapidjson::Value& object, const char* key, bool optional,
                     std::string& value) {
    const rapidjson::Value* entry = FindEntry(object, key, optional);
    if (entry == nullptr) {
        return false;
    }
    if (!entry->IsString()) {
        FailMember(key, kWrongType);
    }
    value = entry->GetString();  // up to the first NUL character
    return true;
}

bool ReadPathEntry(const rapidjson::Value& object, const char* key, bool optional, UString& value) {
    const rapidjson::Value* entry = FindEntry(object, key, optional);
    if (entry == nullptr) {
        return false;
    }
    if (!entry->IsString()) {
        FailMember(key, kWrongType);
    }
    value = UString(entry->GetString(), static_cast<size_t>(entry->GetStringLength()));
    return true;
}

bool ReadPositiveRealEntry(const rapidjson::Value& object, const char* key, bool optional,
                           double& value) {
    const rapidjson::Value* entry = FindEntry(object, key, optional);
    if (entry == nullptr) {
        return false;
    }
    if (!entry->IsString()) {
        FailMember(key, kWrongType);
    }
    std::istringstream stream = ClassicStream(StringOf(*entry));
    double number = 0.0;
    stream >> number;
    // Whatever the stream accepts beyond decimal notation (infinities, NaN) is not a scale
    // factor either.
    if (stream.fail() || !std::isfinite(number)) {
        FailMember(key, kWrongFormat);
    }
    if (!stream.eof()) {
        FailMember(key, kWrongFormat);
    }
    if (!(number > 0.0)) {
        FailMember(key, kNotPositive);
    }
    value = number;
    return true;
}

bool ReadRectListEntry(const rapidjson::Value& object, const char* key, bool optional,
                       std::vector<Int32>& value) {
    const rapidjson::Value* entry = FindEntry(object, key, optional);
    if (entry == nullptr) {
        return false;
    }
    if (!entry->IsString()) {
        FailMember(key, kWrongType);
    }
    value.clear();
    const std::string text = StringOf(*entry);
    std::istringstream stream = ClassicStream(text);
    for (;;) {
        // Where this extraction starts; once the stream is at its end nothing is left.
        const size_t start = stream.eof() ? text.size() : static_cast<size_t>(stream.tellg());
        Int32 number = 0;
        if (stream >> number) {
            value.push_back(number);
            if (!stream.eof() && stream.peek() == ',') {
                stream.get();
            }
            continue;
        }
        // Only running out of text ends the list; a failure on a character (including a
        // number too large for 32 bits or a lone sign) is a format error.
        const bool atEnd = stream.eof() && OnlyWhitespaceFrom(text, start);
        if (!atEnd) {
            value.clear();
            FailMember(key, kWrongFormat);
        }
        if (value.size() % 4 != 0) {
            value.clear();
            FailMember(key, kWrongCount);
        }
        return true;
    }
}

JobJsonText ReadJobJsonText(std::string_view bytes) {
    JobJsonText text;
    // A job file written in UTF-16 or UTF-32 (as PowerShell 5's `>` and Out-File write text) is
    // refused with what it is, so that the host sees why; UTF-8 is the job file's one encoding.
    if (const char* found = ForeignEncoding(bytes)) {
        text.encodingReport = std::string(found) + " text; a job file is UTF-8";
        return text;
    }
    // A UTF-8 byte-order mark (Windows tools write one) is no part of the JSON text.
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        bytes.remove_prefix(kUtf8Mark.size());
    }
    // JSON text never holds a raw NUL byte; one would end a parse early and let whatever follows
    // it pass unseen.
    text.readable = bytes.find('\0') == std::string_view::npos;
    text.json = bytes;
    return text;
}

void ReadJobFile(JobOptions& options, const UString& path) {
    std::vector<unsigned char> bytes;
    ReadFileBytes(path, bytes);
    const JobJsonText job = ReadJobJsonText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!job.encodingReport.empty()) {
        throw std::runtime_error("Malformed input JSON \"" + path.ToUTF8String() +
                                 "\": " + job.encodingReport);
    }
    if (!job.readable || job.json.size() >= StackBackedStorage<256>::kMaxCapacity) {
        FailDocument(path);
    }
    StackBackedStorage<256> text;
    text.Append(reinterpret_cast<const unsigned char*>(job.json.data()),
                static_cast<UInt32>(job.json.size()));
    bytes.clear();
    bytes.shrink_to_fit();

    // Strict grammar of the default flags; the iterative parser only keeps deeply nested
    // input from exhausting the call stack.
    rapidjson::Document document;
    document.ParseInsitu<rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag>(
        reinterpret_cast<char*>(text.Data()));
    if (document.HasParseError() || !document.IsObject()) {
        FailDocument(path);
    }

    JobOptions::Fields fields;
    ReadBoolEntry(document, "emitFloatCoords", true, fields.emitFloatCoords);
    ReadPositiveIntEntry(document, "width", false, fields.width);
    ReadPositiveIntEntry(document, "height", false, fields.height);
    ReadPositiveIntEntry(document, "stride", false, fields.stride);
    ReadPositiveIntEntry(document, "dpi", false, fields.dpi);
    ReadPositiveRealEntry(document, "scalar_w", false, fields.scalar_w);
    ReadPositiveRealEntry(document, "scalar_h", false, fields.scalar_h);
    ReadStringEntry(document, "language", true, fields.language);

    UString bitmapPath;
    ReadPathEntry(document, "bitmap_path", false, bitmapPath);
    ReadGeometryBitmap(fields, bitmapPath);

    ReadPathEntry(document, "result_path", false, fields.result_path);
    UString dataPath;
    ReadPathEntry(document, "data_path", false, dataPath);  // tested only

    ReadBoolEntry(document, "use_page_coords", true, fields.use_page_coords);
    bool autoRotate = false;
    ReadBoolEntry(document, "auto_rotate", true, autoRotate);  // tested only
    ReadBoolEntry(document, "use_xml", true, fields.use_xml);

    ReadRectListEntry(document, "txt_zones", true, fields.txt_zones);
    ReadRectListEntry(document, "ignore_zones", true, fields.ignore_zones);
    options = JobOptions(std::move(fields));
}

}  // namespace orv
