#include "tools/RawImage.h"

#include <allheaders.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "page_layout/LeptonicaHandles.h"

namespace orv::tools {

namespace {

constexpr int kMinUsableDpi = 72;
constexpr int kMaxUsableDpi = 1200;
constexpr l_uint32 kWhite = 0xFFFFFF00;  // leptonica's RGBA word for opaque white

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void Fail(const std::string& what, const std::string& path,
                       const std::string& detail = {}) {
    throw std::runtime_error(what + " \"" + path + "\"" + (detail.empty() ? "" : ": " + detail));
}

using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr const char* kNotAnImage = "not a readable PNG, JPEG, TIFF, PNM, BMP, GIF or WebP file";

// Tells a missing or unreadable file apart from one that is not an image.
FilePtr OpenImage(const std::string& path) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int error = errno;
        Fail("cannot open image", path, std::strerror(error));
    }
    setMsgSeverity(L_SEVERITY_NONE);  // our own message says what went wrong
    return file;
}

bool IsTiff(std::FILE* file) {
    l_int32 format = IFF_UNKNOWN;
    return findFileFormatStream(file, &format) == 0 && L_FORMAT_IS_TIFF(format);
}

// Page count of an open TIFF; 0 when its directories cannot be read.
int CountTiffPages(std::FILE* file) {
    l_int32 count = 0;
    std::rewind(file);
    return tiffGetCount(file, &count) == 0 ? count : 0;
}

}  // namespace

int CountImagePages(const std::string& path) {
    const FilePtr file = OpenImage(path);
    if (IsTiff(file.get())) {
        const int count = CountTiffPages(file.get());
        if (count < 1) {
            Fail("cannot decode image", path, "no readable TIFF page");
        }
        return count;
    }
    l_int32 width = 0;
    l_int32 height = 0;
    if (pixReadHeader(path.c_str(), nullptr, &width, &height, nullptr, nullptr, nullptr) != 0) {
        Fail("cannot decode image", path, kNotAnImage);
    }
    return 1;
}

RawImage LoadRawImage(const std::string& path, int page) {
    PixPtr decoded;
    {
        const FilePtr file = OpenImage(path);
        const bool tiff = IsTiff(file.get());
        const int pages = tiff ? CountTiffPages(file.get()) : 1;
        if (page < 1 || (page > pages && pages > 0)) {
            Fail("no page " + std::to_string(page) + " in image", path,
                 "it has " + std::to_string(pages) + (pages == 1 ? " page" : " pages"));
        }
        decoded.reset(tiff ? pixReadTiff(path.c_str(), page - 1) : pixRead(path.c_str()));
    }
    if (!decoded) {
        Fail("cannot decode image", path, kNotAnImage);
    }
    // Only 32-bit images with four samples carry alpha, and only they may be blended.
    const bool hasAlpha = pixGetDepth(decoded.get()) == 32 && pixGetSpp(decoded.get()) == 4;
    const PixPtr opaque(hasAlpha ? pixAlphaBlendUniform(decoded.get(), kWhite)
                                 : pixClone(decoded.get()));
    const PixPtr rgb(opaque ? pixConvertTo32(opaque.get()) : nullptr);
    if (!rgb) {
        Fail("cannot convert image to 24-bit colour", path);
    }

    RawImage image;
    image.width = static_cast<int>(pixGetWidth(rgb.get()));
    image.height = static_cast<int>(pixGetHeight(rgb.get()));
    const long long stride = 3LL * image.width;
    if (image.width < 1 || image.height < 1 ||
        stride * image.height > std::numeric_limits<std::int32_t>::max()) {
        Fail("image is too large for a job (3 x width x height must stay below 2^31)", path);
    }
    image.stride = static_cast<int>(stride);
    const int resolution = pixGetXRes(decoded.get());
    if (resolution >= kMinUsableDpi && resolution <= kMaxUsableDpi) {
        image.dpi = resolution;
    }

    image.bytes.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(image.height));
    const l_uint32* data = pixGetData(rgb.get());
    const l_int32 wordsPerLine = pixGetWpl(rgb.get());
    std::uint8_t* out = image.bytes.data();
    for (int row = 0; row < image.height; ++row) {
        const l_uint32* line = data + static_cast<std::ptrdiff_t>(row) * wordsPerLine;
        for (int column = 0; column < image.width; ++column) {
            l_int32 red = 0, green = 0, blue = 0;
            extractRGBValues(line[column], &red, &green, &blue);
            *out++ = static_cast<std::uint8_t>(red);
            *out++ = static_cast<std::uint8_t>(green);
            *out++ = static_cast<std::uint8_t>(blue);
        }
    }
    return image;
}

}  // namespace orv::tools
