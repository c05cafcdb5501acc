// Pages with what real ones bring and clean test pages lack: specks among small print, text in
// colour, a table beside a column of text. Each is read through the recognizer as a host has it
// read, and judged by the lines that come out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "idrs/ContentWalk.h"
#include "idrs/Recognizer.h"
#include "tests/support/TestPages.h"
#include "tests/tesseract_recognizer/SharedRecognizer.h"

namespace orv {
namespace {

// The text of each line of `content` in reading order, words joined by blanks.
std::vector<std::string> LineTexts(const IDRS::PageContentData& content) {
    std::vector<std::string> lines;
    IDRS::ForEachLine(content, [&lines](const IDRS::TextLineData& line) {
        std::string text;
        for (const IDRS::WordData& word : line.words) {
            text += text.empty() ? "" : " ";
            for (const IDRS::TextElementData& element : word.elements) {
                text += element.text;
            }
        }
        lines.push_back(text);
    });
    return lines;
}

// The lines of the upright `page` as read in English.
std::vector<std::string> ReadLines(const test::PageBitmap& page) {
    IDRS::RecognitionRequest request;
    request.languages = {IDRS::kLanguageEnglish};
    request.runPageAnalysis = true;
    request.runTextRecognition = true;
    request.knownOrientation = 0;
    const auto content = test::SharedRecognizer().ProcessPage(page.View(), request);
    return content ? LineTexts(*content) : std::vector<std::string>{};
}

std::string PagePath(const std::string& name) {
    return std::string(ORV_TEST_PAGES_DIR) + "/" + name + ".png";
}

// The index of the first line holding `word` as a word of its own; lines.size() when none does.
std::size_t LineOf(const std::vector<std::string>& lines, const std::string& word) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string padded = " " + lines[i] + " ";
        if (padded.find(" " + word + " ") != std::string::npos) {
            return i;
        }
    }
    return lines.size();
}

// More specks of broken print than letters: the page is still read at its stated resolution, and
// an amount stays on the line of its label, far across the receipt.
TEST(SpeckledReceipt, KeepsEachAmountOnTheLineOfItsLabel) {
    const std::vector<std::string> lines = ReadLines(test::LoadPage(PagePath("receipt_specks")));
    for (const auto& [label, amount] :
         {std::pair<std::string, std::string>{"TOTAL", "22.60"}, {"CASH", "30.00"}}) {
        const std::size_t line = LineOf(lines, label);
        ASSERT_LT(line, lines.size()) << label;
        EXPECT_EQ(line, LineOf(lines, amount)) << label << ": " << lines[line];
    }
    for (const char* word : {"CORNER", "BAKERY", "Harbour", "Thank", "visit"}) {
        EXPECT_LT(LineOf(lines, word), lines.size()) << word;
    }
}

// Text in colour, light colours on white among them, and dark and light print on coloured bands:
// every line is read, the yellow heading too, which is nearly white in grey.
TEST(ColourPage, ReadsTextOfEveryColourOnEveryGround) {
    const std::vector<std::string> lines = ReadLines(test::LoadColourPage(PagePath("colour")));
    for (const char* word : {"Yellow", "heading", "Black", "Highlighted", "Cyan", "White", "band",
                             "Dark", "panel", "Orange", "note"}) {
        EXPECT_LT(LineOf(lines, word), lines.size()) << word;
    }
}

}  // namespace
}  // namespace orv
