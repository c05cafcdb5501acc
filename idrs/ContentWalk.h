#pragma once

// Walking the recognised page as plain values (Recognizer.h), written once for every step that
// reads or rebuilds it: each line and each word in reading order, the parts left empty pruned,
// boxes joined. A zone's lines are its paragraphs' lines, then its cells' lines.

#include <string>

#include "idrs/Recognizer.h"

namespace IDRS {

/// Calls `visit` with each line of `zone` (a ZoneData, const or not) in reading order.
template <class Zone, class Visit>
void ForEachLineOf(Zone& zone, Visit&& visit) {
    for (auto& group : zone.groups) {
        for (auto& paragraph : group.paragraphs) {
            for (auto& line : paragraph.lines) {
                visit(line);
            }
        }
    }
    for (auto& cell : zone.cells) {
        for (auto& line : cell.lines) {
            visit(line);
        }
    }
}

/// Calls `visit` with each line of `content` (a PageContentData, const or not) in reading order.
template <class Content, class Visit>
void ForEachLine(Content& content, Visit&& visit) {
    for (auto& zone : content.zones) {
        ForEachLineOf(zone, visit);
    }
}

/// Calls `visit` with each word of `content` (a PageContentData, const or not) in reading order.
template <class Content, class Visit>
void ForEachWord(Content& content, Visit&& visit) {
    ForEachLine(content, [&visit](auto& line) {
        for (auto& word : line.words) {
            visit(word);
        }
    });
}

/// Drops the lines without words and the paragraphs without lines, then every zone that held
/// lines and holds none now. The one rule for table cells: a cell stays, empty or not, because
/// cells are the table's grid read row by row and a dropped one would shift every later cell
/// into the wrong column; a table none of whose cells holds a line goes.
void PruneEmpty(PageContentData& content);

/// A word's text: its elements' texts one after another.
std::string TextOf(const WordData& word);

/// The smallest box holding both.
IDRS_RECT Enclosing(const IDRS_RECT& a, const IDRS_RECT& b);

/// The smallest box holding the boxes of `items` (words or lines); an empty box for none.
template <class Items>
IDRS_RECT EnclosingBox(const Items& items) {
    IDRS_RECT box;
    bool first = true;
    for (const auto& item : items) {
        box = first ? item.box : Enclosing(box, item.box);
        first = false;
    }
    return box;
}

}  // namespace IDRS
