#pragma once

// The lines of a second script on a page read with its main script's model: each line that
// reading doubted is read again on its own with the models of both scripts, and takes the words
// of that reading when it is clearly surer. A line read with the wrong script's model comes out
// garbled and doubted (15 to 80), with the right one sure (over 90).

#include <functional>
#include <vector>

#include "idrs/Recognizer.h"

namespace orv {

/// How much surer (mean word confidence, 0 to 100) a line's second reading must be to replace the
/// first: a line of the second script gains 20 points and more.
constexpr float kSurerLineMargin = 10;

/// Reads the pixels under a line's box (in the engine image's pixels) again, with the second
/// script's model first when `secondFirst` and the page's own first otherwise: the words found.
using LineReader =
    std::function<std::vector<IDRS::WordData>(const IDRS::IDRS_RECT& box, bool secondFirst)>;

/// Reads again, with `readLine`, each line of `content` that holds a word below
/// kDoubtfulLineConfidence, and puts the words read in place of the line's own when their mean
/// confidence is at least kSurerLineMargin higher. The line keeps its box and its place.
///
/// Tesseract tries each word with the first model and turns to the second only when the first
/// reads it badly, so each model's sure guesses at the other script's look-alike words stand:
/// "Ne" for "№" and "or" for "от" with English first, "Мау" for "May" with Russian first. A line
/// whose doubted words hold at least half of its letters (figures and ASCII punctuation count for
/// no script) is a line of the second script and is read with that script's model first; a line
/// with a word or two of it (a name, an e-mail address), or without letters, with the page's own
/// first.
void ReadDoubtedLinesAgain(IDRS::PageContentData& content, const LineReader& readLine);

}  // namespace orv
