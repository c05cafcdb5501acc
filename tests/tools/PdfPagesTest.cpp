#include <allheaders.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "page_layout/LeptonicaHandles.h"
#include "tests/tools/ConvertTools.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 600;
constexpr int kHeight = 400;

// A page with something of every kind a scan holds: dark print, a mid grey and, in colour,
// a red patch.
PixPtr PrintedPage(int depth, int dpi) {
    PixPtr page(pixCreate(kWidth, kHeight, 32));
    pixSetAllArbitrary(page.get(), 0xFFFFFF00);
    BOX* text = boxCreate(40, 40, 300, 30);
    BOX* shade = boxCreate(40, 120, 200, 60);
    BOX* patch = boxCreate(300, 200, 120, 80);
    pixSetInRectArbitrary(page.get(), text, 0x10101000);
    pixSetInRectArbitrary(page.get(), shade, 0x80808000);
    pixSetInRectArbitrary(page.get(), patch, 0xD0202000);
    boxDestroy(&text);
    boxDestroy(&shade);
    boxDestroy(&patch);
    PixPtr converted(depth == 32  ? pixClone(page.get())
                     : depth == 8 ? pixConvertRGBToLuminance(page.get())
                                  : pixConvertTo1(page.get(), 128));
    pixSetResolution(converted.get(), dpi, dpi);
    return converted;
}

// The rows of `pdfimages -list` without the object number, which rewriting may change.
std::vector<std::string> ImageRows(const fs::path& pdf) {
    const ProcessOutcome list = RunCommand("pdfimages -list " + Quoted(pdf.string()));
    EXPECT_EQ(0, list.status) << list.console;
    std::vector<std::string> rows;
    std::istringstream lines(list.console);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);  // heading and rule
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string row;
        std::string field;
        for (int column = 0; fields >> field; ++column) {
            if (column != 10 && column != 11) {  // object ID, generation
                row += field + " ";
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// The "enc" column of each image: how its data is compressed.
std::vector<std::string> Encodings(const fs::path& pdf) {
    std::vector<std::string> encodings;
    for (const std::string& row : ImageRows(pdf)) {
        std::istringstream fields(row);
        std::string field;
        for (int column = 0; column <= 8 && fields >> field; ++column) {
        }
        encodings.push_back(field);
    }
    return encodings;
}

// The raw data of every stream in the PDF, as stored (still compressed), in no order.
std::multiset<std::string> StoredStreams(const fs::path& pdf) {
    const ProcessOutcome json =
        RunCommand("qpdf --json=2 --json-key=qpdf --json-stream-data=inline --decode-level=none " +
                   Quoted(pdf.string()) + " -");
    EXPECT_EQ(0, json.status);
    rapidjson::Document document;
    document.Parse(json.console.c_str());
    std::multiset<std::string> streams;
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("qpdf")) {
        ADD_FAILURE() << "qpdf --json gave no document";
        return streams;
    }
    for (const auto& object : document["qpdf"][1].GetObject()) {
        if (object.value.IsObject() && object.value.HasMember("stream")) {
            streams.insert(object.value["stream"]["data"].GetString());
        }
    }
    return streams;
}

bool SamePixels(PIX* a, PIX* b) {
    const PixPtr a32(pixConvertTo32(a));
    const PixPtr b32(pixConvertTo32(b));
    l_int32 same = 0;
    return a32 && b32 && pixEqual(a32.get(), b32.get(), &same) == 0 && same;
}

std::string PageSize(const fs::path& pdf, int page) {
    const ProcessOutcome info = RunCommand("pdfinfo -f " + std::to_string(page) + " -l " +
                                           std::to_string(page) + " " + Quoted(pdf.string()));
    const auto at = info.console.find("size:");
    return at == std::string::npos
               ? info.console
               : info.console.substr(at + 5, info.console.find(" pts", at) - at - 5);
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
}

class PdfPagesTest : public ConvertTest {};

// Each kind of image goes in as PDF holds it without loss, and as small: a JPEG's own bytes,
// bilevel pages as Group 4, the rest compressed with Flate, transparent parts on white. Each
// page is the image's size at its resolution and carries its words.
TEST_F(PdfPagesTest, ImagesKeepTheirPixelsTheirJpegBytesAndTheirSize) {
    const std::function<PixPtr()> transparent = [] {
        PixPtr page(pixConvertTo32(PrintedPage(32, 300).get()));
        pixSetSpp(page.get(), 4);
        pixSetAllArbitrary(page.get(), 0x20406000);  // every pixel transparent dark blue
        pixSetResolution(page.get(), 300, 300);
        return page;
    };
    const struct {
        const char* name;
        const char* file;
        int format;
        std::function<PixPtr()> page;
        std::string options;
        const char* encoding;  // pdfimages' name of the compression
        const char* size;      // the page in points
    } cases[] = {
        {"colour JPEG", "colour.jpg", IFF_JFIF_JPEG, [] { return PrintedPage(32, 300); }, "",
         "jpeg", "144 x 96"},
        {"grey JPEG", "grey.jpg", IFF_JFIF_JPEG, [] { return PrintedPage(8, 300); }, "", "jpeg",
         "144 x 96"},
        {"bilevel PNG", "bilevel.png", IFF_PNG, [] { return PrintedPage(1, 300); }, "", "ccitt",
         "144 x 96"},
        {"grey PNG at 150 dpi", "grey.png", IFF_PNG, [] { return PrintedPage(8, 150); }, "",
         "image", "288 x 192"},
        {"colour PNG, --dpi 200", "colour.png", IFF_PNG, [] { return PrintedPage(32, 300); },
         "--dpi 200", "image", "216 x 144"},
        {"palette PNG", "palette.png", IFF_PNG,
         [] { return PixPtr(pixConvertRGBToColormap(PrintedPage(32, 300).get(), 1)); }, "", "image",
         "144 x 96"},
        {"bilevel TIFF", "bilevel.tif", IFF_TIFF_G4, [] { return PrintedPage(1, 300); }, "",
         "ccitt", "144 x 96"},
        {"BMP without resolution", "grey.bmp", IFF_BMP, [] { return PrintedPage(8, 0); }, "",
         "image", "144 x 96"},
        {"transparent PNG", "transparent.png", IFF_PNG, transparent, "", "image", "144 x 96"},
        {"palette PNG with a transparent colour", "clear.png", IFF_PNG,
         [] {
             PixPtr page(pixConvertRGBToColormap(PrintedPage(32, 300).get(), 1));
             PIXCMAP* colours = pixGetColormap(page.get());
             l_int32 dark = 0;
             pixcmapGetNearestIndex(colours, 0x10, 0x10, 0x10, &dark);
             pixcmapSetAlpha(colours, dark, 0);
             return page;
         },
         "", "image", "144 x 96"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path input = m_folder / c.file;
        const PixPtr page = c.page();
        ASSERT_NE(nullptr, page);
        ASSERT_EQ(0, pixWrite(input.c_str(), page.get(), c.format));
        const fs::path pdf = m_folder / (std::string(c.file) + ".pdf");
        const OCRPage words = LinesOfWords({{"Scanned", "page"}});
        const ProcessOutcome run =
            ConvertTo("pdf", {WriteResult("words.json", words)}, input, pdf, c.options);
        ASSERT_EQ(0, run.status) << run.console;

        EXPECT_EQ(std::vector<std::string>{c.encoding}, Encodings(pdf));
        EXPECT_EQ(c.size, Trim(PageSize(pdf, 1)));
        // About the input's size, plus a few kilobytes of font and text; pixels laid on white
        // are compressed anew, and may take more.
        if (pixGetSpp(PixPtr(pixRead(input.c_str())).get()) != 4) {
            EXPECT_LE(fs::file_size(pdf), fs::file_size(input) * 11 / 10 + 4096);
        }
        const std::vector<std::vector<BoxedWord>> found = PdfWords(pdf, kWidth * 72.0 / 144);
        ASSERT_EQ(1u, found.size());
        EXPECT_EQ(2u, found[0].size());

        // What pdfimages takes out is what the input held: its bytes for a JPEG, else its
        // pixels, with transparent ones white.
        const ProcessOutcome extract = RunCommand("pdfimages -j -png " + Quoted(pdf.string()) +
                                                  " " + Quoted((m_folder / "out").string()));
        ASSERT_EQ(0, extract.status) << extract.console;
        if (c.format == IFF_JFIF_JPEG) {
            EXPECT_EQ(ReadWholeFile(input), ReadWholeFile(m_folder / "out-000.jpg"));
        } else {
            const PixPtr extracted(pixRead((m_folder / "out-000.png").c_str()));
            ASSERT_NE(nullptr, extracted);
            PixPtr expected(pixRead(input.c_str()));  // as the worker reads it
            if (pixGetSpp(expected.get()) == 4) {
                expected.reset(pixAlphaBlendUniform(expected.get(), 0xFFFFFF00));
            }
            EXPECT_TRUE(SamePixels(expected.get(), extracted.get()));
        }
        for (const fs::path& made : fs::directory_iterator(m_folder)) {
            if (made.filename().string().rfind("out-", 0) == 0) {
                fs::remove(made);
            }
        }
    }
}

// Pages of a PDF input stay what they were, whether read or not, turned by /Rotate or not; the
// words of the pages read lie over their boxes on the pages as pdftoppm renders them.
TEST_F(PdfPagesTest, PdfPagesRenderAsBeforeWithTheWordsOnThePagesRead) {
    const fs::path first = m_folder / "first.png";
    const fs::path second = m_folder / "second.png";
    ASSERT_EQ(0, pixWrite(first.c_str(), PrintedPage(8, 300).get(), IFF_PNG));
    ASSERT_EQ(0, pixWrite(second.c_str(), PrintedPage(32, 150).get(), IFF_PNG));
    const fs::path upright = m_folder / "upright.pdf";
    const fs::path input = m_folder / "in put.pdf";
    for (const std::string& command :
         {"img2pdf --crop-border 10pt " + Quoted(first.string()) + " " + Quoted(second.string()) +
              " -o " + Quoted(upright.string()),
          "qpdf " + Quoted(upright.string()) + " --rotate=+90:2 --stream-data=uncompress " +
              Quoted(input.string())}) {
        const ProcessOutcome made = RunCommand(command + " 2>&1");
        ASSERT_EQ(0, made.status) << made.console;
    }
    // Its streams are stored uncompressed, so that any change to them shows, and a crop box
    // lies within each page's media box. At 300 dpi pdftoppm renders (the media box of) page 1 at
    // 600 x 400 pixels, and page 2, twice as large and turned a quarter, at 800 x 1200.
    const OCRPage firstWords = LinesOfWords({{"first", "page"}, {"second", "line"}});
    const OCRPage secondWords = LinesOfWords({{"turned", "page"}});
    const fs::path firstResult = WriteResult("first.json", firstWords);
    const fs::path secondResult = WriteResult("second.json", secondWords);

    const struct {
        const char* name;
        std::vector<fs::path> results;
        std::vector<std::vector<BoxedWord>> words;
    } cases[] = {
        {"both pages read",
         {firstResult, secondResult},
         {ResultWords(firstWords, kHeight), ResultWords(secondWords, 1200)}},
        {"second page not read", {firstResult, "-"}, {ResultWords(firstWords, kHeight), {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pdf = m_folder / "out put.pdf";
        const ProcessOutcome run = ConvertTo("pdf", c.results, input, pdf);
        ASSERT_EQ(0, run.status) << run.console;
        const ProcessOutcome check = RunCommand("qpdf --check " + Quoted(pdf.string()) + " 2>&1");
        EXPECT_EQ(0, check.status) << check.console;
        EXPECT_EQ(ImageRows(input), ImageRows(pdf));
        // Content, images and everything else of the input stay byte for byte as they were.
        const std::multiset<std::string> inputStreams = StoredStreams(input);
        const std::multiset<std::string> outputStreams = StoredStreams(pdf);
        EXPECT_FALSE(inputStreams.empty());
        EXPECT_TRUE(std::includes(outputStreams.begin(), outputStreams.end(), inputStreams.begin(),
                                  inputStreams.end()));

        const std::vector<std::vector<BoxedWord>> found = PdfWords(pdf, 300);
        ASSERT_EQ(2u, found.size());
        for (std::size_t page = 0; page < 2; ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            ExpectSameWords(InBoxOrder(c.words[page]), InBoxOrder(found[page]), 0.1);
        }

        for (const char* side : {"before", "after"}) {
            const fs::path pdfFile = std::string(side) == "before" ? input : pdf;
            const ProcessOutcome render =
                RunCommand("pdftoppm -r 100 " + Quoted(pdfFile.string()) + " " +
                           Quoted((m_folder / side).string()) + " 2>&1");
            ASSERT_EQ(0, render.status) << render.console;
        }
        for (const char* page : {"-1.ppm", "-2.ppm"}) {
            SCOPED_TRACE(page);
            const std::string before = ReadWholeFile(m_folder / (std::string("before") + page));
            EXPECT_FALSE(before.empty());
            EXPECT_TRUE(before == ReadWholeFile(m_folder / (std::string("after") + page)));
        }
    }
}

}  // namespace
}  // namespace orv::test
