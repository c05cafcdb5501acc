// A word's ink looked at again between its characters: word spaces the recognizer ran over and
// decimal points it left out, on made-up 1-bit words.

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "page_layout/DecimalPoints.h"
#include "page_layout/LeptonicaHandles.h"
#include "page_layout/WordSpaces.h"

namespace orv {
namespace {

// A character as read: its text and where its ink stands (all its pieces).
struct Printed {
    std::string text;
    std::vector<PixelRect> ink;
};

// A word on a white 1-bit page: its characters' ink drawn in black, the glyphs as the recognizer
// reports them (each box around its character's ink) and the word's ink box. Extra ink the
// recognizer read as nothing is drawn but has no glyph.
struct Word {
    PixPtr binary;
    std::vector<Glyph> glyphs;
    PixelRect box;
};

Word MakeWord(const std::vector<Printed>& characters, const std::vector<PixelRect>& unread = {}) {
    Word word;
    word.binary.reset(pixCreate(300, 80, 1));
    const auto draw = [&word](const PixelRect& r) {
        pixRasterop(word.binary.get(), r.left, r.top, r.Width(), r.Height(), PIX_SET, nullptr, 0,
                    0);
        word.box = Union(word.box, r);
    };
    for (const Printed& character : characters) {
        PixelRect box;
        for (const PixelRect& piece : character.ink) {
            draw(piece);
            box = Union(box, piece);
        }
        word.glyphs.push_back(Glyph{character.text, box});
    }
    for (const PixelRect& speck : unread) {
        draw(speck);
    }
    return word;
}

// Characters 30 pixels high on the baseline at 50, each `width` wide, the first at `left`, the
// next ones `gap` further on; `gaps` overrides the gap before a character.
std::vector<Printed> Row(const std::string& text, int left = 20, int width = 16, int gap = 3,
                         const std::vector<std::pair<std::size_t, int>>& gaps = {}) {
    std::vector<Printed> row;
    int x = left;
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (const auto& [at, wider] : gaps) {
            x += i == at ? wider - gap : 0;
        }
        row.push_back(Printed{std::string(1, text[i]), {PixelRect{x, 20, x + width, 50}}});
        x += width + gap;
    }
    return row;
}

TEST(WordSpacesTest, PartsFiguresFromLettersAtAWordSpaceOnly) {
    struct Case {
        const char* what;
        std::vector<Printed> characters;
        float confidence;
        std::vector<std::size_t> starts;
    };
    const std::vector<Case> cases = {
        {"a space's width between figures and a letter", Row("13A", 20, 16, 3, {{2, 12}}), 90, {2}},
        {"a letter, then figures", Row("B24", 20, 16, 3, {{1, 12}}), 90, {1}},
        {"two spaces in one word",
         Row("13A24B", 20, 16, 3, {{2, 12}, {3, 12}, {5, 12}}),
         90,
         {2, 3, 5}},
        {"letter gap only", Row("13A", 20, 16, 3, {{2, 6}}), 90, {}},
        {"letters among letters", Row("AB", 20, 16, 3, {{1, 12}}), 90, {}},
        {"figures among figures", Row("123", 20, 16, 3, {{2, 12}}), 90, {}},
        {"at a figure one", Row("21E", 20, 16, 3, {{2, 12}}), 90, {}},
        {"a typewriter face's gaps, as wide between the letters", Row("3rd", 20, 16, 12), 90, {}},
        {"an ordinal's small letters", Row("23rd", 20, 16, 3, {{2, 12}}), 90, {}},
        {"letters among figures, no gap inside one kind to measure by",
         Row("R2D2", 20, 16, 3, {{2, 12}}),
         90,
         {}},
        {"a doubted word", Row("13A", 20, 16, 3, {{2, 12}}), 40, {}},
        {"one glyph", Row("A"), 90, {}},
    };
    for (const Case& c : cases) {
        const Word word = MakeWord(c.characters);
        EXPECT_EQ(c.starts, FindWordSpaces(word.binary.get(), word.box, word.glyphs, c.confidence))
            << c.what;
    }
}

TEST(WordSpacesTest, NeedsAWordTallEnoughAndAOneBitImage) {
    // Nine pixels high: a gap of three is no evidence of a space.
    std::vector<Printed> low;
    for (const auto& [text, left] : {std::pair<const char*, int>{"3", 20}, {"A", 32}}) {
        low.push_back(Printed{text, {PixelRect{left, 41, left + 6, 50}}});
    }
    const Word word = MakeWord(low);
    EXPECT_TRUE(FindWordSpaces(word.binary.get(), word.box, word.glyphs, 90).empty());

    const Word tall = MakeWord(Row("13A", 20, 16, 3, {{2, 12}}));
    const PixPtr grey(pixConvert1To8(nullptr, tall.binary.get(), 255, 0));
    EXPECT_TRUE(FindWordSpaces(grey.get(), tall.box, tall.glyphs, 90).empty());
    EXPECT_TRUE(FindWordSpaces(nullptr, tall.box, tall.glyphs, 90).empty());
}

// Figures 30 high on the baseline at 50; a point of 4 x 4 pixels on the baseline in a gap of 8.
std::vector<Printed> Figures(const std::string& text, std::size_t pointBefore) {
    return Row(text, 20, 16, 3, {{pointBefore, 8}});
}

PixelRect PointAt(const std::vector<Printed>& row, std::size_t before, int bottom = 50) {
    const int left = row[before - 1].ink.front().right + 2;
    return PixelRect{left, bottom - 4, left + 4, bottom};
}

TEST(DecimalPointsTest, FindsTheSpeckOnTheBaselineBetweenFigures) {
    const std::vector<Printed> figures = Figures("6197", 3);
    const Word word = MakeWord(figures, {PointAt(figures, 3)});
    const std::optional<MissedPoint> point =
        FindMissedPoint(word.binary.get(), word.box, word.glyphs);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(3u, point->index);
    EXPECT_EQ(PointAt(figures, 3).left, point->box.left);
    EXPECT_EQ(4, point->box.Width());
}

TEST(DecimalPointsTest, LeavesEveryOtherSpeckAlone) {
    const std::vector<Printed> figures = Figures("6197", 3);
    std::vector<Printed> withPoint = figures;
    withPoint.insert(withPoint.begin() + 3, Printed{".", {PointAt(figures, 3)}});
    const std::vector<Printed> longDecimals = Figures("61975", 1);
    const std::vector<Printed> twoGaps = Row("6197", 20, 16, 3, {{1, 8}, {3, 8}});
    // A "0" broken into its two sides with a speck of its foot between them.
    std::vector<Printed> brokenZero = Row("50", 20, 16, 8);
    brokenZero[1].ink = {PixelRect{44, 20, 48, 50}, PixelRect{56, 20, 60, 50}};
    struct Case {
        const char* what;
        std::vector<Printed> characters;
        std::vector<PixelRect> specks;
    };
    const std::vector<Case> cases = {
        {"no speck", figures, {}},
        {"read with its point", withPoint, {}},
        {"above the baseline", figures, {PointAt(figures, 3, 40)}},
        {"two specks", twoGaps, {PointAt(twoGaps, 3), PointAt(twoGaps, 1)}},
        {"a colon", figures, {PointAt(figures, 3), PointAt(figures, 3, 38)}},
        {"four decimals", longDecimals, {PointAt(longDecimals, 1)}},
        {"under a figure", figures, {PixelRect{70, 46, 74, 50}}},
        {"between the halves of one glyph", brokenZero, {PixelRect{50, 46, 54, 50}}},
        {"a long dash, not a point",
         figures,
         {PixelRect{PointAt(figures, 3).left, 46, PointAt(figures, 3).left + 6, 48}}},
    };
    for (const Case& c : cases) {
        const Word word = MakeWord(c.characters, c.specks);
        EXPECT_FALSE(FindMissedPoint(word.binary.get(), word.box, word.glyphs).has_value())
            << c.what;
    }
}

}  // namespace
}  // namespace orv
