#pragma once

// Runs ocr-result-convert and reads back what it wrote, through the tools people read searchable
// PDFs, hOCR and ALTO with: the words of each page with their boxes in page pixels.

#include <allheaders.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ocr_result/OCRSerializerJson.h"
#include "page_layout/LeptonicaHandles.h"
#include "tests/ocr_result/PageBuilders.h"
#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"
#include "tools/ResultOverlay.h"

namespace orv::test {

const std::string kConvert = std::string(ORV_TOOLS_DIR) + "/ocr-result-convert";

/// Runs the converter with `arguments` (quoted by the caller), standard error with the output.
inline ProcessOutcome Convert(const std::string& arguments) {
    return RunCommand(Quoted(kConvert) + " " + arguments + " 2>&1");
}

/// The JSON result document the worker writes for `page`.
inline std::string JsonResult(const OCRPage& page) {
    std::ostringstream console;
    return OCRSerializerJson(page, false, console).Serialize();
}

/// A result of one line per entry, each holding its words side by side, 150 pixels wide and 40
/// high, from 50 pixels in and 40 pixels down.
inline OCRPage LinesOfWords(const std::vector<std::vector<std::string>>& lines) {
    std::vector<std::vector<OCRLine>> paragraphs;
    double y = 80;
    for (const auto& texts : lines) {
        std::vector<OCRWord> words;
        double x = 50;
        for (const std::string& text : texts) {
            words.push_back(MakeWord(x, y, 150, 10, text));
            x += 180;
        }
        paragraphs.push_back({MakeLine(50, y, x - 80, 40, std::move(words))});
        y += 70;
    }
    return MakePage(std::move(paragraphs));
}

/// A white page of the given size, resolution and depth.
inline PixPtr WhitePage(int width, int height, int dpi, int depth) {
    PixPtr page(pixCreate(width, height, depth));
    if (depth == 1) {
        pixClearAll(page.get());  // 0 is white in a bilevel image
    } else {
        pixSetAll(page.get());
    }
    pixSetResolution(page.get(), dpi, dpi);
    return page;
}

/// A scratch folder for results, inputs and what the converter writes.
class ConvertTest : public ScratchFolderTest {
  protected:
    std::filesystem::path WriteResult(const std::string& name, const OCRPage& page) {
        const std::filesystem::path path = m_folder / name;
        std::ofstream(path, std::ios::binary) << JsonResult(page);
        return path;
    }

    /// Converts `results` ("-" stays as it is) of `input` into `output`.
    ProcessOutcome ConvertTo(const std::string& format,
                             const std::vector<std::filesystem::path>& results,
                             const std::filesystem::path& input,
                             const std::filesystem::path& output, const std::string& options = "") {
        std::string arguments;
        for (const std::filesystem::path& result : results) {
            arguments += (result == "-" ? std::string("-") : Quoted(result.string())) + " ";
        }
        return Convert(arguments + "--to " + format + " --input " + Quoted(input.string()) +
                       " -o " + Quoted(output.string()) + " " + options);
    }
};

/// A word and its box in page pixels.
struct BoxedWord {
    std::string text;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

/// The words of a page as the result holds them, where the converter places them.
inline std::vector<BoxedWord> ResultWords(const OCRPage& page, int pageHeight,
                                          const tools::CoordinateConvention& convention = {}) {
    std::vector<BoxedWord> words;
    for (const auto& paragraph : tools::LocatePage(page, convention, pageHeight).paragraphs) {
        for (const auto& line : paragraph.lines) {
            for (const auto& word : line.words) {
                words.push_back(
                    {word.text, word.box.left, word.box.top, word.box.right, word.box.bottom});
            }
        }
    }
    return words;
}

inline double Attribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value != nullptr ? std::strtod(value, nullptr) : std::nan("");
}

inline const char* TextOf(const TiXmlElement& element) {
    return element.GetText() != nullptr ? element.GetText() : "";
}

/// Every element named `name` below `node`, in document order.
inline void Collect(const TiXmlNode& node, const std::string& name,
                    std::vector<const TiXmlElement*>& found) {
    for (const TiXmlElement* child = node.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (name == child->Value()) {
            found.push_back(child);
        }
        Collect(*child, name, found);
    }
}

inline std::vector<const TiXmlElement*> Elements(const TiXmlNode& node, const std::string& name) {
    std::vector<const TiXmlElement*> found;
    Collect(node, name, found);
    return found;
}

/// Parses an XML text; a failed parse fails the test.
inline void ParseXml(const std::string& text, TiXmlDocument& document) {
    TiXmlBase::SetCondenseWhiteSpace(false);
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    EXPECT_FALSE(document.Error()) << document.ErrorDesc() << "\n" << text.substr(0, 2000);
}

/// The words pdftotext finds on each page of a PDF, with their boxes in pixels at `dpi`.
inline std::vector<std::vector<BoxedWord>> PdfWords(const std::filesystem::path& pdf, double dpi) {
    const ProcessOutcome run = RunCommand("pdftotext -bbox " + Quoted(pdf.string()) + " -");
    EXPECT_EQ(0, run.status) << run.console;
    TiXmlDocument document;
    ParseXml(run.console, document);
    const double scale = dpi / 72.0;
    std::vector<std::vector<BoxedWord>> pages;
    for (const TiXmlElement* page : Elements(document, "page")) {
        std::vector<BoxedWord>& words = pages.emplace_back();
        for (const TiXmlElement* word : Elements(*page, "word")) {
            words.push_back({TextOf(*word), Attribute(*word, "xMin") * scale,
                             Attribute(*word, "yMin") * scale, Attribute(*word, "xMax") * scale,
                             Attribute(*word, "yMax") * scale});
        }
    }
    return pages;
}

/// The ocrx_word elements of each ocr_page of an hOCR file, with their bbox.
inline std::vector<std::vector<BoxedWord>> HocrWords(const std::filesystem::path& hocr) {
    TiXmlDocument document;
    ParseXml(ReadWholeFile(hocr), document);
    std::vector<std::vector<BoxedWord>> pages;
    for (const TiXmlElement* div : Elements(document, "div")) {
        if (std::string(div->Attribute("class")) != "ocr_page") {
            continue;
        }
        std::vector<BoxedWord>& words = pages.emplace_back();
        for (const TiXmlElement* span : Elements(*div, "span")) {
            if (std::string(span->Attribute("class")) != "ocrx_word") {
                continue;
            }
            BoxedWord word{TextOf(*span)};
            std::istringstream title(span->Attribute("title"));
            std::string bbox;
            title >> bbox >> word.left >> word.top >> word.right >> word.bottom;
            EXPECT_EQ("bbox", bbox);
            words.push_back(word);
        }
    }
    return pages;
}

/// The String elements of each Page of an ALTO file, with their positions.
inline std::vector<std::vector<BoxedWord>> AltoWords(const std::filesystem::path& alto) {
    TiXmlDocument document;
    ParseXml(ReadWholeFile(alto), document);
    std::vector<std::vector<BoxedWord>> pages;
    for (const TiXmlElement* page : Elements(document, "Page")) {
        std::vector<BoxedWord>& words = pages.emplace_back();
        for (const TiXmlElement* string : Elements(*page, "String")) {
            const double left = Attribute(*string, "HPOS");
            const double top = Attribute(*string, "VPOS");
            words.push_back({string->Attribute("CONTENT"), left, top,
                             left + Attribute(*string, "WIDTH"),
                             top + Attribute(*string, "HEIGHT")});
        }
    }
    return pages;
}

/// The words in reading order of their boxes: top to bottom, then left to right, as a reader
/// of the PDF lists them on a page of horizontal lines.
inline std::vector<BoxedWord> InBoxOrder(std::vector<BoxedWord> words) {
    std::sort(words.begin(), words.end(), [](const BoxedWord& a, const BoxedWord& b) {
        return std::make_tuple(std::lround(a.top), std::lround(a.left), a.text) <
               std::make_tuple(std::lround(b.top), std::lround(b.left), b.text);
    });
    return words;
}

/// Expects the same words in the same order, each box within `slack` pixels of the other's.
inline void ExpectSameWords(const std::vector<BoxedWord>& expected,
                            const std::vector<BoxedWord>& actual, double slack) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("word " + std::to_string(i) + " \"" + expected[i].text + "\"");
        EXPECT_EQ(expected[i].text, actual[i].text);
        EXPECT_NEAR(expected[i].left, actual[i].left, slack);
        EXPECT_NEAR(expected[i].top, actual[i].top, slack);
        EXPECT_NEAR(expected[i].right, actual[i].right, slack);
        EXPECT_NEAR(expected[i].bottom, actual[i].bottom, slack);
    }
}

}  // namespace orv::test
