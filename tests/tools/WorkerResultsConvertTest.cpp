/*
 * Reads real test pages with the real worker once per suite and checks what the converter makes of
 * those results. SetUpTestSuite writes a PNG page, a two-page PDF, a two-page TIFF, and takes a
 * Russian and a Chinese page. Read then turns each page into a job with ocr-make-job, runs the
 * worker on it, and keeps each result file with its parsed page and the height of the page's
 * bitmap. The tests pass these results to Convert for PDF, hOCR and ALTO and compare the words and
 * boxes read back from each output with the words of the results.
 */
#include <allheaders.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "page_layout/LeptonicaHandles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/tools/ConvertTools.h"
#include "tools/ResultReader.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

const std::string kPagesDir = ORV_TEST_PAGES_DIR;

// The top of a committed test page, as a small page of its own at 300 dpi.
PixPtr SmallPage(const std::string& name, int rows, int depth) {
    // Unlike the SmallPage of the batch tests, this one can also make a 1-bit page, which the
    // G4-compressed TIFF page needs.
    const PixPtr whole(pixRead((kPagesDir + "/" + name).c_str()));
    EXPECT_NE(nullptr, whole) << name;
    BOX* top = boxCreate(0, 0, pixGetWidth(whole.get()), rows);
    const PixPtr clipped(pixClipRectangle(whole.get(), top, nullptr));
    boxDestroy(&top);
    // Depth 1 thresholds the page at 128; any other depth gives 8-bit grey.
    PixPtr page(depth == 1 ? pixConvertTo1(clipped.get(), 128) : pixConvertTo8(clipped.get(), 0));
    pixSetResolution(page.get(), 300, 300);
    return page;
}

// A document, the worker's result of each of its pages, and the size of the pages' bitmaps.
struct ReadDocument {
    // results and pages run in step, one entry per result file found; heights has one entry per
    // page read, 0 when the bitmap could not be read. The PDF test asserts that both counts match,
    // so each page must yield exactly one result.
    fs::path input;
    std::vector<fs::path> results;
    std::vector<OCRPage> pages;
    std::vector<int> heights;
};

// The worker reads each page of an image, a two-page PDF, a two-page TIFF, a Russian and a
// Chinese page once, as ocr-batch has it read: a PDF page rendered by pdftoppm at 300 dpi, the
// job made by ocr-make-job with its defaults.
class WorkerResultsConvertTest : public ::testing::Test {
  protected:
    // Runs once before all tests of the suite, so every test compares against the same results.
    static void SetUpTestSuite() {
        s_scratch = std::make_unique<ScratchFolder>("orv-convert");
        s_folder = s_scratch->Path();
        const fs::path in = s_folder / "in";
        fs::create_directories(in);
        const PixPtr german = SmallPage("german.png", 300, 8);
        const PixPtr table = SmallPage("table.png", 400, 8);
        const PixPtr letters = SmallPage("font_sizes.png", 260, 8);
        pixWrite((in / "german.png").c_str(), german.get(), IFF_PNG);
        pixWrite((in / "p1.png").c_str(), table.get(), IFF_PNG);
        pixWrite((in / "p2.png").c_str(), letters.get(), IFF_PNG);
        // img2pdf joins the two PNGs into doc.pdf, one page each.
        RunCommand("img2pdf " + Quoted((in / "p1.png").string()) + " " +
                   Quoted((in / "p2.png").string()) + " -o " + Quoted((in / "doc.pdf").string()));
        const std::string tiff = (in / "scan.tif").string();
        // Mode "w" starts the TIFF with a 1-bit G4 page; mode "a" appends the grey table page
        // compressed with ZIP.
        pixWriteTiff(tiff.c_str(), SmallPage("german.png", 300, 1).get(), IFF_TIFF_G4, "w");
        pixWriteTiff(tiff.c_str(), table.get(), IFF_TIFF_ZIP, "a");
        // The order is relied on: the Cyrillic and Chinese test looks up the Russian page at index
        // 3 and the Chinese page at index 4.
        s_documents = {Read(in / "german.png", 1, "eng deu"), Read(in / "doc.pdf", 2, "eng"),
                       Read(in / "scan.tif", 2, "eng deu"),
                       Read(kPagesDir + "/lang_russian_small.png", 1, "rus"),
                       Read(kPagesDir + "/lang_chinese_simplified_small.png", 1, "chi_sim")};
    }

    // Dropping the ScratchFolder removes the folder with every job and result.
    static void TearDownTestSuite() { s_scratch.reset(); }

    static ReadDocument Read(const fs::path& input, int pages, const std::string& language) {
        ReadDocument document;
        document.input = input;
        const bool pdf = input.extension() == ".pdf";
        for (int page = 1; page <= pages; ++page) {
            // One work folder per page, named after the input and the page number, such as "doc-2"
            // for the PDF's second page.
            const fs::path work = s_folder / (input.stem().string() + "-" + std::to_string(page));
            fs::create_directories(work);
            std::string image = Quoted(input.string());
            std::string options = " --lang " + Quoted(language);
            // A PDF page is first rendered at 300 dpi into work/page.ppm; -singlefile keeps
            // pdftoppm from appending a page number to that name.
            if (pdf) {
                RunCommand("pdftoppm -r 300 -f " + std::to_string(page) + " -l " +
                           std::to_string(page) + " -singlefile " + image + " " +
                           Quoted((work / "page").string()));
                image = Quoted((work / "page.ppm").string());
            } else if (pages > 1) {
                options += " --page " + std::to_string(page);
            }
            const ProcessOutcome job =
                RunCommand(Quoted(std::string(ORV_TOOLS_DIR) + "/ocr-make-job") + " " + image +
                           " " + Quoted(work.string()) + options);
            // The job file's path is the first line ocr-make-job prints.
            const std::string jobPath = job.console.substr(0, job.console.find('\n'));
            RunCommand("OMP_THREAD_LIMIT=1 " + Quoted(ORV_WORKER) + " " + Quoted(jobPath));
            // Results are found by the 12-character ".result.json" ending of their file names.
            for (const fs::path& file : fs::directory_iterator(work)) {
                if (file.string().size() > 12 &&
                    file.string().compare(file.string().size() - 12, 12, ".result.json") == 0) {
                    document.results.push_back(file);
                    document.pages.push_back(tools::ReadResultFile(file.string()));
                }
            }
            // The height is taken from the rendered PPM for a PDF page and from the input file
            // itself otherwise.
            const PixPtr bitmap(pixRead(pdf ? (work / "page.ppm").c_str() : input.c_str()));
            document.heights.push_back(bitmap ? pixGetHeight(bitmap.get()) : 0);
        }
        return document;
    }

    // The result files go to the converter in their order, with the original document as --input.
    ProcessOutcome ConvertDocument(const ReadDocument& document, const std::string& format,
                                   const fs::path& output) {
        std::string arguments;
        for (const fs::path& result : document.results) {
            arguments += Quoted(result.string()) + " ";
        }
        return Convert(arguments + "--to " + format + " --input " +
                       Quoted(document.input.string()) + " -o " + Quoted(output.string()));
    }

    static std::unique_ptr<ScratchFolder> s_scratch;
    static fs::path s_folder;
    static std::vector<ReadDocument> s_documents;
};

// Definitions of the static members shared by the suite; SetUpTestSuite fills them.
std::unique_ptr<ScratchFolder> WorkerResultsConvertTest::s_scratch;
fs::path WorkerResultsConvertTest::s_folder;
std::vector<ReadDocument> WorkerResultsConvertTest::s_documents;

// Every page read has its result, the words of the PDF that pdftotext finds are the results'
// words over their boxes, and the file passes qpdf's check.
TEST_F(WorkerResultsConvertTest, PdfHoldsTheWordsOfTheResultsOverTheirBoxes) {
    for (const ReadDocument& document : s_documents) {
        SCOPED_TRACE(document.input.string());
        ASSERT_EQ(document.heights.size(), document.pages.size());
        const fs::path pdf = s_folder / (document.input.stem().string() + ".pdf");
        const ProcessOutcome run = ConvertDocument(document, "pdf", pdf);
        ASSERT_EQ(0, run.status) << run.console;
        const ProcessOutcome check = RunCommand("qpdf --check " + Quoted(pdf.string()) + " 2>&1");
        EXPECT_EQ(0, check.status) << check.console;
        // The words are read back from the PDF at 300 dpi, the resolution the pages were rendered
        // and read at.
        const std::vector<std::vector<BoxedWord>> found = PdfWords(pdf, 300);
        ASSERT_EQ(document.pages.size(), found.size());
        for (std::size_t page = 0; page < found.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            const std::vector<BoxedWord> expected =
                ResultWords(document.pages[page], document.heights[page]);
            EXPECT_FALSE(expected.empty());
            // Both lists are put in box order before they are compared, so the order in which
            // words are read back from the PDF does not matter; they may differ by a tolerance of
            // 0.1.
            ExpectSameWords(InBoxOrder(expected), InBoxOrder(found[page]), 0.1);
        }
    }
}

// The Russian and the Chinese page are found by their words.
TEST_F(WorkerResultsConvertTest, CyrillicAndChinesePagesAreFoundByTheirWords) {
    const struct {
        std::size_t document;
        std::vector<std::string> words;
    } cases[] = {
        {3, {"деревне", "автобус", "снегом"}},
        {4, {"图书馆", "阅览室", "学校"}},
    };
    for (const auto& c : cases) {
        const ReadDocument& document = s_documents[c.document];
        SCOPED_TRACE(document.input.string());
        const fs::path pdf = s_folder / (document.input.stem().string() + "-search.pdf");
        ASSERT_EQ(0, ConvertDocument(document, "pdf", pdf).status);
        // The extracted text has its spaces and newlines removed, so a word is still found when
        // pdftotext splits it or breaks it across lines.
        std::string text = RunCommand("pdftotext " + Quoted(pdf.string()) + " -").console;
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](char ch) { return ch == ' ' || ch == '\n'; }),
                   text.end());
        for (const std::string& word : c.words) {
            EXPECT_NE(std::string::npos, text.find(word)) << word << " in " << text;
        }
    }
}

// hOCR and ALTO carry the results' words and boxes, page by page, in the results' order.
TEST_F(WorkerResultsConvertTest, HocrAndAltoCarryTheResultsWordsAndBoxes) {
    for (const ReadDocument& document : s_documents) {
        SCOPED_TRACE(document.input.string());
        const fs::path hocr = s_folder / (document.input.stem().string() + ".hocr");
        const fs::path alto = s_folder / (document.input.stem().string() + ".alto.xml");
        ASSERT_EQ(0, ConvertDocument(document, "hocr", hocr).status);
        ASSERT_EQ(0, ConvertDocument(document, "alto", alto).status);
        const std::vector<std::vector<BoxedWord>> hocrPages = HocrWords(hocr);
        const std::vector<std::vector<BoxedWord>> altoPages = AltoWords(alto);
        ASSERT_EQ(document.pages.size(), hocrPages.size());
        ASSERT_EQ(document.pages.size(), altoPages.size());
        for (std::size_t page = 0; page < document.pages.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            const std::vector<BoxedWord> expected =
                ResultWords(document.pages[page], document.heights[page]);
            // Unlike the PDF check, these compare in the results' own order and with a tolerance
            // of 0.
            ExpectSameWords(expected, hocrPages[page], 0.0);
            ExpectSameWords(expected, altoPages[page], 0.0);
        }
    }
}

}  // namespace
}  // namespace orv::test
