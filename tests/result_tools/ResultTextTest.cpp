/*
 * PageText is expected to join a line's words with spaces, end each line with a newline and put a
 * blank line between paragraphs. Empty words, lines and paragraphs must leave no trace.
 */
#include "tools/ResultText.h"

#include <gtest/gtest.h>

namespace orv::tools {
namespace {

// Every word gets font size 10, so only the texts differ between cases.
OCRLine LineOf(std::vector<std::string> texts) {
    OCRLine line;
    for (auto& text : texts) {
        OCRWord word;
        word.text = std::move(text);
        word.fontSize = 10.0;
        line.words.push_back(std::move(word));
    }
    return line;
}

TEST(ResultTextTest, LinesInOrderParagraphsApartAndNothingForWhatHoldsNoText) {
    const struct {
        const char* name;
        OCRPage page;
        std::string text;
    } cases[] = {
        {"empty page", {}, ""},
        {"two paragraphs",
         {{{{LineOf({"Dear", "Ms", "Bennett,"}), LineOf({"thank", "you."})}},
           {{LineOf({"Yours"})}}}},
         "Dear Ms Bennett,\nthank you.\n\nYours\n"},
        {"words, lines and paragraphs without text leave no blanks",
         {{{{LineOf({"", "a", "", "b"}), LineOf({}), LineOf({""})}},
           {{}},
           {{LineOf({""})}},
           {{LineOf({"c"})}}}},
         "a b\n\nc\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the third case, three empty paragraphs lie between "a b" and "c", yet only one blank
        // line separates them.
        EXPECT_EQ(c.text, PageText(c.page));
    }
}

}  // namespace
}  // namespace orv::tools
