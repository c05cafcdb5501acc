/*
 * Removes the empty parts of recognised page content and supplies word text and box joining.
 * PruneEmpty walks each zone with the header's line visitor, checking the zone before and after
 * erasing, so that only zones emptied by the pruning are dropped.
 */
#include "idrs/ContentWalk.h"

#include <algorithm>
#include <utility>

namespace IDRS {
namespace {

template <class Items, class Predicate>
void EraseIf(Items& items, Predicate predicate) {
    items.erase(std::remove_if(items.begin(), items.end(), predicate), items.end());
}

bool HoldsLines(const ZoneData& zone) {
    bool holds = false;
    ForEachLineOf(zone, [&holds](const TextLineData&) { holds = true; });
    return holds;
}

}  // namespace

void PruneEmpty(PageContentData& content) {
    const auto noWords = [](const TextLineData& line) { return line.words.empty(); };
    std::vector<ZoneData> kept;
    for (ZoneData& zone : content.zones) {
        // Checked before erasing: a zone that held no lines to begin with is kept, while one whose
        // lines all lacked words, such as a single paragraph with one empty line, goes.
        const bool heldLines = HoldsLines(zone);
        for (ParagraphsGroupData& group : zone.groups) {
            for (ParagraphData& paragraph : group.paragraphs) {
                EraseIf(paragraph.lines, noWords);
            }
            EraseIf(group.paragraphs, [](const ParagraphData& p) { return p.lines.empty(); });
        }
        for (TableCellData& cell : zone.cells) {
            EraseIf(cell.lines, noWords);
        }
        if (!heldLines || HoldsLines(zone)) {
            kept.push_back(std::move(zone));
        }
    }
    // The kept zones were moved out of the old vector, so the whole list is replaced at once after
    // the loop.
    content.zones = std::move(kept);
}

std::string TextOf(const WordData& word) {
    std::string text;
    for (const TextElementData& element : word.elements) {
        text += element.text;
    }
    return text;
}

IDRS_RECT Enclosing(const IDRS_RECT& a, const IDRS_RECT& b) {
    IDRS_RECT box;
    box.left = std::min(a.left, b.left);
    box.top = std::min(a.top, b.top);
    box.right = std::max(a.right, b.right);
    box.bottom = std::max(a.bottom, b.bottom);
    return box;
}

}  // namespace IDRS
