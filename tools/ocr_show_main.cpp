// ocr-show: draws a result document over the page it was read from.

#include <allheaders.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "Common/Exception.h"
#include "Common/UStringImpl.h"
#include "job/FileIO.h"
#include "tools/ResultOverlay.h"
#include "tools/ResultReader.h"
#include "tools/ShowOptions.h"

namespace {

using orv::PixPtr;

std::string CannotWrite(const std::string& path) {
    return "cannot write \"" + path + "\": ";
}

// The picture replaces only a file: a folder, a device such as /dev/null, a pipe or a socket
// there (or where a symbolic link there leads) is refused before any work is done.
void CheckOutput(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code unknown;  // the writing reports it
    const fs::file_type type = fs::status(path, unknown).type();
    if (!unknown && type != fs::file_type::regular && type != fs::file_type::not_found) {
        throw std::runtime_error(CannotWrite(path) + (type == fs::file_type::directory
                                                          ? "it is a folder"
                                                          : "it is not a regular file"));
    }
}

// Written as the worker writes its result: into a file beside the destination, flushed, then
// moved over it in one step, so a failed run never leaves a half-written PNG under the name asked
// for; a symbolic link keeps pointing at the new picture.
void WritePng(PIX* picture, const std::string& path) {
    l_uint8* data = nullptr;
    size_t size = 0;
    if (pixWriteMem(&data, &size, picture, IFF_PNG) != 0) {
        throw std::runtime_error(CannotWrite(path) + "the PNG could not be made");
    }
    const std::string png(reinterpret_cast<const char*>(data), size);
    lept_free(data);
    orv::UString target;
    try {
        target = orv::UString(path.data(), path.size());
    } catch (const orv::Uni::UnicodeException&) {
        throw std::runtime_error(CannotWrite(path) + "its name is not valid UTF-8");
    }
    try {
        orv::WriteFileBytes(target, png);
    } catch (const std::runtime_error& error) {
        // The file layer's report names the path and ends with the reason.
        const std::string report = error.what();
        const auto reason = report.rfind("\": ");
        throw std::runtime_error(
            CannotWrite(path) + (reason == std::string::npos ? report : report.substr(reason + 3)));
    }
}

void Show(const orv::tools::ShowOptions& options) {
    CheckOutput(options.output);
    const orv::tools::CoordinateConvention convention =
        options.job.empty() ? options.convention : orv::tools::ReadJobConvention(options.job);
    const orv::OCRPage page = orv::tools::ReadResultFile(options.result);

    setMsgSeverity(L_SEVERITY_NONE);  // our own messages say what went wrong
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
        std::cerr << "ocr-show: " << error.what() << '\n' << orv::tools::kShowUsage;
        return 1;
    }
    if (options.help) {
        std::cout << orv::tools::kShowUsage;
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
