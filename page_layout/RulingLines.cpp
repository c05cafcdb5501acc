#include "page_layout/RulingLines.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "page_layout/LeptonicaHandles.h"

namespace orv {
namespace {

// Whether `row` (of `wpl` words) holds `count` words in a row with every pixel inked; the
// row's last word, which may hold pad bits, counts when it holds any ink.
bool HasFullWords(const l_uint32* row, int wpl, int count) {
    int inARow = 0;
    for (int word = 0; word < wpl; ++word) {
        const bool full = row[word] == 0xffffffffu || (word == wpl - 1 && row[word] != 0);
        inARow = full ? inARow + 1 : 0;
        if (inARow >= count) {
            return true;
        }
    }
    return false;
}

// The columns (a mask per word of a row) that may hold a run of ink `length` rows long: such a
// run covers two rows a step of half its length apart, both multiples of that step, so its
// column is inked in both. On a page of text few columns are, and only they need following.
std::vector<l_uint32> RunColumns(const l_uint32* data, int wpl, int height, int length) {
    std::vector<l_uint32> columns(static_cast<std::size_t>(wpl), 0);
    const int step = std::max(1, length / 2);
    for (int y = step; y < height; y += step) {
        const l_uint32* const above = data + static_cast<std::ptrdiff_t>(y - step) * wpl;
        const l_uint32* const row = data + static_cast<std::ptrdiff_t>(y) * wpl;
        for (int word = 0; word < wpl; ++word) {
            columns[static_cast<std::size_t>(word)] |= above[word] & row[word];
        }
    }
    return columns;
}

// The pixels of `binary` that lie in a run of ink at least `length` long, along its rows
// (`horizontal`) or down its columns: what an opening with a line of `length` pixels keeps, found
// in one pass over the page instead of one shifted copy of it per pixel of the line.
PixPtr LongRuns(const Pix* binary, int length, bool horizontal) {
    Pix* const source = const_cast<Pix*>(binary);
    const int width = static_cast<int>(pixGetWidth(source));
    const int height = static_cast<int>(pixGetHeight(source));
    PixPtr kept(pixCreate(width, height, 1));
    if (kept == nullptr) {
        return kept;
    }
    const int wpl = static_cast<int>(pixGetWpl(source));
    const int keptWpl = static_cast<int>(pixGetWpl(kept.get()));
    const l_uint32* const data = pixGetData(source);
    l_uint32* const keptData = pixGetData(kept.get());
    if (horizontal) {
        // A run of `length` pixels covers this many whole words of 32 however it lies: a row
        // without as many full words in a row has no such run and is passed over.
        const int fullWords = (length - 31) / 32;
        for (int y = 0; y < height; ++y) {
            const l_uint32* const row = data + static_cast<std::ptrdiff_t>(y) * wpl;
            if (fullWords > 0 && !HasFullWords(row, wpl, fullWords)) {
                continue;
            }
            l_uint32* const keptRow = keptData + static_cast<std::ptrdiff_t>(y) * keptWpl;
            int x = 0;
            while (x < width) {
                if ((x & 31) == 0 && row[x >> 5] == 0) {
                    x += 32;  // a blank word
                    continue;
                }
                if (GET_DATA_BIT(row, x) == 0) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < width && GET_DATA_BIT(row, x) != 0) {
                    ++x;
                }
                for (int i = start; x - start >= length && i < x; ++i) {
                    SET_DATA_BIT(keptRow, i);
                }
            }
        }
        return kept;
    }
    // Down the columns: the length of the run each column is in, and per word of a row how many
    // of its columns are in one, so that blank words with no run open are passed over whole.
    // Only the columns of RunColumns can hold one; the other pixels are passed over as blank.
    const std::vector<l_uint32> columns = RunColumns(data, wpl, height, length);
    std::vector<int> runLength(static_cast<std::size_t>(width), 0);
    std::vector<int> openInWord(static_cast<std::size_t>(wpl), 0);
    const auto endRun = [&](int x, int y) {
        const int run = runLength[static_cast<std::size_t>(x)];
        for (int i = y - run; run >= length && i < y; ++i) {
            SET_DATA_BIT(keptData + static_cast<std::ptrdiff_t>(i) * keptWpl, x);
        }
        runLength[static_cast<std::size_t>(x)] = 0;
        --openInWord[static_cast<std::size_t>(x >> 5)];
    };
    for (int y = 0; y < height; ++y) {
        const l_uint32* const row = data + static_cast<std::ptrdiff_t>(y) * wpl;
        for (int word = 0; word * 32 < width; ++word) {
            const l_uint32 bits = row[word] & columns[static_cast<std::size_t>(word)];
            if (bits == 0 && openInWord[static_cast<std::size_t>(word)] == 0) {
                continue;
            }
            const int end = std::min(width, word * 32 + 32);
            for (int x = word * 32; x < end; ++x) {
                if (((bits >> (31 - (x & 31))) & 1u) != 0) {
                    if (runLength[static_cast<std::size_t>(x)]++ == 0) {
                        ++openInWord[static_cast<std::size_t>(word)];
                    }
                } else if (runLength[static_cast<std::size_t>(x)] > 0) {
                    endRun(x, y);
                }
            }
        }
    }
    for (int x = 0; x < width; ++x) {
        if (runLength[static_cast<std::size_t>(x)] > 0) {
            endRun(x, height);
        }
    }
    return kept;
}

// The long runs of ink of at least `length` pixels, as boxes no thicker than `maxThickness`
// across the run.
std::vector<IDRS::IDRS_RECT> Runs(const Pix* binary, int length, int maxThickness, bool horizontal,
                                  int scale) {
    std::vector<IDRS::IDRS_RECT> runs;
    const PixPtr opened = LongRuns(binary, length, horizontal);
    if (opened == nullptr) {
        return runs;
    }
    const BoxaPtr boxes(pixConnCompBB(opened.get(), 8));
    if (boxes == nullptr) {
        return runs;
    }
    const int count = boxaGetCount(boxes.get());
    for (int i = 0; i < count; ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) != 0) {
            continue;
        }
        if ((horizontal ? h : w) > maxThickness) {
            continue;  // a filled area, not a line
        }
        IDRS::IDRS_RECT rect;
        rect.left = x * scale;
        rect.top = y * scale;
        rect.right = (x + w) * scale;
        rect.bottom = (y + h) * scale;
        runs.push_back(rect);
    }
    return runs;
}

}  // namespace

RulingLines FindRulingLines(const Pix* page, int scale, unsigned int resolution) {
    RulingLines lines;
    if (page == nullptr || resolution == 0) {
        return lines;
    }
    // A fixed threshold is enough for dark lines on a light ground.
    constexpr int kInkBelow = 128;
    Pix* const source = const_cast<Pix*>(page);
    // A 1-bit page is used as it is, not copied.
    const bool bitonal = pixGetDepth(source) == 1 && pixGetColormap(source) == nullptr;
    const PixPtr owned(bitonal ? pixClone(source) : pixConvertTo1(source, kInkBelow));
    const Pix* const binary = owned.get();
    if (binary == nullptr) {
        return lines;
    }
    const int dpi = static_cast<int>(resolution);
    const int longRun = std::max(8, dpi / 2);
    const int shortRun = std::max(6, dpi / 4);
    const int thickness = std::max(2, dpi / 20);
    lines.horizontal = Runs(binary, longRun, thickness, true, scale);
    lines.vertical = Runs(binary, shortRun, thickness, false, scale);
    return lines;
}

}  // namespace orv
