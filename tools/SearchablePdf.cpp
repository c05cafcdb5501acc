/*
 * Builds the bytes of a searchable PDF from a measured source document and the located text of
 * each page. A PDF source is changed in place: each page that was read gets an extra content
 * stream carrying the text layer, with the font entered in that page's resources. An image source
 * instead gets one new page per source page, showing the scan with the layer drawn after it.
 * PdfPageFrame ties the rendered bitmap's pixel grid to PDF user space, so words land where the
 * renderer showed them. One TextLayerFont serves every page; it is made before the first page and
 * finished after the last, just before writing.
 */
#include "tools/SearchablePdf.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <stdexcept>

#include "tools/FlateStream.h"
#include "tools/PdfPageImage.h"
#include "tools/PdfTextLayer.h"

namespace orv::tools {

namespace {

// PDF user space has 72 points per inch, so one pixel is 72 / dpi points, for example 0.24 at 300
// dpi.
constexpr double kPointsPerInch = 72.0;

QPDFObjectHandle Name(const std::string& name) {
    return QPDFObjectHandle::newName(name);
}

// Where the bitmap that pdftoppm renders of a PDF page lies on the page: its top-left pixel at
// the top-left corner of the media box as displayed, the page's /Rotate turning the box
// clockwise.
PageFrame PdfPageFrame(const SourcePage& page) {
    const PdfBox& box = page.pdfBox;
    PageFrame frame;
    frame.pointsPerPixel = kPointsPerInch / page.dpi;
    // heightPoints is the height of the page as displayed, which is the box's width for quarter
    // turns. displayedToUser maps displayed coordinates to user space, with the origin at the
    // displayed lower-left and y pointing up. Rotation only yields 0, 90, 180 or 270, so the
    // default case is the unturned page.
    switch (page.pdfRotation) {
        case 90:
            frame.heightPoints = box.right - box.left;
            // Example: box 0 0 612 792 with /Rotate 90 gives heightPoints 612. Displayed (0,0)
            // maps to user (612,0), the lower-right corner that a clockwise turn brings to the
            // lower-left. Displayed (792,612) maps to user (0,792).
            frame.displayedToUser = QPDFMatrix(0, 1, -1, 0, box.right, box.bottom);
            break;
        case 180:
            frame.heightPoints = box.top - box.bottom;
            frame.displayedToUser = QPDFMatrix(-1, 0, 0, -1, box.right, box.top);
            break;
        case 270:
            frame.heightPoints = box.right - box.left;
            frame.displayedToUser = QPDFMatrix(0, -1, 1, 0, box.left, box.top);
            break;
        default:
            frame.heightPoints = box.top - box.bottom;
            frame.displayedToUser = QPDFMatrix(1, 0, 0, 1, box.left, box.bottom);
            break;
    }
    return frame;
}

// The name under which `resources` lists `font`, adding it when it is not there yet.
std::string FontName(QPDFObjectHandle resources, QPDFObjectHandle font) {
    QPDFObjectHandle fonts = resources.getKey("/Font");
    // A missing /Font entry, or one that is not a dictionary, is replaced by a new empty
    // dictionary on these resources.
    if (!fonts.isDictionary()) {
        fonts = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
    }
    // Entries are matched by object and generation number, not by name. Several pages sharing one
    // resource dictionary therefore get one entry rather than one per page.
    for (const std::string& key : fonts.getKeys()) {
        if (fonts.getKey(key).getObjGen() == font.getObjGen()) {
            return key;  // a resource dictionary shared with a page done before
        }
    }
    // getUniqueResourceName returns a name that starts with /OcrText and that the resources do not
    // use yet, so the page's own fonts are never overwritten.
    int suffix = 1;
    const std::string name = resources.getUniqueResourceName("/OcrText", suffix);
    fonts.replaceKey(name, font);
    return name;
}

void AddLayerToPdf(QPDF& pdf, const SourceDocument& source,
                   const std::vector<std::optional<LocatedPage>>& texts, TextLayerFont& font) {
    QPDFPageDocumentHelper document(pdf);
    // Inherited attributes such as /Resources are copied down onto every page first, so the
    // lookups below find them on the page itself.
    document.pushInheritedAttributesToPage();
    std::vector<QPDFPageObjectHelper> pages = document.getAllPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // texts has one entry per page. SearchablePdf checks the counts, and MeasurePdf built
        // source.pages from this same document's page list.
        if (!texts[i]) {
            continue;  // a page not read stays as it is
        }
        // A page without resources gets a new dictionary of its own, so that the font entry has
        // somewhere to go.
        QPDFObjectHandle resources = pages[i].getAttribute("/Resources", true);
        if (!resources.isDictionary()) {
            resources = QPDFObjectHandle::newDictionary();
            pages[i].getObjectHandle().replaceKey("/Resources", resources);
        }
        const std::string fontName = FontName(resources, font.Font());
        const std::string layer =
            TextLayerContent(*texts[i], PdfPageFrame(source.pages[i]), fontName, font);
        // With true, the layer's stream goes before the page's existing content streams, so the
        // page's own content is drawn after it.
        pages[i].addPageContents(NewFlateStream(pdf, layer), true);
    }
}

void AddImagePages(QPDF& pdf, const SourceDocument& source,
                   const std::vector<std::optional<LocatedPage>>& texts, TextLayerFont& font) {
    QPDFPageDocumentHelper document(pdf);
    for (std::size_t i = 0; i < source.pages.size(); ++i) {
        const SourcePage& page = source.pages[i];
        // The new page's frame has no turn: the identity matrix, with displayed space equal to
        // user space. Example: a 2550 by 3300 pixel page at 300 dpi gives a 612 by 792 point page.
        const QPDFObjectHandle image = PageImage(pdf, source, static_cast<int>(i));
        const PageFrame frame{kPointsPerInch / page.dpi, page.height * kPointsPerInch / page.dpi,
                              QPDFMatrix()};
        const double width = page.width * frame.pointsPerPixel;
        // An image XObject is drawn in the unit square, so this matrix stretches it to the full
        // page size.
        QPDFMatrix placement(width, 0, 0, frame.heightPoints, 0, 0);
        // q and Q keep the image's scaling from applying to the text layer that follows.
        std::string content = "q " + placement.unparse() + " cm /Scan Do Q\n";
        if (texts[i]) {
            // Here the font always sits under /OcrText in the page's own resources, so no lookup
            // is needed.
            content += TextLayerContent(*texts[i], frame, "/OcrText", font);
        }
        const QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary({
            {"/Type", Name("/Page")},
            {"/MediaBox", QPDFObjectHandle::newArray(
                              QPDFObjectHandle::Rectangle(0, 0, width, frame.heightPoints))},
            {"/Resources",
             QPDFObjectHandle::newDictionary({
                 {"/XObject", QPDFObjectHandle::newDictionary({{"/Scan", image}})},
                 {"/Font", QPDFObjectHandle::newDictionary({{"/OcrText", font.Font()}})},
             })},
            {"/Contents", NewFlateStream(pdf, content)},
        });
        // With false, each page is appended at the end, so page i of the output holds source page
        // i.
        document.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(dictionary)), false);
    }
}

}  // namespace

std::string SearchablePdf(const SourceDocument& source,
                          const std::vector<std::optional<LocatedPage>>& texts,
                          const std::string& fontFile) {
    if (texts.size() != source.pages.size()) {
        throw std::logic_error("one text per page");
    }
    // For a PDF source this is the same parsed document held by source, so the layer is added to
    // it. Image sources carry no parsed PDF, so an empty one is started.
    std::shared_ptr<QPDF> pdf = source.pdf;
    if (!pdf) {
        pdf = std::make_shared<QPDF>();
        pdf->emptyPDF();
    }
    TextLayerFont font(*pdf, fontFile);
    if (source.kind == SourceKind::kPdf) {
        AddLayerToPdf(*pdf, source, texts, font);
    } else {
        AddImagePages(*pdf, source, texts, font);
    }
    font.Finish();
    QPDFWriter writer(*pdf);
    writer.setOutputMemory();
    // Every stream goes out as it is: the input's content, images and fonts exactly as they
    // came, ours as they were compressed when made.
    writer.setDecodeLevel(qpdf_dl_none);
    // With decoding off and compression off, streams keep the bytes they already have.
    writer.setCompressStreams(false);
    writer.write();
    // The caller owns the buffer returned by getBuffer, which the unique_ptr frees.
    const std::unique_ptr<Buffer> bytes(writer.getBuffer());
    return std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
}

}  // namespace orv::tools
