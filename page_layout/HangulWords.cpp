/*
 * Joins neighbouring Hangul pieces of each line into one word. IsHangulSyllable decodes one
 * three-byte UTF-8 sequence at a byte offset, and HangulSyllableAt applies it to a text's first or
 * last three bytes. OnePiece adds the gap test against the line height, and JoinInLine folds each
 * line's words left to right; JoinHangulWords runs it on every line.
 */
#include "page_layout/HangulWords.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "idrs/ContentWalk.h"

namespace orv {
namespace {

// Hangul syllables, U+AC00 to U+D7A3, take three bytes in UTF-8.
bool IsHangulSyllable(const std::string& utf8, std::size_t at) {
    if (at + 3 > utf8.size()) {
        return false;
    }
    const auto byte = [&utf8, at](std::size_t i) {
        return static_cast<unsigned char>(utf8[at + i]);
    };
    if ((byte(0) & 0xF0) != 0xE0 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80) {
        return false;
    }
    // Takes the four payload bits of the lead byte and six bits of each continuation byte.
    const unsigned int cp =
        ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    return cp >= 0xAC00 && cp <= 0xD7A3;
}

// A negative gap from overlapping boxes still joins. On a 40-pixel line the bound is 14 pixels, so
// a 10-pixel gap joins and a 20-pixel gap does not.
bool OnePiece(const IDRS::WordData& left, const IDRS::WordData& right, int lineHeight) {
    return HangulSyllableAt(IDRS::TextOf(left), true) &&
           HangulSyllableAt(IDRS::TextOf(right), false) &&
           right.box.left - left.box.right < kHangulWordGap * lineHeight;
}

void JoinInLine(IDRS::TextLineData& line) {
    const int lineHeight = line.box.bottom - line.box.top;
    std::vector<IDRS::WordData> words;
    for (IDRS::WordData& word : line.words) {
        // Testing against words.back(), the word built so far, lets a run of pieces chain, since
        // its text now ends with the last piece joined.
        if (!words.empty() && OnePiece(words.back(), word, lineHeight)) {
            IDRS::WordData& joined = words.back();
            joined.box.left = std::min(joined.box.left, word.box.left);
            joined.box.top = std::min(joined.box.top, word.box.top);
            joined.box.right = std::max(joined.box.right, word.box.right);
            joined.box.bottom = std::max(joined.box.bottom, word.box.bottom);
            joined.confidence = std::min(joined.confidence, word.confidence);
            for (IDRS::TextElementData& element : word.elements) {
                joined.elements.push_back(std::move(element));
            }
        } else {
            words.push_back(std::move(word));
        }
    }
    line.words = std::move(words);
}

}  // namespace

bool HangulSyllableAt(const std::string& utf8, bool atEnd) {
    if (!atEnd) {
        return IsHangulSyllable(utf8, 0);
    }
    // Empty or shorter texts have no last syllable.
    return utf8.size() >= 3 && IsHangulSyllable(utf8, utf8.size() - 3);
}

void JoinHangulWords(IDRS::PageContentData& content) {
    IDRS::ForEachLine(content, [](IDRS::TextLineData& line) { JoinInLine(line); });
}

}  // namespace orv
