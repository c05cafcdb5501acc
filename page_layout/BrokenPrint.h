#pragma once

// Broken print. Thermal and dot-matrix receipts print strokes a pixel or two wide, often faded
// or worn; at the page's one threshold many glyphs fall apart into dots and short pieces,
// Tesseract's layout drops the rows they make as noise and the recognizer misreads what is left.
// Thickening the strokes by a pixel (each pixel takes the darkest of its 2 x 2 neighbourhood)
// joins the pieces; on print that is whole it runs letters together instead. A page is read
// again thicker only when its reading was unsure and its lines are demonstrably in pieces, and
// the thicker reading is kept only when Tesseract reads it clearly more surely without losing
// characters.

#include "idrs/Recognizer.h"
#include "page_layout/GreyPage.h"

namespace orv {

/// How surely a reading was read, and how much of it.
struct ReadingScore {
    /// Mean confidence of the words, each weighed by the bytes of its text (a long word tells
    /// more than a stray mark); 0 when there are none.
    double confidence = 0;
    double characters = 0;  ///< characters read
};

/// The score of the reading `content`.
ReadingScore ScoreOf(const IDRS::PageContentData& content);

/// Whether `page`, read as `content`, may hold broken print: a grey page (1-bit scans have no
/// faint strokes to thicken), read unsurely (bytes-weighted mean confidence under 88), whose
/// lines hold at least one small piece of ink (at most a quarter of the line's height across) for
/// every two characters read: clean print has a few (dots, commas), broken print more pieces than
/// letters.
bool MayHoldBrokenPrint(const GreyPage& page, const IDRS::PageContentData& content);

/// Whether thickening `page` into `thicker` joins the small pieces in the lines of `content`: at
/// least a quarter of them. Else the pieces are specks or dirt, or print a pixel does not mend,
/// and reading the thicker page costs a reading for nothing.
bool ThickeningJoinsPieces(const GreyPage& page, const GreyPage& thicker,
                           const IDRS::PageContentData& content);

/// Whether the reading of the thicker print beats the current one: more surely by a clear margin
/// (a point; on whole print a thickened reading comes out about as sure), and with hardly fewer
/// characters (thickening whole print runs letters together, and a reading that lost them can
/// still be surer of what is left); or far more surely (ten points), when what is lost were
/// guesses.
bool ReadsClearlyBetter(const ReadingScore& thicker, const ReadingScore& current);

/// Whether a thickening step read so much better that another may pay (five points surer).
bool ReadsFarBetter(const ReadingScore& thicker, const ReadingScore& current);

/// A copy of `page` whose dark strokes are a pixel thicker (the darkest of each 2 x 2 block).
/// Throws an engine failure when memory runs out.
GreyPage ThickenedPrint(const GreyPage& page);

}  // namespace orv
