#include "page_layout/LabelColumns.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "idrs/ContentWalk.h"
#include "page_layout/LineRows.h"
#include "page_layout/Median.h"
#include "page_layout/PixelRect.h"

namespace orv {
namespace {

constexpr std::size_t kFewestPairs = 2;

// A line of the page with the zone it stands in.
struct PlacedLine {
    IDRS::TextLineData* line = nullptr;
    IDRS::ZoneData* zone = nullptr;
};

using Lines = std::vector<PlacedLine>;

bool IsTextZone(const IDRS::ZoneData& zone) {
    return zone.type == IDRS::kZoneText && !zone.groups.empty();
}

// Whether `right` lies wholly right of `left` and beside it down the page.
bool Beside(const IDRS::ZoneData& left, const IDRS::ZoneData& right) {
    return right.box.left >= left.box.right && right.box.top < left.box.bottom &&
           left.box.top < right.box.bottom;
}

// Whether `line` names a field of its own ("Rating: Neutral"): a label, not a value.
bool NamesAField(const IDRS::TextLineData& line) {
    return std::any_of(line.words.begin(), line.words.end(), [](const IDRS::WordData& word) {
        return !word.elements.empty() && !word.elements.back().text.empty() &&
               word.elements.back().text.back() == ':';
    });
}

void AddLinesOf(IDRS::ZoneData& zone, Lines& lines) {
    IDRS::ForEachLineOf(zone, [&](IDRS::TextLineData& line) {
        if (!line.words.empty()) {
            lines.push_back(PlacedLine{&line, &zone});
        }
    });
}

// The lines of the text zones that stand beside `right` at its left.
Lines LinesLeftOf(std::vector<IDRS::ZoneData>& zones, const IDRS::ZoneData& right) {
    Lines lines;
    for (IDRS::ZoneData& zone : zones) {
        if (&zone != &right && IsTextZone(zone) && Beside(zone, right)) {
            AddLinesOf(zone, lines);
        }
    }
    return lines;
}

// Whether `a` and `b` stand on one baseline: their middles lie within a third of the lower one's
// height (the lines of two columns, or a label beside a field of two lines, drift further).
bool OnOneBaseline(const PixelRect& a, const PixelRect& b) {
    const int apart = std::abs((a.top + a.bottom) - (b.top + b.bottom));
    return apart * 3 <= 2 * std::min(a.Height(), b.Height());
}

// For each line of `values`, the nearest line of `labels` that stands on its row and ends before
// it starts with none of `words` between them; nothing when a line has none or two share one.
Lines Partners(const Lines& labels, const Lines& values, const std::vector<PixelRect>& words) {
    Lines partners;
    for (const PlacedLine& value : values) {
        const PixelRect box = PixelRectOf(value.line->box);
        const PlacedLine* partner = nullptr;
        for (const PlacedLine& label : labels) {
            const PixelRect other = PixelRectOf(label.line->box);
            if (OnOneBaseline(other, box) && other.right <= box.left &&
                (partner == nullptr || other.right > partner->line->box.right) &&
                ClearGap(other, box, words)) {
                partner = &label;
            }
        }
        if (partner == nullptr) {
            return {};
        }
        partners.push_back(*partner);
    }
    std::vector<const IDRS::TextLineData*> taken;
    for (const PlacedLine& partner : partners) {
        taken.push_back(partner.line);
    }
    std::sort(taken.begin(), taken.end());
    return std::adjacent_find(taken.begin(), taken.end()) == taken.end() ? partners : Lines{};
}

// Whether the pairs stand far apart: labels and values, not lines of two columns of text.
bool FarApart(const Lines& labels, const Lines& values) {
    std::vector<int> gaps;
    std::vector<int> widths;
    for (std::size_t i = 0; i < values.size(); ++i) {
        gaps.push_back(values[i].line->box.left - labels[i].line->box.right);
        widths.push_back(labels[i].line->box.right - labels[i].line->box.left);
    }
    return Median(gaps) >= Median(widths);
}

}  // namespace

void JoinLabelsAndValues(IDRS::PageContentData& content) {
    std::vector<std::size_t> byLeft(content.zones.size());
    std::iota(byLeft.begin(), byLeft.end(), std::size_t{0});
    std::stable_sort(byLeft.begin(), byLeft.end(), [&content](std::size_t a, std::size_t b) {
        return content.zones[a].box.left < content.zones[b].box.left;
    });
    std::vector<PixelRect> words;
    IDRS::ForEachWord(
        content, [&words](const IDRS::WordData& word) { words.push_back(PixelRectOf(word.box)); });
    bool joined = false;
    for (const std::size_t z : byLeft) {
        IDRS::ZoneData& zone = content.zones[z];
        Lines values;
        if (IsTextZone(zone)) {
            AddLinesOf(zone, values);
        }
        const Lines labels = values.size() >= kFewestPairs
                                 ? Partners(LinesLeftOf(content.zones, zone), values, words)
                                 : Lines{};
        const bool fields = std::any_of(values.begin(), values.end(), [](const PlacedLine& value) {
            return NamesAField(*value.line);
        });
        if (labels.empty() || fields || !FarApart(labels, values)) {
            continue;
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            labels[i].zone->box = IDRS::Enclosing(labels[i].zone->box, values[i].line->box);
            MoveWordsInto(*values[i].line, *labels[i].line);
        }
        joined = true;
    }
    if (joined) {
        IDRS::PruneEmpty(content);
    }
}

}  // namespace orv
