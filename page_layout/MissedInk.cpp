#include "page_layout/MissedInk.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "idrs/ContentWalk.h"
#include "page_layout/LeptonicaHandles.h"
#include "page_layout/LineRows.h"
#include "page_layout/Median.h"
#include "page_layout/PixelRect.h"

namespace orv {
namespace {

constexpr std::size_t kMostSpots = 300;
// Confidence a word of the second reading needs, and inside a picture.
constexpr float kConfident = 85.0f;
constexpr float kConfidentInPicture = 90.0f;
// A doubtful word gives way only to a reading this much surer.
constexpr float kSurerBy = 10.0f;
// ... and only to readings that reach across this share of its width (in quarters): a sheet that
// read only the figures of "$8.20" must not turn it into "20". A word read with less confidence
// than even odds is no better than a guess, and gives way to any surer reading of its ink.
constexpr int kCoveredQuarters = 3;
constexpr float kGuessConfidence = 50.0f;
// Words of the first reading below this confidence are doubtful.
constexpr float kDoubtful = 95.0f;
// At most this share of a page's words is read again.
constexpr std::size_t kMostDoubtfulPercent = 50;
constexpr std::size_t kFewestDoubtful = 10;

PixelRect Scaled(const IDRS::IDRS_RECT& r, int scale) {
    return PixelRect{r.left / scale, r.top / scale, (r.right + scale - 1) / scale,
                     (r.bottom + scale - 1) / scale};
}

long long Area(const PixelRect& r) {
    return static_cast<long long>(r.Width()) * r.Height();
}

long long Intersection(const PixelRect& a, const PixelRect& b) {
    const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? static_cast<long long>(w) * h : 0;
}

// Median height of the page's words in Tesseract pixels; a 10-point line when there are none.
int TypicalWordHeight(const IDRS::PageContentData& content, int scale, unsigned int resolution) {
    std::vector<int> heights;
    IDRS::ForEachWord(content, [&](const IDRS::WordData& word) {
        const int height = (word.box.bottom - word.box.top) / scale;
        if (height > 0) {
            heights.push_back(height);
        }
    });
    if (heights.empty()) {
        return std::max(4, static_cast<int>(resolution) * 10 / 72);
    }
    return std::max(4, Median(std::move(heights)));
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

// The ink of `binary` that no sure word of `content` covers, ruling lines taken off.
PixPtr UnreadInk(const Pix* binary, const IDRS::PageContentData& content, const WordSet& doubtful,
                 const RulingLines& rules, int scale, int wordHeight) {
    PixPtr ink(pixCopy(nullptr, const_cast<Pix*>(binary)));
    if (ink == nullptr) {
        return ink;
    }
    IDRS::ForEachWord(content, [&](const IDRS::WordData& word) {
        if (doubtful.count(&word) == 0) {
            Clear(ink.get(), Scaled(word.box, scale), std::max(2, wordHeight / 4));
        }
    });
    for (const auto* lines : {&rules.horizontal, &rules.vertical}) {
        for (const IDRS::IDRS_RECT& rule : *lines) {
            Clear(ink.get(), Scaled(rule, scale), 2);
        }
    }
    return ink;
}

// A piece of ink: one 8-connected component, its box and its own pixels.
struct InkPiece {
    PixelRect box;
    PixPtr pix;
};

// The pieces of `ink` that could be glyphs of a few words: not specks (at least a sixth of a
// word's height wide or a quarter of it high) and no larger shapes (at most eight heights wide
// and two high). Raster order of their first pixels, as leptonica finds them.
std::vector<InkPiece> GlyphSizedPieces(Pix* ink, int wordHeight) {
    std::vector<InkPiece> pieces;
    Pixa* pixa = nullptr;
    const BoxaPtr boxes(pixConnComp(ink, &pixa, 8));
    const PixaPtr found(pixa);
    if (boxes == nullptr || found == nullptr) {
        return pieces;
    }
    const int minWidth = std::max(2, wordHeight / 6);
    const int minHeight = std::max(3, wordHeight / 4);
    const int count = pixaGetCount(found.get());
    for (int i = 0; i < count; ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) != 0) {
            continue;
        }
        if ((w >= minWidth || h >= minHeight) && w <= 8 * wordHeight && h <= 2 * wordHeight) {
            pieces.push_back(InkPiece{PixelRect{x, y, x + w, y + h},
                                      PixPtr(pixaGetPix(found.get(), i, L_CLONE))});
        }
    }
    return pieces;
}

// The boxes of the glyph-sized pieces of `ink`, closed across the gaps between words (by a
// word's height along the rows), in leptonica's raster order. A closing along rows leaves each
// row to itself, so it runs only over the bands of rows that hold pieces, each cut to its pieces
// with room to spare: a clean page with a few spots pays for their rows, not for a closing of
// the whole page.
std::vector<PixelRect> TextLikePieces(Pix* ink, int wordHeight) {
    std::vector<PixelRect> found;
    std::vector<InkPiece> pieces = GlyphSizedPieces(ink, wordHeight);
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const InkPiece& a, const InkPiece& b) { return a.box.top < b.box.top; });
    const int pageWidth = static_cast<int>(pixGetWidth(ink));
    // Far enough that the closing cannot reach the cut's edge from inside or out.
    const int room = 2 * wordHeight + 2;
    for (std::size_t first = 0; first < pieces.size();) {
        // A band ends at a blank row: pieces on touching rows could join once closed.
        PixelRect band = pieces[first].box;
        std::size_t end = first + 1;
        for (; end < pieces.size() && pieces[end].box.top <= band.bottom; ++end) {
            band = Union(band, pieces[end].box);
        }
        band.left = std::max(0, band.left - room);
        band.right = std::min(pageWidth, band.right + room);
        const PixPtr cut(pixCreate(band.Width(), band.Height(), 1));
        if (cut == nullptr) {
            return {};
        }
        for (std::size_t i = first; i < end; ++i) {
            const PixelRect& box = pieces[i].box;
            pixRasterop(cut.get(), box.left - band.left, box.top - band.top, box.Width(),
                        box.Height(), PIX_PAINT, pieces[i].pix.get(), 0, 0);
        }
        const PixPtr grouped(pixCloseBrick(nullptr, cut.get(), wordHeight, 1));
        const BoxaPtr boxes(grouped != nullptr ? pixConnCompBB(grouped.get(), 8) : nullptr);
        if (boxes == nullptr) {
            return {};
        }
        const int count = boxaGetCount(boxes.get());
        for (int i = 0; i < count; ++i) {
            l_int32 x = 0, y = 0, w = 0, h = 0;
            if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0) {
                found.push_back(
                    PixelRect{band.left + x, band.top + y, band.left + x + w, band.top + y + h});
            }
        }
        first = end;
    }
    return found;
}

bool HasLetterOrDigit(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
               (byte >= 'A' && byte <= 'Z');
    });
}

// Two words of a line stand apart when more than a word's height lies between them, across or
// down (Tesseract sometimes strings a column of numbers into one line).
bool StandApart(const IDRS::IDRS_RECT& a, const IDRS::IDRS_RECT& b) {
    const int height = std::max(a.bottom - a.top, b.bottom - b.top);
    const int across = std::max(a.left - b.right, b.left - a.right);
    const int down = std::max(a.top - b.bottom, b.top - a.bottom);
    return across > height || down > 0;
}

// Whether a word read on the sheet is sure enough to join the page.
bool SureEnough(const IDRS::WordData& word, bool inPicture) {
    const std::string text = IDRS::TextOf(word);
    const float needed = inPicture ? kConfidentInPicture : kConfident;
    const bool allDigits =
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A lone letter is too often a stray mark; two letters need more confidence.
    const bool loneLetter = text.size() == 1 && !allDigits;
    const bool shortGuess = text.size() == 2 && !allDigits;
    return word.confidence >= needed && HasLetterOrDigit(text) && !loneLetter &&
           !(shortGuess && word.confidence < kConfidentInPicture);
}

// Where the spot of `placed` lies on the sheet.
PixelRect OnSheet(const SheetPlacement& placed) {
    return PixelRect{placed.x, placed.y, placed.x + placed.spot.right - placed.spot.left,
                     placed.y + placed.spot.bottom - placed.spot.top};
}

// `word`, read on the sheet in the spot of `placed`, with its box in the page's engine pixels.
IDRS::WordData OnPage(const IDRS::WordData& word, const SheetPlacement& placed, int scale) {
    const PixelRect onSheet = PixelRectOf(word.box);
    const int dx = placed.spot.left - placed.x;
    const int dy = placed.spot.top - placed.y;
    IDRS::WordData moved = word;
    moved.box = ToIdrsRect(
        PixelRect{onSheet.left + dx, onSheet.top + dy, onSheet.right + dx, onSheet.bottom + dy},
        scale);
    return moved;
}

// A word of the first reading that may give way to a surer reading of its ink.
struct Doubt {
    const IDRS::WordData* word = nullptr;
    PixelRect box;
};

// The words of the sheet's reading on their way onto the page.
class SecondReading {
  public:
    SecondReading(const IDRS::PageContentData& content, const WordSet& doubtful,
                  const InkSheet& sheet, int scale)
        : m_sheet(sheet), m_scale(scale), m_found(sheet.placements.size()) {
        IDRS::ForEachWord(content, [&](const IDRS::WordData& word) {
            if (doubtful.count(&word) != 0) {
                m_doubts.push_back(Doubt{&word, PixelRectOf(word.box)});
            } else {
                m_known.push_back(PixelRectOf(word.box));
            }
        });
    }

    // Takes the words of one line of the sheet's reading that join the page.
    void AddLine(const IDRS::TextLineData& line) {
        std::vector<std::size_t> lineOfSpot(m_found.size(), SIZE_MAX);
        for (const IDRS::WordData& word : line.words) {
            const std::optional<std::size_t> spot = SpotOf(word);
            if (!spot || !SureEnough(word, m_sheet.placements[*spot].spot.inPicture)) {
                continue;
            }
            IDRS::WordData moved = OnPage(word, m_sheet.placements[*spot], m_scale);
            const PixelRect box = PixelRectOf(moved.box);
            const std::optional<std::vector<std::size_t>> givingWay =
                Repeats(box) ? std::nullopt : DoubtsGivingWay(box, word.confidence);
            if (!givingWay) {
                continue;
            }
            m_known.push_back(box);
            if (!givingWay->empty()) {
                Replace(std::move(*givingWay), std::move(moved));
                continue;
            }
            if (lineOfSpot[*spot] == SIZE_MAX) {
                lineOfSpot[*spot] = m_found[*spot].size();
                m_found[*spot].emplace_back();
                m_found[*spot].back().box = moved.box;
            }
            IDRS::TextLineData& target = m_found[*spot][lineOfSpot[*spot]];
            target.box = IDRS::Enclosing(target.box, moved.box);
            target.words.push_back(std::move(moved));
        }
    }

    // Puts what was taken onto `content`, the content the reading was made for.
    void PutOnto(IDRS::PageContentData& content) {
        SettleReplacements();
        if (!m_replaced.empty()) {
            RemoveReplaced(content);
        }
        JoinLinesSatOn(content);
        InsertZones(content);
    }

  private:
    // The spot whose place on the sheet holds the centre of `word`.
    std::optional<std::size_t> SpotOf(const IDRS::WordData& word) const {
        const PixelRect onSheet = PixelRectOf(word.box);
        for (std::size_t p = 0; p < m_sheet.placements.size(); ++p) {
            if (OnSheet(m_sheet.placements[p]).Contains(onSheet.CentreX(), onSheet.CentreY())) {
                return p;
            }
        }
        return std::nullopt;
    }

    // Whether a word at `box` lies mostly on a word already read.
    bool Repeats(const PixelRect& box) const {
        const long long area = Area(box);
        return std::any_of(m_known.begin(), m_known.end(), [&](const PixelRect& known) {
            return Intersection(known, box) * 10 > area * 3;
        });
    }

    // The doubts (page order) a word at `box` read with `confidence` overlaps, when it is surer
    // than each of them by kSurerBy; nothing when it is not.
    std::optional<std::vector<std::size_t>> DoubtsGivingWay(const PixelRect& box,
                                                            float confidence) const {
        const long long area = Area(box);
        std::vector<std::size_t> overlapped;
        for (std::size_t d = 0; d < m_doubts.size(); ++d) {
            const long long shared = Intersection(m_doubts[d].box, box);
            if (shared * 10 > area * 3 || shared * 10 > Area(m_doubts[d].box) * 3) {
                if (confidence < m_doubts[d].word->confidence + kSurerBy) {
                    return std::nullopt;
                }
                overlapped.push_back(d);
            }
        }
        return overlapped;
    }

    // `word` is to replace the doubts `givingWay` (page order), once all new words are known.
    void Replace(std::vector<std::size_t> givingWay, IDRS::WordData word) {
        m_offers.push_back(Offer{std::move(word), std::move(givingWay), true});
    }

    // Whether doubt `d` may give way to the new words of the offers still standing: they reach
    // across most of its width (the blanks between them count), or it is no better than a guess.
    bool Covered(std::size_t d) const {
        const Doubt& doubt = m_doubts[d];
        if (doubt.word->confidence < kGuessConfidence) {
            return true;
        }
        int left = doubt.box.right;
        int right = doubt.box.left;
        for (const Offer& offer : m_offers) {
            if (offer.standing &&
                std::find(offer.doubts.begin(), offer.doubts.end(), d) != offer.doubts.end()) {
                left = std::min(left, std::max(doubt.box.left, offer.word.box.left));
                right = std::max(right, std::min(doubt.box.right, offer.word.box.right));
            }
        }
        return (right - left) * 4 >= doubt.box.Width() * kCoveredQuarters;
    }

    // A doubt gives way when the new words offered for it span most of it; a new word whose
    // doubts do not all give way is left out, so no ink is read twice and no word half lost.
    void SettleReplacements() {
        bool changed = true;
        while (changed) {
            changed = false;
            for (Offer& offer : m_offers) {
                if (offer.standing && !std::all_of(offer.doubts.begin(), offer.doubts.end(),
                                                   [this](std::size_t d) { return Covered(d); })) {
                    offer.standing = false;
                    changed = true;
                }
            }
        }
        // Each new word takes the place of the first of its doubts, so the reading order holds.
        for (Offer& offer : m_offers) {
            if (!offer.standing) {
                continue;
            }
            for (const std::size_t d : offer.doubts) {
                m_replaced.insert(m_doubts[d].word);
            }
            m_substitutes[m_doubts[offer.doubts.front()].word].push_back(std::move(offer.word));
        }
    }

    void RemoveReplaced(IDRS::PageContentData& content) {
        IDRS::ForEachLine(content, [this](IDRS::TextLineData& line) {
            std::vector<IDRS::WordData> kept;
            bool changed = false;
            for (IDRS::WordData& word : line.words) {
                if (m_replaced.count(&word) == 0) {
                    kept.push_back(std::move(word));
                    continue;
                }
                changed = true;
                const auto substitute = m_substitutes.find(&word);
                if (substitute != m_substitutes.end()) {
                    std::vector<IDRS::WordData>& words = substitute->second;
                    std::sort(words.begin(), words.end(),
                              [](const IDRS::WordData& a, const IDRS::WordData& b) {
                                  return a.box.left < b.box.left;
                              });
                    std::move(words.begin(), words.end(), std::back_inserter(kept));
                }
            }
            if (changed && !kept.empty()) {
                line.box = IDRS::EnclosingBox(kept);
            }
            line.words = std::move(kept);
        });
        IDRS::PruneEmpty(content);
    }

    // A new line that stands on the row of a line already read, with no other words between
    // them, joins that line (the nearest such): an amount read again beside its label stays on
    // the label's line. The zones of the lines that grew take in their new words.
    void JoinLinesSatOn(IDRS::PageContentData& content) {
        struct Placed {
            IDRS::TextLineData* line;
            IDRS::ZoneData* zone;
        };
        std::vector<Placed> lines;
        for (IDRS::ZoneData& zone : content.zones) {
            IDRS::ForEachLineOf(zone, [&](IDRS::TextLineData& line) {
                lines.push_back(Placed{&line, &zone});
            });
        }
        for (std::vector<IDRS::TextLineData>& found : m_found) {
            for (IDRS::TextLineData& line : found) {
                const PixelRect box = PixelRectOf(line.box);
                const Placed* nearest = nullptr;
                int nearestGap = 0;
                for (const Placed& placed : lines) {
                    const PixelRect other = PixelRectOf(placed.line->box);
                    const std::optional<int> gap =
                        OnOneRow(other, box) ? ClearGap(other, box, m_known) : std::nullopt;
                    if (gap && (nearest == nullptr || *gap < nearestGap)) {
                        nearest = &placed;
                        nearestGap = *gap;
                    }
                }
                if (nearest == nullptr) {
                    continue;
                }
                nearest->zone->box = IDRS::Enclosing(nearest->zone->box, line.box);
                MoveWordsInto(line, *nearest->line);
            }
            found.erase(
                std::remove_if(found.begin(), found.end(),
                               [](const IDRS::TextLineData& line) { return line.words.empty(); }),
                found.end());
        }
    }

    // One text zone per spot that gave new lines, in reading order: before the first zone with
    // words that starts lower on the page.
    void InsertZones(IDRS::PageContentData& content) {
        for (std::vector<IDRS::TextLineData>& lines : m_found) {
            if (lines.empty()) {
                continue;
            }
            IDRS::ZoneData zone;
            zone.type = IDRS::kZoneText;
            zone.box = IDRS::EnclosingBox(lines);
            zone.groups.emplace_back();
            zone.groups.back().paragraphs.emplace_back();
            zone.groups.back().paragraphs.back().lines = std::move(lines);
            const auto before = std::find_if(
                content.zones.begin(), content.zones.end(), [&zone](const IDRS::ZoneData& other) {
                    const bool hasWords = !other.groups.empty() || !other.cells.empty();
                    return hasWords && other.box.top > zone.box.top;
                });
            content.zones.insert(before, std::move(zone));
        }
    }

    const InkSheet& m_sheet;
    int m_scale;
    std::vector<PixelRect> m_known;  // words on the page, new ones included
    std::vector<Doubt> m_doubts;     // page order
    // A new word and the doubts it would replace.
    struct Offer {
        IDRS::WordData word;
        std::vector<std::size_t> doubts;
        bool standing = true;
    };
    std::vector<Offer> m_offers;
    std::set<const IDRS::WordData*> m_replaced;
    // The new words put where the word they replace first stood.
    std::map<const IDRS::WordData*, std::vector<IDRS::WordData>> m_substitutes;
    std::vector<std::vector<IDRS::TextLineData>> m_found;  // per spot, the new lines
};

}  // namespace

WordSet DoubtfulWords(const IDRS::PageContentData& content) {
    // Candidates: unsure words that stand apart from their neighbours on the line, as in table
    // cells and margins; inside running text a crop would lose the spaces around the word.
    struct Candidate {
        float confidence;
        std::size_t number;  // in page order, which settles ties
        const IDRS::WordData* word;
    };
    std::vector<Candidate> candidates;
    std::size_t count = 0;
    IDRS::ForEachLine(content, [&](const IDRS::TextLineData& line) {
        const std::vector<IDRS::WordData>& words = line.words;
        for (std::size_t w = 0; w < words.size(); ++w, ++count) {
            if (words[w].confidence >= kDoubtful) {
                continue;
            }
            const bool apartLeft = w == 0 || StandApart(words[w].box, words[w - 1].box);
            const bool apartRight =
                w + 1 == words.size() || StandApart(words[w].box, words[w + 1].box);
            if (apartLeft && apartRight) {
                candidates.push_back(Candidate{words[w].confidence, count, &words[w]});
            }
        }
    });
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.confidence < b.confidence || (a.confidence == b.confidence && a.number < b.number);
    });
    const std::size_t most = std::max(kFewestDoubtful, count * kMostDoubtfulPercent / 100);
    WordSet doubtful;
    for (std::size_t i = 0; i < candidates.size() && i < most; ++i) {
        doubtful.insert(candidates[i].word);
    }
    return doubtful;
}

std::vector<InkSpot> FindMissedInk(const Pix* binary, const IDRS::PageContentData& content,
                                   const WordSet& doubtful, const RulingLines& rules, int scale,
                                   unsigned int resolution) {
    std::vector<InkSpot> spots;
    if (binary == nullptr || pixGetDepth(const_cast<Pix*>(binary)) != 1 || scale < 1) {
        return spots;
    }
    const int height = TypicalWordHeight(content, scale, resolution);
    const PixPtr ink = UnreadInk(binary, content, doubtful, rules, scale, height);
    if (ink == nullptr) {
        return spots;
    }
    std::vector<PixelRect> pictures;
    for (const IDRS::ZoneData& zone : content.zones) {
        if (zone.type == IDRS::kZoneGraphic) {
            pictures.push_back(Scaled(zone.box, scale));
        }
    }
    for (const PixelRect& piece : TextLikePieces(ink.get(), height)) {
        if (spots.size() >= kMostSpots) {
            break;
        }
        const int w = piece.Width();
        const int h = piece.Height();
        if (h < height / 2 || h > height * 5 / 2 || w < height / 3) {
            continue;
        }
        InkSpot spot{piece.left, piece.top, piece.right, piece.bottom, false};
        const int cx = piece.left + w / 2;
        const int cy = piece.top + h / 2;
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
                      const InkSheet& sheet, int scale, const WordSet& doubtful) {
    SecondReading reading(content, doubtful, sheet, scale);
    IDRS::ForEachLine(sheetContent,
                      [&reading](const IDRS::TextLineData& line) { reading.AddLine(line); });
    reading.PutOnto(content);
}

}  // namespace orv
