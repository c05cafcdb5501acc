// Broken print: the thickened copy of a page, which pages may hold it, and the confidence that
// decides between the readings.

#include "page_layout/BrokenPrint.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <string>
#include <utility>

#include "idrs/Recognizer.h"

namespace orv {
namespace {

// A grey page of light paper with a faded stroke `length` pixels long across row 10, broken
// every `step` pixels, as worn thermal print comes out (or, far apart, specks in a row).
GreyPage DottedStroke(int length, int step = 2) {
    GreyPage page;
    page.pix = PixPtr(pixCreate(length + 20, 20, 8));
    pixSetAllArbitrary(page.pix.get(), 235);
    for (int x = 10; x < 10 + length; x += step) {
        pixSetPixel(page.pix.get(), x, 10, 120);
    }
    pixSetResolution(page.pix.get(), 300, 300);
    page.resolution = 300;
    return page;
}

// The connected pieces of ink darker than the middle of paper and print.
int PiecesOf(const GreyPage& page) {
    const PixPtr binary(pixThresholdToBinary(page.pix.get(), 178));
    l_int32 count = 0;
    pixCountConnComp(binary.get(), 8, &count);
    return count;
}

TEST(ThickenedPrint, JoinsTheDotsOfABrokenStrokeAndKeepsThePage) {
    const GreyPage page = DottedStroke(40);
    ASSERT_EQ(PiecesOf(page), 20);
    const GreyPage thicker = ThickenedPrint(page);
    EXPECT_EQ(PiecesOf(thicker), 1);
    EXPECT_EQ(PixWidth(thicker.pix.get()), PixWidth(page.pix.get()));
    EXPECT_EQ(PixHeight(thicker.pix.get()), PixHeight(page.pix.get()));
    EXPECT_EQ(thicker.resolution, 300u);
    EXPECT_EQ(pixGetXRes(thicker.pix.get()), 300);
    // The paper stays as light as it was.
    l_uint32 paper = 0;
    pixGetPixel(thicker.pix.get(), 2, 2, &paper);
    EXPECT_EQ(paper, 235u);
}

// One line over the whole of `page` holding the word `text` read with `confidence`.
IDRS::PageContentData OneLine(const GreyPage& page, const std::string& text, float confidence) {
    IDRS::PageContentData content;
    auto& line = content.zones.emplace_back()
                     .groups.emplace_back()
                     .paragraphs.emplace_back()
                     .lines.emplace_back();
    line.box = IDRS::IDRS_RECT{0, 0, PixHeight(page.pix.get()), PixWidth(page.pix.get())};
    IDRS::WordData& word = line.words.emplace_back();
    word.box = line.box;
    word.elements.push_back(IDRS::TextElementData{text, 100});
    word.confidence = confidence;
    return content;
}

TEST(ScoreOf, WeighsConfidenceByBytesAndCountsCharacters) {
    EXPECT_EQ(ScoreOf(IDRS::PageContentData{}).confidence, 0);
    GreyPage page = DottedStroke(10);
    IDRS::PageContentData content = OneLine(page, "TOTAL", 90);
    auto& words = content.zones[0].groups[0].paragraphs[0].lines[0].words;
    words.push_back(words[0]);
    words.back().elements[0].text = "\xe2\x82\xac";  // a euro sign: 3 bytes, 1 character
    words.back().confidence = 10;
    const ReadingScore score = ScoreOf(content);
    EXPECT_DOUBLE_EQ(score.confidence, (5 * 90.0 + 3 * 10.0) / 8);
    EXPECT_EQ(score.characters, 6);
}

TEST(MayHoldBrokenPrint, OnlyGreyPagesReadUnsurelyWhoseLinesAreInPieces) {
    const GreyPage broken = DottedStroke(40);
    GreyPage whole = DottedStroke(40);
    pixSetAllArbitrary(whole.pix.get(), 235);
    for (int x = 10; x < 50; ++x) {
        pixSetPixel(whole.pix.get(), x, 10, 120);
    }
    GreyPage bitonal;
    bitonal.pix = PixPtr(pixCreate(60, 20, 1));
    const struct {
        const char* what;
        const GreyPage* page;
        float confidence;
        bool expected;
    } cases[] = {
        {"broken print read unsurely", &broken, 70, true},
        {"broken print read surely", &broken, 95, false},
        {"nothing read surely", &broken, 0, false},
        {"whole print read unsurely", &whole, 70, false},
        {"a 1-bit scan", &bitonal, 70, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MayHoldBrokenPrint(*c.page, OneLine(*c.page, "ab", c.confidence)), c.expected)
            << c.what;
    }
}

TEST(ThickeningJoinsPieces, OnlyWhenAPixelJoinsThem) {
    const GreyPage broken = DottedStroke(40);
    const GreyPage specks = DottedStroke(40, 5);
    EXPECT_TRUE(ThickeningJoinsPieces(broken, ThickenedPrint(broken), OneLine(broken, "ab", 70)));
    EXPECT_FALSE(ThickeningJoinsPieces(specks, ThickenedPrint(specks), OneLine(specks, "ab", 70)));
}

TEST(ReadsClearlyBetter, NeedsAClearGainWithoutLostCharactersAndAFarOneToStepOn) {
    const ReadingScore current{70, 500};
    const struct {
        ReadingScore thicker;
        bool expected;
    } cases[] = {
        {{72, 500}, true},     // surer, as much text
        {{72, 530}, true},     // surer, lines found that were lost
        {{70.5, 500}, false},  // hardly surer
        {{75, 450}, false},    // surer of less: letters run together
        {{60, 520}, false},    // less sure
    };
    EXPECT_TRUE(ReadsFarBetter({75, 500}, current));
    EXPECT_FALSE(ReadsFarBetter({73, 500}, current));
    for (const auto& c : cases) {
        EXPECT_EQ(ReadsClearlyBetter(c.thicker, current), c.expected)
            << c.thicker.confidence << " " << c.thicker.characters;
    }
}

}  // namespace
}  // namespace orv
