#pragma once

// Table cells for a recognised page. Tesseract rarely calls a table a table: it cuts a ruled grid
// into one block per row between the rules, and an open table into one block per column. This
// step finds the tables itself, over the words already read, and rebuilds each as one table zone
// whose cells hold their own lines.
//
// A table needs real evidence before rows become cells. It is found three ways:
// - a ruled table: three or more horizontal rules of the same extent stacked close together; its
//   rows lie between the rules (a band holding several text rows that each fill the same columns
//   is as many rows), its columns between vertical rules that cross it, or else at the white gaps
//   that run through all its rows; two columns at least;
// - an open table: three or more consecutive rows of the page whose words fall into two or more
//   short pieces, with white gaps through all of them that make three columns at least. Lines of
//   a column of running text take no part, columns at its sides filled in fewer than a third of
//   its rows are left out, and no other text may lie inside it;
// - a table zone of Tesseract's, under the same rules as an open table; one that does not hold as
//   a table becomes text, each line a zone where it stands.
// Each cell becomes one cell of the zone, row by row, empty cells included; a line running over a
// column boundary is split there, and words left behind stay where they were.

#include "idrs/Recognizer.h"
#include "page_layout/RulingLines.h"

namespace orv {

/// Finds the tables of `content` (boxes in engine pixels; `rules` in the same frame) and turns
/// each into one table zone holding its cells in row-major order, placed where its first word's
/// zone stood. Zones and paragraphs that lose all their lines to a table are dropped.
void BuildTableCells(IDRS::PageContentData& content, const RulingLines& rules);

}  // namespace orv
