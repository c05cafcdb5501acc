// The engine image as Tesseract reads it: luminance, turning, halving of overlong pages.

#include "page_layout/GreyPage.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <algorithm>
#include <vector>

namespace orv {
namespace {

unsigned int GreyAt(const GreyPage& page, int x, int y) {
    l_uint32 value = 0;
    pixGetPixel(page.pix.get(), x, y, &value);
    return value;
}

TEST(MakeGreyPage, TakesTheLuminanceOfEachPixelAndSkipsRowPadding) {
    const struct {
        unsigned char red, green, blue;
        unsigned int grey;
    } colours[] = {
        {255, 255, 255, 255}, {0, 0, 0, 0},    {255, 0, 0, 76},
        {0, 255, 0, 150},     {0, 0, 255, 29}, {128, 128, 128, 128},
    };
    const unsigned int width = 6;
    const unsigned int stride = width * 3 + 5;  // padded rows
    std::vector<unsigned char> pixels(stride * 2, 7);
    for (unsigned int x = 0; x < width; ++x) {
        for (unsigned int y = 0; y < 2; ++y) {
            unsigned char* p = pixels.data() + y * stride + x * 3;
            p[0] = colours[x].red;
            p[1] = colours[x].green;
            p[2] = colours[x].blue;
        }
    }
    const IDRS::ImageView view{pixels.data(), width, 2, stride, 3, 300};
    const GreyPage page = MakeGreyPage(view);
    ASSERT_EQ(static_cast<int>(width), PixWidth(page.pix.get()));
    ASSERT_EQ(2, PixHeight(page.pix.get()));
    EXPECT_EQ(1, page.scale);
    EXPECT_EQ(300u, page.resolution);
    for (unsigned int x = 0; x < width; ++x) {
        EXPECT_EQ(colours[x].grey, GreyAt(page, static_cast<int>(x), 1)) << "column " << x;
    }
}

// Whether the pixel is dark, on a 1-bit page (1 is ink) or a grey one.
bool IsDark(const GreyPage& page, int x, int y) {
    const unsigned int value = GreyAt(page, x, y);
    return pixGetDepth(page.pix.get()) == 1 ? value == 1 : value < 128;
}

// Pure black and white pages go to Tesseract as 1-bit images, like scanned 1-bit files; a single
// pixel of another shade keeps the page grey.
TEST(MakeGreyPage, MakesBlackAndWhitePagesBitonal) {
    const struct {
        unsigned char odd;  // the value of pixel (1, 0); the others are black or white
        int depth;
    } cases[] = {{255, 1}, {0, 1}, {254, 8}, {1, 8}};
    for (const auto& c : cases) {
        for (const unsigned int bytesPerPixel : {1u, 3u}) {
            std::vector<unsigned char> pixels(4 * 2 * bytesPerPixel, 255);
            std::fill_n(pixels.begin(), bytesPerPixel, 0);  // pixel (0, 0) black
            std::fill_n(pixels.begin() + bytesPerPixel, bytesPerPixel, c.odd);
            const GreyPage page = MakeGreyPage(
                IDRS::ImageView{pixels.data(), 4, 2, 4 * bytesPerPixel, bytesPerPixel, 300});
            EXPECT_EQ(c.depth, pixGetDepth(page.pix.get())) << int{c.odd} << " " << bytesPerPixel;
            EXPECT_TRUE(IsDark(page, 0, 0));
            EXPECT_FALSE(IsDark(page, 3, 1));
            EXPECT_EQ(300, pixGetXRes(page.pix.get()));
        }
    }
}

// Yellow strokes on white are nearly white in luminance; they come out dark. Bands of colour keep
// their luminance, black strokes on a yellow band stay black and white ones on a dark band white.
TEST(MakeGreyPage, DarkensPaleColourInkOnly) {
    const unsigned int width = 300;
    const unsigned int height = 100;
    std::vector<unsigned char> pixels(std::size_t{width} * height * 3, 255);
    const auto paint = [&](unsigned int left, unsigned int right, const unsigned char(&rgb)[3]) {
        for (unsigned int y = 0; y < height; ++y) {
            for (unsigned int x = left; x < right; ++x) {
                std::copy(rgb, rgb + 3, pixels.begin() + (std::size_t{y} * width + x) * 3);
            }
        }
    };
    const unsigned char yellow[3] = {255, 215, 0};
    const unsigned char blue[3] = {20, 40, 140};
    const unsigned char black[3] = {0, 0, 0};
    const unsigned char white[3] = {255, 255, 255};
    for (unsigned int stroke = 10; stroke < 90; stroke += 16) {
        paint(stroke, stroke + 4, yellow);
    }
    paint(100, 200, yellow);
    paint(148, 152, black);
    paint(200, 300, blue);
    paint(248, 252, white);
    const GreyPage page =
        MakeGreyPage(IDRS::ImageView{pixels.data(), width, height, width * 3, 3, 300});
    const struct {
        int x;
        unsigned int lowest, highest;
    } cases[] = {{11, 0, 60}, {5, 255, 255}, {120, 200, 230},
                 {150, 0, 0}, {220, 30, 50}, {250, 255, 255}};
    for (const auto& c : cases) {
        const unsigned int grey = GreyAt(page, c.x, 50);
        EXPECT_GE(grey, c.lowest) << "x " << c.x;
        EXPECT_LE(grey, c.highest) << "x " << c.x;
    }
}

TEST(MakeGreyPage, CopiesGreyViewsAsTheyAre) {
    const std::vector<unsigned char> pixels{0,   10, 200, 99, /* padding */ 1, 2,
                                            255, 3,  4,   5,  /* padding */ 1, 2};
    const IDRS::ImageView view{pixels.data(), 4, 2, 6, 1, 150};
    const GreyPage page = MakeGreyPage(view);
    EXPECT_EQ(200u, GreyAt(page, 2, 0));
    EXPECT_EQ(255u, GreyAt(page, 0, 1));
    EXPECT_EQ(5u, GreyAt(page, 3, 1));
}

// A page 32768 pixels wide is within the engine's limits but beyond Tesseract's 16-bit
// coordinates: it is halved, and the reader doubles the boxes back.
TEST(MakeGreyPage, HalvesPagesTooLongForTesseract) {
    const struct {
        unsigned int width, height;
        int scale;
    } cases[] = {{32767, 2, 1},
                 {32768, 2, 2},
                 {2, 32768, 2},
                 // a side of one pixel, or an odd one, keeps its last pixels
                 {32768, 1, 2},
                 {1, 32768, 2},
                 {32768, 3, 2}};
    for (const auto& c : cases) {
        const std::vector<unsigned char> pixels(std::size_t{c.width} * c.height, 255);
        const IDRS::ImageView view{pixels.data(), c.width, c.height, c.width, 1, 300};
        const GreyPage page = MakeGreyPage(view);
        EXPECT_EQ(c.scale, page.scale) << c.width << "x" << c.height;
        const int scale = c.scale;
        EXPECT_EQ((static_cast<int>(c.width) + scale - 1) / scale, PixWidth(page.pix.get()));
        EXPECT_EQ((static_cast<int>(c.height) + scale - 1) / scale, PixHeight(page.pix.get()));
        EXPECT_EQ(300u / static_cast<unsigned int>(c.scale), page.resolution);
    }
}

// Each pixel of a halved page is the rounded mean luminance of the 2 x 2 engine pixels it stands
// for; in the last row of a page of odd height it stands for the two pixels that exist.
TEST(MakeGreyPage, HalvingAveragesTheLuminanceOfEachBlock) {
    const unsigned int width = 32768;
    const unsigned int height = 3;
    const unsigned int stride = width * 3 + 2;
    std::vector<unsigned char> pixels(std::size_t{stride} * height, 255);
    const auto paint = [&](unsigned int x, unsigned int y, unsigned char level) {
        unsigned char* const pixel = pixels.data() + std::size_t{y} * stride + 3 * x;
        pixel[0] = pixel[1] = pixel[2] = level;
    };
    paint(0, 0, 0);  // block (0, 0): 0, 255, 255, 255 -> 191.25
    paint(2, 0, 0);  // block (1, 0): 0, 0, 0, 0 -> 0
    paint(3, 0, 0);
    paint(2, 1, 0);
    paint(3, 1, 0);
    paint(4, 2, 100);  // block (2, 1): 100, 255 (no third row) -> 177.5
    const GreyPage page =
        MakeGreyPage(IDRS::ImageView{pixels.data(), width, height, stride, 3, 300});
    const struct {
        int x, y;
        unsigned int grey;
    } cases[] = {{0, 0, 191}, {1, 0, 0}, {2, 1, 178}, {0, 1, 255}, {16383, 1, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.grey, GreyAt(page, c.x, c.y)) << c.x << "," << c.y;
    }
}

// A dark pixel at the top left of a 4 x 2 page lands where a clockwise turn puts it.
TEST(TurnClockwise, TurnsByWholeQuarters) {
    const struct {
        unsigned int degrees;
        int width, height, darkX, darkY;
    } cases[] = {{0, 4, 2, 0, 0}, {90, 2, 4, 1, 0}, {180, 4, 2, 3, 1}, {270, 2, 4, 0, 3}};
    for (const auto& c : cases) {
        std::vector<unsigned char> pixels(8, 255);
        pixels[0] = 0;
        GreyPage page = MakeGreyPage(IDRS::ImageView{pixels.data(), 4, 2, 4, 1, 300});
        TurnClockwise(page, c.degrees);
        ASSERT_EQ(c.width, PixWidth(page.pix.get())) << c.degrees;
        ASSERT_EQ(c.height, PixHeight(page.pix.get())) << c.degrees;
        EXPECT_TRUE(IsDark(page, c.darkX, c.darkY)) << c.degrees;
        EXPECT_FALSE(IsDark(page, c.width - 1 - c.darkX, c.height - 1 - c.darkY)) << c.degrees;
    }
}

}  // namespace
}  // namespace orv
