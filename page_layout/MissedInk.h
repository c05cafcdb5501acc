#pragma once

// A second look at ink the first reading left out. Tesseract's layout analysis drops what it
// takes for noise or picture: the line numbers in a transcript's margin, a lone label, short
// lines beside a graphic, text inside a chart. This step finds the ink no recognised word covers
// (ruling lines and large shapes left aside), cuts those spots out of the page onto one small
// sheet, and after the sheet has been read puts the confident words back on the page as text
// zones.
//
// The steps are separate so that the reading of the sheet can run wherever the engine is:
// DoubtfulWords, FindMissedInk and MakeInkSheet before it, AddSecondReading after it.

#include <set>
#include <vector>

#include "idrs/Recognizer.h"
#include "page_layout/GreyPage.h"
#include "page_layout/RulingLines.h"

struct Pix;

namespace orv {

/// Words of a page known by where they are: valid while their content is not changed.
using WordSet = std::set<const IDRS::WordData*>;

/// A spot of ink no word covers, in Tesseract's pixels.
struct InkSpot {
    int left = 0;
    int top = 0;
    int right = 0;           ///< exclusive
    int bottom = 0;          ///< exclusive
    bool inPicture = false;  ///< inside a zone the layout called a picture
};

/// The words of `content` worth reading again: ones not quite sure that stand apart on their
/// line, as in table cells and margins, the least sure first, at most half the page's words.
/// Read alone, such words often come out better: Tesseract reads a row of figures as one line
/// and loses decimal points in it.
WordSet DoubtfulWords(const IDRS::PageContentData& content);

/// The spots of `binary` (Tesseract's 1-bit page, ink set; every pixel stands for `scale` x
/// `scale` engine pixels) that no word of `content` covers, that are no ruling line of `rules`,
/// and whose size fits a few words of text. The `doubtful` words count as not covering their
/// ink, so it is read again. At most a few hundred spots, top to bottom.
std::vector<InkSpot> FindMissedInk(const Pix* binary, const IDRS::PageContentData& content,
                                   const WordSet& doubtful, const RulingLines& rules, int scale,
                                   unsigned int resolution);

/// Where one spot was put on the sheet.
struct SheetPlacement {
    InkSpot spot;  ///< the page area cut out (the spot with a margin), Tesseract pixels
    int x = 0;     ///< its left edge on the sheet
    int y = 0;     ///< its top edge on the sheet
};

/// The spots cut out of the page and set apart from each other on one white sheet.
struct InkSheet {
    PixPtr pix;  ///< null when there is nothing to read
    unsigned int resolution = 0;
    std::vector<SheetPlacement> placements;
};

/// Cuts each spot (with a margin) out of `page` (the page as Tesseract read it) onto one sheet,
/// side by side in rows as wide as the page, far enough apart that no word runs from one into
/// the next.
InkSheet MakeInkSheet(const GreyPage& page, const std::vector<InkSpot>& spots);

/// Puts the confident words of `sheetContent` (the sheet read; boxes in sheet pixels) back onto
/// `content` as text zones, one per spot, in reading order: before the first zone that starts
/// lower on the page. Words that overlap a word already read, carry no letter or digit, or come
/// from a picture without a very high confidence are left out. The `doubtful` words of `content`
/// that a new word overlaps give way to it when it is clearly surer than each of them; it then
/// takes the place of the first of them in its line.
void AddSecondReading(IDRS::PageContentData& content, const IDRS::PageContentData& sheetContent,
                      const InkSheet& sheet, int scale, const WordSet& doubtful);

}  // namespace orv
