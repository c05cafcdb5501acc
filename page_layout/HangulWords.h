#pragma once

// Korean words from the engine's pieces. Korean leaves a space between words only, but the
// engine often cuts a word into pieces of a syllable or two; pieces that lie closer than a space
// are one word.

#include "idrs/Recognizer.h"

namespace orv {

/// Two pieces of Hangul whose gap along the line is below this share of the line's height are one
/// word. Measured on Korean pages set in a sans and a serif face at 9 to 16 points and 200 and
/// 300 dpi: better than a space everywhere and than none everywhere on every one of them.
constexpr double kHangulWordGap = 0.35;

/// True when `utf8` starts with (`atEnd`: ends with) a Hangul syllable; single jamo make no words.
bool HangulSyllableAt(const std::string& utf8, bool atEnd);

/// Joins the neighbouring words of each line of the upright `content` that meet with Hangul
/// syllables on both sides and lie closer than kHangulWordGap line heights: the word takes the
/// pieces' characters in order, the box around them and the confidence of the least sure piece.
void JoinHangulWords(IDRS::PageContentData& content);

}  // namespace orv
