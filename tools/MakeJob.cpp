#include "tools/MakeJob.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "tools/JobFileText.h"
#include "tools/RawImage.h"

namespace orv::tools {

namespace fs = std::filesystem;

namespace {

void WriteWholeFile(const fs::path& path, const char* data, std::size_t size) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(data, static_cast<std::streamsize>(size));
        out.close();
    }
    if (!out) {
        const int error = errno;
        throw std::runtime_error("cannot write \"" + path.u8string() +
                                 "\": " + (error != 0 ? std::strerror(error) : "write failed"));
    }
}

}  // namespace

std::string MakeJob(const MakeJobOptions& options) {
    const RawImage image = LoadRawImage(options.image, options.page);

    std::error_code error;
    // Names are UTF-8 on every platform (on Windows path(string) and string() would take the
    // ANSI code page).
    const fs::path outDir = fs::absolute(fs::u8path(options.outDir), error);
    if (!error) {
        fs::create_directories(outDir, error);
    }
    if (error) {
        throw std::runtime_error("cannot create output folder \"" + options.outDir +
                                 "\": " + error.message());
    }
    // The job must work from any working folder, so every path in it is absolute.
    const std::string name =
        !options.name.empty() ? options.name
                              : fs::u8path(options.image).stem().u8string() +
                                    (options.pageGiven ? "-p" + std::to_string(options.page) : "");
    const fs::path bitmapPath = outDir / fs::u8path(name + ".raw");
    const fs::path jobPath = outDir / fs::u8path(name + ".job.json");
    const fs::path resultPath =
        outDir / fs::u8path(name + (options.useXml ? ".result.xml" : ".result.json"));

    JobDescription job;
    job.width = image.width;
    job.height = image.height;
    job.stride = image.stride;
    job.dpi = options.dpi.value_or(image.dpi);
    job.scale = options.scale;
    job.language = options.language;
    // The worker reads the job's paths as UTF-8 on every platform (on Windows string() would give
    // the ANSI code page).
    job.bitmapPath = bitmapPath.u8string();
    job.resultPath = resultPath.u8string();
    job.dataPath = outDir.lexically_normal().u8string();
    job.emitFloat = options.emitFloat;
    job.usePageCoords = options.usePageCoords;
    job.useXml = options.useXml;
    job.textZones = options.textZones;
    job.ignoreZones = options.ignoreZones;
    const std::string jobText = JobFileText(job);  // refuses bad paths before writing anything

    WriteWholeFile(bitmapPath, reinterpret_cast<const char*>(image.bytes.data()),
                   image.bytes.size());
    WriteWholeFile(jobPath, jobText.data(), jobText.size());
    return jobPath.u8string();
}

}  // namespace orv::tools
