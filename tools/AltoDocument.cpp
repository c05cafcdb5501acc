/*
 * Writes a converted document as ALTO version 4 XML in pixel units. A Description names the source
 * file and the product, and Layout holds one Page per source page with a PrintSpace covering the
 * whole page. Where a page has located text, its paragraphs, lines and words become TextBlock,
 * TextLine and String elements, with an SP between each two words of a line. Every position goes
 * through WholePixels, so each box is stated in whole pixels of its page.
 */
#include "tools/AltoDocument.h"

#include <tinyxml.h>

#include <filesystem>
#include <memory>

#include "Common/Version.h"
#include "ocr_result/XmlTree.h"

namespace orv::tools {

namespace {

// WIDTH and HEIGHT are differences of whole-pixel edges, so a box from left 10 to right 30 has
// WIDTH 20.
void SetPosition(TiXmlElement& element, const PixelBox& box, const SourcePage& page) {
    const WholePixelBox whole = WholePixels(box, page);
    element.SetAttribute("HPOS", std::to_string(whole.left));
    element.SetAttribute("VPOS", std::to_string(whole.top));
    element.SetAttribute("WIDTH", std::to_string(whole.right - whole.left));
    element.SetAttribute("HEIGHT", std::to_string(whole.bottom - whole.top));
}

// The blank between two words of a line: from the end of one to the start of the next, along
// the line. Text that does not run across the page has no width to state.
void AppendSpace(TiXmlElement& line, const LocatedWord& word, const LocatedWord& next,
                 const LocatedLine& located, int textTurn, const SourcePage& page) {
    // The SP element is appended in every case; only its position can be left out.
    TiXmlElement& space = AppendElement(line, "SP");
    if (textTurn % 2 != 0) {
        return;
    }
    // On a page turned by 2 the text runs right to left, so the gap starts at the next word's
    // right edge: with the word at 150..200 and the next at 100..140, the gap runs from 140 to
    // 150.
    const bool leftwards = textTurn == 2;
    PixelBox gap{leftwards ? next.box.right : word.box.right, located.box.top,
                 leftwards ? word.box.left : next.box.left, located.box.bottom};
    const WholePixelBox whole = WholePixels(gap, page);
    // Words that touch or overlap leave no gap, and their SP stays without attributes.
    if (whole.right > whole.left) {
        space.SetAttribute("WIDTH", std::to_string(whole.right - whole.left));
        space.SetAttribute("HPOS", std::to_string(whole.left));
        space.SetAttribute("VPOS", std::to_string(whole.top));
    }
}

void AppendContent(TiXmlElement& printSpace, const LocatedPage& text, const SourcePage& page,
                   const std::string& number, const std::string& languageTag) {
    // The counters run over the whole page and skipped paragraphs or lines do not advance them, so
    // IDs are consecutive within a page; the page number in each ID keeps IDs apart across pages.
    int blocks = 0, lines = 0, words = 0;
    for (const LocatedParagraph& paragraph : text.paragraphs) {
        if (!HoldsWords(paragraph)) {
            continue;
        }
        TiXmlElement& block = AppendElement(printSpace, "TextBlock");
        block.SetAttribute("ID", "block_" + number + "_" + std::to_string(++blocks));
        SetPosition(block, paragraph.box, page);
        block.SetAttribute("LANG", languageTag);
        // textTurn counts quarter turns, so a turn of 1 gives ROTATION 90; an upright page gets no
        // ROTATION attribute.
        if (text.textTurn != 0) {
            block.SetAttribute("ROTATION", std::to_string(text.textTurn * 90));
        }
        for (const LocatedLine& line : paragraph.lines) {
            if (line.words.empty()) {
                continue;
            }
            TiXmlElement& lineElement = AppendElement(block, "TextLine");
            lineElement.SetAttribute("ID", "line_" + number + "_" + std::to_string(++lines));
            SetPosition(lineElement, line.box, page);
            for (std::size_t i = 0; i < line.words.size(); ++i) {
                if (i > 0) {
                    AppendSpace(lineElement, line.words[i - 1], line.words[i], line, text.textTurn,
                                page);
                }
                TiXmlElement& string = AppendElement(lineElement, "String");
                string.SetAttribute("ID", "string_" + number + "_" + std::to_string(++words));
                SetPosition(string, line.words[i].box, page);
                string.SetAttribute("CONTENT", line.words[i].text);
            }
        }
    }
}

void AppendPage(TiXmlElement& layout, const ConvertedDocument& document, std::size_t index) {
    const SourcePage& page = document.source.pages[index];
    const std::string number = std::to_string(index + 1);
    // The PrintSpace covers the page from its origin to its full width and height.
    const PixelBox whole{0, 0, static_cast<double>(page.width), static_cast<double>(page.height)};
    TiXmlElement& pageElement = AppendElement(layout, "Page");
    pageElement.SetAttribute("ID", "page_" + number);
    pageElement.SetAttribute("PHYSICAL_IMG_NR", number);
    pageElement.SetAttribute("WIDTH", std::to_string(page.width));
    pageElement.SetAttribute("HEIGHT", std::to_string(page.height));
    TiXmlElement& printSpace = AppendElement(pageElement, "PrintSpace");
    SetPosition(printSpace, whole, page);
    // A page without located text still gets its Page and empty PrintSpace, so page numbers stay
    // in step with the source pages.
    if (document.texts[index]) {
        AppendContent(printSpace, *document.texts[index], page, number, document.languageTag);
    }
}

}  // namespace

std::string AltoDocument(const ConvertedDocument& document) {
    TiXmlDocument xml;
    // The XML declaration goes first, before the root element.
    xml.LinkEndChild(std::make_unique<TiXmlDeclaration>("1.0", "UTF-8", "").release());
    TiXmlElement& alto = AppendElement(xml, "alto");
    alto.SetAttribute("xmlns", "http://www.loc.gov/standards/alto/ns-v4#");
    alto.SetAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    alto.SetAttribute("xsi:schemaLocation",
                      "http://www.loc.gov/standards/alto/ns-v4# "
                      "http://www.loc.gov/alto/v4/alto-4-2.xsd");
    TiXmlElement& description = AppendElement(alto, "Description");
    AppendText(AppendElement(description, "MeasurementUnit"), "pixel");
    TiXmlElement& source = AppendElement(description, "sourceImageInformation");
    AppendText(AppendElement(source, "fileName"),
               std::filesystem::path(document.source.path).filename().string());
    TiXmlElement& processing = AppendElement(description, "Processing");
    processing.SetAttribute("ID", "processing_1");
    TiXmlElement& software = AppendElement(processing, "processingSoftware");
    AppendText(AppendElement(software, "softwareName"), kProductName);
    AppendText(AppendElement(software, "softwareVersion"), kProductVersion);
    TiXmlElement& layout = AppendElement(alto, "Layout");
    for (std::size_t i = 0; i < document.source.pages.size(); ++i) {
        AppendPage(layout, document, i);
    }
    return XmlText(xml);
}

}  // namespace orv::tools
