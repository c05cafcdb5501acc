#pragma once

// Command line of ocr-result-convert: which results of which document to write in which format,
// and how the results' job mapped pixels to output units.

#include <optional>
#include <string>
#include <vector>

#include "tools/ConventionOptions.h"

namespace orv::tools {

/// The formats the converter writes.
enum class ConvertFormat { kPdf, kHocr, kAlto };

/// Everything the command line sets.
struct ConvertOptions {
    std::vector<std::string>
        results;  ///< one per page, in page order; kNoResult for a page not read
    ConvertFormat format = ConvertFormat::kPdf;
    std::string input;               ///< the image, TIFF or PDF the results were read from
    std::string output;              ///< the file to write
    std::optional<int> dpi;          ///< resolution of the pages' bitmaps, when given
    std::string languageTag = "en";  ///< the first --lang code as a BCP 47 tag
    ConventionOptions conventions;   ///< how the results' job mapped pixels
    bool help = false;               ///< only show the usage text
    bool version = false;            ///< only show the version
};

/// The RESULT argument that stands for a page that was not read.
inline constexpr const char* kNoResult = "-";

/// The usage text shown by --help and after a command-line error.
extern const std::string kConvertUsage;

/// Reads the arguments after the program name; throws std::invalid_argument with one clear
/// message on any mistake.
ConvertOptions ParseConvertArguments(const std::vector<std::string>& args);

}  // namespace orv::tools
