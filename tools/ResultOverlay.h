#pragma once

// Where a result's paragraphs, lines and words lie on the page they were read from, and a
// picture of them drawn over that page.

#include <allheaders.h>

#include <string>
#include <vector>

#include "ocr_result/OCRResult.h"
#include "page_layout/LeptonicaHandles.h"

namespace orv::tools {

/// How the job that produced a result mapped bitmap pixels to output units. The result does not
/// say, so the caller must: the defaults are those of a job made without --page-coords and
/// --scale.
struct CoordinateConvention {
    bool pageCoords = false;  ///< use_page_coords: origin at the bottom left, y growing upwards
    double scaleW = 1.0;      ///< scalar_w: output units per bitmap pixel, horizontally
    double scaleH = 1.0;      ///< scalar_h: output units per bitmap pixel, vertically
};

/// A rectangle in bitmap pixels, y counted from the top row; edges are real numbers.
struct PixelBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

/// The boxes of one page in bitmap pixels.
struct PageBoxes {
    std::vector<PixelBox> paragraphs;  ///< the bounds of each paragraph's (or cell's) lines
    std::vector<PixelBox> lines;
    std::vector<PixelBox> words;  ///< words with text only
    int orientation = 0;          ///< the words' orientation code; 0 for a page without words
};

/// A word with text and its box in bitmap pixels.
struct LocatedWord {
    std::string text;
    PixelBox box;
    double fontSize = 0.0;  ///< points, as the result holds it
};

/// A line, its box and its words with text, in the result's order.
struct LocatedLine {
    PixelBox box;
    std::vector<LocatedWord> words;
};

/// A paragraph (or table cell), the bounds of its lines, and the lines.
struct LocatedParagraph {
    PixelBox box;
    std::vector<LocatedLine> lines;
};

/// A result's content in bitmap pixels, in the result's order.
struct LocatedPage {
    std::vector<LocatedParagraph> paragraphs;  ///< those with at least one line
    int orientation = 0;  ///< the words' orientation code; 0 for a page without words
    /// Which way the text runs on the bitmap, in quarter turns counter-clockwise from
    /// left-to-right: 1 reads upwards, 2 right-to-left upside down, 3 downwards.
    int textTurn = 0;
};

/// Turns the result's origin points and extents back into boxes on a bitmap of
/// `bitmapHeight` rows. A line's box is exact. A word records only its extent along the line and
/// its own edge on one side, so its other edge across the line is taken from the line's box.
/// Lines and words with a coordinate that is not finite are left out, and so are words without
/// text.
LocatedPage LocatePage(const OCRPage& page, const CoordinateConvention& convention,
                       int bitmapHeight);

/// The boxes of LocatePage() in flat lists, for drawing.
PageBoxes LocateBoxes(const OCRPage& page, const CoordinateConvention& convention,
                      int bitmapHeight);

/// Colours of the overlay, red, green, blue.
struct OverlayColour {
    l_int32 red, green, blue;
};
constexpr OverlayColour kWordColour = {0, 90, 255};          ///< blue
constexpr OverlayColour kLineColour = {0, 170, 0};           ///< green
constexpr OverlayColour kParagraphColour = {230, 0, 0};      ///< red
constexpr OverlayColour kOrientationColour = {200, 0, 200};  ///< purple

/// Thickness in pixels of every outline drawn on a page `width` pixels wide.
int OutlineThickness(int width);

/// The bitmap columns and rows a box covers: from its rounded left edge up to, not including,
/// its rounded right edge (likewise rows), at least one of each.
struct PixelSpan {
    long left, top, right, bottom;  ///< inclusive
};
PixelSpan CoveredPixels(const PixelBox& box);

/// A 32-bit colour copy of `page` with the boxes drawn on it, each outline OutlineThickness()
/// pixels thick. Word outlines lie inside the word's covered pixels, on its edges; line outlines
/// lie right outside the line's covered pixels; paragraph frames lie outside the bounds of their
/// lines with a gap of two thicknesses, so they clear the line outlines. The orientation letter
/// is written in the top-right corner. Returns null when leptonica fails.
PixPtr DrawOverlay(PIX* page, const PageBoxes& boxes);

}  // namespace orv::tools
