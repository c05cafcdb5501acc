/*
 * Opens a source file and measures its pages, mostly without decoding any pixels. The first five
 * bytes decide the route: "%PDF-" goes to qpdf, which parses the whole document and keeps it on
 * the result. Anything else goes to leptonica's format detection, which reads TIFF pages header by
 * header and other images by their header plus the resolution they state. Every failure becomes an
 * InputError naming the path, and errors thrown by qpdf are rewritten into the same form.
 */
#include "tools/SourceDocument.h"

#include <allheaders.h>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "page_layout/LeptonicaHandles.h"
#include "tools/RawImage.h"

namespace orv::tools {

namespace {

constexpr double kPointsPerInch = 72.0;

// Our own report, passed on as it is where the library's are caught.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& path, const std::string& detail) {
    throw InputError("cannot read input \"" + path + "\": " + detail);
}

// unique_ptr calls its deleter only for a non-null pointer, so fclose never sees null.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenFile(const std::string& path) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        // errno is copied at once, before building the message can change it.
        const int error = errno;
        Fail(path, std::strerror(error));
    }
    return file;
}

bool StartsAsPdf(std::FILE* file) {
    // All five bytes must match, so a file shorter than five bytes is treated as not a PDF.
    char head[5] = {};
    const bool pdf = std::fread(head, 1, sizeof head, file) == sizeof head &&
                     std::memcmp(head, "%PDF-", sizeof head) == 0;
    // Rewinding lets format detection and the resolution readers start from byte 0.
    std::rewind(file);
    return pdf;
}

// ---- PDF

int Rotation(QPDFPageObjectHelper& page, int number, const std::string& path) {
    // With false, the value may also come from an ancestor in the page tree, as /Rotate is
    // inherited.
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (!rotate.isInteger()) {
        return 0;
    }
    // The result lies in 0..359 even for negative values. Example: -90 becomes 270, and 450
    // becomes 90.
    const long long degrees = ((rotate.getIntValue() % 360) + 360) % 360;
    if (degrees % 90 != 0) {
        Fail(path, "page " + std::to_string(number) + " is turned by " + std::to_string(degrees) +
                       " degrees, not by quarter turns");
    }
    return static_cast<int>(degrees);
}

PdfBox Normalised(const QPDFObjectHandle::Rectangle& rectangle) {
    // Corners may be given in any order. Example: [612 792 0 0] becomes left 0, bottom 0, right
    // 612, top 792.
    return {std::min(rectangle.llx, rectangle.urx), std::min(rectangle.lly, rectangle.ury),
            std::max(rectangle.llx, rectangle.urx), std::max(rectangle.lly, rectangle.ury)};
}

// The area pdftoppm renders by default, and so the one the page's results are placed on: the
// media box. (A viewer shows the crop box within it, and the layer's words outside that are
// hidden with the print they lie over.)
PdfBox RenderedBox(QPDFPageObjectHelper& page, int number, const std::string& path) {
    QPDFObjectHandle media = page.getMediaBox();
    if (!media.isRectangle()) {
        Fail(path, "page " + std::to_string(number) + " has no media box");
    }
    const PdfBox box = Normalised(media.getArrayAsRectangle());
    // The negated test also rejects NaN, and it rejects a box of zero width or height.
    if (!(box.right > box.left && box.top > box.bottom)) {
        Fail(path, "page " + std::to_string(number) + " has an empty media box");
    }
    return box;
}

// pdftoppm's bitmap size: the points at `dpi`, a partial pixel counted whole.
int RenderedPixels(double points, int dpi) {
    // Example at 300 dpi: 612 points gives exactly 2550 pixels, while 612.1 points gives 2550.4,
    // counted as 2551.
    const double pixels = std::ceil(points * (dpi / kPointsPerInch));
    // A runtime_error thrown here reaches MeasurePdf's catch, which adds the path.
    if (!(pixels >= 1.0 && pixels <= 1e6)) {
        throw std::runtime_error("a page of " + std::to_string(points) + " points is no bitmap");
    }
    return static_cast<int>(pixels);
}

void MeasurePdf(SourceDocument& document, int dpi) {
    document.pdf = std::make_shared<QPDF>();
    // With warnings suppressed, qpdf recovers from damage it can repair without printing anything.
    document.pdf->setSuppressWarnings(true);
    try {
        document.pdf->processFile(document.path.c_str());
        int number = 0;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*document.pdf).getAllPages()) {
            ++number;
            SourcePage measured;
            measured.pdfBox = RenderedBox(page, number, document.path);
            measured.pdfRotation = Rotation(page, number, document.path);
            measured.dpi = dpi;
            // Quarter turns swap the axes. Example: a 612 by 792 point box with /Rotate 90 at 300
            // dpi measures 3300 by 2550 pixels.
            const bool sideways = measured.pdfRotation % 180 != 0;
            const double width = measured.pdfBox.right - measured.pdfBox.left;
            const double height = measured.pdfBox.top - measured.pdfBox.bottom;
            measured.width = RenderedPixels(sideways ? height : width, dpi);
            measured.height = RenderedPixels(sideways ? width : height, dpi);
            document.pages.push_back(measured);
        }
    } catch (const InputError&) {
        // InputError derives from runtime_error, so it must be caught first; otherwise its message
        // would gain the path a second time.
        throw;
    } catch (const QPDFExc& error) {
        Fail(document.path, error.getMessageDetail());  // what() names the file again
    } catch (const std::runtime_error& error) {
        Fail(document.path, error.what());
    }
    // A PDF that parses but has no pages is refused here as well.
    if (document.pages.empty()) {
        Fail(document.path, "the PDF holds no page");
    }
}

// ---- images

// The resolution the file states, as leptonica reads it when it decodes the image.
int StatedResolution(std::FILE* file, int format, const std::string& path) {
    l_int32 xres = 0;
    l_int32 yres = 0;
    // Format detection has already read from the stream, so it is rewound first.
    std::rewind(file);
    if (format == IFF_JFIF_JPEG) {
        // The return codes are ignored. When the file states no resolution, xres stays 0 and
        // UsableDpi decides instead. Only the horizontal resolution is used.
        fgetJpegResolution(file, &xres, &yres);
    } else if (format == IFF_PNG) {
        fgetPngResolution(file, &xres, &yres);
    } else {
        // Other formats are decoded in full just to read their resolution.
        const PixPtr pix(pixRead(path.c_str()));
        if (!pix) {
            Fail(path, "not a readable image");
        }
        xres = pixGetXRes(pix.get());
    }
    return xres;
}

void MeasureImage(SourceDocument& document, std::FILE* file, std::optional<int> dpi) {
    // This setting applies to the whole process, so every later leptonica call stays silent too.
    setMsgSeverity(L_SEVERITY_NONE);  // our own messages say what went wrong
    l_int32 format = IFF_UNKNOWN;
    if (findFileFormatStream(file, &format) != 0 || format == IFF_UNKNOWN) {
        Fail(document.path, "neither a PDF nor an image leptonica reads");
    }
    document.imageFormat = format;
    // An explicit dpi wins over the file. Otherwise UsableDpi turns the stated value, which may be
    // 0, into the resolution used.
    const auto resolution = [&](int stated) { return dpi.value_or(UsableDpi(stated)); };
    if (L_FORMAT_IS_TIFF(format)) {
        document.kind = SourceKind::kTiff;
        l_int32 count = 0;
        std::rewind(file);
        if (tiffGetCount(file, &count) != 0 || count < 1) {
            Fail(document.path, "no readable TIFF page");
        }
        for (l_int32 n = 0; n < count; ++n) {
            l_int32 width = 0, height = 0, res = 0;
            // Each TIFF page keeps its own size and resolution.
            if (freadHeaderTiff(file, n, &width, &height, nullptr, nullptr, &res, nullptr,
                                nullptr) != 0) {
                Fail(document.path, "page " + std::to_string(n + 1) + " of the TIFF is unreadable");
            }
            document.pages.push_back({width, height, static_cast<double>(resolution(res)), {}, 0});
        }
        return;
    }
    l_int32 width = 0, height = 0;
    // The header is read again by path, not through the open stream.
    if (pixReadHeader(document.path.c_str(), nullptr, &width, &height, nullptr, nullptr, nullptr) !=
        0) {
        Fail(document.path, "not a readable image");
    }
    // A non-TIFF image always counts as exactly one page.
    const int stated = StatedResolution(file, format, document.path);
    document.pages.push_back({width, height, static_cast<double>(resolution(stated)), {}, 0});
}

}  // namespace

SourceDocument OpenSourceDocument(const std::string& path, std::optional<int> dpi) {
    SourceDocument document;
    document.path = path;
    // The file stays open while the document is measured and is closed when FilePtr goes out of
    // scope on return.
    const FilePtr file = OpenFile(path);
    if (StartsAsPdf(file.get())) {
        document.kind = SourceKind::kPdf;
        // A PDF's resolution never comes from the file: it is the given dpi, or kDefaultDpi.
        MeasurePdf(document, dpi.value_or(kDefaultDpi));
    } else {
        MeasureImage(document, file.get(), dpi);
    }
    return document;
}

}  // namespace orv::tools
