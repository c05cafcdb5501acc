// Pages with what real ones bring and clean test pages lack: specks among small print, faded
// print on a scanner's black, rows of dashes between a receipt's parts, labels with their values
// far across the row, text in colour, a table beside a column of text, uneven light. Each is
// read through the recognizer as a host has it read, and judged by the lines that come out.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

// Labels with their values far across the row, no table: each value stays on its label's line.
// On the receipt there are more specks of broken print than letters, and the page is still read
// at its stated resolution.
TEST(LabelsAndValues, KeepEachValueOnTheLineOfItsLabel) {
    const struct {
        const char* page;
        std::vector<std::pair<std::string, std::string>> pairs;
        std::vector<std::string> words;  // read somewhere
    } cases[] = {
        {"receipt_dirty",
         {{"TOTAL", "22.60"}, {"CASH", "30.00"}},
         {"CORNER", "BAKERY", "Harbour", "Thank", "visit"}},
        {"label_values",
         {{"Invoice", "4471"},
          {"Issued", "March"},
          {"Customer", "Mills"},
          {"Order", "8812"},
          {"Amount", "1240.00"},
          {"Payment", "days"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const std::vector<std::string> lines = ReadLines(test::LoadPage(PagePath(c.page)));
        for (const auto& [label, value] : c.pairs) {
            const std::size_t line = LineOf(lines, label);
            ASSERT_LT(line, lines.size()) << label;
            EXPECT_EQ(line, LineOf(lines, value)) << label << ": " << lines[line];
        }
        for (const std::string& word : c.words) {
            EXPECT_LT(LineOf(lines, word), lines.size()) << word;
        }
    }
}

// A column of running text with a table beside it: the column's lines come out one after the
// other, none of the table's words among them, and the table's rows in their order.
TEST(ColumnBesideTable, KeepsTheColumnWholeAndTheRowsInOrder) {
    const std::vector<std::string> lines =
        ReadLines(test::LoadPage(PagePath("column_beside_table")));
    const std::vector<std::string> column{"Ferry",   "crossings",   "weekends.",
                                          "busiest", "departures.", "Timetables"};
    const std::size_t first = LineOf(lines, column.front());
    ASSERT_LT(first, lines.size());
    for (std::size_t i = 0; i < column.size(); ++i) {
        EXPECT_EQ(first + i, LineOf(lines, column[i])) << column[i];
    }
    const std::vector<std::pair<std::string, std::string>> rows{{"Route", "Minutes"},
                                                                {"Kelby", "35"},
                                                                {"Norrhamn", "50"},
                                                                {"Sandvik", "20"},
                                                                {"Ostby", "75"}};
    std::optional<std::size_t> previous;
    for (const auto& [label, value] : rows) {
        const std::size_t line = LineOf(lines, label);
        ASSERT_LT(line, lines.size()) << label;
        EXPECT_TRUE(line < first || line >= first + column.size()) << label;
        if (previous) {
            EXPECT_LT(*previous, line) << label;
        }
        EXPECT_LE(line, LineOf(lines, value)) << label;
        previous = LineOf(lines, value);
    }
}

// Faded thermal print on a sheet lying on the scanner's black, which would pull the threshold
// between ink and paper below the print: every line is read, and the amounts stay on their lines.
TEST(ReceiptOnBlack, ReadsFadedPrintOnAScannersBlack) {
    const std::vector<std::string> lines =
        ReadLines(test::LoadPage(PagePath("receipt_on_black"), 1));
    for (const char* word :
         {"CORNER", "BAKERY", "Harbour", "croissant", "Coffee", "Honey", "CHANGE", "visit"}) {
        EXPECT_LT(LineOf(lines, word), lines.size()) << word;
    }
    const std::size_t cash = LineOf(lines, "CASH");
    ASSERT_LT(cash, lines.size());
    EXPECT_EQ(cash, LineOf(lines, "30.00")) << lines[cash];
}

// Rows of dot-matrix dashes between a receipt's parts, which the recognizer reads as strings of
// guesses: no such line comes out, every line read holds a word of the receipt.
TEST(ReceiptRules, AreNoLinesOfText) {
    const std::vector<std::string> lines = ReadLines(test::LoadPage(PagePath("receipt_rules"), 1));
    const std::vector<std::string> printed{"CORNER", "BAKERY", "Harbour", "Road",  "Tel",   "bread",
                                           "Butter", "tart",   "Coffee",  "Milk",  "Honey", "TOTAL",
                                           "CASH",   "CHANGE", "visit",   "22.60", "30.00", "7.40"};
    ASSERT_GE(lines.size(), 10u);
    for (const std::string& line : lines) {
        const std::string padded = " " + line + " ";
        EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [&padded](const std::string& w) {
            return padded.find(" " + w + " ") != std::string::npos;
        })) << line;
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

// `page` (grey) in uneven light: each pixel dimmed by `light` at its place, 1 bright to 0 dark.
template <class Light>
test::PageBitmap InUnevenLight(test::PageBitmap page, Light light) {
    for (unsigned int y = 0; y < page.height; ++y) {
        for (unsigned int x = 0; x < page.width; ++x) {
            unsigned char& pixel = page.pixels[std::size_t{y} * page.width + x];
            pixel = static_cast<unsigned char>(pixel * light(static_cast<double>(x) / page.width,
                                                             static_cast<double>(y) / page.height));
        }
    }
    return page;
}

// Uneven light, as on a photo of a printed page: the paper on the dark side is darker than one
// threshold for the whole page lets pass, yet every line is read from end to end.
TEST(UnevenLight, ReadsEveryLineFromItsBrightToItsDarkSide) {
    const test::PageBitmap page = test::LoadPage(PagePath("english"), 1);
    const struct {
        const char* what;
        double (*light)(double x, double y);
    } cases[] = {
        {"light falling off to the right", [](double x, double) { return 1.0 - 0.8 * x; }},
        {"a soft shadow over the lower right",
         [](double x, double y) { return 1.0 - 0.75 * std::clamp((x + y - 0.8) / 0.4, 0.0, 1.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = ReadLines(InUnevenLight(page, c.light));
        for (const char* word : {"Quarterly", "Operations", "containers", "completed", "waiting",
                                 "average.", "coming", "yard.", "extension", "4127."}) {
            EXPECT_LT(LineOf(lines, word), lines.size()) << word;
        }
    }
}

}  // namespace
}  // namespace orv
