#pragma once

// The recognised page as plain values, for the tests of the steps that read or rebuild it: boxes
// and zones built from short lists, and each zone summed up on one line.

#include <string>
#include <utility>
#include <vector>

#include "idrs/ContentWalk.h"
#include "idrs/Recognizer.h"

namespace orv::test {

/// A box from its edges.
inline IDRS::IDRS_RECT Rect(int left, int top, int right, int bottom) {
    IDRS::IDRS_RECT rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}

/// A word placed at (left, top): 20 pixels a letter, 30 high, one element per word.
struct Placed {
    const char* text;
    int left;
    int top;
};

/// A line of `words`, its box around theirs.
inline IDRS::TextLineData PlacedLine(const std::vector<Placed>& words) {
    IDRS::TextLineData line;
    for (const Placed& placed : words) {
        IDRS::WordData word;
        const int width = 20 * static_cast<int>(std::string(placed.text).size());
        word.box = Rect(placed.left, placed.top, placed.left + width, placed.top + 30);
        word.elements.push_back(IDRS::TextElementData{placed.text, 100});
        line.words.push_back(std::move(word));
    }
    line.box = IDRS::EnclosingBox(line.words);
    return line;
}

/// A text zone of one group of `paragraphs`, each a list of lines that `makeLine` makes.
template <class Words, class MakeLine>
IDRS::ZoneData TextZoneOf(const std::vector<std::vector<Words>>& paragraphs, MakeLine makeLine) {
    IDRS::ZoneData zone;
    zone.type = IDRS::kZoneText;
    zone.groups.emplace_back();
    for (const auto& lines : paragraphs) {
        IDRS::ParagraphData paragraph;
        for (const Words& words : lines) {
            paragraph.lines.push_back(makeLine(words));
        }
        zone.groups.back().paragraphs.push_back(std::move(paragraph));
    }
    return zone;
}

/// A table zone of one cell per entry of `cells`, each holding the one line `makeLine` makes.
template <class Words, class MakeLine>
IDRS::ZoneData TableZoneOf(const std::vector<Words>& cells, MakeLine makeLine) {
    IDRS::ZoneData zone;
    zone.type = IDRS::kZoneTable;
    for (const Words& words : cells) {
        zone.cells.emplace_back();
        zone.cells.back().lines.push_back(makeLine(words));
    }
    return zone;
}

/// Each zone as "T:" (text), "G:" (table) or "P:" (anything else) followed by its paragraphs or
/// cells between "|", a paragraph's or cell's lines between " / ", a line's words (their first
/// elements) between blanks.
inline std::vector<std::string> Summary(const IDRS::PageContentData& content) {
    const auto text = [](const std::vector<IDRS::TextLineData>& lines) {
        std::string joined;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            joined += l == 0 ? "" : " / ";
            for (std::size_t w = 0; w < lines[l].words.size(); ++w) {
                joined += (w == 0 ? "" : " ") + lines[l].words[w].elements.front().text;
            }
        }
        return joined;
    };
    std::vector<std::string> zones;
    for (const IDRS::ZoneData& zone : content.zones) {
        std::string summary = zone.type == IDRS::kZoneText    ? "T:"
                              : zone.type == IDRS::kZoneTable ? "G:"
                                                              : "P:";
        bool first = true;
        for (const IDRS::ParagraphsGroupData& group : zone.groups) {
            for (const IDRS::ParagraphData& paragraph : group.paragraphs) {
                summary += (first ? "" : "|") + text(paragraph.lines);
                first = false;
            }
        }
        for (const IDRS::TableCellData& cell : zone.cells) {
            summary += (first ? "" : "|") + text(cell.lines);
            first = false;
        }
        zones.push_back(summary);
    }
    return zones;
}

}  // namespace orv::test
