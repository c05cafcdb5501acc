#pragma once

#include "Common/OrvTypes.h"
#include "Common/UStringImpl.h"
#include "job/JobOptions.h"

#include <rapidjson/document.h>

#include <string>
#include <string_view>
#include <vector>

namespace orv {

/// A job file's bytes as the worker takes them: UTF-8 JSON text, a byte-order mark before it
/// dropped. UTF-16 and UTF-32 text and raw NUL bytes, which no JSON text holds, are refused.
struct JobJsonText {
    bool readable = false;       ///< `json` holds the job's JSON text
    std::string_view json;       ///< the bytes past a UTF-8 byte-order mark, when readable
    std::string encodingReport;  ///< why UTF-16 or UTF-32 text is refused, for a report
};

/// The JSON text of a job file's `bytes`, which it points into: the one way every program reads
/// a job file.
JobJsonText ReadJobJsonText(std::string_view bytes);

/// Reads, parses and validates the job file at `path`, loads its bitmap and fills `options`.
/// Throws std::runtime_error with the first failing member's text.
void ReadJobFile(JobOptions& options, const UString& path);

// Member readers. Each returns true when it stored a value and false when an optional member
// is absent (the target keeps its value); a required absent member throws.

/// A JSON boolean.
bool ReadBoolEntry(const rapidjson::Value& object, const char* key, bool optional, bool& value);
/// A JSON integer (no fraction, no exponent) from 1 to 2147483647.
bool ReadPositiveIntEntry(const rapidjson::Value& object, const char* key, bool optional,
                          Int32& value);
/// A JSON string, kept as its UTF-8 bytes up to the first NUL character.
bool ReadStringEntry(const rapidjson::Value& object, const char* key, bool optional,
                     std::string& value);
/// A JSON string decoded from UTF-8 into a UTF-16 path.
bool ReadPathEntry(const rapidjson::Value& object, const char* key, bool optional, UString& value);
/// A JSON string holding one decimal real greater than 0.
bool ReadPositiveRealEntry(const rapidjson::Value& object, const char* key, bool optional,
                           double& value);
/// A JSON string of comma-separated integers, a multiple of four of them.
bool ReadRectListEntry(const rapidjson::Value& object, const char* key, bool optional,
                       std::vector<Int32>& value);

}  // namespace orv
