#include "tools/RawImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ExpectThrowMsg.h"
#include "tests/tools/TestImages.h"

namespace orv::tools {
namespace {

using test::Rgba;
using Bytes = std::vector<std::uint8_t>;

class RawImageTest : public test::ScratchFolderTest {};

const std::string kNotAnImage = "\": not a readable PNG, JPEG, TIFF, PNM, BMP, GIF or WebP file";

TEST_F(RawImageTest, ColourPngBecomesRedGreenBlueRowsTopFirst) {
    const Rgba pixels[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255},   {0, 0, 255, 255},      // top row
        {1, 2, 3, 255},   {250, 128, 7, 255}, {255, 255, 255, 255},  // bottom row
    };
    const auto path = m_folder / "colour.png";
    test::WriteImage(path, test::MakeColourPix(3, 2, pixels, false).get(), IFF_PNG, 150);

    const RawImage image = LoadRawImage(path.string());
    EXPECT_EQ(3, image.width);
    EXPECT_EQ(2, image.height);
    EXPECT_EQ(9, image.stride);
    EXPECT_EQ(150, image.dpi);
    EXPECT_EQ((Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 250, 128, 7, 255, 255, 255}),
              image.bytes);
}

TEST_F(RawImageTest, TransparentPixelsAreLaidOnWhite) {
    const Rgba pixels[] = {{0, 0, 0, 0}, {10, 20, 30, 255}};
    const auto path = m_folder / "alpha.png";
    test::WriteImage(path, test::MakeColourPix(2, 1, pixels, true).get(), IFF_PNG, 300);
    EXPECT_EQ((Bytes{255, 255, 255, 10, 20, 30}), LoadRawImage(path.string()).bytes);
}

TEST_F(RawImageTest, GreyAndOneBitImagesExpandToThreeEqualBytes) {
    PIX* grey = pixCreate(2, 1, 8);
    pixSetPixel(grey, 0, 0, 0);
    pixSetPixel(grey, 1, 0, 200);
    const PixPtr greyOwner(grey);
    test::WriteImage(m_folder / "grey.png", grey, IFF_PNG, 300);
    EXPECT_EQ((Bytes{0, 0, 0, 200, 200, 200}),
              LoadRawImage((m_folder / "grey.png").string()).bytes);

    PIX* bits = pixCreate(3, 1, 1);  // 1 is black
    pixSetPixel(bits, 1, 0, 1);
    const PixPtr bitsOwner(bits);
    for (const auto& [name, format] :
         {std::pair{"bits.png", IFF_PNG}, {"bits.pbm", IFF_PNM}, {"bits.tif", IFF_TIFF_G4}}) {
        if (format == IFF_TIFF_G4 && !test::kTiffAndJpeg) {
            continue;
        }
        test::WriteImage(m_folder / name, bits, format, 300);
        EXPECT_EQ((Bytes{255, 255, 255, 0, 0, 0, 255, 255, 255}),
                  LoadRawImage((m_folder / name).string()).bytes)
            << name;
    }
}

TEST_F(RawImageTest, ResolutionOutsideTheEnginesRangeFallsBackTo300) {
    const Rgba pixel[] = {{0, 0, 0, 255}};
    const struct {
        int stored;
        int used;
    } cases[] = {{0, 300}, {50, 300}, {72, 72}, {1200, 1200}, {2400, 300}};
    for (const auto& c : cases) {
        const auto path = m_folder / ("dpi" + std::to_string(c.stored) + ".png");
        test::WriteImage(path, test::MakeColourPix(1, 1, pixel, false).get(), IFF_PNG, c.stored);
        EXPECT_EQ(c.used, LoadRawImage(path.string()).dpi) << "stored " << c.stored;
    }
}

TEST_F(RawImageTest, UnreadableFilesGetOneMessageNamingTheFile) {
    const auto missing = (m_folder / "missing.png").string();
    EXPECT_THROW_MSG(LoadRawImage(missing), std::runtime_error,
                     "cannot open image \"" + missing + "\": No such file or directory");

    const auto text = (m_folder / "notes.png").string();
    std::ofstream(text) << "not an image";
    EXPECT_THROW_MSG(LoadRawImage(text), std::runtime_error,
                     "cannot decode image \"" + text + kNotAnImage);

    const auto empty = (m_folder / "empty.png").string();
    std::ofstream{empty};
    EXPECT_THROW_MSG(LoadRawImage(empty), std::runtime_error,
                     "cannot decode image \"" + empty + kNotAnImage);

    // a PNG cut off after its header chunk
    const Rgba pixels[] = {{1, 2, 3, 255}, {4, 5, 6, 255}};
    const auto whole = m_folder / "whole.png";
    test::WriteImage(whole, test::MakeColourPix(2, 1, pixels, false).get(), IFF_PNG, 300);
    std::string bytes;
    {
        std::ifstream in(whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto cut = (m_folder / "cut.png").string();
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);
    EXPECT_THROW_MSG(LoadRawImage(cut), std::runtime_error,
                     "cannot decode image \"" + cut + kNotAnImage);

#ifdef _WIN32
    // The Windows C runtime refuses to open a folder at all.
    EXPECT_THROW_MSG(LoadRawImage(m_folder.string()), std::runtime_error,
                     "cannot open image \"" + m_folder.string() + "\": Permission denied");
#else
    EXPECT_THROW_MSG(LoadRawImage(m_folder.string()), std::runtime_error,
                     "cannot decode image \"" + m_folder.string() + kNotAnImage);
#endif
}

// Pages of a multi-page TIFF are read one by one; every other format has one page, and a PNM
// must not be taken for a TIFF (their format numbers are neighbours in leptonica).
TEST_F(RawImageTest, PagesAreCountedAndReadOneByOne) {
    if (!test::kTiffAndJpeg) {
        GTEST_SKIP() << test::kNoTiffAndJpeg;
    }
    const Rgba pixels[] = {{9, 9, 9, 255}, {8, 8, 8, 255}, {7, 7, 7, 255}};
    const PixPtr wide = test::MakeColourPix(3, 1, pixels, false);
    const PixPtr narrow = test::MakeColourPix(1, 2, pixels, false);
    const auto tiff = (m_folder / "pages.tif").string();
    ASSERT_EQ(0, pixWriteTiff(tiff.c_str(), wide.get(), IFF_TIFF_ZIP, "w"));
    ASSERT_EQ(0, pixWriteTiff(tiff.c_str(), narrow.get(), IFF_TIFF_ZIP, "a"));

    const struct {
        const char* file;
        l_int32 format;
    } singles[] = {{"one.png", IFF_PNG},
                   {"one.pnm", IFF_PNM},
                   {"one.tif", IFF_TIFF_LZW},
                   {"one.jpg", IFF_JFIF_JPEG},
                   {"one.bmp", IFF_BMP}};
    for (const auto& single : singles) {
        SCOPED_TRACE(single.file);
        test::WriteImage(m_folder / single.file, wide.get(), single.format, 300);
        EXPECT_EQ(1, CountImagePages((m_folder / single.file).string()));
        EXPECT_EQ(3, LoadRawImage((m_folder / single.file).string(), 1).width);
    }

    EXPECT_EQ(2, CountImagePages(tiff));
    EXPECT_EQ(3, LoadRawImage(tiff, 1).width);
    const RawImage second = LoadRawImage(tiff, 2);
    EXPECT_EQ(1, second.width);
    EXPECT_EQ(2, second.height);
    EXPECT_EQ((Bytes{9, 9, 9, 8, 8, 8}), second.bytes);

    EXPECT_THROW_MSG(LoadRawImage(tiff, 3), std::runtime_error,
                     "no page 3 in image \"" + tiff + "\": it has 2 pages");
    const auto png = (m_folder / "one.png").string();
    EXPECT_THROW_MSG(LoadRawImage(png, 2), std::runtime_error,
                     "no page 2 in image \"" + png + "\": it has 1 page");

    const auto text = (m_folder / "notes.tif").string();
    std::ofstream(text) << "not an image";
    EXPECT_THROW_MSG(CountImagePages(text), std::runtime_error,
                     "cannot decode image \"" + text + kNotAnImage);
    const auto missing = (m_folder / "missing.tif").string();
    EXPECT_THROW_MSG(CountImagePages(missing), std::runtime_error,
                     "cannot open image \"" + missing + "\": No such file or directory");
}

}  // namespace
}  // namespace orv::tools
