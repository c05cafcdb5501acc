#include "page_layout/MissedInk.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "page_layout/LeptonicaHandles.h"
#include "page_layout/PixelRect.h"

namespace orv {
namespace {

constexpr std::size_t kMostSpots = 300;
// Confidence a word of the second reading needs, and inside a picture.
constexpr float kConfident = 85.0f;
constexpr float kConfidentInPicture = 90.0f;
// A doubtful word gives way only to a reading this much surer.
constexpr float kSurerBy = 10.0f;
// Words of the first reading below this confidence are doubtful.
constexpr float kDoubtful = 95.0f;
// At most this share of a page's words is read again.
constexpr std::size_t kMostDoubtfulPercent = 50;
constexpr std::size_t kFewestDoubtful = 10;

PixelRect Scaled(const IDRS::IDRS_RECT& r, int scale) {
    return PixelRect{r.left / scale, r.top / scale, (r.right + scale - 1) / scale,
                     (r.bottom + scale - 1) / scale};
}

long long Intersection(const PixelRect& a, const PixelRect& b) {
    const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? static_cast<long long>(w) * h : 0;
}

template <class Visit>
void ForEachWord(const IDRS::PageContentData& content, Visit visit) {
    for (const IDRS::ZoneData& zone : content.zones) {
        for (const IDRS::ParagraphsGroupData& group : zone.groups) {
            for (const IDRS::ParagraphData& paragraph : group.paragraphs) {
                for (const IDRS::TextLineData& line : paragraph.lines) {
                    for (const IDRS::WordData& word : line.words) {
                        visit(word);
                    }
                }
            }
        }
        for (const IDRS::TableCellData& cell : zone.cells) {
            for (const IDRS::TextLineData& line : cell.lines) {
                for (const IDRS::WordData& word : line.words) {
                    visit(word);
                }
            }
        }
    }
}

// Median height of the page's words in Tesseract pixels; a 10-point line when there are none.
int TypicalWordHeight(const IDRS::PageContentData& content, int scale, unsigned int resolution) {
    std::vector<int> heights;
    ForEachWord(content, [&](const IDRS::WordData& word) {
        const int height = (word.box.bottom - word.box.top) / scale;
        if (height > 0) {
            heights.push_back(height);
        }
    });
    if (heights.empty()) {
        return std::max(4, static_cast<int>(resolution) * 10 / 72);
    }
    const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
    std::nth_element(heights.begin(), middle, heights.end());
    return std::max(4, *middle);
}

void Clear(Pix* pix, const PixelRect& area, int pad) {
    const int left = std::max(0, area.left - pad);
    const int top = std::max(0, area.top - pad);
    const int right = std::min(static_cast<int>(pixGetWidth(pix)), area.right + pad);
    const int bottom = std::min(static_cast<int>(pixGetHeight(pix)), area.bottom + pad);
    if (right > left && bottom > top) {
        pixRasterop(pix, left, top, right - left, bottom - top, PIX_CLR, nullptr, 0, 0);
    }
}

bool HasLetterOrDigit(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
               (byte >= 'A' && byte <= 'Z');
    });
}

bool IsDoubtful(const std::vector<bool>& doubtful, std::size_t index) {
    return index < doubtful.size() && doubtful[index];
}

// Takes the words numbered in `gone` (in page order) out of their lines, putting the words of
// `substitutes` in place of the word with that number, and drops the lines, paragraphs and text
// zones left empty.
void RemoveWords(IDRS::PageContentData& content, const std::vector<bool>& gone,
                 std::map<std::size_t, std::vector<IDRS::WordData>>& substitutes) {
    std::size_t index = 0;
    const auto prune = [&](std::vector<IDRS::TextLineData>& lines) {
        for (IDRS::TextLineData& line : lines) {
            std::vector<IDRS::WordData> kept;
            bool changed = false;
            for (IDRS::WordData& word : line.words) {
                const std::size_t number = index++;
                if (!IsDoubtful(gone, number)) {
                    kept.push_back(std::move(word));
                    continue;
                }
                changed = true;
                const auto substitute = substitutes.find(number);
                if (substitute != substitutes.end()) {
                    std::sort(substitute->second.begin(), substitute->second.end(),
                              [](const IDRS::WordData& a, const IDRS::WordData& b) {
                                  return a.box.left < b.box.left;
                              });
                    for (IDRS::WordData& replacement : substitute->second) {
                        kept.push_back(std::move(replacement));
                    }
                }
            }
            if (changed && !kept.empty()) {
                line.box = kept.front().box;
                for (const IDRS::WordData& word : kept) {
                    line.box.left = std::min(line.box.left, word.box.left);
                    line.box.top = std::min(line.box.top, word.box.top);
                    line.box.right = std::max(line.box.right, word.box.right);
                    line.box.bottom = std::max(line.box.bottom, word.box.bottom);
                }
            }
            line.words = std::move(kept);
        }
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const IDRS::TextLineData& l) { return l.words.empty(); }),
                    lines.end());
    };
    std::vector<IDRS::ZoneData> zones;
    for (IDRS::ZoneData& zone : content.zones) {
        const bool hadText = !zone.groups.empty() || !zone.cells.empty();
        bool hasText = false;
        for (IDRS::ParagraphsGroupData& group : zone.groups) {
            for (IDRS::ParagraphData& paragraph : group.paragraphs) {
                prune(paragraph.lines);
            }
            auto& paragraphs = group.paragraphs;
            paragraphs.erase(
                std::remove_if(paragraphs.begin(), paragraphs.end(),
                               [](const IDRS::ParagraphData& p) { return p.lines.empty(); }),
                paragraphs.end());
            hasText = hasText || !paragraphs.empty();
        }
        for (IDRS::TableCellData& cell : zone.cells) {
            prune(cell.lines);
            hasText = true;  // cells stay, empty or not
        }
        if (hasText || !hadText) {
            zones.push_back(std::move(zone));
        }
    }
    content.zones = std::move(zones);
}

std::string TextOf(const IDRS::WordData& word) {
    std::string text;
    for (const IDRS::TextElementData& element : word.elements) {
        text += element.text;
    }
    return text;
}

}  // namespace

std::vector<bool> DoubtfulWords(const IDRS::PageContentData& content,
                                const std::vector<float>& confidences) {
    // Candidates: unsure words that stand apart from their neighbours on the line by more than
    // the line's height, as in table cells and margins; inside running text a crop would lose
    // the spaces around the word.
    std::vector<std::pair<float, std::size_t>> candidates;
    std::size_t index = 0;
    // Two words of a line stand apart when more than a word's height lies between them, across
    // or down (Tesseract sometimes strings a column of numbers into one line).
    const auto apart = [](const IDRS::IDRS_RECT& a, const IDRS::IDRS_RECT& b) {
        const int height = std::max(a.bottom - a.top, b.bottom - b.top);
        const int across = std::max(a.left - b.right, b.left - a.right);
        const int down = std::max(a.top - b.bottom, b.top - a.bottom);
        return across > height || down > 0;
    };
    const auto visitLine = [&](const IDRS::TextLineData& line) {
        for (std::size_t w = 0; w < line.words.size(); ++w, ++index) {
            const float confidence = index < confidences.size() ? confidences[index] : 100.0f;
            if (confidence >= kDoubtful) {
                continue;
            }
            const IDRS::IDRS_RECT& box = line.words[w].box;
            const bool apartLeft = w == 0 || apart(box, line.words[w - 1].box);
            const bool apartRight = w + 1 == line.words.size() || apart(box, line.words[w + 1].box);
            if (apartLeft && apartRight) {
                candidates.emplace_back(confidence, index);
            }
        }
    };
    for (const IDRS::ZoneData& zone : content.zones) {
        for (const IDRS::ParagraphsGroupData& group : zone.groups) {
            for (const IDRS::ParagraphData& paragraph : group.paragraphs) {
                for (const IDRS::TextLineData& line : paragraph.lines) {
                    visitLine(line);
                }
            }
        }
        for (const IDRS::TableCellData& cell : zone.cells) {
            for (const IDRS::TextLineData& line : cell.lines) {
                visitLine(line);
            }
        }
    }
    std::vector<bool> doubtful(index, false);
    const std::size_t most = std::max(kFewestDoubtful, index * kMostDoubtfulPercent / 100);
    std::sort(candidates.begin(), candidates.end());
    for (std::size_t i = 0; i < candidates.size() && i < most; ++i) {
        doubtful[candidates[i].second] = true;
    }
    return doubtful;
}

std::vector<InkSpot> FindMissedInk(const Pix* binary, const IDRS::PageContentData& content,
                                   const std::vector<bool>& doubtful, const RulingLines& rules,
                                   int scale, unsigned int resolution) {
    std::vector<InkSpot> spots;
    if (binary == nullptr || pixGetDepth(const_cast<Pix*>(binary)) != 1 || scale < 1) {
        return spots;
    }
    const int height = TypicalWordHeight(content, scale, resolution);
    const PixPtr ink(pixCopy(nullptr, const_cast<Pix*>(binary)));
    if (ink == nullptr) {
        return spots;
    }
    std::size_t index = 0;
    ForEachWord(content, [&](const IDRS::WordData& word) {
        if (!IsDoubtful(doubtful, index++)) {
            Clear(ink.get(), Scaled(word.box, scale), std::max(2, height / 4));
        }
    });
    for (const auto* lines : {&rules.horizontal, &rules.vertical}) {
        for (const IDRS::IDRS_RECT& rule : *lines) {
            Clear(ink.get(), Scaled(rule, scale), 2);
        }
    }
    std::vector<PixelRect> pictures;
    for (const IDRS::ZoneData& zone : content.zones) {
        if (zone.type == IDRS::kZoneGraphic) {
            pictures.push_back(Scaled(zone.box, scale));
        }
    }

    // Glyph-sized pieces only: specks and large shapes are no text.
    const PixPtr glyphs(pixSelectBySize(ink.get(), std::max(2, height / 6), std::max(3, height / 4),
                                        8, L_SELECT_IF_EITHER, L_SELECT_IF_GTE, nullptr));
    if (glyphs == nullptr) {
        return spots;
    }
    const PixPtr sized(pixSelectBySize(glyphs.get(), 8 * height, height * 2, 8, L_SELECT_IF_BOTH,
                                       L_SELECT_IF_LTE, nullptr));
    if (sized == nullptr) {
        return spots;
    }
    // Letters and words of one line run together when closed across word gaps.
    const PixPtr grouped(pixCloseBrick(nullptr, sized.get(), height, 1));
    if (grouped == nullptr) {
        return spots;
    }
    const BoxaPtr boxes(pixConnCompBB(grouped.get(), 8));
    if (boxes == nullptr) {
        return spots;
    }
    const int count = boxaGetCount(boxes.get());
    for (int i = 0; i < count && spots.size() < kMostSpots; ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) != 0) {
            continue;
        }
        if (h < height / 2 || h > height * 5 / 2 || w < height / 3) {
            continue;
        }
        InkSpot spot{x, y, x + w, y + h, false};
        const int cx = x + w / 2;
        const int cy = y + h / 2;
        spot.inPicture = std::any_of(pictures.begin(), pictures.end(),
                                     [&](const PixelRect& p) { return p.Contains(cx, cy); });
        spots.push_back(spot);
    }
    std::sort(spots.begin(), spots.end(), [](const InkSpot& a, const InkSpot& b) {
        return a.top < b.top || (a.top == b.top && a.left < b.left);
    });
    return spots;
}

InkSheet MakeInkSheet(const GreyPage& page, const std::vector<InkSpot>& spots) {
    InkSheet sheet;
    sheet.resolution = page.AnalysisResolution();
    if (spots.empty() || page.pix == nullptr) {
        return sheet;
    }
    Pix* const source = page.pix.get();
    const int pageWidth = static_cast<int>(pixGetWidth(source));
    const int pageHeight = static_cast<int>(pixGetHeight(source));
    int tallest = 0;
    for (const InkSpot& spot : spots) {
        tallest = std::max(tallest, spot.bottom - spot.top);
    }
    const int margin = std::max(4, tallest / 4);
    const int gap = std::max(8, tallest * 2);

    // Rows as wide as the page (or the widest spot), spots left to right.
    int x = gap, y = gap, rowHeight = 0, width = 0;
    for (const InkSpot& spot : spots) {
        InkSpot cut{std::max(0, spot.left - margin), std::max(0, spot.top - margin),
                    std::min(pageWidth, spot.right + margin),
                    std::min(pageHeight, spot.bottom + margin), spot.inPicture};
        const int w = cut.right - cut.left;
        const int h = cut.bottom - cut.top;
        if (x > gap && x + w + gap > std::max(pageWidth, w + 2 * gap)) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        sheet.placements.push_back(SheetPlacement{cut, x, y});
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
        width = std::max(width, x);
    }
    const int height = y + rowHeight + gap;
    const int depth = static_cast<int>(pixGetDepth(source));
    PixPtr pix(pixCreate(width, height, depth));
    if (pix == nullptr) {
        sheet.placements.clear();
        return sheet;
    }
    if (depth != 1) {
        pixSetAll(pix.get());  // white
    }
    pixSetResolution(pix.get(), static_cast<l_int32>(sheet.resolution),
                     static_cast<l_int32>(sheet.resolution));
    for (const SheetPlacement& placed : sheet.placements) {
        const InkSpot& cut = placed.spot;
        pixRasterop(pix.get(), placed.x, placed.y, cut.right - cut.left, cut.bottom - cut.top,
                    PIX_SRC, source, cut.left, cut.top);
    }
    sheet.pix = std::move(pix);
    return sheet;
}

void AddSecondReading(IDRS::PageContentData& content, const IDRS::PageContentData& sheetContent,
                      const std::vector<float>& confidences, const InkSheet& sheet, int scale,
                      const std::vector<bool>& doubtful,
                      const std::vector<float>& firstConfidences) {
    std::vector<PixelRect> known;
    std::vector<std::pair<std::size_t, PixelRect>> doubts;
    std::size_t wordIndex = 0;
    ForEachWord(content, [&](const IDRS::WordData& word) {
        if (IsDoubtful(doubtful, wordIndex)) {
            doubts.emplace_back(wordIndex, PixelRectOf(word.box));
        } else {
            known.push_back(PixelRectOf(word.box));
        }
        ++wordIndex;
    });
    std::vector<bool> replaced(wordIndex, false);
    bool anyReplaced = false;
    std::map<std::size_t, std::vector<IDRS::WordData>> substitutes;

    // Per placement, the lines of kept words, each line in engine pixels.
    std::vector<std::vector<IDRS::TextLineData>> found(sheet.placements.size());
    std::size_t index = 0;
    for (const IDRS::ZoneData& zone : sheetContent.zones) {
        std::vector<const IDRS::TextLineData*> lines;
        for (const IDRS::ParagraphsGroupData& group : zone.groups) {
            for (const IDRS::ParagraphData& paragraph : group.paragraphs) {
                for (const IDRS::TextLineData& line : paragraph.lines) {
                    lines.push_back(&line);
                }
            }
        }
        for (const IDRS::TableCellData& cell : zone.cells) {
            for (const IDRS::TextLineData& line : cell.lines) {
                lines.push_back(&line);
            }
        }
        for (const IDRS::TextLineData* line : lines) {
            std::vector<std::size_t> lineOfPlacement(sheet.placements.size(), SIZE_MAX);
            for (const IDRS::WordData& word : line->words) {
                const float confidence = index < confidences.size() ? confidences[index] : 0.0f;
                ++index;
                const PixelRect onSheet = PixelRectOf(word.box);
                const int cx = onSheet.CentreX();
                const int cy = onSheet.CentreY();
                std::size_t p = 0;
                for (; p < sheet.placements.size(); ++p) {
                    const SheetPlacement& placed = sheet.placements[p];
                    const PixelRect at{placed.x, placed.y,
                                       placed.x + placed.spot.right - placed.spot.left,
                                       placed.y + placed.spot.bottom - placed.spot.top};
                    if (at.Contains(cx, cy)) {
                        break;
                    }
                }
                if (p == sheet.placements.size()) {
                    continue;
                }
                const SheetPlacement& placed = sheet.placements[p];
                const std::string text = TextOf(word);
                const float needed = placed.spot.inPicture ? kConfidentInPicture : kConfident;
                const bool allDigits = std::all_of(text.begin(), text.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
                // A lone letter is too often a stray mark; two letters need more confidence.
                const bool loneLetter = text.size() == 1 && !allDigits;
                const bool shortGuess = text.size() == 2 && !allDigits;
                if (confidence < needed || !HasLetterOrDigit(text) || loneLetter ||
                    (shortGuess && confidence < kConfidentInPicture)) {
                    continue;
                }
                const int dx = placed.spot.left - placed.x;
                const int dy = placed.spot.top - placed.y;
                IDRS::WordData moved = word;
                moved.box.left = (onSheet.left + dx) * scale;
                moved.box.right = (onSheet.right + dx) * scale;
                moved.box.top = (onSheet.top + dy) * scale;
                moved.box.bottom = (onSheet.bottom + dy) * scale;
                const PixelRect page = PixelRectOf(moved.box);
                const long long area = static_cast<long long>(page.Width()) * page.Height();
                const bool duplicate = std::any_of(
                    known.begin(), known.end(),
                    [&](const PixelRect& k) { return Intersection(k, page) * 10 > area * 3; });
                if (duplicate) {
                    continue;
                }
                // It replaces the doubtful words it overlaps when it is surer than all of them.
                std::vector<std::size_t> overlapped;
                bool surer = true;
                for (const auto& doubt : doubts) {
                    const long long doubtArea =
                        static_cast<long long>(doubt.second.Width()) * doubt.second.Height();
                    const long long shared = Intersection(doubt.second, page);
                    if (shared * 10 > area * 3 || shared * 10 > doubtArea * 3) {
                        overlapped.push_back(doubt.first);
                        const float before = doubt.first < firstConfidences.size()
                                                 ? firstConfidences[doubt.first]
                                                 : 0.0f;
                        surer = surer && confidence >= before + kSurerBy;
                    }
                }
                if (!surer) {
                    continue;
                }
                known.push_back(page);
                if (!overlapped.empty()) {
                    // In place of the first word it replaces, so the reading order holds.
                    for (const std::size_t d : overlapped) {
                        replaced[d] = true;
                    }
                    anyReplaced = true;
                    substitutes[*std::min_element(overlapped.begin(), overlapped.end())].push_back(
                        std::move(moved));
                    continue;
                }
                if (lineOfPlacement[p] == SIZE_MAX) {
                    lineOfPlacement[p] = found[p].size();
                    found[p].emplace_back();
                    found[p].back().box = moved.box;
                }
                IDRS::TextLineData& target = found[p][lineOfPlacement[p]];
                target.box.left = std::min(target.box.left, moved.box.left);
                target.box.top = std::min(target.box.top, moved.box.top);
                target.box.right = std::max(target.box.right, moved.box.right);
                target.box.bottom = std::max(target.box.bottom, moved.box.bottom);
                target.words.push_back(std::move(moved));
            }
        }
    }

    if (anyReplaced) {
        RemoveWords(content, replaced, substitutes);
    }
    for (std::vector<IDRS::TextLineData>& lines : found) {
        if (lines.empty()) {
            continue;
        }
        IDRS::ZoneData zone;
        zone.type = IDRS::kZoneText;
        zone.box = lines.front().box;
        for (const IDRS::TextLineData& line : lines) {
            zone.box.left = std::min(zone.box.left, line.box.left);
            zone.box.top = std::min(zone.box.top, line.box.top);
            zone.box.right = std::max(zone.box.right, line.box.right);
            zone.box.bottom = std::max(zone.box.bottom, line.box.bottom);
        }
        zone.groups.emplace_back();
        zone.groups.back().paragraphs.emplace_back();
        zone.groups.back().paragraphs.back().lines = std::move(lines);
        // Reading order: before the first zone with words that starts lower on the page.
        const auto before = std::find_if(
            content.zones.begin(), content.zones.end(), [&zone](const IDRS::ZoneData& other) {
                const bool hasWords = !other.groups.empty() || !other.cells.empty();
                return hasWords && other.box.top > zone.box.top;
            });
        content.zones.insert(before, std::move(zone));
    }
}

}  // namespace orv
