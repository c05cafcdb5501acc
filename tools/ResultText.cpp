#include "tools/ResultText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Common/Exception.h"
#include "Common/UnicodeUtils.h"
#include "page_layout/HangulWords.h"

namespace orv::tools {

namespace {

// How a character meets its neighbour across a word boundary.
enum class Script { kOther, kHanOrKana, kHangul, kCjkPunctuation, kPunctuation };

Script ScriptOf(UInt32 cp) {
    if (cp >= 0xAC00 && cp <= 0xD7A3) {
        return Script::kHangul;  // syllables; single jamo do not make words
    }
    if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) ||
        (cp >= 0xFF66 && cp <= 0xFF9F) || (cp >= 0x3400 && cp <= 0x4DBF) ||
        (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0x20000 && cp <= 0x3FFFF) || cp == 0x3005 || cp == 0x3007) {
        return Script::kHanOrKana;
    }
    if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFF65) ||
        (cp >= 0xFFE0 && cp <= 0xFFEF)) {
        return Script::kCjkPunctuation;
    }
    if (cp != 0 && cp < 0x80 && std::strchr(",.;:!?", static_cast<int>(cp)) != nullptr) {
        return Script::kPunctuation;
    }
    return Script::kOther;
}

// The code point whose UTF-8 form starts at `at`; 0 when the bytes are no UTF-8.
UInt32 CodePointAt(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return lead;
    }
    UInt32 cp = 0;
    std::size_t consumed = 0;
    try {
        Uni::CodePoint_from_UTF8_Multi(reinterpret_cast<const byte*>(text.data() + at),
                                       text.size() - at, cp, consumed);
    } catch (const Uni::UnicodeException&) {
        return 0;
    }
    return consumed > 0 ? cp : 0;
}

UInt32 LastCodePoint(const std::string& text) {
    std::size_t at = text.size() - 1;  // back over at most three continuation bytes
    for (int back = 0; back < 3 && at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
         ++back) {
        --at;
    }
    return CodePointAt(text, at);
}

// Whether two neighbouring words are written without a space between them. Chinese and
// Japanese leave none between words nor around punctuation; Korean leaves one between words,
// so two pieces of Hangul join only when their boxes show one word (upright words, whose
// extents run along x; see kHangulWordGap). The worker joins such pieces itself; results it
// wrote before did not.
bool WrittenTogether(const OCRWord& left, const OCRWord& right, double lineHeight) {
    const Script before = ScriptOf(LastCodePoint(left.text));
    const Script after = ScriptOf(CodePointAt(right.text, 0));
    const auto isCjk = [](Script script) {
        return script == Script::kHanOrKana || script == Script::kCjkPunctuation;
    };
    if (isCjk(before) && isCjk(after)) {
        return true;
    }
    if ((before == Script::kHanOrKana && after == Script::kPunctuation) ||
        (before == Script::kPunctuation && after == Script::kHanOrKana)) {
        return true;
    }
    return before == Script::kHangul && after == Script::kHangul && left.orientation == 0 &&
           right.orientation == 0 && right.x - (left.x + left.length) < kHangulWordGap * lineHeight;
}

std::string LineText(const OCRLine& line) {
    std::string text;
    const OCRWord* previous = nullptr;
    for (const OCRWord& word : line.words) {
        if (word.text.empty()) {
            continue;
        }
        if (previous != nullptr && !WrittenTogether(*previous, word, line.height)) {
            text += ' ';
        }
        text += word.text;
        previous = &word;
    }
    return text;
}

// Where a paragraph lies, from its lines with text, for telling the cells of a table row: the
// bottom and height of its first line, and its extent along x. Only upright paragraphs are
// placed.
struct Placement {
    bool placed = false;
    double bottom = 0.0;
    double height = 0.0;
    double left = 0.0;
    double right = 0.0;
};

Placement PlacementOf(const OCRParagraph& paragraph) {
    Placement place;
    for (const OCRLine& line : paragraph.lines) {
        if (LineText(line).empty()) {
            continue;
        }
        for (const OCRWord& word : line.words) {
            if (!word.text.empty() && word.orientation != 0) {
                return {};
            }
        }
        if (!place.placed) {
            place = {true, line.y, line.height, line.x, line.x + line.length};
        } else {
            place.left = std::min(place.left, line.x);
            place.right = std::max(place.right, line.x + line.length);
        }
    }
    if (!(place.height > 0.0) || !(place.right > place.left)) {
        return {};
    }
    return place;
}

// Whether `next` is the cell to the right of `cell` in one table row: the bottoms of their
// first lines lie within half a line of each other (whichever way y grows, a line's y is its
// bottom edge), and `next` starts where `cell` ends or further right.
bool NextCellOfRow(const Placement& cell, const Placement& next) {
    const double lineHeight = std::max(cell.height, next.height);
    return cell.placed && next.placed && std::abs(next.bottom - cell.bottom) <= 0.5 * lineHeight &&
           next.left >= cell.right - 0.25 * lineHeight;
}

// The text of a paragraph, its lines joined: one cell of a row.
std::string CellText(const OCRParagraph& paragraph) {
    std::string text;
    for (const OCRLine& line : paragraph.lines) {
        const std::string lineText = LineText(line);
        if (!lineText.empty()) {
            text += (text.empty() ? "" : " ") + lineText;
        }
    }
    return text;
}

std::string ParagraphText(const OCRParagraph& paragraph) {
    std::string text;
    for (const OCRLine& line : paragraph.lines) {
        const std::string lineText = LineText(line);
        if (!lineText.empty()) {
            text += lineText + "\n";
        }
    }
    return text;
}

}  // namespace

std::string PageText(const OCRPage& page) {
    std::vector<Placement> places;
    for (const OCRParagraph& paragraph : page.paragraphs) {
        places.push_back(PlacementOf(paragraph));
    }
    std::string text;
    bool lastWasRow = false;
    for (std::size_t first = 0; first < page.paragraphs.size();) {
        // The paragraphs side by side from here on: the cells of one table row.
        // A paragraph without text between two cells is a blank cell.
        std::size_t end = first + 1;
        std::size_t lastCell = first;
        while (end < page.paragraphs.size()) {
            std::size_t next = end;
            while (next + 1 < page.paragraphs.size() && !places[next].placed &&
                   CellText(page.paragraphs[next]).empty()) {
                ++next;
            }
            if (!NextCellOfRow(places[lastCell], places[next])) {
                break;
            }
            lastCell = next;
            end = next + 1;
        }
        if (end - first >= 2) {
            std::string row;
            for (std::size_t cell = first; cell < end; ++cell) {
                row += (cell == first ? "" : "\t") + CellText(page.paragraphs[cell]);
            }
            text += (text.empty() || lastWasRow ? "" : "\n") + row + "\n";
            lastWasRow = true;
        } else if (const std::string paragraphText = ParagraphText(page.paragraphs[first]);
                   !paragraphText.empty()) {
            text += (text.empty() ? "" : "\n") + paragraphText;
            lastWasRow = false;
        }
        first = end;
    }
    return text;
}

}  // namespace orv::tools
