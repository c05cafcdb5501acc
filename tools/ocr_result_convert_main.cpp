// ocr-result-convert: writes the results of a document's pages as a searchable PDF, hOCR or ALTO.

#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/AltoDocument.h"
#include "tools/ConvertOptions.h"
#include "tools/ConvertedDocument.h"
#include "tools/HocrDocument.h"
#include "tools/ReplaceFile.h"
#include "tools/ResultReader.h"
#include "tools/SearchablePdf.h"
#include "tools/ToolVersion.h"

namespace {

namespace fs = std::filesystem;
using orv::tools::ConvertFormat;

// The output replaces the file at its path; that must never be the input itself.
void RefuseToOverwriteInput(const orv::tools::ConvertOptions& options) {
    // These error_code overloads never throw. When exists fails it returns false, and the check is
    // skipped.
    std::error_code error;
    // equivalent also catches the same file reached by another path, such as a link or a relative
    // name. It runs only when the output already exists.
    if (fs::exists(options.output, error) && fs::equivalent(options.output, options.input, error)) {
        throw std::runtime_error("the output \"" + options.output + "\" is the input itself");
    }
}

std::string GlyphlessFont() {
    std::string bytes;
    std::string error;
    // An empty font file is refused as well. The message falls back to "empty" when ReadWholeFile
    // gives no error text.
    if (!orv::tools::ReadWholeFile(ORV_GLYPHLESS_FONT, bytes, error) || bytes.empty()) {
        throw std::runtime_error(std::string("cannot read the glyphless font \"") +
                                 ORV_GLYPHLESS_FONT + "\": " + (error.empty() ? "empty" : error));
    }
    return bytes;
}

void Convert(const orv::tools::ConvertOptions& options) {
    // The output path is checked before any reading work, so a bad output fails fast.
    orv::tools::CheckOutputFile(options.output);
    RefuseToOverwriteInput(options);
    const orv::tools::CoordinateConvention convention =
        orv::tools::ResolveConvention(options.conventions);
    orv::tools::ConvertedDocument document = orv::tools::ReadConvertedDocument(
        options.results, orv::tools::kNoResult, options.input, options.dpi, convention);
    document.languageTag = options.languageTag;
    std::string bytes;
    switch (options.format) {
        case ConvertFormat::kHocr:
            bytes = orv::tools::HocrDocument(document);
            break;
        case ConvertFormat::kAlto:
            bytes = orv::tools::AltoDocument(document);
            break;
        case ConvertFormat::kPdf:
            // The font file is read only when PDF output is asked for.
            bytes = orv::tools::SearchablePdf(document.source, document.texts, GlyphlessFont());
            break;
    }
    orv::tools::ReplaceFile(options.output, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    orv::tools::ConvertOptions options;
    try {
        options = orv::tools::ParseConvertArguments(args);
    } catch (const std::exception& error) {
        // Only argument errors get the help hint; errors from the run itself are printed without
        // it.
        std::cerr << "ocr-result-convert: " << error.what() << '\n'
                  << orv::tools::HelpHint("ocr-result-convert") << std::endl;
        return 1;
    }
    if (options.help) {
        std::cout << orv::tools::kConvertUsage;
        return 0;
    }
    if (options.version) {
        std::cout << orv::tools::VersionLine("ocr-result-convert") << std::endl;
        return 0;
    }
    try {
        Convert(options);
    } catch (const std::exception& error) {
        std::cerr << "ocr-result-convert: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
