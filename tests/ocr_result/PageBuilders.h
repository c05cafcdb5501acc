#pragma once

// Small builders for result pages, and the page of the documented worked example.

#include <string>
#include <utility>
#include <vector>

#include "ocr_result/OCRResult.h"

namespace orv::test {

inline OCRWord MakeWord(double x, double y, double length, double fontSize, std::string text,
                        int orientation = 0) {
    OCRWord word;
    word.x = x;
    word.y = y;
    word.length = length;
    word.fontSize = fontSize;
    word.text = std::move(text);
    word.orientation = orientation;
    return word;
}

inline OCRLine MakeLine(double x, double y, double length, double height,
                        std::vector<OCRWord> words) {
    OCRLine line;
    line.x = x;
    line.y = y;
    line.length = length;
    line.height = height;
    line.words = std::move(words);
    return line;
}

inline OCRPage MakePage(std::vector<std::vector<OCRLine>> paragraphs) {
    OCRPage page;
    for (auto& lines : paragraphs) {
        page.paragraphs.push_back(OCRParagraph{std::move(lines)});
    }
    return page;
}

/// Three paragraphs: Hello, world and an empty word; no lines; End.
inline OCRPage WorkedExamplePage() {
    return MakePage({
        {MakeLine(
            100.0, 220.5, 230.25, 20.0,
            {MakeWord(100.0, 220.5, 102.5, 12.0, "Hello"),
             MakeWord(210.75, 220.5, 119.5, 12.0, "world"), MakeWord(330.0, 220.5, 0.0, 0.0, "")})},
        {},
        {MakeLine(100.0, 260.0, 40.0, 18.0, {MakeWord(100.0, 260.0, 40.0, 10.5, "End")})},
    });
}

/// A page with one line holding the given words.
inline OCRPage OneLinePage(std::vector<OCRWord> words) {
    return MakePage({{MakeLine(1.0, 2.0, 3.0, 4.0, std::move(words))}});
}

inline const std::string kEmptyPageWarningLine =
    "OCR results for page are empty. Possible reasons may include: image quality and/or "
    "complexity of document layout.\n";

}  // namespace orv::test
