#include "page_layout/DashedRules.h"

#include <utility>
#include <vector>

#include "idrs/ContentWalk.h"
#include "page_layout/Median.h"

namespace orv {
namespace {

constexpr std::size_t kFewestDashWords = 3;
constexpr int kLowerThanLines = 2;  // the page's median line height to a rule's, at least
constexpr float kGuessConfidence = 50.0f;

int HeightOf(const IDRS::IDRS_RECT& box) {
    return box.bottom - box.top;
}

// Lines, not words, count alike: a rule read as thirty words must not make its height the
// page's typical one.
int MedianLineHeight(const IDRS::PageContentData& content) {
    std::vector<int> heights;
    IDRS::ForEachLine(content, [&heights](const IDRS::TextLineData& line) {
        if (!line.words.empty()) {
            heights.push_back(HeightOf(line.box));
        }
    });
    return Median(std::move(heights));
}

bool IsDashedRule(const IDRS::TextLineData& line, int lineHeight) {
    if (line.words.size() < kFewestDashWords || HeightOf(line.box) * kLowerThanLines > lineHeight) {
        return false;
    }
    float sum = 0;
    for (const IDRS::WordData& word : line.words) {
        sum += word.confidence;
    }
    return sum < kGuessConfidence * static_cast<float>(line.words.size());
}

}  // namespace

std::size_t DropDashedRuleLines(IDRS::PageContentData& content) {
    const int lineHeight = MedianLineHeight(content);
    std::size_t dropped = 0;
    IDRS::ForEachLine(content, [&](IDRS::TextLineData& line) {
        if (IsDashedRule(line, lineHeight)) {
            line.words.clear();
            ++dropped;
        }
    });
    if (dropped > 0) {
        IDRS::PruneEmpty(content);
    }
    return dropped;
}

}  // namespace orv
