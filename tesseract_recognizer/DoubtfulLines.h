#pragma once

// The lines of a page its reading doubted, gathered to find out whether they are in another
// script than the models read.

#include <optional>
#include <vector>

#include "idrs/Recognizer.h"
#include "page_layout/GreyPage.h"

namespace orv {

/// A line whose words' mean confidence (0 to 100) is below this is doubtful. Lines read in their
/// own script's model come out above 90 on clean pages; in another script's model at 15 to 80.
constexpr float kDoubtfulLineConfidence = 80;

/// The mean confidence (0 to 100) of `words`; 0 for none.
float MeanConfidence(const std::vector<IDRS::WordData>& words);

/// The orientation model's confidence in the turn of the stacked doubtful lines (Tesseract's
/// scale) below which they are no clear text of any script, and are not read again: 9.7 to 19.7
/// for the lines of the second script of the language bench's mixed pages, 0.2 to 3.7 for the
/// doubtful lines of receipts, an old book and a table of figures among the evaluation pages.
constexpr float kClearLinesConfidence = 6;

/// The doubtful lines of a page, stacked into one image.
struct DoubtfulLines {
    GreyPage sheet;           ///< the least sure lines, one below the other, upright
    float confidence = 0.0f;  ///< the mean confidence of their words as the page was read
    double share = 0.0;       ///< the share of the page's line area all doubtful lines cover
};

/// The lines of `content`, read from the upright `page`, whose mean word confidence is below
/// kDoubtfulLineConfidence and that hold more than a word or two (at least four line heights
/// long): the least sure ones, as many as fill about an inch when stacked, in the order of the
/// page. Nothing when no line is doubtful.
std::optional<DoubtfulLines> FindDoubtfulLines(const GreyPage& page,
                                               const IDRS::PageContentData& content);

}  // namespace orv
