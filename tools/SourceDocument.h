#pragma once

// The document a set of results was read from (an image, a multi-page TIFF or a PDF) and the
// size of each of its pages as the worker saw them.

#include <qpdf/QPDF.hh>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::tools {

/// What kind of file a source document is.
enum class SourceKind { kImage, kTiff, kPdf };

/// A rectangle in PDF user space: lower-left and upper-right corners, in points.
struct PdfBox {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

/// One page: the bitmap its result was read from.
struct SourcePage {
    int width = 0;        ///< bitmap pixels per row
    int height = 0;       ///< bitmap rows
    double dpi = 300.0;   ///< bitmap pixels per inch
    PdfBox pdfBox;        ///< PDF pages: the area rendered, the media box
    int pdfRotation = 0;  ///< PDF pages: degrees the viewer turns the page clockwise (0 to 270)
};

/// A source document and its pages.
struct SourceDocument {
    std::string path;
    SourceKind kind = SourceKind::kImage;
    int imageFormat = 0;            ///< images: leptonica's file format code
    std::vector<SourcePage> pages;  ///< in the document's order
    std::shared_ptr<QPDF> pdf;      ///< PDFs: the parsed document
};

/// Opens the document at `path` and measures its pages without decoding them. A PDF page is
/// measured as pdftoppm renders it at `dpi` (default 300): its media box at that resolution,
/// turned by its /Rotate, a partial pixel counted whole. An image's resolution is `dpi`, else its
/// own when between 72 and 1200, else 300, as ocr-make-job takes it. Throws std::runtime_error
/// naming the file when it is none of these or cannot be read.
SourceDocument OpenSourceDocument(const std::string& path, std::optional<int> dpi);

}  // namespace orv::tools
