// Word boxes of a line read in one pass, fitted to the ink between the blank runs that part the
// words, on a made-up 1-bit line.

#include "page_layout/LineWordBoxes.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <string>
#include <vector>

#include "page_layout/LeptonicaHandles.h"

namespace orv {
namespace {

// Boxes as "left,top,right,bottom" between blanks, for messages that show them.
std::string Boxes(const std::vector<PixelRect>& boxes) {
    std::string text;
    for (const PixelRect& r : boxes) {
        text += (text.empty() ? "" : " ") + std::to_string(r.left) + "," + std::to_string(r.top) +
                "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
    }
    return text;
}

// A white 1-bit image 400 x 60 with black `ink`.
PixPtr LineOf(const std::vector<PixelRect>& ink) {
    PixPtr line(pixCreate(400, 60, 1));
    for (const PixelRect& r : ink) {
        pixRasterop(line.get(), r.left, r.top, r.Width(), r.Height(), PIX_SET, nullptr, 0, 0);
    }
    return line;
}

// Three words of letters 14 wide with gaps of 4: "abc" at 20, "de" at 100 (its "d" taller),
// "fgh" at 180; words 20 or more apart.
const std::vector<PixelRect> kLetters{
    {20, 20, 34, 40},   {38, 20, 52, 40},   {56, 20, 70, 40},    // abc: 20-70
    {100, 10, 114, 40}, {118, 20, 132, 40},                      // de: 100-132
    {180, 20, 194, 45}, {198, 20, 212, 40}, {216, 20, 230, 40},  // fgh: 180-230
};
const PixelRect kAbc{20, 20, 70, 40};
const PixelRect kDe{100, 10, 132, 40};
const PixelRect kFgh{180, 20, 230, 45};
const PixelRect kLine{16, 6, 234, 49};  // the line's box, a little beyond its ink

TEST(FitLineWords, GivesEachWordTheInkBetweenTheBlankRunsAroundIt) {
    const PixPtr line = LineOf(kLetters);
    const struct {
        const char* name;
        std::vector<PixelRect> read;  // the recognizer's boxes
        std::vector<PixelRect> fitted;
    } cases[] = {
        {"Exact", {kAbc, kDe, kFgh}, {kAbc, kDe, kFgh}},
        {"ShortOfTheRightEnds",
         {{20, 20, 55, 40}, {100, 15, 118, 40}, {180, 20, 214, 40}},
         {kAbc, kDe, kFgh}},
        // A box that starts inside the previous word's last letter still parts at the blank run.
        {"ShiftedIntoTheNeighbour",
         {{24, 22, 62, 38}, {66, 20, 128, 40}, {176, 20, 226, 40}},
         {kAbc, kDe, kFgh}},
        {"OneWord", {{30, 25, 60, 35}}, {PixelRect{20, 10, 230, 45}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Boxes(c.fitted), Boxes(FitLineWords(line.get(), kLine, c.read)));
    }
}

TEST(FitLineWords, PartsTouchingWordsHalfwayAndKeepsBoxesWithoutInk) {
    // "ab" and "cd" touch: no blank column between the two words' centres.
    const PixPtr touching = LineOf({{20, 20, 60, 40}, {60, 20, 100, 40}});
    EXPECT_EQ("20,20,56,40 56,20,100,40",
              Boxes(FitLineWords(touching.get(), kLine, {{20, 20, 52, 40}, {60, 20, 100, 40}})));
    // A word read where the line holds no ink keeps its box; so does every word without an image.
    const PixPtr blank = LineOf({});
    const std::vector<PixelRect> read{{20, 20, 60, 40}};
    EXPECT_EQ(Boxes(read), Boxes(FitLineWords(blank.get(), kLine, read)));
    EXPECT_EQ(Boxes(read), Boxes(FitLineWords(nullptr, kLine, read)));
}

}  // namespace
}  // namespace orv
