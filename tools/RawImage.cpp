/*
 * Decodes an image file through leptonica into a packed red-green-blue byte buffer, and counts an
 * image file's pages. Each entry point opens the file to learn its format and, for a TIFF, its
 * page count. It then reads the page's size from the headers and checks it against the worker
 * limits before any pixels are decoded. LoadRawImage then decodes the chosen page, lays any alpha
 * on white, converts it to 32-bit and checks the decoded size again. Finally it copies each
 * pixel's three samples row by row. Every failure throws std::runtime_error with a message that
 * names the path.
 */
#include "tools/RawImage.h"

#include <allheaders.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "page_layout/LeptonicaHandles.h"
#include "tools/ImageHeaders.h"
#include "tools/WorkerLimits.h"

namespace orv::tools {

namespace {

constexpr l_uint32 kWhite = 0xFFFFFF00;  // leptonica's RGBA word for opaque white

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Builds "WHAT "PATH": DETAIL" and leaves out the colon part when detail is empty; e.g. ("cannot
// open image", "a.png", "No such file or directory") gives: cannot open image "a.png": No such
// file or directory.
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
        // errno is copied at once, before any other call can overwrite it.
        const int error = errno;
        Fail("cannot open image", path, std::strerror(error));
    }
    setMsgSeverity(L_SEVERITY_NONE);  // our own message says what went wrong
    return file;
}

l_int32 FormatOf(std::FILE* file) {
    l_int32 format = IFF_UNKNOWN;
    // A nonzero return means detection failed, and that is reported as IFF_UNKNOWN, which callers
    // treat as neither TIFF nor any other readable format.
    return findFileFormatStream(file, &format) == 0 ? format : IFF_UNKNOWN;
}

// Page count of an open TIFF; 0 when its directories cannot be read.
int CountTiffPages(std::FILE* file) {
    l_int32 count = 0;
    // FormatOf has already read from this stream, so it is rewound before the directories are
    // counted.
    std::rewind(file);
    return tiffGetCount(file, &count) == 0 ? count : 0;
}

std::string WithThousands(long long value) {
    std::string digits = std::to_string(value);
    // Inserts a comma every three digits counting from the right, moving leftwards so that earlier
    // insertions do not shift later positions; e.g. "12345678" (size 8) gets commas at 5 and then
    // at 2, giving "12,345,678". Three digits or fewer get none.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

// Refuses a page the worker could not take, before anything fills memory with its pixels.
void CheckPageSize(const std::string& path, const HeaderSize& size) {
    if (size.width < 1 || size.height < 1) {
        Fail("cannot decode image", path, "it holds no pixels");
    }
    if (size.width > kMaxSide || size.height > kMaxSide || size.decodedPixels > kMaxPixels) {
        // When the header's pixel count exceeds one frame's width x height, the message adds the
        // total as well.
        const bool frames = size.decodedPixels > size.width * size.height;
        throw std::runtime_error(
            "image \"" + path + "\" is too large for the worker: " + std::to_string(size.width) +
            " x " + std::to_string(size.height) + " pixels" +
            (frames ? " in its first frame, " + WithThousands(size.decodedPixels) + " in all"
                    : "") +
            " (it reads at most " + std::to_string(kMaxSide) + " per side and " +
            WithThousands(kMaxPixels) + " in all)");
    }
}

std::string PageOfTiff(int page) {
    return "cannot decode page " + std::to_string(page) + " of TIFF image";
}

}  // namespace

// A resolution outside the engine's range, such as 0 from a file that states none, becomes
// kDefaultDpi.
int UsableDpi(int resolution) {
    return resolution >= kMinDpi && resolution <= kMaxDpi ? resolution : kDefaultDpi;
}

int CountImagePages(const std::string& path, std::ostream& warnings) {
    const FilePtr file = OpenImage(path);
    const l_int32 format = FormatOf(file.get());
    if (L_FORMAT_IS_TIFF(format)) {
        const int count = CountTiffPages(file.get());
        if (count < 1) {
            Fail("cannot decode image", path, "no readable TIFF page");
        }
        // The page count still comes from tiffGetCount; the chain walk only decides whether to
        // warn, when it breaks off or finds a different number of directories.
        const TiffPageChain chain = WalkTiffPageChain(path);
        if (!chain.complete || chain.directories != count) {
            warnings << "ocr-make-job: warning: the list of pages of TIFF image \"" << path
                     << "\" breaks off after page " << count << "; any later page is lost"
                     << std::endl;
        }
        return count;
    }
    HeaderSize size;
    // For formats other than TIFF only the first header is read, to prove the file is an image;
    // the pixels are not decoded here.
    if (!ReadHeaderSize(path, format, 1, size)) {
        Fail("cannot decode image", path, kNotAnImage);
    }
    return 1;
}

RawImage LoadRawImage(const std::string& path, int page) {
    PixPtr decoded;
    {
        const FilePtr file = OpenImage(path);
        const l_int32 format = FormatOf(file.get());
        const bool tiff = L_FORMAT_IS_TIFF(format);
        const int pages = tiff ? CountTiffPages(file.get()) : 1;
        // A TIFF whose directories cannot be counted (pages 0) passes this check and is judged by
        // its header below; e.g. page 3 of a two-page TIFF fails with "it has 2 pages".
        if (page < 1 || (page > pages && pages > 0)) {
            Fail("no page " + std::to_string(page) + " in image", path,
                 "it has " + std::to_string(pages) + (pages == 1 ? " page" : " pages"));
        }
        HeaderSize size;
        if (!ReadHeaderSize(path, format, page, size)) {
            if (tiff && pages > 0) {
                Fail(PageOfTiff(page), path, "its header cannot be read");
            }
            Fail("cannot decode image", path, tiff ? "no readable TIFF page" : kNotAnImage);
        }
        CheckPageSize(path, size);
        // pixReadTiff numbers pages from 0, so page 1 is index 0.
        decoded.reset(tiff ? pixReadTiff(path.c_str(), page - 1) : pixRead(path.c_str()));
        if (!decoded && tiff) {
            Fail(PageOfTiff(page), path,
                 "its pixels cannot be read (damaged, or compressed in a form this build lacks)");
        }
    }
    // A failed decode that is not a TIFF is reported here, with the generic message.
    if (!decoded) {
        Fail("cannot decode image", path, kNotAnImage);
    }
    // Only 32-bit images with four samples carry alpha, and only they may be blended.
    const bool hasAlpha = pixGetDepth(decoded.get()) == 32 && pixGetSpp(decoded.get()) == 4;
    const PixPtr opaque(hasAlpha ? pixAlphaBlendUniform(decoded.get(), kWhite)
                                 : pixClone(decoded.get()));
    // A failed blend leaves opaque null, so the conversion is skipped and the error below is
    // raised.
    const PixPtr rgb(opaque ? pixConvertTo32(opaque.get()) : nullptr);
    if (!rgb) {
        Fail("cannot convert image to 24-bit colour", path);
    }

    RawImage image;
    image.width = static_cast<int>(pixGetWidth(rgb.get()));
    image.height = static_cast<int>(pixGetHeight(rgb.get()));
    // The decoded size counts, whatever the header said.
    CheckPageSize(path, {image.width, image.height, 1LL * image.width * image.height});
    const long long stride = 3LL * image.width;
    image.stride = static_cast<int>(stride);
    // The resolution is read from the decoded page, since it is the page that carries what the
    // file states.
    image.dpi = UsableDpi(pixGetXRes(decoded.get()));

    image.bytes.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(image.height));
    const l_uint32* data = pixGetData(rgb.get());
    const l_int32 wordsPerLine = pixGetWpl(rgb.get());
    std::uint8_t* out = image.bytes.data();
    for (int row = 0; row < image.height; ++row) {
        // A leptonica row spans wordsPerLine 32-bit words, which may be more than width, so each
        // row start is found from it. The output instead is packed, e.g. 15 bytes per row for a
        // width of 5.
        const l_uint32* line = data + static_cast<std::ptrdiff_t>(row) * wordsPerLine;
        for (int column = 0; column < image.width; ++column) {
            l_int32 red = 0, green = 0, blue = 0;
            // Only red, green and blue are taken from each word; any alpha sample is dropped.
            extractRGBValues(line[column], &red, &green, &blue);
            *out++ = static_cast<std::uint8_t>(red);
            *out++ = static_cast<std::uint8_t>(green);
            *out++ = static_cast<std::uint8_t>(blue);
        }
    }
    return image;
}

}  // namespace orv::tools
