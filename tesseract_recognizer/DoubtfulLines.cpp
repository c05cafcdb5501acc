/*
 * Gathers the lines of a read page whose words' mean confidence is low and that run at least four
 * heights long, and pastes the least sure of them onto one white sheet. BoxOf maps each line into
 * the page's pixels, the doubtful ones are sorted by confidence and cut to about an inch of
 * stacked height, and the survivors go back into page order before Stack copies them. The result
 * also carries the kept lines' mean confidence, weighted by words, and the share of all line area
 * that doubtful lines cover.
 */
#include "tesseract_recognizer/DoubtfulLines.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <new>
#include <vector>

#include "idrs/ContentWalk.h"

namespace orv {
namespace {

// A line long enough to show its script: a few words at least.
constexpr int kLineLengthInHeights = 4;

struct LineBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    float confidence = 0;  // its words' mean
    std::size_t words = 0;
    // Index among the doubtful lines in the order ForEachLine visits them, used to restore page
    // order after the confidence sort.
    int order = 0;  // place on the page
};

double AreaOf(const LineBox& line) {
    return static_cast<double>(line.width) * line.height;
}

// The line's box in the page's pixels, clipped to the page; its words' mean confidence.
LineBox BoxOf(const IDRS::TextLineData& line, const GreyPage& page) {
    // Content boxes are divided by page.scale to reach the page's pixels, with 1 when scale is
    // zero or negative; with scale 2, a left of 300 becomes 150.
    const int scale = std::max(1, page.scale);
    const int left = std::max(0, line.box.left / scale);
    const int top = std::max(0, line.box.top / scale);
    const int right = std::min(PixWidth(page.pix.get()), line.box.right / scale);
    const int bottom = std::min(PixHeight(page.pix.get()), line.box.bottom / scale);
    // A box clipped wholly off the page gets zero width or height and is skipped by the caller.
    LineBox box{
        left, top, std::max(0, right - left), std::max(0, bottom - top), 0, line.words.size(), 0};
    // A line without words doubts nothing.
    box.confidence = line.words.empty() ? 100 : MeanConfidence(line.words);
    return box;
}

// The lines one below the other on a white sheet, half a line apart and with a margin.
GreyPage Stack(const GreyPage& page, const std::vector<LineBox>& lines) {
    int width = 0;
    int height = 0;
    for (const LineBox& line : lines) {
        width = std::max(width, line.width);
        height += line.height + line.height / 2;
    }
    // A tenth of an inch plus one pixel, so 31 pixels at 300 dpi.
    const int margin = static_cast<int>(page.resolution / 10) + 1;
    GreyPage sheet;
    sheet.pix =
        PixPtr(pixCreate(width + 2 * margin, height + 2 * margin, pixGetDepth(page.pix.get())));
    if (sheet.pix == nullptr) {
        throw std::bad_alloc();
    }
    pixSetBlackOrWhite(sheet.pix.get(), L_SET_WHITE);
    int y = margin;
    for (const LineBox& line : lines) {
        pixRasterop(sheet.pix.get(), margin, y, line.width, line.height, PIX_SRC, page.pix.get(),
                    line.left, line.top);
        y += line.height + line.height / 2;
    }
    sheet.resolution = page.resolution;
    sheet.layoutResolution = page.layoutResolution;
    return sheet;
}

}  // namespace

float MeanConfidence(const std::vector<IDRS::WordData>& words) {
    if (words.empty()) {
        return 0;
    }
    float sum = 0;
    for (const IDRS::WordData& word : words) {
        sum += word.confidence;
    }
    return sum / static_cast<float>(words.size());
}

std::optional<DoubtfulLines> FindDoubtfulLines(const GreyPage& page,
                                               const IDRS::PageContentData& content) {
    std::vector<LineBox> doubtful;
    double pageArea = 0;
    double doubtfulArea = 0;
    IDRS::ForEachLine(content, [&](const IDRS::TextLineData& line) {
        LineBox box = BoxOf(line, page);
        if (box.height == 0 || box.width == 0) {
            return;
        }
        // Every line with a box counts here, doubtful or not, so share is a part of all line area.
        pageArea += AreaOf(box);
        if (box.confidence < kDoubtfulLineConfidence &&
            box.width >= kLineLengthInHeights * box.height) {
            box.order = static_cast<int>(doubtful.size());
            doubtfulArea += AreaOf(box);
            doubtful.push_back(box);
        }
    });
    if (doubtful.empty()) {
        return std::nullopt;
    }
    // The least sure lines, up to about an inch of them with their gaps.
    std::stable_sort(doubtful.begin(), doubtful.end(), [](const LineBox& a, const LineBox& b) {
        return a.confidence < b.confidence;
    });
    const int inch = static_cast<int>(page.resolution);
    int height = 0;
    std::size_t kept = 0;
    while (kept < doubtful.size() &&
           (kept == 0 || height + doubtful[kept].height * 3 / 2 <= inch)) {
        height += doubtful[kept].height * 3 / 2;
        ++kept;
    }
    doubtful.resize(kept);
    std::sort(doubtful.begin(), doubtful.end(),
              [](const LineBox& a, const LineBox& b) { return a.order < b.order; });
    DoubtfulLines lines;
    lines.sheet = Stack(page, doubtful);
    float sum = 0;
    std::size_t words = 0;
    for (const LineBox& line : doubtful) {
        // Weighted by word count so the mean is over words, not lines.
        sum += line.confidence * static_cast<float>(line.words);
        words += line.words;
    }
    lines.confidence = words > 0 ? sum / static_cast<float>(words) : 0;
    // Uses the area of every doubtful line, including those cut from the sheet.
    lines.share = pageArea > 0 ? doubtfulArea / pageArea : 0;
    return lines;
}

}  // namespace orv
