#pragma once

#include <string>
#include <vector>

namespace orv {

/// One recognised word; coordinates and lengths are in output units.
struct OCRWord {
    double x = 0.0;
    double y = 0.0;
    std::string text;       ///< UTF-8 bytes exactly as the engine gave them; may be empty
    double fontSize = 0.0;  ///< points; 0.0 when the word had no text elements
    int orientation = 0;    ///< 0..3, written as "U", "R", "D", "L"
    double length = 0.0;    ///< extent along the reading direction, never negative
};

/// One text line with its words in engine order.
struct OCRLine {
    double x = 0.0;
    double y = 0.0;
    double length = 0.0;
    double height = 0.0;
    std::vector<OCRWord> words;
};

/// A paragraph of a text zone or one cell of a table zone; may hold no lines.
struct OCRParagraph {
    std::vector<OCRLine> lines;
};

/// The recognised page: paragraphs and table cells in traversal order.
struct OCRPage {
    std::vector<OCRParagraph> paragraphs;
};

/// Letter written for a word orientation code; codes outside 0..3 never occur.
inline const char* OrientationLetter(int code) {
    static constexpr const char* kLetters[] = {"U", "R", "D", "L"};
    return (code >= 0 && code <= 3) ? kLetters[code] : "D";
}

}  // namespace orv
