/*
 * Writes hOCR as XHTML through a TinyXML tree. HocrDocument builds a head naming the source file,
 * the product and the page count, then AppendPage adds one ocr_page div for each source page. For
 * a page with text, AppendContent nests ocr_carea, ocr_par, ocr_line and ocrx_word elements inside
 * that div. Paragraphs and lines without words are skipped, and the id counters restart on each
 * page behind the page number, so ids such as "word_2_15" are unique in the document. Every bbox
 * goes through WholePixels, so coordinates are whole pixels on the page.
 */
#include "tools/HocrDocument.h"

#include <tinyxml.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "Common/Version.h"
#include "ocr_result/XmlTree.h"

namespace orv::tools {

namespace {

// For example, "bbox 10 20 110 45": left, top, right, bottom.
std::string Bbox(const PixelBox& box, const SourcePage& page) {
    const WholePixelBox whole = WholePixels(box, page);
    return "bbox " + std::to_string(whole.left) + " " + std::to_string(whole.top) + " " +
           std::to_string(whole.right) + " " + std::to_string(whole.bottom);
}

TiXmlElement& Append(TiXmlNode& parent, const char* name, const char* hocrClass,
                     const std::string& id, const std::string& title) {
    TiXmlElement& element = AppendElement(parent, name);
    element.SetAttribute("class", hocrClass);
    element.SetAttribute("id", id);
    element.SetAttribute("title", title);
    return element;
}

void AppendMeta(TiXmlElement& head, const char* name, const std::string& content) {
    TiXmlElement& meta = AppendElement(head, "meta");
    meta.SetAttribute("name", name);
    meta.SetAttribute("content", content);
}

void AppendContent(TiXmlElement& pageElement, const LocatedPage& text, const SourcePage& page,
                   const std::string& number, const std::string& languageTag) {
    // The angle is added to every line's title but not to the paragraphs' titles; a textTurn of 1
    // gives "; textangle 90".
    const std::string angle =
        text.textTurn != 0 ? "; textangle " + std::to_string(text.textTurn * 90) : "";
    int paragraphs = 0, lines = 0, words = 0;
    for (const LocatedParagraph& paragraph : text.paragraphs) {
        if (!HoldsWords(paragraph)) {
            continue;
        }
        // Paragraphs are counted only when written, so the ids run without gaps; the block and its
        // par share the same number and box.
        const std::string id = number + "_" + std::to_string(++paragraphs);
        const std::string box = Bbox(paragraph.box, page);
        TiXmlElement& area = Append(pageElement, "div", "ocr_carea", "block_" + id, box);
        TiXmlElement& par = Append(area, "p", "ocr_par", "par_" + id, box);
        par.SetAttribute("lang", languageTag);
        for (const LocatedLine& line : paragraph.lines) {
            if (line.words.empty()) {
                continue;
            }
            TiXmlElement& lineElement =
                Append(par, "span", "ocr_line", "line_" + number + "_" + std::to_string(++lines),
                       Bbox(line.box, page) + angle);
            for (const LocatedWord& word : line.words) {
                std::string wordTitle = Bbox(word.box, page);
                // The font size is written only when it is finite and positive, rounded: 11.6
                // gives "x_fsize 12".
                if (std::isfinite(word.fontSize) && word.fontSize > 0.0) {
                    wordTitle += "; x_fsize " + std::to_string(std::lround(word.fontSize));
                }
                TiXmlElement& wordElement =
                    Append(lineElement, "span", "ocrx_word",
                           "word_" + number + "_" + std::to_string(++words), wordTitle);
                AppendText(wordElement, word.text);
            }
        }
    }
}

void AppendPage(TiXmlElement& body, const ConvertedDocument& document, std::size_t index) {
    const SourcePage& page = document.source.pages[index];
    const std::string number = std::to_string(index + 1);
    // Only the file name is used, without its directory.
    const std::string image = std::filesystem::path(document.source.path).filename().string();
    const std::string dpi = std::to_string(std::lround(page.dpi));
    // A property's string is quoted; a name holding a quote or a separator is left out.
    std::string title = image.find_first_of("\";") == std::string::npos
                            ? "image \"" + image + "\"; "
                            : std::string();
    // The page's bbox covers the whole bitmap. ppageno is zero-based while the id is one-based:
    // the first page is "page_1" with "ppageno 0".
    title += Bbox({0, 0, static_cast<double>(page.width), static_cast<double>(page.height)}, page) +
             "; ppageno " + std::to_string(index) + "; scan_res " + dpi + " " + dpi;
    TiXmlElement& pageElement = Append(body, "div", "ocr_page", "page_" + number, title);
    // A page not read keeps its ocr_page div with no content.
    if (document.texts[index]) {
        AppendContent(pageElement, *document.texts[index], page, number, document.languageTag);
    }
    if (pageElement.NoChildren()) {
        // "<div/>" would open a division that never ends for an HTML reader.
        AppendText(pageElement, "");
    }
}

}  // namespace

std::string HocrDocument(const ConvertedDocument& document) {
    TiXmlDocument xml;
    // LinkEndChild takes ownership of the declaration, so it is released from the unique_ptr.
    xml.LinkEndChild(std::make_unique<TiXmlDeclaration>("1.0", "UTF-8", "").release());
    TiXmlElement& html = AppendElement(xml, "html");
    html.SetAttribute("xmlns", "http://www.w3.org/1999/xhtml");
    // The language is stated both as xml:lang, for XML readers, and as lang, for HTML readers.
    html.SetAttribute("xml:lang", document.languageTag);
    html.SetAttribute("lang", document.languageTag);
    TiXmlElement& head = AppendElement(html, "head");
    AppendText(AppendElement(head, "title"),
               std::filesystem::path(document.source.path).filename().string());
    TiXmlElement& contentType = AppendElement(head, "meta");
    contentType.SetAttribute("http-equiv", "Content-Type");
    contentType.SetAttribute("content", "text/html;charset=utf-8");
    AppendMeta(head, "ocr-system", std::string(kProductName) + " " + kProductVersion);
    AppendMeta(head, "ocr-capabilities", "ocr_page ocr_carea ocr_par ocr_line ocrx_word");
    AppendMeta(head, "ocr-number-of-pages", std::to_string(document.source.pages.size()));
    TiXmlElement& body = AppendElement(html, "body");
    for (std::size_t i = 0; i < document.source.pages.size(); ++i) {
        AppendPage(body, document, i);
    }
    return XmlText(xml);
}

}  // namespace orv::tools
