/*
 * Turns a JobDescription into an indented JSON object with a trailing newline, its keys in a fixed
 * order. Each text member is first checked with a separate validating RapidJSON Writer. The first
 * value that is not valid UTF-8 throws std::invalid_argument, which names the key and quotes the
 * value, and the partly built text is dropped.
 */
#include "tools/JobFileText.h"

#include <rapidjson/encodings.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <stdexcept>

namespace orv::tools {

namespace {

using JobWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The worker decodes its paths from UTF-8; a Writer that validates the encoding refuses the
// rest. (PrettyWriter cannot take that flag itself in this RapidJSON version.)
bool IsValidUtf8(const std::string& text) {
    // The validator writes into its own scratch buffer, which is thrown away; only whether String
    // accepts the bytes matters.
    rapidjson::StringBuffer scratch;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                      rapidjson::CrtAllocator, rapidjson::kWriteValidateEncodingFlag>
        validator(scratch);
    // The length is passed explicitly, so the whole string is checked, including any NUL bytes
    // inside it.
    return validator.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void WriteString(JobWriter& writer, const char* key, const std::string& value) {
    // Checked before the key is written, so a refused value stops the job text at once instead of
    // leaving a key without a value.
    if (!IsValidUtf8(value)) {
        throw std::invalid_argument(std::string("the job's ") + key + " \"" + value +
                                    "\" is not valid UTF-8");
    }
    writer.Key(key);
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

void WriteInt(JobWriter& writer, const char* key, int value) {
    writer.Key(key);
    writer.Int(value);
}

void WriteBool(JobWriter& writer, const char* key, bool value) {
    writer.Key(key);
    writer.Bool(value);
}

}  // namespace

std::string JobFileText(const JobDescription& job) {
    rapidjson::StringBuffer buffer;
    JobWriter writer(buffer);
    writer.SetIndent(' ', 4);
    writer.StartObject();
    WriteBool(writer, "emitFloatCoords", job.emitFloat);
    WriteInt(writer, "width", job.width);
    WriteInt(writer, "height", job.height);
    WriteInt(writer, "stride", job.stride);
    WriteInt(writer, "dpi", job.dpi);
    // The single scale text is written under both scalar_w and scalar_h, so the two directions
    // always match.
    WriteString(writer, "scalar_w", job.scale);
    WriteString(writer, "scalar_h", job.scale);
    WriteString(writer, "language", job.language);
    WriteString(writer, "bitmap_path", job.bitmapPath);
    WriteString(writer, "result_path", job.resultPath);
    WriteString(writer, "data_path", job.dataPath);
    WriteBool(writer, "use_page_coords", job.usePageCoords);
    WriteBool(writer, "use_xml", job.useXml);
    WriteString(writer, "txt_zones", job.textZones);
    WriteString(writer, "ignore_zones", job.ignoreZones);
    writer.EndObject();
    // GetSize gives the exact length of the JSON text, and the newline ends the file's last line.
    return std::string(buffer.GetString(), buffer.GetSize()) + '\n';
}

}  // namespace orv::tools
