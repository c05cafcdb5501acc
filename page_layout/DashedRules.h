#pragma once

// Dashed rules read as words. Receipts part their sections with rows of dashes or of "=" signs;
// Tesseract's layout takes such a row for a line of text and the recognizer reads its dashes as a
// string of short guesses ("ee Co A NS NaS ..."), a word for every few dashes. Such a row is far
// lower than the page's lines of text and is read with no confidence; small print that is text
// reads surely.

#include <cstddef>

#include "idrs/Recognizer.h"

namespace orv {

/// Removes the lines of `content` that are dashed rules: at least three words, at most half as
/// high as the page's median line (a double row of "=" signs is about that), their words' mean
/// confidence under even odds (50). Emptied paragraphs and zones go too. Returns how many lines
/// went.
std::size_t DropDashedRuleLines(IDRS::PageContentData& content);

}  // namespace orv
