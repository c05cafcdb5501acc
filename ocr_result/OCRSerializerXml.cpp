/*
 * Builds the XML result as a TinyXML tree, with each element appended to and owned by its parent,
 * and then prints it with XmlText. Paragraphs without lines are skipped. The others are numbered
 * from 1 in the order they are written, and each one restarts its line ids at 1. Every word yields
 * a Word element, but only words that pass IsWritten get attributes and text.
 */
#include "ocr_result/OCRSerializerXml.h"

#include <tinyxml.h>

#include <utility>

#include "ocr_result/NumberRule.h"
#include "ocr_result/XmlTree.h"

namespace orv {

OCRSerializerXml::OCRSerializerXml(OCRPage pageCopy, bool asReals, std::ostream& console)
    : OCRSerializer(std::move(pageCopy), asReals, console) {}

// For example, 12.5 gives "12.500000" as a real and "12" as an integer; NaN gives "nan" in either
// form.
std::string OCRSerializerXml::FormatCoordinate(double value) const {
    return emitFloat ? FixedText(value) : IntegerText(value);
}

std::string OCRSerializerXml::Serialize() const {
    TiXmlDocument document;
    TiXmlElement& pageElement = AppendElement(document, "Page");
    int paragraphId = 1;
    for (const OCRParagraph& paragraph : page.paragraphs) {
        if (paragraph.lines.empty()) {
            continue;  // skipped paragraphs use no id
        }
        TiXmlElement& paraElement = AppendElement(pageElement, "Para");
        paraElement.SetAttribute("id", paragraphId++);
        // The pre-increment below makes the first line of each paragraph id 1.
        int lineId = 0;
        for (const OCRLine& line : paragraph.lines) {
            TiXmlElement& lineElement = AppendElement(paraElement, "Line");
            lineElement.SetAttribute("id", ++lineId);
            // The box is one attribute of four space-separated numbers, for example "10 20 300 15"
            // in integer form.
            lineElement.SetAttribute(
                "box", FormatCoordinate(line.x) + ' ' + FormatCoordinate(line.y) + ' ' +
                           FormatCoordinate(line.length) + ' ' + FormatCoordinate(line.height));
            for (const OCRWord& word : line.words) {
                // The element is appended before the check, so a word without text or font size
                // still leaves an empty Word element, and the Word elements match the engine's
                // words one to one.
                TiXmlElement& wordElement = AppendElement(lineElement, "Word");
                if (!IsWritten(word)) {
                    continue;
                }
                wordElement.SetAttribute("x", FormatCoordinate(word.x));
                wordElement.SetAttribute("y", FormatCoordinate(word.y));
                wordElement.SetAttribute("length", FormatCoordinate(word.length));
                wordElement.SetAttribute("font-size", FormatCoordinate(word.fontSize));
                wordElement.SetAttribute("orientation", OrientationLetter(word.orientation));
                // The word's text becomes a child text node, added after all of its attributes.
                AppendText(wordElement, word.text);
            }
        }
    }
    return XmlText(document);
}

}  // namespace orv
