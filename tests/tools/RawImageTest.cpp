/*
 * Tests LoadRawImage and CountImagePages by writing images into a scratch folder, either through
 * leptonica's writers or as hand-built bytes, then checking the decoded rows, size, stride and
 * resolution, or the exact error message. The byte helpers build minimal PNG and GIF headers from
 * big- and little-endian fields and a CRC-32. They also walk or patch the directory chain of a
 * little-endian TIFF, so damage lands at a precise spot. Tests that need TIFF or JPEG support
 * skip, or drop those cases, when test::kTiffAndJpeg is false.
 */
#include "tools/RawImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ExpectThrowMsg.h"
#include "tests/tools/TestImages.h"

namespace orv::tools {
namespace {

using test::Rgba;
using Bytes = std::vector<std::uint8_t>;

// Adds nothing to its base; the tests use the m_folder it provides as their place to write files.
class RawImageTest : public test::ScratchFolderTest {};

// Reads the whole file in binary mode; istreambuf_iterator takes every byte, whitespace included,
// and a file that cannot be opened yields an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is flushed and closed at the end of this statement and the file
// is complete before any later line reads it.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Most significant byte first, as PNG stores numbers; each cast keeps the low 8 bits of its shift,
// so 13 becomes 00 00 00 0D.
std::string BigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// Low byte first, as GIF stores numbers: 60000 (0xEA60) becomes 60 EA.
std::string LittleEndian16(std::uint16_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, starting from all ones and inverted at
// the end, the checksum PNG requires over a chunk's type and data.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is XORed in only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// A 1-bit PNG of a header chunk and an end chunk: all a decoder sees before it allocates.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    // The header data is width, height and five one-byte fields, 13 bytes in all, which is the
    // length written before it below.
    const std::string header =
        "IHDR" + BigEndian32(width) + BigEndian32(height) + std::string("\x01\0\0\0\0", 5);
    // Signature, then the header chunk with its CRC over type and data, then an end chunk of
    // length zero whose CRC covers just its type; with no pixel chunk, only a size check made
    // before decoding can give the expected message.
    return std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian32(13) + header +
           BigEndian32(Crc32(header)) + BigEndian32(0) + "IEND" + BigEndian32(Crc32("IEND"));
}

// A GIF of frames of the given sizes, each without pixel data.
std::string GifFrames(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& frames) {
    // The screen size is taken from the first frame; the set high bit of the flags byte announces
    // a global colour table, whose two entries are the six bytes that follow.
    std::string gif = "GIF89a" + LittleEndian16(frames[0].first) +
                      LittleEndian16(frames[0].second) + std::string("\x80\0\0", 3) +
                      std::string("\0\0\0\xFF\xFF\xFF", 6);  // two colours
    // Each frame descriptor starts with ',' at position 0,0 with its own size, then a zero flags
    // byte, a code size of 2 and an empty data block, so no frame carries pixels.
    for (const auto& [width, height] : frames) {
        gif += "," + LittleEndian16(0) + LittleEndian16(0) + LittleEndian16(width) +
               LittleEndian16(height) + std::string("\0\x02\0", 3);
    }
    // ';' ends the GIF.
    return gif + ";";
}

std::uint32_t LittleEndianAt(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

// Overwrites four bytes in place, low byte first; the string never grows, and at() throws if the
// field would run past its end.
void PutLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<char>(value >> (8 * i));
    }
}

// Where the directories of a little-endian TIFF start, in the order of their chain.
std::vector<std::size_t> TiffDirectories(const std::string& tiff) {
    std::vector<std::size_t> directories;
    // The first directory's offset sits at byte 4; a directory holds a 2-byte entry count, 12
    // bytes per entry, then a 4-byte link to the next, and 0 ends the chain. A directory at 8 with
    // 10 entries links from 8 + 2 + 120 = 130. The cap of 8 stops a chain that loops.
    for (std::size_t at = LittleEndianAt(tiff, 4, 4); at != 0 && directories.size() < 8;
         at = LittleEndianAt(tiff, at + 2 + 12 * LittleEndianAt(tiff, at, 2), 4)) {
        directories.push_back(at);
    }
    return directories;
}

// The shared tail of every decode failure, starting with the quote that closes the file name.
const std::string kNotAnImage = "\": not a readable PNG, JPEG, TIFF, PNM, BMP, GIF or WebP file";

// Stride is width times 3, here 9, so rows carry no padding, and the top row comes first.
TEST_F(RawImageTest, ColourPngBecomesRedGreenBlueRowsTopFirst) {
    const Rgba pixels[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255},   {0, 0, 255, 255},      // top row
        {1, 2, 3, 255},   {250, 128, 7, 255}, {255, 255, 255, 255},  // bottom row
    };
    const auto path = m_folder / "colour.png";
    // The file stores 150 dots per inch, which must come back as image.dpi.
    test::WriteImage(path, test::MakeColourPix(3, 2, pixels, false).get(), IFF_PNG, 150);

    const RawImage image = LoadRawImage(path.string());
    EXPECT_EQ(3, image.width);
    EXPECT_EQ(2, image.height);
    EXPECT_EQ(9, image.stride);
    EXPECT_EQ(150, image.dpi);
    // Three bytes per pixel in red, green, blue order, row after row.
    EXPECT_EQ((Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 250, 128, 7, 255, 255, 255}),
              image.bytes);
}

// Only fully transparent and fully opaque pixels are tried: the first becomes white, the second
// keeps its colour.
TEST_F(RawImageTest, TransparentPixelsAreLaidOnWhite) {
    const Rgba pixels[] = {{0, 0, 0, 0}, {10, 20, 30, 255}};
    const auto path = m_folder / "alpha.png";
    test::WriteImage(path, test::MakeColourPix(2, 1, pixels, true).get(), IFF_PNG, 300);
    EXPECT_EQ((Bytes{255, 255, 255, 10, 20, 30}), LoadRawImage(path.string()).bytes);
}

// An 8-bit grey value becomes three copies of itself, and a 1-bit pixel becomes black or white.
TEST_F(RawImageTest, GreyAndOneBitImagesExpandToThreeEqualBytes) {
    PIX* grey = pixCreate(2, 1, 8);
    pixSetPixel(grey, 0, 0, 0);
    pixSetPixel(grey, 1, 0, 200);
    // Ownership passes to PixPtr only after the pixels are set; the raw pointer stays in use for
    // writing.
    const PixPtr greyOwner(grey);
    test::WriteImage(m_folder / "grey.png", grey, IFF_PNG, 300);
    EXPECT_EQ((Bytes{0, 0, 0, 200, 200, 200}),
              LoadRawImage((m_folder / "grey.png").string()).bytes);

    // Only the middle pixel is set, so it alone comes back as 0,0,0 and both neighbours as white.
    PIX* bits = pixCreate(3, 1, 1);  // 1 is black
    pixSetPixel(bits, 1, 0, 1);
    const PixPtr bitsOwner(bits);
    for (const auto& [name, format] :
         {std::pair{"bits.png", IFF_PNG}, {"bits.pbm", IFF_PNM}, {"bits.tif", IFF_TIFF_G4}}) {
        // The G4 TIFF case needs TIFF support; the PNG and PBM cases still run without it.
        if (format == IFF_TIFF_G4 && !test::kTiffAndJpeg) {
            continue;
        }
        test::WriteImage(m_folder / name, bits, format, 300);
        EXPECT_EQ((Bytes{255, 255, 255, 0, 0, 0, 255, 255, 255}),
                  LoadRawImage((m_folder / name).string()).bytes)
            << name;
    }
}

// Each case pairs a stored resolution with the one expected: 72 and 1200 are kept, while 0, 50 and
// 2400 fall back to 300.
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

// A file that cannot be opened gets "cannot open" with the system's reason; one that opens but
// holds no image gets "cannot decode".
TEST_F(RawImageTest, UnreadableFilesGetOneMessageNamingTheFile) {
    const auto missing = (m_folder / "missing.png").string();
    EXPECT_THROW_MSG(LoadRawImage(missing), std::runtime_error,
                     "cannot open image \"" + missing + "\": No such file or directory");

    const auto text = (m_folder / "notes.png").string();
    std::ofstream(text) << "not an image";
    EXPECT_THROW_MSG(LoadRawImage(text), std::runtime_error,
                     "cannot decode image \"" + text + kNotAnImage);

    const auto empty = (m_folder / "empty.png").string();
    // The temporary stream creates a zero-byte file.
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
    // 40 bytes keep the 8-byte signature and the 25-byte header chunk (length, type, 13 data
    // bytes, CRC) and only 7 bytes of whatever follows.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);
    EXPECT_THROW_MSG(LoadRawImage(cut), std::runtime_error,
                     "cannot decode image \"" + cut + kNotAnImage);

#ifdef _WIN32
    // The Windows C runtime refuses to open a folder at all.
    EXPECT_THROW_MSG(LoadRawImage(m_folder.string()), std::runtime_error,
                     "cannot open image \"" + m_folder.string() + "\": Permission denied");
#else
    // Outside Windows a folder opens, so it fails as an undecodable image.
    EXPECT_THROW_MSG(LoadRawImage(m_folder.string()), std::runtime_error,
                     "cannot decode image \"" + m_folder.string() + kNotAnImage);
#endif
}

// Whatever the format, a page larger than the worker reads is refused from its header, before a
// pixel is decoded; headers without data show it, as decoding them would fail otherwise.
TEST_F(RawImageTest, PagesLargerThanTheWorkerReadsAreRefusedFromTheirHeaders) {
    // The limits every refusal message ends with.
    const std::string limits = " (it reads at most 32768 per side and 75,000,000 in all)";
    // A P4 file packs 8 pixels to a byte and pads each row to a whole byte, so a 32769-pixel row
    // needs 4097 bytes; with its data complete, only the width can be the reason for refusal.
    std::string pnm32769 = "P4\n32769 1\n";
    pnm32769 += std::string(4097, '\0');
    // many.pbm keeps both sides under 32768 but has 10000 × 7501 = 75,010,000 pixels, just over
    // the total. In frames.gif each 40,000,000-pixel frame fits, but two make 80,000,000, so the
    // total counts every frame.
    const struct {
        const char* file;
        std::string bytes;
        std::string size;  // what the message says
    } cases[] = {
        {"bomb.png", PngHeaderOnly(60000, 60000), "60000 x 60000 pixels"},
        {"wide.png", PngHeaderOnly(32769, 1), "32769 x 1 pixels"},
        {"tall.pbm", "P4\n1 32769\n" + std::string(64, '\0'), "1 x 32769 pixels"},
        {"wide.pbm", pnm32769, "32769 x 1 pixels"},
        {"many.pbm", "P4\n10000 7501\n", "10000 x 7501 pixels"},
        {"bomb.gif", GifFrames({{60000, 60000}}), "60000 x 60000 pixels"},
        {"frames.gif", GifFrames({{8000, 5000}, {8000, 5000}}),
         "8000 x 5000 pixels in its first frame, 80,000,000 in all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = (m_folder / c.file).string();
        WriteBytes(path, c.bytes);
        // Counting still reports one page for a file that loading refuses.
        EXPECT_EQ(1, CountImagePages(path));  // counting decodes nothing either
        EXPECT_THROW_MSG(LoadRawImage(path), std::runtime_error,
                         "image \"" + path + "\" is too large for the worker: " + c.size + limits);
    }
    // 32768 pixels need exactly 4096 bytes per row; this width is at the limit and must load.
    std::string pnm32768 = "P4\n32768 1\n";
    pnm32768 += std::string(4096, '\0');
    WriteBytes(m_folder / "widest.pbm", pnm32768);
    EXPECT_EQ(32768, LoadRawImage((m_folder / "widest.pbm").string()).width);

    if (test::kTiffAndJpeg) {
        // A real G4 TIFF one pixel too wide, written by leptonica rather than by hand.
        const PixPtr wide(pixCreate(32769, 8, 1));
        const auto tiff = (m_folder / "wide.tif").string();
        ASSERT_EQ(0, pixWriteTiff(tiff.c_str(), wide.get(), IFF_TIFF_G4, "w"));
        EXPECT_THROW_MSG(
            LoadRawImage(tiff), std::runtime_error,
            "image \"" + tiff + "\" is too large for the worker: 32769 x 8 pixels" + limits);
    }
}

// A TIFF whose list of pages breaks off is counted as far as it goes, with a warning; a page
// whose pixels cannot be read is named as a damaged page of a TIFF.
TEST_F(RawImageTest, DamagedTiffsAreNamedAsSuch) {
    if (!test::kTiffAndJpeg) {
        GTEST_SKIP() << test::kNoTiffAndJpeg;
    }
    const Rgba pixels[] = {{9, 9, 9, 255}, {8, 8, 8, 255}, {7, 7, 7, 255}};
    const auto intact = m_folder / "intact.tif";
    // "w" creates the file and the "a" write below appends a second page, giving two directories
    // in the chain.
    ASSERT_EQ(0, pixWriteTiff(intact.string().c_str(),
                              test::MakeColourPix(3, 1, pixels, false).get(), IFF_TIFF_ZIP, "w"));
    ASSERT_EQ(0, pixWriteTiff(intact.string().c_str(),
                              test::MakeColourPix(1, 2, pixels, false).get(), IFF_TIFF_ZIP, "a"));
    const std::string bytes = ReadBytes(intact);
    // "II" marks a little-endian TIFF, the only byte order the helpers above read.
    ASSERT_EQ("II", bytes.substr(0, 2));
    const std::vector<std::size_t> directories = TiffDirectories(bytes);
    ASSERT_EQ(2u, directories.size());

    // Warnings go to this stream; an intact file must write none.
    std::ostringstream quiet;
    EXPECT_EQ(2, CountImagePages(intact.string(), quiet));
    EXPECT_EQ("", quiet.str());

    // Offset of a directory's link field: past the 2-byte count and 12 bytes per entry.
    const auto linkOf = [&](std::size_t directory) {
        return directory + 2 + 12 * LittleEndianAt(bytes, directory, 2);
    };
    // One link points far past the end of the file, the other into the 8-byte header.
    const struct {
        const char* name;
        std::uint32_t link;  // where the first directory says the second one is
    } chains[] = {{"past the end", 0x7FFFFFF0}, {"into the header", 2}};
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.name);
        std::string broken = bytes;
        // Only the first directory's link changes, so page 1 stays readable and counting stops
        // after it with a warning.
        PutLittleEndian32(broken, linkOf(directories[0]), chain.link);
        const auto path = (m_folder / "broken.tif").string();
        WriteBytes(path, broken);
        std::ostringstream warnings;
        EXPECT_EQ(1, CountImagePages(path, warnings));
        EXPECT_EQ("ocr-make-job: warning: the list of pages of TIFF image \"" + path +
                      "\" breaks off after page 1; any later page is lost\n",
                  warnings.str());
    }

    std::string damaged = bytes;
    // Scans the second directory's entries, which lie between its count and its link.
    for (std::size_t entry = directories[1] + 2; entry < linkOf(directories[1]); entry += 12) {
        // Asserting a count of 1 means the entry's value field at entry + 8 holds the single
        // offset itself; pointing it past the end leaves the directory valid but its pixels
        // unreadable.
        if (LittleEndianAt(bytes, entry, 2) == 273) {  // where the page's pixels are
            ASSERT_EQ(1u, LittleEndianAt(bytes, entry + 4, 4));
            PutLittleEndian32(damaged, entry + 8, 0x7FFFFFF0);
        }
    }
    const auto path = (m_folder / "damaged.tif").string();
    WriteBytes(path, damaged);
    // Page 1 still decodes; only page 2 raises the damaged-page message.
    EXPECT_EQ(3, LoadRawImage(path, 1).width);
    EXPECT_THROW_MSG(LoadRawImage(path, 2), std::runtime_error,
                     "cannot decode page 2 of TIFF image \"" + path +
                         "\": its pixels cannot be read (damaged, or compressed in a form this "
                         "build lacks)");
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

    // Single-page files of each format, a TIFF among them, must each count one page and load page
    // 1 at the 3-pixel width.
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
    // The second page is 1 × 2, its pixels read top first: grey 9, then grey 8.
    const RawImage second = LoadRawImage(tiff, 2);
    EXPECT_EQ(1, second.width);
    EXPECT_EQ(2, second.height);
    EXPECT_EQ((Bytes{9, 9, 9, 8, 8, 8}), second.bytes);

    // Asking past the last page names the count, with "page" in the singular for one.
    EXPECT_THROW_MSG(LoadRawImage(tiff, 3), std::runtime_error,
                     "no page 3 in image \"" + tiff + "\": it has 2 pages");
    const auto png = (m_folder / "one.png").string();
    EXPECT_THROW_MSG(LoadRawImage(png, 2), std::runtime_error,
                     "no page 2 in image \"" + png + "\": it has 1 page");

    const auto text = (m_folder / "notes.tif").string();
    std::ofstream(text) << "not an image";
    // Counting reports the same open and decode messages as loading.
    EXPECT_THROW_MSG(CountImagePages(text), std::runtime_error,
                     "cannot decode image \"" + text + kNotAnImage);
    const auto missing = (m_folder / "missing.tif").string();
    EXPECT_THROW_MSG(CountImagePages(missing), std::runtime_error,
                     "cannot open image \"" + missing + "\": No such file or directory");
}

}  // namespace
}  // namespace orv::tools
