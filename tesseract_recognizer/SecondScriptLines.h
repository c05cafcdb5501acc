#pragma once

// The lines of a second script on a page read with its main script's model: each line that
// reading doubted is read again on its own with the second script's model first, and keeps the
// words of the surer reading. A line read with the wrong script's model comes out garbled and
// doubted (15 to 80), with the right one sure (over 90); the page's own lines stay as read.

#include <functional>
#include <vector>

#include "idrs/Recognizer.h"

namespace orv {

/// How much surer (mean word confidence, 0 to 100) a line's second reading must be to replace the
/// first. A line of the page's own script whose reading doubted a word or two reads no better
/// with the second script's model first (that model's guesses for its few look-alike words, as
/// "Мау" for "May", are sure but rare); a line of the second script gains 20 points and more.
constexpr float kSurerLineMargin = 10;

/// Reads the pixels under a line's box (in the engine image's pixels) again: the words found.
using LineReader = std::function<std::vector<IDRS::WordData>(const IDRS::IDRS_RECT& box)>;

/// Reads again, with `readLine`, each line of `content` that holds a word below
/// kDoubtfulLineConfidence, and puts the words read in place of the line's own when their mean
/// confidence is at least kSurerLineMargin higher. The line keeps its box and its place.
void ReadDoubtedLinesAgain(IDRS::PageContentData& content, const LineReader& readLine);

}  // namespace orv
