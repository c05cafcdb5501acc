/*
 * Builds a ConvertedDocument in two passes. First, every result file is read and its raw values
 * are checked before the input document is opened. Then the input's page count is compared with
 * the number of results, and each read result is placed on its page's bitmap with LocatePage and
 * checked to lie on it. A page given as noResult stays an empty optional in both passes, so texts
 * keeps the same indexes as source.pages. languageTag is left at its default here.
 */
#include "tools/ConvertedDocument.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Common/UnicodeUtils.h"
#include "tools/ResultReader.h"

namespace orv::tools {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& detail) {
    throw std::runtime_error("cannot convert result \"" + path + "\": " + detail);
}

bool AllFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// What the locating would silently leave out is a fault of the result here.
void CheckContent(const OCRPage& page, const std::string& path) {
    // A line's box is checked even when the line holds no words; a word with empty text is skipped
    // entirely, its box included.
    for (const OCRParagraph& paragraph : page.paragraphs) {
        for (const OCRLine& line : paragraph.lines) {
            if (!AllFinite({line.x, line.y, line.length, line.height})) {
                Fail(path, "a line's box is not a number");
            }
            for (const OCRWord& word : line.words) {
                if (word.text.empty()) {
                    continue;
                }
                if (!Uni::IsStrictUTF8(reinterpret_cast<const byte*>(word.text.data()),
                                       word.text.size())) {
                    Fail(path, "a word's text is not UTF-8");
                }
                if (!AllFinite({word.x, word.y, word.length})) {
                    Fail(path, "the box of the word \"" + word.text + "\" is not a number");
                }
            }
        }
    }
}

// Boxes the worker wrote lie on the bitmap, up to the rounding of a whole output unit.
void CheckFit(const LocatedPage& page, const SourcePage& size,
              const CoordinateConvention& convention, const std::string& path, int number) {
    // The slack is one pixel plus one whole output unit in pixels: a scale of 2 allows 1.5 pixels
    // beyond each edge, a scale of 0.5 allows 3.
    const double slackX = 1.0 + 1.0 / convention.scaleW;
    const double slackY = 1.0 + 1.0 / convention.scaleH;
    const auto fits = [&](const PixelBox& box) {
        return box.left >= -slackX && box.right <= size.width + slackX && box.top >= -slackY &&
               box.bottom <= size.height + slackY;
    };
    const auto check = [&](const PixelBox& box, const std::string& what) {
        if (!fits(box)) {
            Fail(path, what + " lies beyond page " + std::to_string(number) + " (" +
                           std::to_string(size.width) + " x " + std::to_string(size.height) +
                           " pixels): was the result read from this page, with these "
                           "--page-coords, --scale and --dpi?");
        }
    };
    // Only line and word boxes are checked; the paragraphs' own boxes are not.
    for (const LocatedParagraph& paragraph : page.paragraphs) {
        for (const LocatedLine& line : paragraph.lines) {
            check(line.box, "a line's box");
            for (const LocatedWord& word : line.words) {
                check(word.box, "the box of the word \"" + word.text + "\"");
            }
        }
    }
}

}  // namespace

ConvertedDocument ReadConvertedDocument(const std::vector<std::string>& results,
                                        const std::string& noResult, const std::string& input,
                                        std::optional<int> dpi,
                                        const CoordinateConvention& convention) {
    // Results first: a wrong one is the likelier fault, and is named before the input is read.
    std::vector<std::optional<OCRPage>> pages;
    for (const std::string& path : results) {
        // Each entry of pages matches one entry of results, by index.
        if (path == noResult) {
            pages.emplace_back();
            continue;
        }
        pages.push_back(ReadResultFile(path));
        CheckContent(*pages.back(), path);
    }
    ConvertedDocument document;
    document.source = OpenSourceDocument(input, dpi);
    const std::size_t count = document.source.pages.size();
    // For example, a 3-page input with 2 results gives "\"in.pdf\" has 3 pages, but 2 results were
    // given (one per page, - for a page not read)".
    if (count != results.size()) {
        throw std::runtime_error("\"" + input + "\" has " + std::to_string(count) +
                                 (count == 1 ? " page" : " pages") + ", but " +
                                 std::to_string(results.size()) +
                                 (results.size() == 1 ? " result was" : " results were") +
                                 " given (one per page, - for a page not read)");
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!pages[i]) {
            document.texts.emplace_back();
            continue;
        }
        const SourcePage& size = document.source.pages[i];
        // The counts match at this point, so pages[i], results[i] and source.pages[i] all refer to
        // the same page.
        document.texts.push_back(LocatePage(*pages[i], convention, size.height));
        // Pages are numbered from 1 in the message.
        CheckFit(*document.texts.back(), size, convention, results[i], static_cast<int>(i + 1));
    }
    return document;
}

bool HoldsWords(const LocatedParagraph& paragraph) {
    // A paragraph with no lines, or with only empty lines, holds no words.
    return std::any_of(paragraph.lines.begin(), paragraph.lines.end(),
                       [](const LocatedLine& line) { return !line.words.empty(); });
}

WholePixelBox WholePixels(const PixelBox& box, const SourcePage& page) {
    // The inner clamp keeps lround within the range of long for huge values and infinities. The
    // outer clamp keeps the result on the page: with width 100, a left of -1.2 rounds to -1 and
    // becomes 0, and a right of 100.6 rounds to 101 and becomes 100.
    const auto edge = [](double value, int limit) {
        return std::clamp(std::lround(std::clamp(value, -1e7, 1e7)), 0L, static_cast<long>(limit));
    };
    return {edge(box.left, page.width), edge(box.top, page.height), edge(box.right, page.width),
            edge(box.bottom, page.height)};
}

}  // namespace orv::tools
