#include "tesseract_recognizer/SecondScriptLines.h"

#include <string>
#include <utility>

#include "idrs/ContentWalk.h"
#include "tesseract_recognizer/DoubtfulLines.h"

namespace orv {
namespace {

// The number of letters of UTF-8 `text`, taking every character beyond ASCII for one: figures and
// ASCII punctuation belong to no script.
std::size_t LettersOf(const std::string& text) {
    std::size_t count = 0;
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        const bool asciiLetter = (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z');
        const bool leadByte = value >= 0xC0;
        count += asciiLetter || leadByte ? 1 : 0;
    }
    return count;
}

// A line's doubted words and the letters they hold, against all of its letters.
struct DoubtedText {
    std::size_t words = 0;
    std::size_t letters = 0;
    std::size_t all = 0;
};

DoubtedText DoubtedTextOf(const IDRS::TextLineData& line) {
    DoubtedText text;
    for (const IDRS::WordData& word : line.words) {
        const std::size_t letters = LettersOf(IDRS::TextOf(word));
        text.all += letters;
        if (word.confidence < kDoubtfulLineConfidence) {
            ++text.words;
            text.letters += letters;
        }
    }
    return text;
}

}  // namespace

void ReadDoubtedLinesAgain(IDRS::PageContentData& content, const LineReader& readLine) {
    IDRS::ForEachLine(content, [&readLine](IDRS::TextLineData& line) {
        const DoubtedText text = DoubtedTextOf(line);
        if (text.words == 0) {
            return;
        }
        const bool secondFirst = text.all > 0 && 2 * text.letters >= text.all;
        std::vector<IDRS::WordData> again = readLine(line.box, secondFirst);
        if (!again.empty() &&
            MeanConfidence(again) >= MeanConfidence(line.words) + kSurerLineMargin) {
            line.words = std::move(again);
        }
    });
}

}  // namespace orv
