#pragma once

// Files the fuzz targets share with their seeds: a fixed folder (the seeds name paths in it, so it
// cannot be a fresh scratch folder) holding a small valid bitmap, a folder and a FIFO, plus
// per-process file names so that parallel runs never write each other's files.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orv::test {

/// The folder the seed corpora point into.
inline const std::filesystem::path& SeedFolder() {
    static const std::filesystem::path folder = "/tmp/orv-fuzz";
    return folder;
}

/// The bitmap every seed names: 4 x 2 pixels of 24-bit colour, stride 12 (24 bytes).
inline std::filesystem::path SeedBitmapPath() {
    return SeedFolder() / "page.raw";
}

/// Writes `bytes` to `path` whole; aborts when it cannot, as nothing can be fuzzed then.
inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

/// Reads the whole file at `path`; empty when it is missing.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Creates the seed folder's fixed contents. Parallel processes write the same bytes; each
/// writes its own temporary file first and renames it, so no reader sees half a bitmap.
inline void PrepareSeedFolder() {
    namespace fs = std::filesystem;
    fs::create_directories(SeedFolder() / "folder");
    const fs::path own = SeedFolder() / ("page.raw." + std::to_string(::getpid()));
    WriteWholeFile(own, std::string(24, '\x80'));
    fs::rename(own, SeedBitmapPath());
    const fs::path fifo = SeedFolder() / "fifo";
    if (!fs::exists(fifo)) {
        ::mkfifo(fifo.c_str(), 0600);  // a lost race leaves the other process's FIFO
    }
}

/// A file name of this process in the seed folder.
inline std::filesystem::path OwnSeedFolderFile(const std::string& name) {
    return SeedFolder() / (std::to_string(::getpid()) + "-" + name);
}

}  // namespace orv::test
