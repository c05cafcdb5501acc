#include "page_layout/TableGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "idrs/ContentWalk.h"
#include "page_layout/Median.h"
#include "page_layout/PixelRect.h"

namespace orv {
namespace {

// A ruled table has at least this many horizontal rules: two rows between them.
constexpr std::size_t kFewestRules = 3;
// A table without rules needs this many rows, and this many white gaps through all of them (three
// columns): label and value pairs, a receipt's lines, are no table.
constexpr std::size_t kFewestOpenRows = 3;
constexpr std::size_t kFewestOpenCuts = 2;
// A band between two rules holding this many text rows, each filling the same columns, is as
// many rows of the table.
constexpr std::size_t kFewestBandRows = 3;
// A line of running text: one piece of at least this many words.
constexpr std::size_t kFewestProseWords = 4;

int VerticalOverlap(const PixelRect& a, const PixelRect& b) {
    return std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
}

// One word of the page and where it sits.
struct WordSpot {
    IDRS::WordData* word = nullptr;
    std::size_t zone = 0;
    std::size_t line = 0;  // index into the page's lines
    PixelRect box;
    bool taken = false;
};

// One line of the page.
struct LineSpot {
    IDRS::TextLineData* line = nullptr;
    std::size_t zone = 0;
    PixelRect box;
    std::vector<std::size_t> words;  // indices into the page's words
};

// A table found on the page: its rows as bands, its columns as cuts between them.
struct Grid {
    PixelRect box;
    std::vector<std::pair<int, int>> rows;  // top and bottom of each row, top to bottom
    std::vector<int> cuts;                  // x of each column boundary, left to right
    std::vector<std::size_t> words;         // the words it holds
};

class PageTables {
  public:
    PageTables(IDRS::PageContentData& content, const RulingLines& rules)
        : m_content(content), m_rules(rules) {
        Collect();
    }

    void Build() {
        if (m_words.empty()) {
            return;
        }
        std::vector<int> heights;
        for (const WordSpot& spot : m_words) {
            heights.push_back(spot.box.Height());
        }
        m_wordHeight = std::max(1, Median(heights));

        std::vector<Grid> grids;
        FindRuledGrids(grids);
        FindOpenGrids(grids);
        FindZoneGrids(grids);
        const bool tesseractTables =
            std::any_of(m_content.zones.begin(), m_content.zones.end(),
                        [](const IDRS::ZoneData& zone) { return zone.type == IDRS::kZoneTable; });
        if (!grids.empty() || tesseractTables) {
            Rebuild(grids);
        }
    }

  private:
    void Collect() {
        for (std::size_t z = 0; z < m_content.zones.size(); ++z) {
            IDRS::ForEachLineOf(m_content.zones[z],
                                [this, z](IDRS::TextLineData& line) { AddLine(line, z); });
        }
    }

    void AddLine(IDRS::TextLineData& line, std::size_t zone) {
        LineSpot spot;
        spot.line = &line;
        spot.zone = zone;
        for (IDRS::WordData& word : line.words) {
            const PixelRect box = PixelRectOf(word.box);
            if (box.Empty()) {
                continue;
            }
            spot.words.push_back(m_words.size());
            spot.box = Union(spot.box, box);
            m_words.push_back(WordSpot{&word, zone, m_lines.size(), box, false});
        }
        if (!spot.words.empty()) {
            m_lines.push_back(std::move(spot));
        }
    }

    // The column boundaries of `words` within [left, right): the middles of the white gaps at
    // least `minGap` wide that no word covers, between the first and the last ink.
    std::vector<int> GapCuts(const std::vector<std::size_t>& words, int minGap) const {
        std::vector<std::pair<int, int>> spans;
        for (const std::size_t w : words) {
            spans.emplace_back(m_words[w].box.left, m_words[w].box.right);
        }
        std::sort(spans.begin(), spans.end());
        std::vector<int> cuts;
        if (spans.empty()) {
            return cuts;
        }
        int reach = spans.front().second;
        for (const auto& span : spans) {
            if (span.first - reach >= minGap) {
                cuts.push_back(reach + (span.first - reach) / 2);
            }
            reach = std::max(reach, span.second);
        }
        return cuts;
    }

    int ColumnGap() const { return m_wordHeight * 3 / 2; }

    bool InsideAnyGrid(const std::vector<Grid>& grids, const PixelRect& box) const {
        return std::any_of(grids.begin(), grids.end(), [&box](const Grid& grid) {
            return box.CentreX() >= grid.box.left && box.CentreX() < grid.box.right &&
                   box.CentreY() >= grid.box.top && box.CentreY() < grid.box.bottom;
        });
    }

    std::vector<std::size_t> FreeWordsInside(const PixelRect& area) const {
        std::vector<std::size_t> words;
        for (std::size_t w = 0; w < m_words.size(); ++w) {
            const PixelRect& box = m_words[w].box;
            if (!m_words[w].taken && box.CentreX() >= area.left && box.CentreX() < area.right &&
                box.CentreY() >= area.top && box.CentreY() < area.bottom) {
                words.push_back(w);
            }
        }
        return words;
    }

    void Claim(Grid& grid, std::vector<Grid>& grids) {
        for (const std::size_t w : grid.words) {
            m_words[w].taken = true;
        }
        grids.push_back(std::move(grid));
    }

    // The horizontal rules stacked one below the other with about the same ends, top to bottom;
    // a double rule counts once.
    std::vector<std::vector<PixelRect>> RuleStacks() const {
        std::vector<PixelRect> rules;
        for (const IDRS::IDRS_RECT& r : m_rules.horizontal) {
            rules.push_back(PixelRectOf(r));
        }
        std::sort(rules.begin(), rules.end(),
                  [](const PixelRect& a, const PixelRect& b) { return a.top < b.top; });
        std::vector<PixelRect> merged;
        for (const PixelRect& rule : rules) {
            if (!merged.empty() && rule.top - merged.back().bottom < m_wordHeight / 2 &&
                std::min(rule.right, merged.back().right) >
                    std::max(rule.left, merged.back().left)) {
                merged.back() = Union(merged.back(), rule);
            } else {
                merged.push_back(rule);
            }
        }
        std::vector<std::vector<PixelRect>> stacks;
        for (const PixelRect& rule : merged) {
            const int tolerance = std::max(m_wordHeight, rule.Width() / 30);
            const auto stack =
                std::find_if(stacks.begin(), stacks.end(), [&](const std::vector<PixelRect>& s) {
                    return std::abs(s.back().left - rule.left) <= tolerance &&
                           std::abs(s.back().right - rule.right) <= tolerance &&
                           rule.top - s.back().bottom <= 10 * m_wordHeight;
                });
            if (stack != stacks.end()) {
                stack->push_back(rule);
            } else {
                stacks.push_back({rule});
            }
        }
        return stacks;
    }

    // Stacks of enough horizontal rules of one extent, their rows between the rules.
    void FindRuledGrids(std::vector<Grid>& grids) {
        for (const std::vector<PixelRect>& stack : RuleStacks()) {
            if (stack.size() < kFewestRules) {
                continue;
            }
            Grid grid;
            for (const PixelRect& rule : stack) {
                grid.box = Union(grid.box, rule);
            }
            for (std::size_t i = 0; i + 1 < stack.size(); ++i) {
                grid.rows.emplace_back(stack[i].bottom, stack[i + 1].top);
            }
            grid.words = FreeWordsInside(grid.box);
            DropRuleGhosts(grid);
            if (grid.words.size() < 2) {
                continue;
            }
            grid.cuts = RuledCuts(grid.box);
            if (grid.cuts.empty()) {
                grid.cuts = GapCuts(grid.words, ColumnGap());
            }
            if (!grid.cuts.empty()) {
                SplitBands(grid);
                Claim(grid, grids);
            }
        }
    }

    // The text rows of `words` (top to bottom) and, for each, the columns of `grid` it fills.
    std::vector<std::pair<PixelRect, std::vector<bool>>> TextRows(
        const Grid& grid, std::vector<std::size_t> words) const {
        std::sort(words.begin(), words.end(), [this](std::size_t a, std::size_t b) {
            return m_words[a].box.top < m_words[b].box.top;
        });
        std::vector<std::pair<PixelRect, std::vector<bool>>> rows;
        for (const std::size_t w : words) {
            const PixelRect& box = m_words[w].box;
            if (rows.empty() || VerticalOverlap(rows.back().first, box) * 2 <
                                    std::min(rows.back().first.Height(), box.Height())) {
                rows.emplace_back(box, std::vector<bool>(grid.cuts.size() + 1, false));
            }
            rows.back().first = Union(rows.back().first, box);
            rows.back().second[ColumnOf(grid, box)] = true;
        }
        return rows;
    }

    // A band between two rules that holds several text rows, each with words in every column the
    // band fills, is as many rows of the table: the rules only group them. A cell of two lines
    // beside cells of one keeps its band.
    void SplitBands(Grid& grid) const {
        std::vector<std::vector<std::size_t>> bands(grid.rows.size());
        for (const std::size_t w : grid.words) {
            bands[Index(grid.rows, m_words[w].box.CentreY())].push_back(w);
        }
        std::vector<std::pair<int, int>> rows;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const auto textRows = TextRows(grid, bands[b]);
            const bool split =
                textRows.size() >= kFewestBandRows &&
                std::count(textRows.front().second.begin(), textRows.front().second.end(), true) >=
                    2 &&
                std::all_of(textRows.begin(), textRows.end(), [&textRows](const auto& row) {
                    return row.second == textRows.front().second;
                });
            if (!split) {
                rows.push_back(grid.rows[b]);
                continue;
            }
            for (const auto& row : textRows) {
                rows.emplace_back(row.first.top, row.first.bottom);
            }
        }
        grid.rows = std::move(rows);
    }

    // Tesseract reads a vertical rule as a word ("|", "I", "l"): narrow words of one symbol lying
    // on a vertical rule of the grid are no text and leave the page.
    void DropRuleGhosts(Grid& grid) {
        std::vector<std::size_t> kept;
        for (const std::size_t w : grid.words) {
            const PixelRect& box = m_words[w].box;
            const bool ghost = std::any_of(
                m_rules.vertical.begin(), m_rules.vertical.end(), [&](const IDRS::IDRS_RECT& r) {
                    const PixelRect rule = PixelRectOf(r);
                    const int overlapX =
                        std::min(rule.right, box.right) - std::max(rule.left, box.left);
                    return overlapX > 0 && VerticalOverlap(rule, box) > 0 &&
                           VerticalOverlap(rule, grid.box) > 0 && box.Width() <= m_wordHeight &&
                           m_words[w].word->elements.size() <= 1;
                });
            if (ghost) {
                m_words[w].taken = true;
            } else {
                kept.push_back(w);
            }
        }
        grid.words = std::move(kept);
    }

    // Vertical rules crossing most of `box`, away from its edges.
    std::vector<int> RuledCuts(const PixelRect& box) const {
        const int margin = std::max(m_wordHeight, box.Width() / 50);
        std::vector<int> xs;
        for (const IDRS::IDRS_RECT& r : m_rules.vertical) {
            const PixelRect rule = PixelRectOf(r);
            const int x = rule.CentreX();
            if (x > box.left + margin && x < box.right - margin &&
                VerticalOverlap(rule, box) * 10 >= box.Height() * 7) {
                xs.push_back(x);
            }
        }
        std::sort(xs.begin(), xs.end());
        std::vector<int> cuts;
        for (const int x : xs) {
            if (cuts.empty() || x - cuts.back() > m_wordHeight) {
                cuts.push_back(x);
            }
        }
        return cuts;
    }

    // Rows of lines: lines that share most of their height, left to right.
    std::vector<std::vector<std::size_t>> Rows(std::vector<std::size_t> lines) const {
        std::sort(lines.begin(), lines.end(), [this](std::size_t a, std::size_t b) {
            return m_lines[a].box.top < m_lines[b].box.top;
        });
        std::vector<std::vector<std::size_t>> rows;
        std::vector<PixelRect> boxes;
        for (const std::size_t l : lines) {
            const PixelRect& box = m_lines[l].box;
            if (!rows.empty()) {
                const int smaller = std::min(box.Height(), boxes.back().Height());
                if (VerticalOverlap(box, boxes.back()) * 2 >= smaller) {
                    rows.back().push_back(l);
                    boxes.back() = Union(boxes.back(), box);
                    continue;
                }
            }
            rows.push_back({l});
            boxes.push_back(box);
        }
        return rows;
    }

    std::vector<std::size_t> FreeWordsOf(const std::vector<std::size_t>& lines) const {
        std::vector<std::size_t> words;
        for (const std::size_t l : lines) {
            for (const std::size_t w : m_lines[l].words) {
                if (!m_words[w].taken) {
                    words.push_back(w);
                }
            }
        }
        return words;
    }

    PixelRect BoxOf(const std::vector<std::size_t>& words) const {
        PixelRect box;
        for (const std::size_t w : words) {
            box = Union(box, m_words[w].box);
        }
        return box;
    }

    // Tesseract's own table zones: rows from their lines, columns from the gaps (one column when
    // there are none).
    void FindZoneGrids(std::vector<Grid>& grids) {
        for (std::size_t z = 0; z < m_content.zones.size(); ++z) {
            if (m_content.zones[z].type != IDRS::kZoneTable) {
                continue;
            }
            std::vector<std::size_t> lines;
            for (std::size_t l = 0; l < m_lines.size(); ++l) {
                if (m_lines[l].zone == z) {
                    lines.push_back(l);
                }
            }
            Grid grid;
            for (const std::vector<std::size_t>& row : Rows(lines)) {
                const std::vector<std::size_t> words = FreeWordsOf(row);
                if (words.empty()) {
                    continue;
                }
                const PixelRect box = BoxOf(words);
                grid.rows.emplace_back(box.top, box.bottom);
                grid.words.insert(grid.words.end(), words.begin(), words.end());
            }
            if (HoldsAsOpenTable(grid)) {
                Claim(grid, grids);
            }
        }
    }

    // Whether the rows and words of `grid` make a table that has no rules: enough rows, columns
    // from the white gaps through all of them, those holding words in only a few of its rows at
    // either side left out, and no other text inside. Settles its box and cuts.
    bool HoldsAsOpenTable(Grid& grid) const {
        if (grid.rows.size() < kFewestOpenRows) {
            return false;
        }
        grid.box = BoxOf(grid.words);
        grid.cuts = GapCuts(grid.words, ColumnGap());
        TrimSparseColumns(grid);
        // Running text inside (a column's lines beside a picture) tells that the rows reach
        // across a column of text.
        return grid.cuts.size() >= kFewestOpenCuts &&
               FreeWordsInside(grid.box).size() == grid.words.size();
    }

    static std::size_t ColumnOf(const Grid& grid, const PixelRect& box) {
        return static_cast<std::size_t>(
            std::upper_bound(grid.cuts.begin(), grid.cuts.end(), box.CentreX()) -
            grid.cuts.begin());
    }

    // Leaves out of `grid` the columns at its left and right that hold words in fewer than a
    // third of its rows: what stands beside a table (a figure's labels, a column of notes) lines
    // up with some of its rows only.
    void TrimSparseColumns(Grid& grid) const {
        const std::size_t columns = grid.cuts.size() + 1;
        std::vector<std::vector<bool>> filled(columns, std::vector<bool>(grid.rows.size(), false));
        for (const std::size_t w : grid.words) {
            const PixelRect& box = m_words[w].box;
            filled[ColumnOf(grid, box)][Index(grid.rows, box.CentreY())] = true;
        }
        const auto sparse = [&](std::size_t column) {
            const auto count = std::count(filled[column].begin(), filled[column].end(), true);
            return static_cast<std::size_t>(count) * 3 < grid.rows.size();
        };
        std::size_t first = 0;
        std::size_t last = columns;
        while (first + 1 < last && sparse(first)) {
            ++first;
        }
        while (last - 1 > first && sparse(last - 1)) {
            --last;
        }
        if (first == 0 && last == columns) {
            return;
        }
        std::vector<std::size_t> kept;
        for (const std::size_t w : grid.words) {
            const std::size_t column = ColumnOf(grid, m_words[w].box);
            if (column >= first && column < last) {
                kept.push_back(w);
            }
        }
        grid.words = std::move(kept);
        grid.cuts = std::vector<int>(grid.cuts.begin() + static_cast<std::ptrdiff_t>(first),
                                     grid.cuts.begin() + static_cast<std::ptrdiff_t>(last - 1));
        grid.box = BoxOf(grid.words);
    }

    // Pieces of a row: its words split at wide gaps; the word count of each piece.
    std::vector<std::size_t> PieceSizes(std::vector<std::size_t> words) const {
        std::sort(words.begin(), words.end(), [this](std::size_t a, std::size_t b) {
            return m_words[a].box.left < m_words[b].box.left;
        });
        std::vector<std::size_t> sizes;
        int reach = 0;
        for (const std::size_t w : words) {
            const PixelRect& box = m_words[w].box;
            if (sizes.empty() || box.left - reach >= ColumnGap()) {
                sizes.push_back(0);
            }
            ++sizes.back();
            reach = std::max(reach, box.right);
        }
        return sizes;
    }

    bool IsTabular(const std::vector<std::size_t>& words) const {
        constexpr std::size_t kMostWordsInACell = 5;
        const std::vector<std::size_t> sizes = PieceSizes(words);
        return sizes.size() >= 2 && std::all_of(sizes.begin(), sizes.end(), [](std::size_t size) {
                   return size <= kMostWordsInACell;
               });
    }

    // Whether `line` is running text: one piece of several words.
    bool IsProse(const LineSpot& line) const {
        const std::vector<std::size_t> sizes = PieceSizes(line.words);
        return sizes.size() == 1 && sizes.front() >= kFewestProseWords;
    }

    // The lines that may be rows of a table without rules: not those of zones most of whose
    // lines are running text (a column of text, whose short lines are no cells of a table beside
    // it), nor those whose words are all taken.
    std::vector<std::size_t> OpenTableLines() const {
        std::vector<std::size_t> prose(m_content.zones.size(), 0);
        std::vector<std::size_t> all(m_content.zones.size(), 0);
        for (const LineSpot& line : m_lines) {
            ++all[line.zone];
            prose[line.zone] += IsProse(line) ? 1 : 0;
        }
        std::vector<std::size_t> lines;
        for (std::size_t l = 0; l < m_lines.size(); ++l) {
            const std::size_t zone = m_lines[l].zone;
            if (prose[zone] * 2 < all[zone] && !FreeWordsOf({l}).empty()) {
                lines.push_back(l);
            }
        }
        return lines;
    }

    // The grid of the rows of `run`, each row the free words of its lines.
    Grid GridOf(const std::vector<std::vector<std::size_t>>& run) const {
        Grid grid;
        for (const std::vector<std::size_t>& row : run) {
            const std::vector<std::size_t> words = FreeWordsOf(row);
            const PixelRect box = BoxOf(words);
            grid.rows.emplace_back(box.top, box.bottom);
            grid.words.insert(grid.words.end(), words.begin(), words.end());
        }
        return grid;
    }

    // Runs of close rows that each fall into short pieces and hold as a table.
    void FindOpenGrids(std::vector<Grid>& grids) {
        std::vector<std::vector<std::size_t>> run;
        int runBottom = 0;
        const auto finish = [&]() {
            Grid grid = GridOf(run);
            if (HoldsAsOpenTable(grid)) {
                Claim(grid, grids);
            }
            run.clear();
        };
        for (const std::vector<std::size_t>& row : Rows(OpenTableLines())) {
            const std::vector<std::size_t> words = FreeWordsOf(row);
            const PixelRect box = BoxOf(words);
            const bool inTableZone = std::all_of(row.begin(), row.end(), [this](std::size_t l) {
                return m_content.zones[m_lines[l].zone].type == IDRS::kZoneTable;
            });
            if (!inTableZone && !IsTabular(words)) {
                finish();
                continue;
            }
            if (!run.empty() && box.top - runBottom > 3 * m_wordHeight) {
                finish();
            }
            run.push_back(row);
            runBottom = box.bottom;
        }
        finish();
    }

    static std::size_t Index(const std::vector<std::pair<int, int>>& rows, int y) {
        std::size_t best = 0;
        int bestDistance = -1;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const int distance = y < rows[r].first
                                     ? rows[r].first - y
                                     : (y >= rows[r].second ? y - rows[r].second + 1 : 0);
            if (bestDistance < 0 || distance < bestDistance) {
                best = r;
                bestDistance = distance;
            }
        }
        return best;
    }

    // The table zone of one grid: every cell with the pieces of lines that fall into it.
    IDRS::ZoneData MakeZone(const Grid& grid) const {
        IDRS::ZoneData zone;
        zone.type = IDRS::kZoneTable;
        zone.box = ToIdrsRect(grid.box);
        const std::size_t columns = grid.cuts.size() + 1;
        const std::size_t rows = std::max<std::size_t>(1, grid.rows.size());
        // Per cell, the words of each page line, in page order.
        std::vector<std::vector<std::pair<std::size_t, std::size_t>>> cells(rows * columns);
        for (const std::size_t w : grid.words) {
            const PixelRect& box = m_words[w].box;
            const std::size_t row = grid.rows.empty() ? 0 : Index(grid.rows, box.CentreY());
            const std::size_t column = static_cast<std::size_t>(
                std::upper_bound(grid.cuts.begin(), grid.cuts.end(), box.CentreX()) -
                grid.cuts.begin());
            cells[row * columns + column].emplace_back(m_words[w].line, w);
        }
        zone.cells.resize(cells.size());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            auto& entries = cells[c];
            std::sort(entries.begin(), entries.end(),
                      [this](const std::pair<std::size_t, std::size_t>& a,
                             const std::pair<std::size_t, std::size_t>& b) {
                          if (a.first != b.first) {
                              return m_lines[a.first].box.top < m_lines[b.first].box.top ||
                                     (m_lines[a.first].box.top == m_lines[b.first].box.top &&
                                      a.first < b.first);
                          }
                          return m_words[a.second].box.left < m_words[b.second].box.left;
                      });
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (i == 0 || entries[i].first != entries[i - 1].first) {
                    zone.cells[c].lines.emplace_back();
                }
                IDRS::TextLineData& line = zone.cells[c].lines.back();
                line.box = ToIdrsRect(Union(PixelRectOf(line.box), m_words[entries[i].second].box));
                line.words.push_back(*m_words[entries[i].second].word);
            }
        }
        return zone;
    }

    // What is left of the table zone `z` of Tesseract's that holds as no table: text, each of its
    // lines a zone where it stands, which the reading order then places.
    void AddLinesAsText(std::size_t z, std::vector<IDRS::ZoneData>& zones) const {
        for (const LineSpot& spot : m_lines) {
            if (spot.zone != z || spot.line->words.empty()) {
                continue;
            }
            IDRS::ZoneData text;
            text.type = IDRS::kZoneText;
            text.box = IDRS::EnclosingBox(spot.line->words);
            text.groups.emplace_back();
            text.groups.back().paragraphs.emplace_back();
            text.groups.back().paragraphs.back().lines.push_back(std::move(*spot.line));
            zones.push_back(std::move(text));
        }
    }

    // Moves the claimed words into their tables' zones and drops what was left empty.
    void Rebuild(const std::vector<Grid>& grids) {
        std::vector<std::pair<std::size_t, IDRS::ZoneData>> tables;
        for (const Grid& grid : grids) {
            std::size_t first = m_content.zones.size();
            for (const std::size_t w : grid.words) {
                first = std::min(first, m_words[w].zone);
            }
            tables.emplace_back(first, MakeZone(grid));
        }
        std::stable_sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) {
            return a.first < b.first || (a.first == b.first && a.second.box.top < b.second.box.top);
        });

        // Taken words leave their lines; a line keeps the box of the words it still has.
        for (LineSpot& spot : m_lines) {
            std::vector<IDRS::WordData> kept;
            PixelRect box;
            bool changed = false;
            for (const std::size_t w : spot.words) {
                if (m_words[w].taken) {
                    changed = true;
                } else {
                    kept.push_back(*m_words[w].word);
                    box = Union(box, m_words[w].box);
                }
            }
            if (changed) {
                spot.line->words = std::move(kept);
                spot.line->box = ToIdrsRect(box);
            }
        }
        std::vector<IDRS::ZoneData> zones;
        std::size_t next = 0;
        for (std::size_t z = 0; z < m_content.zones.size(); ++z) {
            for (; next < tables.size() && tables[next].first == z; ++next) {
                zones.push_back(std::move(tables[next].second));
            }
            if (m_content.zones[z].type == IDRS::kZoneTable) {
                AddLinesAsText(z, zones);
            } else {
                zones.push_back(std::move(m_content.zones[z]));
            }
        }
        for (; next < tables.size(); ++next) {
            zones.push_back(std::move(tables[next].second));
        }
        m_content.zones = std::move(zones);
        IDRS::PruneEmpty(m_content);
    }

    IDRS::PageContentData& m_content;
    const RulingLines& m_rules;
    std::vector<WordSpot> m_words;
    std::vector<LineSpot> m_lines;
    int m_wordHeight = 1;
};

}  // namespace

void BuildTableCells(IDRS::PageContentData& content, const RulingLines& rules) {
    PageTables tables(content, rules);
    tables.Build();
}

}  // namespace orv
