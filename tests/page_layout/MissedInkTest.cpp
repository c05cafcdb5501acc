// The second look at missed ink: which ink is found, and which words of its reading join the
// page.

#include "page_layout/MissedInk.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "idrs/ContentWalk.h"
#include "page_layout/LeptonicaHandles.h"
#include "tests/support/PageContent.h"

namespace orv {
namespace {

using test::Rect;

IDRS::WordData Word(const std::string& text, const IDRS::IDRS_RECT& box, float confidence = 95) {
    IDRS::WordData word;
    word.box = box;
    word.elements.push_back(IDRS::TextElementData{text, 120});
    word.confidence = confidence;
    return word;
}

IDRS::ZoneData ZoneOfWords(IDRS::ZoneType type, const std::vector<IDRS::WordData>& words) {
    IDRS::ZoneData zone;
    zone.type = type;
    zone.box = words.empty() ? Rect(0, 0, 0, 0) : words.front().box;
    if (type == IDRS::kZoneText) {
        IDRS::TextLineData line;
        line.box = zone.box;
        line.words = words;
        zone.groups.emplace_back();
        zone.groups.back().paragraphs.emplace_back();
        zone.groups.back().paragraphs.back().lines.push_back(line);
    }
    return zone;
}

std::vector<std::string> Words(const IDRS::PageContentData& content) {
    std::vector<std::string> words;
    IDRS::ForEachWord(content, [&words](const IDRS::WordData& word) {
        words.push_back(word.elements.front().text);
    });
    return words;
}

// The only word of the first line of `zone`.
const IDRS::WordData* OnlyWordOf(const IDRS::ZoneData& zone) {
    return &zone.groups.front().paragraphs.front().lines.front().words.front();
}

// A sheet of one spot: page area (400, 100)-(500, 140) placed at (20, 20) on the sheet.
InkSheet OneSpotSheet(bool inPicture) {
    InkSheet sheet;
    sheet.placements.push_back(SheetPlacement{InkSpot{400, 100, 500, 140, inPicture}, 20, 20});
    return sheet;
}

struct SecondReadingCase {
    const char* name;
    std::string text;  // the word read on the sheet at (30, 25)-(80, 55)
    float confidence;
    bool inPicture;
    bool overlapsKnownWord;  // a word already read lies where the new one lands
    // ...and is doubtful, read with this confidence; nothing: a sure word
    std::optional<float> doubtful;
    std::vector<std::string> expected;  // the page's words afterwards
};

const SecondReadingCase kSecondReadingCases[] = {
    {"ConfidentNumberJoins", "12", 95, false, false, std::nullopt, {"Title", "12"}},
    {"UnsureWordStaysOut", "12", 50, false, false, std::nullopt, {"Title"}},
    {"LoneLetterStaysOut", "r", 97, false, false, std::nullopt, {"Title"}},
    {"PunctuationStaysOut", "--", 97, false, false, std::nullopt, {"Title"}},
    {"PictureNeedsMoreConfidence", "Sales", 88, true, false, std::nullopt, {"Title"}},
    {"SureWordInPictureJoins", "Sales", 95, true, false, std::nullopt, {"Title", "Sales"}},
    {"NoWordIsReadTwice", "12", 97, false, true, std::nullopt, {"Title", "l2"}},
    {"DoubtfulWordGivesWay", "12", 97, false, true, 30, {"Title", "12"}},
    // The rule: a doubtful word gives way to a reading surer by ten points or more.
    {"DoubtfulWordGivesWayToTenPointsMore", "12", 97, false, true, 87, {"Title", "12"}},
    {"DoubtfulWordStaysAgainstLessThanTenMore", "12", 97, false, true, 87.5f, {"Title", "l2"}},
};

TEST(SecondReading, AddsOnlyConfidentNewWordsAtTheirPlaceOnThePage) {
    for (const SecondReadingCase& c : kSecondReadingCases) {
        SCOPED_TRACE(c.name);
        IDRS::PageContentData page;
        page.zones.push_back(ZoneOfWords(IDRS::kZoneText, {Word("Title", Rect(100, 10, 300, 50))}));
        if (c.overlapsKnownWord) {
            // Where the sheet word lands: (30 - 20 + 400, 25 - 20 + 100) at scale 1.
            page.zones.push_back(ZoneOfWords(
                IDRS::kZoneText, {Word("l2", Rect(410, 105, 460, 135), c.doubtful.value_or(95))}));
        }
        WordSet doubtful;
        if (c.doubtful) {
            doubtful.insert(OnlyWordOf(page.zones.back()));
        }
        IDRS::PageContentData sheetRead;
        sheetRead.zones.push_back(
            ZoneOfWords(IDRS::kZoneText, {Word(c.text, Rect(30, 25, 80, 55), c.confidence)}));
        AddSecondReading(page, sheetRead, OneSpotSheet(c.inPicture), 1, doubtful);
        EXPECT_EQ(c.expected, Words(page));
    }
}

// Boxes come back in the engine's pixels, and the new zone stands in reading order.
TEST(SecondReading, MapsBoxesBackAndKeepsReadingOrder) {
    IDRS::PageContentData page;
    page.zones.push_back(ZoneOfWords(IDRS::kZoneText, {Word("Top", Rect(0, 0, 100, 40))}));
    page.zones.push_back(ZoneOfWords(IDRS::kZoneText, {Word("Bottom", Rect(0, 800, 100, 840))}));
    IDRS::PageContentData sheetRead;
    sheetRead.zones.push_back(ZoneOfWords(IDRS::kZoneText, {Word("12", Rect(30, 25, 80, 55), 97)}));
    AddSecondReading(page, sheetRead, OneSpotSheet(false), 2, {});
    ASSERT_EQ(3u, page.zones.size());
    EXPECT_EQ((std::vector<std::string>{"Top", "12", "Bottom"}), Words(page));
    const IDRS::IDRS_RECT box = page.zones[1].groups[0].paragraphs[0].lines[0].words[0].box;
    EXPECT_EQ(2 * 410, box.left);
    EXPECT_EQ(2 * 105, box.top);
    EXPECT_EQ(2 * 460, box.right);
    EXPECT_EQ(2 * 135, box.bottom);
}

// A new word on the row of a line already read joins that line, the nearest one when several
// stand on its row; on a row of its own it makes a zone of its own.
TEST(SecondReading, PutsANewWordOnTheLineOfItsRow) {
    const struct {
        const char* name;
        std::vector<IDRS::WordData> lines;  // one line each, one zone each
        std::vector<std::string> expected;  // each zone's words
    } cases[] = {
        {"AmountBesideItsLabel", {Word("TOTAL", Rect(100, 108, 200, 132))}, {"TOTAL 12"}},
        {"NearestLineOfTheRow",
         {Word("TOTAL", Rect(100, 108, 200, 132)), Word("Due", Rect(600, 104, 660, 136))},
         {"TOTAL", "12 Due"}},
        {"OtherRow", {Word("TOTAL", Rect(100, 300, 200, 330))}, {"12", "TOTAL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDRS::PageContentData page;
        for (const IDRS::WordData& word : c.lines) {
            page.zones.push_back(ZoneOfWords(IDRS::kZoneText, {word}));
        }
        IDRS::PageContentData sheetRead;
        sheetRead.zones.push_back(
            ZoneOfWords(IDRS::kZoneText, {Word("12", Rect(30, 25, 80, 55), 97)}));
        AddSecondReading(page, sheetRead, OneSpotSheet(false), 1, {});
        std::vector<std::string> zones;
        for (const IDRS::ZoneData& zone : page.zones) {
            std::string words;
            IDRS::ForEachLineOf(zone, [&words](const IDRS::TextLineData& line) {
                for (const IDRS::WordData& word : line.words) {
                    words += (words.empty() ? "" : " ") + word.elements.front().text;
                }
            });
            zones.push_back(words);
        }
        EXPECT_EQ(c.expected, zones);
    }
}

// A doubtful word that gives way is replaced inside its own line, keeping the reading order.
TEST(SecondReading, ReplacesADoubtfulWordInItsLine) {
    IDRS::PageContentData page;
    page.zones.push_back(ZoneOfWords(IDRS::kZoneText, {Word("Total", Rect(300, 105, 390, 135)),
                                                       Word("l2", Rect(410, 105, 460, 135), 30),
                                                       Word("units", Rect(520, 105, 610, 135))}));
    const WordSet doubtful{&page.zones[0].groups[0].paragraphs[0].lines[0].words[1]};
    IDRS::PageContentData sheetRead;
    sheetRead.zones.push_back(ZoneOfWords(IDRS::kZoneText, {Word("12", Rect(30, 25, 80, 55), 97)}));
    AddSecondReading(page, sheetRead, OneSpotSheet(false), 1, doubtful);
    ASSERT_EQ(1u, page.zones.size());
    const IDRS::TextLineData& line = page.zones[0].groups[0].paragraphs[0].lines[0];
    ASSERT_EQ(3u, line.words.size());
    EXPECT_EQ("12", line.words[1].elements.front().text);
    EXPECT_EQ(410, line.words[1].box.left);
}

// The rule: a doubtful word gives way only to new words that reach across three quarters of its
// width, the blanks between them included, unless it was read with less than even odds; a reading
// of part of its ink must not cut "$8.20" down to "20".
TEST(SecondReading, ReplacesADoubtfulWordOnlyByAReadingOfMostOfIt) {
    struct NewWord {
        std::string text;
        int left;  // on the page; the words stand at 105-135 down
        int right;
    };
    const struct {
        const char* name;
        std::string doubt;
        int left;
        int right;
        float confidence;
        std::vector<NewWord> read;
        std::vector<std::string> expected;
    } cases[] = {
        {"PartOfAWordStays", "$8.20", 380, 460, 69, {{"20", 410, 460}}, {"$8.20"}},
        {"PartOfAGuessGivesWay", "$8.2O", 380, 460, 40, {{"20", 410, 460}}, {"20"}},
        {"MostOfAWordGivesWay", "shovn", 300, 400, 83, {{"shown", 320, 400}}, {"shown"}},
        {"WordsAcrossAWordReplaceIt",
         "TOTAL22.6O",
         300,
         480,
         60,
         {{"TOTAL", 300, 390}, {"22.60", 410, 480}},
         {"TOTAL", "22.60"}},
    };
    // One spot: page area (300, 100)-(500, 140) placed at (20, 20) on the sheet.
    InkSheet sheet;
    sheet.placements.push_back(SheetPlacement{InkSpot{300, 100, 500, 140, false}, 20, 20});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDRS::PageContentData page;
        page.zones.push_back(ZoneOfWords(
            IDRS::kZoneText, {Word(c.doubt, Rect(c.left, 105, c.right, 135), c.confidence)}));
        const WordSet doubtful{OnlyWordOf(page.zones.back())};
        std::vector<IDRS::WordData> read;
        for (const NewWord& word : c.read) {
            read.push_back(Word(word.text, Rect(word.left - 280, 25, word.right - 280, 55), 97));
        }
        IDRS::PageContentData sheetRead;
        sheetRead.zones.push_back(ZoneOfWords(IDRS::kZoneText, read));
        AddSecondReading(page, sheetRead, sheet, 1, doubtful);
        EXPECT_EQ(c.expected, Words(page));
    }
}

// `count` words, each alone on its line, so that each stands apart; the first `unsure` of them
// read with 50, 51, 52, ... and the others with 99.
IDRS::PageContentData LoneWords(int count, int unsure) {
    IDRS::PageContentData page;
    for (int i = 0; i < count; ++i) {
        const float confidence = i < unsure ? 50.0f + static_cast<float>(i) : 99.0f;
        page.zones.push_back(ZoneOfWords(
            IDRS::kZoneText,
            {Word("w" + std::to_string(i), Rect(0, 50 * i, 60, 50 * i + 30), confidence)}));
    }
    return page;
}

// The rule: the least sure words below 95 that stand apart, at most half the page's words but at
// least ten.
TEST(DoubtfulWords, AreTheLeastSureUpToHalfThePage) {
    const struct {
        const char* name;
        int words;
        int unsure;
        std::size_t doubtful;  // the first ones, least sure first
    } cases[] = {
        {"EveryUnsureWordOfAFew", 4, 4, 4},
        {"TenOnAShortPage", 16, 16, 10},
        {"HalfALongerPage", 30, 30, 15},
        {"NoSureWord", 30, 12, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IDRS::PageContentData page = LoneWords(c.words, c.unsure);
        const WordSet doubtful = DoubtfulWords(page);
        EXPECT_EQ(c.doubtful, doubtful.size());
        for (std::size_t i = 0; i < c.doubtful; ++i) {
            EXPECT_EQ(1u, doubtful.count(OnlyWordOf(page.zones[i]))) << i;
        }
    }
}

TEST(DoubtfulWords, AreUnderNinetyFiveAndStandApart) {
    IDRS::PageContentData page;
    page.zones.push_back(ZoneOfWords(IDRS::kZoneText, {Word("a", Rect(0, 0, 60, 30), 95)}));
    page.zones.push_back(ZoneOfWords(IDRS::kZoneText, {Word("b", Rect(0, 100, 60, 130), 94.9f)}));
    // Close neighbours on a line: running text, where a crop would lose the spaces.
    page.zones.push_back(ZoneOfWords(IDRS::kZoneText, {Word("c", Rect(0, 200, 60, 230), 40),
                                                       Word("d", Rect(80, 200, 140, 230), 40)}));
    const WordSet doubtful = DoubtfulWords(page);
    ASSERT_EQ(1u, doubtful.size());
    EXPECT_EQ(OnlyWordOf(page.zones[1]), *doubtful.begin());
}

// A 1-bit page with a word already read, ink nobody read, a ruling line and a big blot.
TEST(MissedInk, FindsOnlyUnreadGlyphSizedInk) {
    const PixPtr binary(pixCreate(1000, 600, 1));
    ASSERT_NE(nullptr, binary);
    const auto ink = [&](int left, int top, int width, int height) {
        pixRasterop(binary.get(), left, top, width, height, PIX_SET, nullptr, 0, 0);
    };
    // Glyphs of 30 pixels: three letters of a word already read, two of ink nobody read.
    for (const int x : {100, 130, 160}) {
        ink(x, 100, 20, 30);
    }
    ink(600, 300, 20, 30);
    ink(630, 300, 20, 30);
    ink(50, 500, 900, 3);    // a ruling line
    ink(700, 50, 250, 200);  // a blot far larger than text
    IDRS::PageContentData content;
    content.zones.push_back(ZoneOfWords(IDRS::kZoneText, {Word("abc", Rect(100, 100, 180, 130))}));
    RulingLines rules;
    rules.horizontal.push_back(Rect(50, 500, 950, 503));
    const std::vector<InkSpot> spots = FindMissedInk(binary.get(), content, {}, rules, 1, 300);
    ASSERT_EQ(1u, spots.size());
    EXPECT_EQ(600, spots[0].left);
    EXPECT_EQ(300, spots[0].top);
    EXPECT_EQ(650, spots[0].right);
    EXPECT_EQ(330, spots[0].bottom);

    // Read with little confidence, the word's ink is looked at again.
    const std::vector<InkSpot> again =
        FindMissedInk(binary.get(), content, {OnlyWordOf(content.zones[0])}, rules, 1, 300);
    EXPECT_EQ(2u, again.size());
}

// The spots a closing of the whole page finds in `ink` (no words, no rules): its glyph-sized
// pieces closed along the rows by a word's height, then sized and ordered as FindMissedInk
// orders them. FindMissedInk closes only the rows that hold pieces; it must find the same.
std::vector<InkSpot> WholePageSpots(Pix* ink, int wordHeight) {
    const PixPtr glyphs(pixSelectBySize(ink, std::max(2, wordHeight / 6),
                                        std::max(3, wordHeight / 4), 8, L_SELECT_IF_EITHER,
                                        L_SELECT_IF_GTE, nullptr));
    const PixPtr sized(pixSelectBySize(glyphs.get(), 8 * wordHeight, wordHeight * 2, 8,
                                       L_SELECT_IF_BOTH, L_SELECT_IF_LTE, nullptr));
    const PixPtr grouped(pixCloseBrick(nullptr, sized.get(), wordHeight, 1));
    const BoxaPtr boxes(pixConnCompBB(grouped.get(), 8));
    std::vector<InkSpot> spots;
    for (int i = 0; i < boxaGetCount(boxes.get()) && spots.size() < 300; ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
        if (h >= wordHeight / 2 && h <= wordHeight * 5 / 2 && w >= wordHeight / 3) {
            spots.push_back(InkSpot{x, y, x + w, y + h, false});
        }
    }
    std::sort(spots.begin(), spots.end(), [](const InkSpot& a, const InkSpot& b) {
        return a.top < b.top || (a.top == b.top && a.left < b.left);
    });
    return spots;
}

// Pages of random ink: glyphs, specks, bars and blots, some on the page's edges, some on rows
// that touch, sparse and dense.
TEST(MissedInk, FindsWhatAClosingOfTheWholePageFinds) {
    struct Case {
        unsigned int seed;
        int pieces;
    };
    for (const Case& c : {Case{1, 12}, Case{2, 60}, Case{3, 400}, Case{4, 1500}}) {
        SCOPED_TRACE(c.seed);
        constexpr int kWidth = 1203;
        constexpr int kHeight = 1500;
        const PixPtr binary(pixCreate(kWidth, kHeight, 1));
        ASSERT_NE(nullptr, binary);
        std::mt19937 random(c.seed);
        const auto between = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        for (int i = 0; i < c.pieces; ++i) {
            const int kind = between(0, 9);
            const int w = kind < 6 ? between(4, 35) : kind < 8 ? between(1, 4) : between(50, 400);
            const int h = kind < 6 ? between(8, 50) : kind < 8 ? between(1, 4) : between(2, 120);
            const int edge = between(0, 5);
            const int x = edge == 0 ? 0 : edge == 1 ? kWidth - w : between(0, kWidth - w);
            pixRasterop(binary.get(), x, between(0, kHeight - h), w, h, PIX_SET, nullptr, 0, 0);
        }
        // With no words on the page, a word is taken to be ten points high: 41 pixels at 300 dpi.
        const std::vector<InkSpot> spots =
            FindMissedInk(binary.get(), IDRS::PageContentData{}, {}, RulingLines{}, 1, 300);
        const std::vector<InkSpot> expected = WholePageSpots(binary.get(), 300 * 10 / 72);
        ASSERT_EQ(expected.size(), spots.size());
        for (std::size_t i = 0; i < spots.size(); ++i) {
            EXPECT_EQ(expected[i].left, spots[i].left) << i;
            EXPECT_EQ(expected[i].top, spots[i].top) << i;
            EXPECT_EQ(expected[i].right, spots[i].right) << i;
            EXPECT_EQ(expected[i].bottom, spots[i].bottom) << i;
        }
    }
}

}  // namespace
}  // namespace orv
