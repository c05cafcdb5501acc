#include "tools/ResultOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace orv::tools {

namespace {

// A box in output units, with y counted downwards from the top edge.
struct DownwardBox {
    double x1, y1, x2, y2;
};

// The page's quarter turn (0 to 3 for 0, 90, 180, 270 degrees) from a word orientation code:
// the worker writes code 3 for a quarter turn of 1 and code 1 for 3.
int QuarterTurn(int orientationCode) {
    static constexpr int kTurns[] = {0, 3, 2, 1};
    return orientationCode >= 0 && orientationCode <= 3 ? kTurns[orientationCode] : 2;
}

int PageOrientation(const OCRPage& page) {
    for (const OCRParagraph& paragraph : page.paragraphs) {
        for (const OCRLine& line : paragraph.lines) {
            for (const OCRWord& word : line.words) {
                if (!word.text.empty()) {
                    return word.orientation;
                }
            }
        }
    }
    return 0;
}

// The line's box from its origin point and extents: which corner is the origin and which
// extent runs along x depends on the quarter turn.
DownwardBox LineBox(const OCRLine& line, double y, int turn) {
    const double x = line.x;
    const double along = line.length;
    const double across = line.height;
    switch (turn) {
        case 0:
            return {x, y - across, x + along, y};
        case 1:
            return {x - across, y - along, x, y};
        case 2:
            return {x - along, y, x, y + across};
        default:
            return {x, y, x + across, y + along};
    }
}

// A word's origin gives its own edge on one side across the line; the other comes from the
// line's box.
DownwardBox WordBox(const OCRWord& word, double y, int turn, const DownwardBox& line) {
    const double x = word.x;
    const double along = word.length;
    switch (turn) {
        case 0:
            return {x, line.y1, x + along, y};
        case 1:
            return {line.x1, y, x, y + along};
        case 2:
            return {x - along, y, x, line.y2};
        default:
            return {x, y, line.x2, y + along};
    }
}

bool IsFinite(const DownwardBox& box) {
    return std::isfinite(box.x1) && std::isfinite(box.y1) && std::isfinite(box.x2) &&
           std::isfinite(box.y2);
}

PixelBox ToPixels(const DownwardBox& box, const CoordinateConvention& convention) {
    PixelBox pixels{box.x1 / convention.scaleW, box.y1 / convention.scaleH,
                    box.x2 / convention.scaleW, box.y2 / convention.scaleH};
    if (pixels.left > pixels.right) {
        std::swap(pixels.left, pixels.right);
    }
    if (pixels.top > pixels.bottom) {
        std::swap(pixels.top, pixels.bottom);
    }
    return pixels;
}

long RoundedEdge(double value) {
    constexpr double kFar = 1e7;  // far beyond any page, and safe to round into a long
    return std::lround(std::clamp(value, -kFar, kFar));
}

l_uint32 Pixel(const OverlayColour& colour) {
    l_uint32 value = 0;
    composeRGBPixel(colour.red, colour.green, colour.blue, &value);
    return value;
}

void FillRect(PIX* pix, long left, long top, long right, long bottom, l_uint32 value) {
    left = std::max(left, 0L);
    top = std::max(top, 0L);
    right = std::min(right, static_cast<long>(pixGetWidth(pix)) - 1);
    bottom = std::min(bottom, static_cast<long>(pixGetHeight(pix)) - 1);
    for (long row = top; row <= bottom; ++row) {
        for (long column = left; column <= right; ++column) {
            pixSetPixel(pix, static_cast<l_int32>(column), static_cast<l_int32>(row), value);
        }
    }
}

// A frame of `thickness` pixels whose inner edge lies `gap` pixels outside `span`; a negative
// gap puts it inside.
void Frame(PIX* pix, const PixelSpan& span, long gap, long thickness, l_uint32 value) {
    const long outerLeft = span.left - gap - thickness;
    const long outerTop = span.top - gap - thickness;
    const long outerRight = span.right + gap + thickness;
    const long outerBottom = span.bottom + gap + thickness;
    FillRect(pix, outerLeft, outerTop, outerRight, outerTop + thickness - 1, value);
    FillRect(pix, outerLeft, outerBottom - thickness + 1, outerRight, outerBottom, value);
    FillRect(pix, outerLeft, outerTop, outerLeft + thickness - 1, outerBottom, value);
    FillRect(pix, outerRight - thickness + 1, outerTop, outerRight, outerBottom, value);
}

struct BmfDeleter {
    void operator()(L_BMF* bmf) const { bmfDestroy(&bmf); }
};

// One line of a caption and its colour.
struct CaptionLine {
    std::string text;
    OverlayColour colour;
};

// Lines of text on white in leptonica's built-in font, the largest size whose widest line (or
// `sizing`, when wider) fits `wanted` pixels (the smallest however wide), scaled up by whole
// pixels while that still fits. Null when leptonica fails.
PixPtr Caption(const std::vector<CaptionLine>& lines, l_int32 wanted,
               const std::string& sizing = "") {
    std::unique_ptr<L_BMF, BmfDeleter> font;
    l_int32 textWidth = 0;
    for (l_int32 size = 20; size >= 4 && (!font || textWidth > wanted); size -= 2) {
        font.reset(bmfCreate(nullptr, size));
        if (!font) {
            return nullptr;
        }
        textWidth = 0;
        for (const CaptionLine& line : lines) {
            l_int32 width = 0;
            if (bmfGetStringWidth(font.get(), line.text.c_str(), &width) != 0) {
                return nullptr;
            }
            textWidth = std::max(textWidth, width);
        }
        l_int32 sizingWidth = 0;
        if (!sizing.empty() && bmfGetStringWidth(font.get(), sizing.c_str(), &sizingWidth) != 0) {
            return nullptr;
        }
        textWidth = std::max(textWidth, sizingWidth);
    }
    const l_int32 margin = 2;
    const auto count = static_cast<l_int32>(lines.size());
    const PixPtr label(
        pixCreate(textWidth + 2 * margin, count * font->lineheight + 2 * margin, 32));
    if (!label) {
        return nullptr;
    }
    pixSetAll(label.get());  // white
    for (l_int32 i = 0; i < count; ++i) {
        l_int32 overflow = 0;
        pixSetTextline(label.get(), font.get(), lines[i].text.c_str(), Pixel(lines[i].colour),
                       margin, margin + i * font->lineheight + font->baselinetab['o'], nullptr,
                       &overflow);
    }
    const float factor = std::max(
        1.0f, std::floor(static_cast<float>(wanted) / static_cast<float>(textWidth + 2 * margin)));
    return PixPtr(pixScaleBySampling(label.get(), factor, factor));
}

// Lays `caption` onto the page with its top-left corner at (left, top), moved inside the page.
bool Place(PIX* pix, PIX* caption, l_int32 left, l_int32 top) {
    const l_int32 width = pixGetWidth(caption);
    const l_int32 height = pixGetHeight(caption);
    left = std::max(0, std::min(left, pixGetWidth(pix) - width));
    top = std::max(0, std::min(top, pixGetHeight(pix) - height));
    return pixRasterop(pix, left, top, width, height, PIX_SRC, caption, 0, 0) == 0;
}

// "orientation X" on white in the top-right corner, where pages rarely have text: at most a
// sixth of the page's width, so that it hides little of a small page, and scaled up on a
// large one.
bool WriteOrientation(PIX* pix, int orientationCode) {
    const l_int32 pageWidth = pixGetWidth(pix);
    const PixPtr caption = Caption(
        {{std::string("orientation ") + OrientationLetter(orientationCode), kOrientationColour}},
        pageWidth / 6);
    if (!caption) {
        return false;
    }
    const l_int32 offset = OutlineThickness(pageWidth) * 4;
    return Place(pix, caption.get(), pageWidth - pixGetWidth(caption.get()) - offset, offset);
}

// What the colours mean, in the bottom-right corner, where it takes at most a quarter of the
// page's width and a tenth of its height; a page too small for it goes without.
bool WriteLegend(PIX* pix) {
    const l_int32 pageWidth = pixGetWidth(pix);
    const PixPtr legend = Caption({{"word", kWordColour},
                                   {"line", kLineColour},
                                   {"paragraph, numbered in reading order", kParagraphColour}},
                                  pageWidth / 4);
    if (!legend) {
        return false;
    }
    if (pixGetWidth(legend.get()) > pageWidth / 4 ||
        pixGetHeight(legend.get()) > pixGetHeight(pix) / 10) {
        return true;
    }
    const l_int32 offset = OutlineThickness(pageWidth) * 4;
    return Place(pix, legend.get(), pageWidth - pixGetWidth(legend.get()) - offset,
                 pixGetHeight(pix) - pixGetHeight(legend.get()) - offset);
}

// Each paragraph's number in reading order (the result's order), left of its frame's top-left
// corner, or over the corner where the page leaves no room; all in the size of the widest.
bool NumberParagraphs(PIX* pix, const std::vector<PixelBox>& paragraphs, long frameOffset) {
    const l_int32 wanted = std::max(12, pixGetWidth(pix) / 60);
    const std::string widest(std::to_string(paragraphs.size()).size(), '8');
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const PixPtr number = Caption({{std::to_string(i + 1), kParagraphColour}},
                                      wanted * static_cast<l_int32>(widest.size()), widest);
        if (!number) {
            return false;
        }
        const PixelSpan span = CoveredPixels(paragraphs[i]);
        const long frameLeft = span.left - frameOffset;
        long left = frameLeft - pixGetWidth(number.get());
        if (left < 0) {
            left = frameLeft;
        }
        if (!Place(pix, number.get(), static_cast<l_int32>(left),
                   static_cast<l_int32>(span.top - frameOffset))) {
            return false;
        }
    }
    return true;
}

}  // namespace

LocatedPage LocatePage(const OCRPage& page, const CoordinateConvention& convention,
                       int bitmapHeight) {
    LocatedPage located;
    located.orientation = PageOrientation(page);
    const int turn = QuarterTurn(located.orientation);
    located.textTurn = turn;
    // Page coordinates count y upwards from the bottom edge; count it downwards from the top,
    // and the corner each record names is the same as without them.
    const double pageHeight = bitmapHeight * convention.scaleH;
    const auto downward = [&](double y) { return convention.pageCoords ? pageHeight - y : y; };

    for (const OCRParagraph& paragraph : page.paragraphs) {
        LocatedParagraph locatedParagraph;
        PixelBox& bounds = locatedParagraph.box;
        for (const OCRLine& line : paragraph.lines) {
            const DownwardBox lineBox = LineBox(line, downward(line.y), turn);
            if (!IsFinite(lineBox)) {
                continue;
            }
            LocatedLine& locatedLine = locatedParagraph.lines.emplace_back();
            locatedLine.box = ToPixels(lineBox, convention);
            const PixelBox& linePixels = locatedLine.box;
            bounds = locatedParagraph.lines.size() > 1
                         ? PixelBox{std::min(bounds.left, linePixels.left),
                                    std::min(bounds.top, linePixels.top),
                                    std::max(bounds.right, linePixels.right),
                                    std::max(bounds.bottom, linePixels.bottom)}
                         : linePixels;
            for (const OCRWord& word : line.words) {
                const DownwardBox wordBox = WordBox(word, downward(word.y), turn, lineBox);
                if (!word.text.empty() && IsFinite(wordBox)) {
                    locatedLine.words.push_back(
                        {word.text, ToPixels(wordBox, convention), word.fontSize});
                }
            }
        }
        if (!locatedParagraph.lines.empty()) {
            located.paragraphs.push_back(std::move(locatedParagraph));
        }
    }
    return located;
}

PageBoxes LocateBoxes(const OCRPage& page, const CoordinateConvention& convention,
                      int bitmapHeight) {
    const LocatedPage located = LocatePage(page, convention, bitmapHeight);
    PageBoxes boxes;
    boxes.orientation = located.orientation;
    for (const LocatedParagraph& paragraph : located.paragraphs) {
        boxes.paragraphs.push_back(paragraph.box);
        for (const LocatedLine& line : paragraph.lines) {
            boxes.lines.push_back(line.box);
            for (const LocatedWord& word : line.words) {
                boxes.words.push_back(word.box);
            }
        }
    }
    return boxes;
}

int OutlineThickness(int width) {
    return std::max(1, width / 800);
}

PixelSpan CoveredPixels(const PixelBox& box) {
    PixelSpan span{RoundedEdge(box.left), RoundedEdge(box.top), RoundedEdge(box.right) - 1,
                   RoundedEdge(box.bottom) - 1};
    span.right = std::max(span.right, span.left);
    span.bottom = std::max(span.bottom, span.top);
    return span;
}

PixPtr DrawOverlay(PIX* page, const PageBoxes& boxes) {
    // Drawn on a copy: converting a page that is already 32-bit would only clone it.
    PixPtr canvas(pixGetDepth(page) == 32 ? pixCopy(nullptr, page) : pixConvertTo32(page));
    if (!canvas) {
        return nullptr;
    }
    pixSetSpp(canvas.get(), 3);  // an opaque picture, whatever alpha the page had
    const long thickness = OutlineThickness(pixGetWidth(canvas.get()));
    for (const PixelBox& box : boxes.paragraphs) {
        Frame(canvas.get(), CoveredPixels(box), 2 * thickness, thickness, Pixel(kParagraphColour));
    }
    for (const PixelBox& box : boxes.lines) {
        Frame(canvas.get(), CoveredPixels(box), 0, thickness, Pixel(kLineColour));
    }
    for (const PixelBox& box : boxes.words) {
        Frame(canvas.get(), CoveredPixels(box), -thickness, thickness, Pixel(kWordColour));
    }
    if (!NumberParagraphs(canvas.get(), boxes.paragraphs, 3 * thickness) ||
        !WriteOrientation(canvas.get(), boxes.orientation) || !WriteLegend(canvas.get())) {
        return nullptr;
    }
    return canvas;
}

}  // namespace orv::tools
