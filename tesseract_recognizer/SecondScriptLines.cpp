#include "tesseract_recognizer/SecondScriptLines.h"

#include <algorithm>
#include <utility>

#include "idrs/ContentWalk.h"
#include "tesseract_recognizer/DoubtfulLines.h"

namespace orv {
namespace {

float MeanConfidence(const std::vector<IDRS::WordData>& words) {
    if (words.empty()) {
        return 0;
    }
    float sum = 0;
    for (const IDRS::WordData& word : words) {
        sum += word.confidence;
    }
    return sum / static_cast<float>(words.size());
}

bool HoldsDoubtedWord(const IDRS::TextLineData& line) {
    return std::any_of(line.words.begin(), line.words.end(), [](const IDRS::WordData& word) {
        return word.confidence < kDoubtfulLineConfidence;
    });
}

}  // namespace

void ReadDoubtedLinesAgain(IDRS::PageContentData& content, const LineReader& readLine) {
    IDRS::ForEachLine(content, [&readLine](IDRS::TextLineData& line) {
        if (!HoldsDoubtedWord(line)) {
            return;
        }
        std::vector<IDRS::WordData> again = readLine(line.box);
        if (!again.empty() &&
            MeanConfidence(again) >= MeanConfidence(line.words) + kSurerLineMargin) {
            line.words = std::move(again);
        }
    });
}

}  // namespace orv
