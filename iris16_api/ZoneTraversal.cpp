/*
 * Turns the engine's recognised text and table zones into the page result: each paragraph of a
 * text zone and each table cell becomes one OCRParagraph, each text line becomes an OCRLine, and
 * each word becomes an OCRWord whose text is joined from its elements. Every box passes through
 * OutputBox, which maps the engine's corners with the member pageTransform. The member orientation
 * then picks which corner and which extent become x, y, length and height. Recognize sets both
 * members (AnalizeLayout, then UpdatePageTransform) before it visits any zone, so visiting depends
 * on that order.
 */
#include <sstream>
#include <stdexcept>
#include <string>

#include "idrs/IdrsValues.h"
#include "idrs/PageContent.h"
#include "iris16_api/EngineGuard.h"
#include "iris16_api/ErrorReports.h"
#include "iris16_api/IrisOrvaneAPI.h"
#include "job/JobOptions.h"

namespace orv::iris {
namespace {

constexpr GuardLines kVisitTextZoneGuard{1121, 1125, 1129};
constexpr GuardLines kVisitTableZoneGuard{1330, 1334, 1338};
constexpr UInt32 kLineTextZoneExpected = 1079;
constexpr UInt32 kLineTableZoneExpected = 1316;

using IDRS::kZoneTable;
using IDRS::kZoneText;

// Engine font sizes are in tenths of a point.
constexpr double kFontSizeUnitsPerPoint = 10.0;

// The function name, line and message are formatted into one runtime_error, which is thrown inside
// RunGuarded's lambda.
[[noreturn]] void ThrowZoneTypeError(const char* function, UInt32 line, const char* message) {
    std::ostringstream text;
    FormatErrorAt(text, function, line, message);
    throw std::runtime_error(text.str());
}

}  // namespace

void OrvaneAPI::VisitTextZone(const IDRS::CPageZone& zone, OCRPage& result) {
    static constexpr const char* kFunction = "orv::iris::OrvaneAPI::VisitTextZone";
    RunGuarded(kFunction, kVisitTextZoneGuard, [&] {
        // Recognize's switch already routes by type, but a direct caller with another zone type
        // gets a named error before the zone is viewed as a text zone.
        if (zone.GetZoneType() != kZoneText) {
            ThrowZoneTypeError(kFunction, kLineTextZoneExpected,
                               "Runtime error: Text Zone expected");
        }
        const IDRS::CPageZoneText textZone(zone);
        const IDRS::TObjPtrArray<IDRS::CPageParagraphsGroup> groups =
            textZone.GetParagraphsGroups();
        const UInt32 groupCount = groups.GetCount();
        // Paragraphs are flattened across groups, so group order and then paragraph order decide
        // their order in result.paragraphs, and group boundaries are not kept.
        for (UInt32 g = 0; g < groupCount; ++g) {
            const IDRS::TObjPtrArray<IDRS::CPageParagraph> paragraphs =
                groups.GetAt(g).GetParagraphs();
            const UInt32 paragraphCount = paragraphs.GetCount();
            for (UInt32 p = 0; p < paragraphCount; ++p) {
                OCRParagraph paragraph;
                const IDRS::TObjPtrArray<IDRS::CPageTextLine> lines =
                    paragraphs.GetAt(p).GetTextLines();
                const UInt32 lineCount = lines.GetCount();
                for (UInt32 l = 0; l < lineCount; ++l) {
                    VisitTextLine(lines.GetAt(l), paragraph);
                }
                // Kept even without lines.
                result.paragraphs.push_back(std::move(paragraph));
            }
        }
    });
}

void OrvaneAPI::VisitTableZone(const IDRS::CPageZone& zone, OCRPage& result) {
    static constexpr const char* kFunction = "orv::iris::OrvaneAPI::VisitTableZone";
    RunGuarded(kFunction, kVisitTableZoneGuard, [&] {
        if (zone.GetZoneType() != kZoneTable) {
            ThrowZoneTypeError(kFunction, kLineTableZoneExpected,
                               "Runtime error: Table Zone expected");
        }
        const IDRS::CPageZoneTable tableZone(zone);
        const IDRS::TObjPtrArray<IDRS::CPageTableCell> cells = tableZone.GetCells();
        const UInt32 cellCount = cells.GetCount();
        // Cells are taken in the engine's order, and each becomes its own paragraph: a table of
        // three rows and two columns adds six paragraphs, with no row or column kept.
        for (UInt32 i = 0; i < cellCount; ++i) {
            VisitTableCell(cells.GetAt(i), result);
        }
    });
}

void OrvaneAPI::VisitTableCell(const IDRS::CPageTableCell& cell, OCRPage& result) {
    OCRParagraph paragraph;
    const IDRS::TObjPtrArray<IDRS::CPageTextLine> lines = cell.GetTextLines();
    const UInt32 lineCount = lines.GetCount();
    for (UInt32 i = 0; i < lineCount; ++i) {
        VisitTextLine(lines.GetAt(i), paragraph);
    }
    // A blank cell still takes its place.
    result.paragraphs.push_back(std::move(paragraph));
}

void OrvaneAPI::VisitTextLine(const IDRS::CPageTextLine& line, OCRParagraph& paragraph) {
    const IDRS::TObjPtrArray<IDRS::CPageWord> words = line.GetWords();
    // The box is already in output coordinates here, after OutputBox's transform and Normalise.
    const PageRect box = OutputBox(line.GetBoundingPolygon().GetBoundingBox());
    const bool pageCoords = options->use_page_coords();
    const double w = box.Width();
    const double h = box.Height();

    OCRLine ocrLine;
    // On quarter turns (1 and 3) the line runs along the output's vertical axis, so length takes
    // the box height and height its width. For example, a box 40 wide and 300 tall at orientation
    // 1 gives length 300 and height 40. With any other orientation value, the fields stay as the
    // default-constructed OCRLine holds them.
    switch (orientation) {
        case 0:
            ocrLine.x = box.x1;
            ocrLine.y = pageCoords ? box.y1 : box.y2;
            ocrLine.length = w;
            ocrLine.height = h;
            break;
        case 1:
            ocrLine.x = box.x2;
            ocrLine.y = pageCoords ? box.y1 : box.y2;
            ocrLine.length = h;
            ocrLine.height = w;
            break;
        case 2:
            ocrLine.x = box.x2;
            ocrLine.y = pageCoords ? box.y2 : box.y1;
            ocrLine.length = w;
            ocrLine.height = h;
            break;
        case 3:
            ocrLine.x = box.x1;
            ocrLine.y = pageCoords ? box.y2 : box.y1;
            ocrLine.length = h;
            ocrLine.height = w;
            break;
        default:
            break;
    }
    paragraph.lines.push_back(std::move(ocrLine));

    // Words are added through a reference to the stored line, which stays valid because nothing
    // else is pushed to paragraph.lines during the loop.
    OCRLine& appended = paragraph.lines.back();
    const UInt32 wordCount = words.GetCount();
    for (UInt32 i = 0; i < wordCount; ++i) {
        VisitWord(words.GetAt(i), appended);
    }
}

void OrvaneAPI::VisitWord(const IDRS::CPageWord& word, OCRLine& line) {
    const IDRS::TObjPtrArray<IDRS::CPageTextElement> elements = word.GetTextElements();
    const PageRect box = OutputBox(word.GetBoundingPolygon().GetBoundingBox());

    OCRWord ocrWord;
    const UInt32 elementCount = elements.GetCount();
    for (UInt32 i = 0; i < elementCount; ++i) {
        const IDRS::CPageTextElement element = elements.GetAt(i);
        // Only the first element sets the size: an engine value of 120 gives 12 points. A word
        // with no elements keeps the default fontSize and empty text.
        if (i == 0) {
            ocrWord.fontSize =
                element.GetStyle().GetFontStyle().GetFontSize() / kFontSizeUnitsPerPoint;
        }
        const IDRS::idrs_string& value = element.GetTextValue();
        if (!value.empty()) {
            // Appending through c_str stops at the first NUL in an element's value.
            ocrWord.text += value.c_str();
        }
    }

    const bool pageCoords = options->use_page_coords();
    // Word orientation is numbered differently from the page: page orientation 1 gives word 3,
    // page orientation 3 gives word 1, and an unknown page orientation gives word 2 with no
    // position set.
    switch (orientation) {
        case 0:
            ocrWord.x = box.x1;
            ocrWord.y = pageCoords ? box.y1 : box.y2;
            ocrWord.length = box.Width();
            ocrWord.orientation = 0;
            break;
        case 1:
            ocrWord.x = box.x2;
            ocrWord.y = pageCoords ? box.y2 : box.y1;
            ocrWord.length = box.Height();
            ocrWord.orientation = 3;
            break;
        case 2:
            ocrWord.x = box.x2;
            ocrWord.y = pageCoords ? box.y2 : box.y1;
            ocrWord.length = box.Width();
            ocrWord.orientation = 2;
            break;
        case 3:
            ocrWord.x = box.x1;
            ocrWord.y = pageCoords ? box.y2 : box.y1;
            ocrWord.length = box.Height();
            ocrWord.orientation = 1;
            break;
        default:
            ocrWord.orientation = 2;
            break;
    }
    line.words.push_back(std::move(ocrWord));
}

PageRect OrvaneAPI::OutputBox(const IDRS::IDRS_RECT& box) const {
    // Members in declared order r0..r3 are top, left, bottom, right: corners (r1, r0), (r3, r2).
    PageRect rect{static_cast<double>(box.left), static_cast<double>(box.top),
                  static_cast<double>(box.right), static_cast<double>(box.bottom)};
    // The transform comes first because a matrix with a negative factor, such as orientation 2's
    // -sw, can put x1 past x2. Normalise then runs on the mapped corners.
    rect.Transform(pageTransform);
    rect.Normalise();
    return rect;
}

}  // namespace orv::iris
