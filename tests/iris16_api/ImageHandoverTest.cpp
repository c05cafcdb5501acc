// The façade's image hand-over: zone lists, the geometry, resolution and stride tests with their
// exact texts, the image built from the job's rows, and the painting of ignore zones and of
// everything outside the text zones.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "idrs/IdrsException.h"
#include "idrs/Image.h"
#include "iris16_api/IrisOrvaneAPI.h"
#include "job/JobOptions.h"
#include "tests/support/ExpectEngineError.h"
#include "tests/support/ExpectThrowMsg.h"
#include "tests/support/ScriptedRecognizer.h"

namespace orv::test {

/// Test access to the façade's image and zone lists.
class OrvaneAPITestPeer {
  public:
    // Gives tests direct access to the built image and the parsed zone lists, so hand-over results
    // can be inspected without running recognition.
    static IDRS::CImage& Image(iris::OrvaneAPI& api) { return api.image; }
    static const std::vector<iris::ZoneRect>& TextZones(const iris::OrvaneAPI& api) {
        return api.textZones;
    }
    static const std::vector<iris::ZoneRect>& IgnoreZones(const iris::OrvaneAPI& api) {
        return api.ignoreZones;
    }
};

}  // namespace orv::test

namespace orv::iris {
namespace {

using IDRS::IDRS_COLOR;
using Peer = test::OrvaneAPITestPeer;

// The tests treat every format other than kGrey, including -1, 0 and 2, as three bytes per pixel.
constexpr int kJobPixelFormat = 1;  // what the job run passes: 24-bit colour
// Format 3 is the only one the tests treat as one byte per pixel, giving a grey image.
constexpr int kGrey = 3;

// SetImage reports geometry refusals at 369, resolution refusals at 378 and stride refusals at
// 387; the message is wrapped with "()", the line and a trailing ". ".
std::string SetImageError(const std::string& message, int line) {
    return message + " in orv::iris::OrvaneAPI::SetImage() at " + std::to_string(line) + ". ";
}

// "x,y,width,height" of each zone, one after the other.
std::string Describe(const std::vector<ZoneRect>& zones) {
    // For example, one zone at 1,2 of size 3 by 4 gives "1,2,3,4;".
    std::string text;
    for (const ZoneRect& zone : zones) {
        text += std::to_string(zone.x) + "," + std::to_string(zone.y) + "," +
                std::to_string(zone.width) + "," + std::to_string(zone.height) + ";";
    }
    return text;
}

// A bitmap of `height` rows of `stride` bytes; the pixel bytes are never 255 together, so a
// painted pixel always shows, and the padding after each row holds 0xEE.
std::vector<unsigned char> JobBitmap(unsigned int width, unsigned int height,
                                     unsigned int bytesPerPixel, unsigned int stride) {
    // Every byte starts as 0xEE, so only padding keeps that value; a test that copies padding into
    // the image would show it.
    std::vector<unsigned char> bytes(std::size_t{stride} * height, 0xEE);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            unsigned char* const pixel = &bytes[std::size_t{y} * stride + x * bytesPerPixel];
            // The first byte is below 250, so no pixel is ever pure white; for example x=3, y=2
            // gives 27.
            pixel[0] = static_cast<unsigned char>((x * 7 + y * 3) % 250);
            if (bytesPerPixel == 3) {
                pixel[1] = static_cast<unsigned char>(y % 250);
                pixel[2] = static_cast<unsigned char>(x % 250);
            }
        }
    }
    return bytes;
}

class ImageHandoverTest : public ::testing::Test {
  protected:
    // Each test starts initialized, because SetImage without Initialize is refused by the engine,
    // as a later test shows.
    void SetUp() override { m_api.Initialize(m_options); }

    // Hands over the zones and the bitmap as the job run does.
    void HandOver(const std::vector<Int32>& textZones, const std::vector<Int32>& ignoreZones,
                  const std::vector<unsigned char>& bitmap, unsigned int width, unsigned int height,
                  int pixelFormat, unsigned int stride) {
        // The zones are set before SetImage because the painting happens during the image
        // hand-over.
        m_api.SetTextZones(textZones);
        m_api.SetIgnoreZones(ignoreZones);
        m_api.SetImage(bitmap.data(), width, height, pixelFormat, stride, 300);
    }

    // Bytes of the façade's image, rows stored tightly.
    std::vector<unsigned char> ImageBytes() {
        // The view's stride times its height covers the whole image, so the vector holds all pixel
        // rows and nothing else.
        const IDRS::ImageView view = Peer::Image(m_api).View();
        return std::vector<unsigned char>(view.pixels,
                                          view.pixels + std::size_t{view.stride} * view.height);
    }

    std::shared_ptr<test::ScriptedRecognizer> m_recognizer =
        std::make_shared<test::ScriptedRecognizer>();
    test::ScopedRecognizer m_installed{m_recognizer};
    JobOptions m_options;
    std::ostringstream m_console;
    OrvaneAPI m_api{m_console};
};

// ---- Zone lists ----

TEST_F(ImageHandoverTest, ZoneListsAreReadFourValuesAtATimeAndKeptAsUnsigned) {
    // Eleven values give two zones and three leftovers; -1 and INT_MIN are reinterpreted as
    // 4294967295 and 2147483648.
    m_api.SetTextZones({1, 2, 3, 4, -1, INT_MIN, 0, INT_MAX, 9, 9, 9});  // trailing values dropped
    // An empty list adds nothing, and the two later calls append to the list instead of replacing
    // it, so both zones remain.
    m_api.SetIgnoreZones({});
    m_api.SetIgnoreZones({5, 6, 7, 8});
    m_api.SetIgnoreZones({10, 11, 12, 13});

    EXPECT_EQ("1,2,3,4;4294967295,2147483648,0,2147483647;", Describe(Peer::TextZones(m_api)));
    EXPECT_EQ("5,6,7,8;10,11,12,13;", Describe(Peer::IgnoreZones(m_api)));

    std::vector<ZoneRect> target{{9, 9, 9, 9}};
    // Fewer than four values make no zone, so the existing target is left as it was.
    m_api.AppendZoneRects({1, 2, 3}, target);
    EXPECT_EQ("9,9,9,9;", Describe(target));
}

// ---- Geometry, resolution and stride ----

struct RefusalCase {
    const char* what;
    // The order is: maximum width, maximum height, maximum pixel count, minimum resolution and
    // maximum resolution, as the messages below quote them.
    IDRS::ImageLimitsInfo limits;
    unsigned int width;
    unsigned int height;
    int pixelFormat;
    unsigned int stride;
    unsigned int dpi;
    std::string error;
};

class SetImageRefusalTest : public ImageHandoverTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

// No pixels are passed: a refusal must come before anything is read.
TEST_P(SetImageRefusalTest, IsReportedBeforeAnyPixelIsRead) {
    const RefusalCase& c = GetParam();
    m_recognizer->limits = c.limits;
    // A null pixel pointer is passed, so a refusal that came after any read would crash instead of
    // throwing; after the refusal the image must still be null.
    EXPECT_THROW_MSG(m_api.SetImage(nullptr, c.width, c.height, c.pixelFormat, c.stride, c.dpi),
                     std::runtime_error, c.error);
    EXPECT_TRUE(Peer::Image(m_api).IsNull());
}

// The scripted engine's default limits; the tests below sit just inside or just outside them.
const IDRS::ImageLimitsInfo kDefaultLimits{32768, 32768, 75000000, 72, 1200};

// 32768 x 2289 is 75005952 pixels, one row past the 75000000 limit, while 2288 rows (74973184) are
// accepted in a later test; the product is printed in full, so 65536 x 65536 gives 4294967296.
INSTANTIATE_TEST_SUITE_P(
    Geometry, SetImageRefusalTest,
    ::testing::Values(
        RefusalCase{
            "one row too many for the pixel limit", kDefaultLimits, 32768, 2289, 1, 98304, 300,
            SetImageError("Error. Image size (in pixels) 75005952 out of limits. Max: 75000000",
                          369)},
        RefusalCase{"too wide, engine width limit below the width", kDefaultLimits, 32769, 1, 1,
                    98307, 300,
                    SetImageError("Error. Image width (32769) out of limits. Max: 32768", 369)},
        RefusalCase{"too wide, engine width limit above the width",
                    {40000, 50000, 75000000, 72, 1200},
                    32769,
                    1,
                    1,
                    98307,
                    300,
                    SetImageError("Error. Image height (1) out of limits. Max: 50000", 369)},
        RefusalCase{"too high", kDefaultLimits, 1, 32769, 1, 3, 300,
                    SetImageError("Error. Image height (32769) out of limits. Max: 32768", 369)},
        RefusalCase{"pixel limit hit, engine size limit higher",
                    {30000, 32768, 100000000, 72, 1200},
                    32768,
                    2289,
                    1,
                    98304,
                    300,
                    SetImageError("Error. Image width (32768) out of limits. Max: 30000", 369)},
        RefusalCase{"zero width", kDefaultLimits, 0, 10, 1, 3, 300,
                    SetImageError("Error. Image height (10) out of limits. Max: 32768", 369)},
        RefusalCase{"zero height", kDefaultLimits, 10, 0, 1, 30, 300,
                    SetImageError("Error. Image height (0) out of limits. Max: 32768", 369)},
        RefusalCase{
            "product beyond 32 bits is shown unwrapped", kDefaultLimits, 65536, 65536, 1, 196608,
            300,
            SetImageError("Error. Image size (in pixels) 4294967296 out of limits. Max: 75000000",
                          369)},
        RefusalCase{"largest values", kDefaultLimits, UINT_MAX, UINT_MAX, 1, UINT_MAX, 300,
                    SetImageError("Error. Image size (in pixels) 18446744065119617025 out of "
                                  "limits. Max: 75000000",
                                  369)},
        RefusalCase{"bad geometry and bad resolution report the geometry", kDefaultLimits, 0, 0, 1,
                    0, 5,
                    SetImageError("Error. Image height (0) out of limits. Max: 32768", 369)}));

// The limits are inclusive, so 72 and 1200 are accepted elsewhere while 71 and 1201 are refused. A
// bad resolution is reported before a short stride, and bad geometry before a bad resolution,
// matching the order 369, 378, 387.
INSTANTIATE_TEST_SUITE_P(
    Resolution, SetImageRefusalTest,
    ::testing::Values(
        RefusalCase{
            "71 dpi", kDefaultLimits, 4, 4, 1, 12, 71,
            SetImageError("Error. Image resolution (71) out of limits (min/max: 72/1200)", 378)},
        RefusalCase{
            "1201 dpi", kDefaultLimits, 4, 4, 1, 12, 1201,
            SetImageError("Error. Image resolution (1201) out of limits (min/max: 72/1200)", 378)},
        RefusalCase{
            "0 dpi", kDefaultLimits, 4, 4, 1, 12, 0,
            SetImageError("Error. Image resolution (0) out of limits (min/max: 72/1200)", 378)},
        RefusalCase{
            "the message quotes the engine's limits",
            {32768, 32768, 75000000, 50, 3000},
            4,
            4,
            1,
            12,
            71,
            SetImageError("Error. Image resolution (71) out of limits (min/max: 50/3000)", 378)},
        RefusalCase{"bad resolution and short stride report the resolution", kDefaultLimits, 4, 4,
                    1, 1, 1201,
                    SetImageError("Error. Image resolution (1201) out of limits (min/max: 72/1200)",
                                  378)}));

// The minimum stride is width times three for every colour format, including 0 and 2, and width
// times one for grey; for example 32768 x 3 = 98304.
INSTANTIATE_TEST_SUITE_P(
    Stride, SetImageRefusalTest,
    ::testing::Values(
        RefusalCase{
            "colour row one byte short", kDefaultLimits, 10, 2, kJobPixelFormat, 29, 300,
            SetImageError("Error. Image stride (29) too small for width (10) (min: 30)", 387)},
        RefusalCase{
            "colour row of one byte per pixel", kDefaultLimits, 10, 2, 2, 10, 300,
            SetImageError("Error. Image stride (10) too small for width (10) (min: 30)", 387)},
        RefusalCase{
            "grey row one byte short", kDefaultLimits, 10, 2, kGrey, 9, 300,
            SetImageError("Error. Image stride (9) too small for width (10) (min: 10)", 387)},
        RefusalCase{
            "widest colour row", kDefaultLimits, 32768, 2, 0, 98303, 300,
            SetImageError("Error. Image stride (98303) too small for width (32768) (min: 98304)",
                          387)},
        RefusalCase{
            "zero stride", kDefaultLimits, 1, 1, kJobPixelFormat, 0, 300,
            SetImageError("Error. Image stride (0) too small for width (1) (min: 3)", 387)}));

// Each case sits exactly on a limit and must still be accepted, with the image keeping its width,
// height and resolution.
TEST_F(ImageHandoverTest, GeometryAndResolutionAtTheLimitsAreAccepted) {
    struct Case {
        unsigned int width;
        unsigned int height;
        unsigned int dpi;
    };
    // Grey keeps the largest bitmap at 75 MB.
    for (const Case c : {Case{32768, 2288, 300}, Case{1, 32768, 300}, Case{32768, 1, 300},
                         Case{4, 4, 72}, Case{4, 4, 1200}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.dpi));
        const std::vector<unsigned char> bitmap(std::size_t{c.width} * c.height, 0x40);
        // With grey pixels the stride equals the width, so no padding is needed.
        m_api.SetImage(bitmap.data(), c.width, c.height, kGrey, c.width, c.dpi);
        EXPECT_EQ(c.width, Peer::Image(m_api).GetWidth());
        EXPECT_EQ(c.height, Peer::Image(m_api).GetHeight());
        EXPECT_EQ(c.dpi, Peer::Image(m_api).GetResolution());
    }
}

// ---- The image built ----

TEST_F(ImageHandoverTest, TheImageHoldsTheJobsRowsInOrderWithoutTheirPadding) {
    struct Case {
        int pixelFormat;
        IDRS::ColorMode mode;
        unsigned int bytesPerPixel;
    };
    for (const Case c : {Case{1, IDRS::kColorModeColour, 3}, Case{0, IDRS::kColorModeColour, 3},
                         Case{2, IDRS::kColorModeColour, 3}, Case{-1, IDRS::kColorModeColour, 3},
                         Case{kGrey, IDRS::kColorModeGrey, 1}}) {
        SCOPED_TRACE(c.pixelFormat);
        const unsigned int width = 7;
        const unsigned int height = 5;
        // Five padding bytes end each row, so for colour the stride is 7 x 3 + 5 = 26, and the
        // image must drop them.
        const unsigned int stride = width * c.bytesPerPixel + 5;
        const std::vector<unsigned char> bitmap = JobBitmap(width, height, c.bytesPerPixel, stride);
        m_api.SetImage(bitmap.data(), width, height, c.pixelFormat, stride, 300);

        EXPECT_EQ(c.mode, Peer::Image(m_api).GetColorMode());
        std::vector<unsigned char> expected;
        for (unsigned int y = 0; y < height; ++y) {
            // Row y starts at y * stride, and only its first width * bytesPerPixel bytes belong in
            // the image.
            const auto row = bitmap.begin() + std::ptrdiff_t{y} * stride;
            expected.insert(expected.end(), row, row + width * c.bytesPerPixel);
        }
        EXPECT_EQ(expected, ImageBytes());
    }
}

TEST_F(ImageHandoverTest, ASecondCallReplacesTheImage) {
    const std::vector<unsigned char> first = JobBitmap(8, 6, 3, 24);
    m_api.SetImage(first.data(), 8, 6, kJobPixelFormat, 24, 300);
    // A handle to the first image is kept, so the checks can tell a new image from a resized old
    // one.
    const IDRS::CImage firstImage = Peer::Image(m_api);
    const std::vector<unsigned char> second = JobBitmap(3, 2, 3, 9);
    m_api.SetImage(second.data(), 3, 2, kJobPixelFormat, 9, 200);
    // The second call builds a new image; the held first image still reports width 8, so it was
    // not changed in place.
    EXPECT_FALSE(Peer::Image(m_api).IsSameObject(firstImage));
    EXPECT_EQ(3u, Peer::Image(m_api).GetWidth());
    EXPECT_EQ(8u, firstImage.GetWidth());
}

TEST(ImageHandoverWithoutEngineTest, SetImageBeforeInitializeIsRefusedByTheEngine) {
    const test::ScopedRecognizer installed(std::make_shared<test::ScriptedRecognizer>());
    std::ostringstream console;
    OrvaneAPI api(console);
    const std::vector<unsigned char> bitmap(12, 0);
    EXPECT_ENGINE_ERROR(api.SetImage(bitmap.data(), 2, 2, kJobPixelFormat, 6, 300),
                        "CImage::Create", 0, IDRS::kErrorObjectIsNull);
}

TEST_F(ImageHandoverTest, EngineErrorsWhileBuildingTheImagePassUnchanged) {
    // The scripted engine throws at CreateBitmap, and the exception's location, line and code must
    // reach the caller unchanged, not wrapped in a runtime_error.
    m_recognizer->FailAt("CImage::CreateBitmap", IDRS::CIDRSException("kernel", 42, 1003));
    const std::vector<unsigned char> bitmap = JobBitmap(2, 2, 3, 6);
    EXPECT_ENGINE_ERROR(m_api.SetImage(bitmap.data(), 2, 2, kJobPixelFormat, 6, 300), "kernel", 42,
                        1003);
}

// ---- Painting ----

// The hand-over's per-pixel definition, run literally on the engine's own operations: ignore
// zones painted pixel by pixel; then, with text zones, a clone is taken, the image filled white
// and every pixel of each text zone copied back from the clone. End columns and rows are
// computed in unsigned 32-bit arithmetic and clipped to the image.
void PaintByDefinition(IDRS::CImage& image, const std::vector<ZoneRect>& textZones,
                       const std::vector<ZoneRect>& ignoreZones) {
    const UInt32 width = image.GetWidth();
    const UInt32 height = image.GetHeight();
    const IDRS_COLOR white{255, 255, 255};
    IDRS::CImagePixels pixels = image.GetImagePixels();
    auto forEachPixel = [&](const ZoneRect& zone, auto&& action) {
        // Without this return, a width or height of 0 would make width - 1 wrap to 4294967295 and
        // paint up to the image edge.
        if (zone.width == 0 || zone.height == 0) {
            return;
        }
        // For x = 2 and width 4294967295, 2 + 4294967295 - 1 wraps to 0, so xEnd = 0 < x and
        // nothing is painted; for x = 0 the end is 4294967294, clipped to the last column.
        const UInt32 xEnd = std::min<UInt32>(zone.x + zone.width - 1u, width - 1u);
        const UInt32 yEnd = std::min<UInt32>(zone.y + zone.height - 1u, height - 1u);
        // A zone starting past the last row or column gets an end below its start, so the loops do
        // not run.
        for (UInt32 row = zone.y; row <= yEnd; ++row) {
            for (UInt32 column = zone.x; column <= xEnd; ++column) {
                action(column, row);
            }
        }
    };
    // Ignore zones are painted before the clone is taken, so an ignore zone inside a text zone
    // stays white after the copy-back.
    for (const ZoneRect& zone : ignoreZones) {
        forEachPixel(zone, [&](UInt32 x, UInt32 y) { pixels.SetPixelColor(x, y, white); });
    }
    // Without text zones only the ignore zones change, and the rest of the image stays as handed
    // over.
    if (textZones.empty()) {
        return;
    }
    IDRS::CImage clone = image.Clone();
    const IDRS::CImagePixels clonePixels = clone.GetImagePixels();
    // The whole image turns white first, so pixels outside every text zone stay white and
    // overlapping text zones simply copy the same pixels twice.
    pixels.FillBitmap(white);
    for (const ZoneRect& zone : textZones) {
        forEachPixel(zone, [&](UInt32 x, UInt32 y) {
            pixels.SetPixelColor(x, y, clonePixels.GetPixelColor(x, y));
        });
    }
}

struct PaintCase {
    const char* what;
    std::vector<Int32> textZones;
    std::vector<Int32> ignoreZones;
};

class PaintingTest : public ImageHandoverTest {
  protected:
    // A page of 200 x 100 is large enough to place zones inside, across and beyond its edges.
    static constexpr unsigned int kWidth = 200;
    static constexpr unsigned int kHeight = 100;

    // Hands the case over and compares the façade's image with the definition's, pixel by pixel.
    void ExpectPaintedByDefinition(const PaintCase& c, int pixelFormat = kJobPixelFormat) {
        SCOPED_TRACE(c.what);
        const unsigned int bytesPerPixel = pixelFormat == kGrey ? 1 : 3;
        // One padding byte per row checks painting on a bitmap whose rows are not tightly packed.
        const unsigned int stride = kWidth * bytesPerPixel + 1;
        const std::vector<unsigned char> bitmap = JobBitmap(kWidth, kHeight, bytesPerPixel, stride);
        std::ostringstream console;
        // A fresh façade per case is needed because zone lists append, so zones from earlier cases
        // would otherwise add up.
        OrvaneAPI api(console);
        api.Initialize(m_options);
        api.SetTextZones(c.textZones);
        api.SetIgnoreZones(c.ignoreZones);
        api.SetImage(bitmap.data(), kWidth, kHeight, pixelFormat, stride, 300);

        // The expected image is built from the same bitmap through the engine's own line reader,
        // then painted by the definition using the façade's parsed zones, so only the painting
        // itself is compared.
        IDRS::CImage expected = IDRS::CImage::Create(IDRS::CIDRS::Create());
        IDRS::CStdLineReader reader(bitmap.data(), kHeight, stride);
        expected.CreateBitmap(kWidth, kHeight, pixelFormat == kGrey ? 3 : 2, 300, reader);
        PaintByDefinition(expected, Peer::TextZones(api), Peer::IgnoreZones(api));

        const IDRS::CImagePixels actualPixels = Peer::Image(api).GetImagePixels();
        const IDRS::CImagePixels expectedPixels = expected.GetImagePixels();
        int differences = 0;
        for (unsigned int y = 0; y < kHeight; ++y) {
            for (unsigned int x = 0; x < kWidth; ++x) {
                const IDRS_COLOR a = actualPixels.GetPixelColor(x, y);
                const IDRS_COLOR e = expectedPixels.GetPixelColor(x, y);
                if (a.red != e.red || a.green != e.green || a.blue != e.blue) {
                    // Only the first three differing pixels are reported in full; the count then
                    // tells how many differ in all.
                    if (++differences <= 3) {
                        ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(a.red) << ","
                                      << int(a.green) << "," << int(a.blue) << ", expected "
                                      << int(e.red) << "," << int(e.green) << "," << int(e.blue);
                    }
                }
            }
        }
        EXPECT_EQ(0, differences);
    }
};

TEST_F(PaintingTest, OneTextZoneKeepsOnlyItsBlock) {
    const std::vector<unsigned char> bitmap = JobBitmap(kWidth, kHeight, 3, kWidth * 3);
    HandOver({10, 10, 100, 50}, {}, bitmap, kWidth, kHeight, kJobPixelFormat, kWidth * 3);
    const IDRS::CImagePixels pixels = Peer::Image(m_api).GetImagePixels();
    for (unsigned int y = 0; y < kHeight; ++y) {
        for (unsigned int x = 0; x < kWidth; ++x) {
            // The zone 10,10,100,50 keeps columns 10 to 109 and rows 10 to 59, since the last
            // pixel is start plus size minus one.
            const bool kept = x >= 10 && x <= 109 && y >= 10 && y <= 59;
            // This bitmap has no row padding, so a pixel's bytes start at (y * kWidth + x) * 3.
            const unsigned char* const source = &bitmap[(y * kWidth + x) * 3];
            const IDRS_COLOR expected =
                kept ? IDRS_COLOR{source[0], source[1], source[2]} : IDRS_COLOR{255, 255, 255};
            const IDRS_COLOR actual = pixels.GetPixelColor(x, y);
            ASSERT_TRUE(actual.red == expected.red && actual.green == expected.green &&
                        actual.blue == expected.blue)
                << x << "," << y;
        }
    }
}

TEST_F(PaintingTest, WithoutZonesTheImageIsTheBitmap) {
    const std::vector<unsigned char> bitmap = JobBitmap(kWidth, kHeight, 3, kWidth * 3);
    HandOver({}, {}, bitmap, kWidth, kHeight, kJobPixelFormat, kWidth * 3);
    // Without zones nothing is painted, so the image bytes equal the bitmap byte for byte.
    EXPECT_EQ(bitmap, ImageBytes());
}

TEST_F(PaintingTest, MatchesTheDefinitionForTheseLayouts) {
    const Int32 kMax = INT_MAX;
    const PaintCase cases[] = {
        {"ignore zone inside a text zone stays white", {10, 10, 100, 50}, {20, 20, 10, 10}},
        {"ignore zone partly inside a text zone", {10, 10, 100, 50}, {100, 50, 30, 30}},
        {"ignore zones only: nothing else changes", {}, {0, 0, 10, 10, 100, 50, 20, 20}},
        {"ignore zone reaching beyond the image is clipped", {}, {190, 90, 50, 50}},
        {"ignore zone beyond the last column or row paints nothing",
         {},
         {200, 0, 10, 10, 0, 100, 10, 10, 500, 500, 1, 1}},
        {"text zone reaching beyond the image is clipped", {150, 80, 100, 100}, {}},
        {"text zone beyond the image leaves a white page", {200, 0, 10, 10}, {}},
        {"zero-size text zones cover nothing", {10, 10, 0, 50, 10, 10, 50, 0}, {}},
        {"zero-size ignore zones cover nothing", {}, {5, 5, 0, 10, 5, 5, 10, 0}},
        {"zero-size text zone beside a real one", {10, 10, 0, 50, 30, 30, 20, 20}, {}},
        {"overlapping text zones", {10, 10, 100, 50, 50, 30, 100, 50}, {}},
        {"one text zone inside another", {10, 10, 100, 50, 20, 20, 10, 10}, {}},
        {"text zones side by side and one above the other",
         {0, 0, 50, 50, 50, 0, 50, 50, 0, 50, 100, 50},
         {}},
        {"text zones in separate bands", {5, 5, 20, 10, 100, 60, 30, 30, 150, 5, 10, 90}, {}},
        {"text zone covering the page", {0, 0, 200, 100}, {60, 60, 5, 5}},
        {"text zone one pixel short of every edge", {1, 1, 198, 98}, {}},
        {"single-pixel zones at the corners", {0, 0, 1, 1, 199, 99, 1, 1}, {199, 0, 1, 1}},
        {"x and y of 4294967295", {-1, 0, 1, 1, 0, -1, 1, 1}, {-1, -1, -1, -1}},
        {"width and height of 4294967295 from the origin", {0, 0, -1, -1}, {}},
        {"width and height of 4294967295 wrap past the end", {2, 2, -1, -1}, {3, 3, -1, -1}},
        {"largest signed sizes", {10, 10, kMax, kMax}, {20, 20, kMax, kMax}},
        {"smallest signed values", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {0, 0, INT_MIN, 10}},
        {"ignore zone covering the page", {10, 10, 20, 20}, {0, 0, -1, -1}},
    };
    for (const PaintCase& c : cases) {
        ExpectPaintedByDefinition(c);
    }
}

TEST_F(PaintingTest, MatchesTheDefinitionOnGreyImages) {
    ExpectPaintedByDefinition({"grey", {10, 10, 100, 50, 150, 0, 60, 30}, {20, 20, 10, 10}}, kGrey);
}

// Many layouts mixing zones inside, across and beyond the page edges, empty zones and
// wrapping ends: the banded painting must agree with the definition on every one.
TEST_F(PaintingTest, MatchesTheDefinitionForRandomLayouts) {
    // A fixed seed makes every run draw the same layouts, so a failing round can be repeated.
    std::mt19937 random(20240611);
    auto value = [&](Int32 extent) -> Int32 {
        // One draw in eight gives 0, one gives a value from 4294967293 to 4294967295, one gives a
        // value from the extent up to 19 past it, and the other five give a value inside the
        // extent.
        switch (random() % 8) {
            case 0:
                return 0;
            case 1:
                // random() % 3 is 0 to 2, so this returns -1 to -3, which the façade keeps as
                // 4294967295 down to 4294967293.
                return -static_cast<Int32>(random() % 3) - 1;  // 4294967295 and below
            case 2:
                return static_cast<Int32>(extent + random() % 20);  // at or beyond the edge
            default:
                return static_cast<Int32>(random() % extent);
        }
    };
    auto zones = [&](unsigned int count) {
        std::vector<Int32> values;
        for (unsigned int i = 0; i < count; ++i) {
            values.insert(values.end(),
                          {value(kWidth), value(kHeight), value(kWidth), value(kHeight)});
        }
        return values;
    };
    // Each of the 150 rounds draws up to four text zones and up to three ignore zones.
    for (int round = 0; round < 150; ++round) {
        const std::string what = "random layout " + std::to_string(round);
        ExpectPaintedByDefinition({what.c_str(), zones(random() % 5), zones(random() % 4)});
        // The loop stops after the first failing round so that one fault does not flood the
        // output.
        if (HasFailure()) {
            break;
        }
    }
}

}  // namespace
}  // namespace orv::iris
