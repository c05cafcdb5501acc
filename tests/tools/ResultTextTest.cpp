/*
 * Checks PageText, which turns a worker's page into plain text: each line ends in a newline,
 * paragraphs are a blank line apart, and words, lines or paragraphs without text leave nothing
 * behind. Han, kana and the punctuation beside them join without spaces, and Hangul pieces join
 * only when their boxes touch. Paragraphs standing side by side on one height become one line of
 * tab-separated cells. LineOf, Placed, PageOfLine and Cell build the pages: LineOf gives text
 * alone, Placed and PageOfLine add positions along a line, and Cell adds a paragraph's place on
 * the page.
 */
#include "tools/ResultText.h"

#include <gtest/gtest.h>

namespace orv::tools {
namespace {

// Every word gets font size 10 and keeps OCRWord's default position, so pages built this way test
// how texts are joined and not where words stand.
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

// In the third case the empty words drop out of "a b", while the empty line, the line of one empty
// word and the two empty paragraphs add nothing, so exactly one blank line parts "a b" from "c".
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
    // The whole text is compared, so every newline and blank line in the expected string counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, PageText(c.page));
    }
}

// A word placed along an upright line: its start and its extent.
OCRWord Placed(std::string text, double x, double length, int orientation = 0) {
    OCRWord word;
    word.text = std::move(text);
    word.x = x;
    word.length = length;
    // A nonzero orientation marks a turned page; the turned-page case shows that Hangul pieces
    // keep their spaces there.
    word.orientation = orientation;
    return word;
}

// The line height of 46 is what the Hangul gaps are measured against: "동" ends at 148 and "네"
// starts at 150, a gap of 2 that joins them, while "우리" ends at 84 and "동" starts at 104, a gap of
// 20 that keeps them apart.
OCRPage PageOfLine(std::vector<OCRWord> words) {
    OCRLine line;
    line.height = 46.0;
    line.words = std::move(words);
    return {{{{line}}}};
}

// Chinese and Japanese are written without spaces, also around punctuation; Korean puts a space
// between words only, so the engine's pieces of one Hangul word join and its words do not.
TEST(ResultTextTest, ScriptsWithoutSpacesBetweenWordsAreJoined) {
    // ASCII and fullwidth commas beside Han both join, while Latin words and numbers beside Han
    // keep their spaces, and a comma among Latin words keeps its spaces too.
    const struct {
        const char* name;
        OCRPage page;
        std::string text;
    } cases[] = {
        {"Han", {{{{LineOf({"我", "们", "学", "校"})}}}}, "我们学校\n"},
        {"kana, Han and CJK punctuation",
         {{{{LineOf({"私", "の", "住む", "町", "、", "ス", "ー", "パ", "ー", "。"})}}}},
         "私の住む町、スーパー。\n"},
        {"fullwidth and ASCII punctuation beside Han",
         {{{{LineOf({"秋天", ",", "山上", "，", "的"})}}}},
         "秋天,山上，的\n"},
        {"Latin words and numbers beside Han keep their spaces",
         {{{{LineOf({"使用", "Linux", "系统", "100", "元"})}}}},
         "使用 Linux 系统 100 元\n"},
        {"Latin text as before",
         {{{{LineOf({"Dear", "Ms", ",", "Bennett"})}}}},
         "Dear Ms , Bennett\n"},
        {"Hangul pieces of one word join, words stay apart",
         PageOfLine({Placed("우리", 0, 84), Placed("동", 104, 44), Placed("네", 150, 44),
                     Placed("에는", 196, 80), Placed("작은", 300, 86)}),
         "우리 동네에는 작은\n"},
        {"an overlapping Hangul box is one word",
         PageOfLine({Placed("사", 0, 175), Placed("람", 54, 44)}), "사람\n"},
        {"Hangul on a turned page keeps its spaces",
         PageOfLine({Placed("동", 104, 44, 1), Placed("네", 150, 44, 1)}), "동 네\n"},
        {"bytes that are no UTF-8 are no script",
         {{{{LineOf({"\xE6\x88", "\x91", "\xFF"})}}}},
         "\xE6\x88 \x91 \xFF\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, PageText(c.page));
    }
}

// A paragraph of one upright line: its text, bottom edge, left edge and extent along x.
OCRParagraph Cell(std::string text, double bottom, double left, double length,
                  int orientation = 0) {
    // The line's bottom edge goes to y and its left edge to x; the paragraph's one word spans the
    // whole line.
    OCRLine line;
    line.y = bottom;
    line.x = left;
    line.length = length;
    line.height = 40.0;
    line.words.push_back(Placed(std::move(text), left, length, orientation));
    return {{line}};
}

// A table's cells are paragraphs of their own in the result; in the text a row is one line with
// a tab between its cells: paragraphs side by side whose first lines stand on one height.
TEST(ResultTextTest, TheCellsOfATableRowAreOneLine) {
    // A paragraph of two lines, the second 40 lower at 140; as one cell its lines are joined by a
    // space into "long name".
    OCRParagraph twoLines = Cell("long", 100, 400, 120);
    twoLines.lines.push_back(Cell("name", 140, 400, 120).lines[0]);
    const struct {
        const char* name;
        OCRPage page;
        std::string text;
    } cases[] = {
        {"a title, then two rows of three cells",
         {{Cell("Parts", 40, 10, 200), Cell("Part", 100, 10, 80), Cell("Supplier", 108, 300, 160),
           Cell("Price", 100, 600, 90), Cell("Bolt", 200, 10, 80), Cell("Keller", 200, 300, 120),
           Cell("0.40", 198, 600, 80)}},
         "Parts\n\nPart\tSupplier\tPrice\nBolt\tKeller\t0.40\n"},
        {"a cell of two lines, and a blank one",
         {{Cell("a", 100, 10, 80), OCRParagraph{}, twoLines, Cell("c", 100, 700, 80)}},
         "a\t\tlong name\tc\n"},
        {"paragraphs one below the other stay paragraphs",
         {{Cell("first", 100, 10, 300), Cell("second", 160, 10, 300)}},
         "first\n\nsecond\n"},
        {"a paragraph more than half a line lower is no cell of the row",
         {{Cell("left", 100, 10, 80), Cell("lower", 125, 300, 80)}},
         "left\n\nlower\n"},
        {"a paragraph that starts left of the one before is no cell of its row",
         {{Cell("right", 100, 300, 80), Cell("left", 100, 10, 80)}},
         "right\n\nleft\n"},
        {"turned pages keep their paragraphs",
         {{Cell("a", 100, 10, 80, 1), Cell("b", 100, 300, 80, 1)}},
         "a\n\nb\n"},
        {"a row, then a paragraph",
         {{Cell("a", 100, 10, 80), Cell("b", 100, 300, 80), Cell("after", 300, 10, 300)}},
         "a\tb\n\nafter\n"},
    };
    // In the first case "Supplier" stands 8 lower than "Part", within half of the 40 line height,
    // so it joins the row; in the fourth "lower" stands 25 lower, more than 20, and stays a
    // paragraph. The empty paragraph in the second case becomes an empty cell, hence the two tabs
    // after "a".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, PageText(c.page));
    }
}

}  // namespace
}  // namespace orv::tools
