// ocr-show: draws a result document over the page it was read from.

#include <allheaders.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/ReplaceFile.h"
#include "tools/ResultOverlay.h"
#include "tools/ResultReader.h"
#include "tools/ShowOptions.h"
#include "tools/ToolVersion.h"

namespace {

using orv::PixPtr;

void WritePng(PIX* picture, const std::string& path) {
    l_uint8* data = nullptr;
    size_t size = 0;
    // The PNG is built in memory first, so the output file is replaced only after encoding
    // succeeds.
    if (pixWriteMem(&data, &size, picture, IFF_PNG) != 0) {
        throw std::runtime_error("cannot write \"" + path + "\": the PNG could not be made");
    }
    const std::string png(reinterpret_cast<const char*>(data), size);
    // leptonica's buffer is freed right after it has been copied into png.
    lept_free(data);
    orv::tools::ReplaceFile(path, png);
}

void Show(const orv::tools::ShowOptions& options) {
    // The output path is checked before the result and the image are read.
    orv::tools::CheckOutputFile(options.output);
    const orv::tools::CoordinateConvention convention =
        orv::tools::ResolveConvention(options.conventions);
    const orv::OCRPage page = orv::tools::ReadResultFile(options.result);

    setMsgSeverity(L_SEVERITY_NONE);  // our own messages say what went wrong
    // Probing with fopen separates an image that cannot be opened from one that cannot be decoded,
    // since leptonica's own messages are silenced.
    if (FILE* file = std::fopen(options.image.c_str(), "rb")) {
        std::fclose(file);
    } else {
        throw std::runtime_error("cannot open image \"" + options.image + "\"");
    }
    const PixPtr image(pixRead(options.image.c_str()));
    if (!image) {
        throw std::runtime_error("cannot decode image \"" + options.image + "\"");
    }
    const orv::tools::PageBoxes boxes =
        orv::tools::LocateBoxes(page, convention, static_cast<int>(pixGetHeight(image.get())));
    const PixPtr picture = orv::tools::DrawOverlay(image.get(), boxes);
    // A drawing failure, which comes back as a null picture, is reported with the image's path.
    if (!picture) {
        throw std::runtime_error("cannot draw over \"" + options.image + "\"");
    }
    WritePng(picture.get(), options.output);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    orv::tools::ShowOptions options;
    try {
        options = orv::tools::ParseShowArguments(args);
    } catch (const std::exception& error) {
        std::cerr << "ocr-show: " << error.what() << '\n'
                  << orv::tools::HelpHint("ocr-show") << std::endl;
        return 1;
    }
    if (options.help) {
        std::cout << orv::tools::kShowUsage;
        return 0;
    }
    if (options.version) {
        std::cout << orv::tools::VersionLine("ocr-show") << std::endl;
        return 0;
    }
    try {
        Show(options);
    } catch (const std::exception& error) {
        std::cerr << "ocr-show: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
