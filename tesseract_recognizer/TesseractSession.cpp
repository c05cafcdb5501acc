#include "tesseract_recognizer/TesseractSession.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/pageiterator.h>
#include <tesseract/publictypes.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <new>
#include <sstream>
#include <vector>

#include "idrs/ContentWalk.h"
#include "page_layout/DashedRules.h"
#include "page_layout/EngineErrors.h"
#include "page_layout/LabelColumns.h"
#include "page_layout/LineWordBoxes.h"
#include "page_layout/MissedInk.h"
#include "page_layout/PixelRect.h"
#include "page_layout/ReadingOrder.h"
#include "page_layout/RulingLines.h"
#include "page_layout/TableGrid.h"
#include "tesseract_recognizer/EngineSetup.h"
#include "tesseract_recognizer/LanguageChoice.h"
#include "tesseract_recognizer/PageReader.h"

namespace orv {
namespace {

// The page set on the engine for one call, with OpenMP kept serial; the engine's copy of the
// image and its results are cleared when the call ends, also when reading throws.
class PageOnEngine {
  public:
    PageOnEngine(tesseract::TessBaseAPI& api, const GreyPage& page, tesseract::PageSegMode mode)
        : m_api(api) {
        KeepOpenMpSerial();
        m_api.SetPageSegMode(mode);
        m_api.SetImage(page.pix.get());
        m_api.SetSourceResolution(static_cast<int>(page.AnalysisResolution()));
    }
    ~PageOnEngine() { m_api.Clear(); }
    PageOnEngine(const PageOnEngine&) = delete;
    PageOnEngine& operator=(const PageOnEngine&) = delete;

  private:
    tesseract::TessBaseAPI& m_api;
};

// The clockwise turn that makes the page upright: the orientation Tesseract gave most of the text
// area. (It turns all blocks of a page alike, but reports blocks of vertical text as turned.)
IDRS::PageOrientation PageTurn(tesseract::PageIterator& layout) {
    // Clockwise turns for Tesseract's orientations up, right, down and left (the way the tops of
    // the letters point).
    constexpr IDRS::PageOrientation kTurns[4] = {0, 270, 180, 90};
    double area[4] = {0, 0, 0, 0};
    layout.Begin();
    do {
        if (layout.Empty(tesseract::RIL_BLOCK) || !tesseract::PTIsTextType(layout.BlockType())) {
            continue;
        }
        tesseract::Orientation orientation = tesseract::ORIENTATION_PAGE_UP;
        tesseract::WritingDirection direction = tesseract::WRITING_DIRECTION_LEFT_TO_RIGHT;
        tesseract::TextlineOrder order = tesseract::TEXTLINE_ORDER_TOP_TO_BOTTOM;
        float deskew = 0;
        layout.Orientation(&orientation, &direction, &order, &deskew);
        // Checked as a number: the engine's value comes from its own data, not from the enum.
        const int turn = static_cast<int>(orientation);
        int left = 0, top = 0, right = 0, bottom = 0;
        if (layout.BoundingBox(tesseract::RIL_BLOCK, &left, &top, &right, &bottom) && turn >= 0 &&
            turn < 4) {
            area[turn] += static_cast<double>(right - left) * (bottom - top);
        }
    } while (layout.Next(tesseract::RIL_BLOCK));
    int best = 0;
    for (int i = 1; i < 4; ++i) {
        if (area[i] > area[best]) {
            best = i;
        }
    }
    return kTurns[best];
}

// Segmentation with layout analysis: the whole page, except for Korean (see ReadsHangul).
tesseract::PageSegMode LayoutModeFor(const std::string& models) {
    return ReadsHangul(models) ? tesseract::PSM_SINGLE_COLUMN : tesseract::PSM_AUTO;
}

// The grey level below which a pixel of the grey `pix` is ink when the sample band is placed: mid-
// grey, unless the page's ink is fainter than that on average (faded print, a pale scan), where
// mid-grey would find next to no ink and the sample would be blank; the page's own split between
// ink and paper then.
int InkThreshold(Pix* pix) {
    constexpr int kMidGrey = 128;
    l_int32 split = 0;
    l_int32 ink = 0;
    if (pixSplitDistributionFgBg(pix, 0.0f, 2, &split, &ink, nullptr, nullptr) != 0) {
        return kMidGrey;
    }
    return ink < kMidGrey ? kMidGrey : split;
}

// Rows of `page` from `top` on, `height` high: a band `inches` high (an inch holds some four to six
// lines of body text) across the middle of the rows that hold ink, widened to blank rows so that
// no line is cut; the whole inked height when that is smaller. Nothing when the page has no ink.
struct Band {
    int top = 0;
    int height = 0;
};
std::optional<Band> SampleBandOf(const GreyPage& page, int inches) {
    Pix* const pix = page.pix.get();
    const PixPtr binary(pixGetDepth(pix) == 1 ? pixClone(pix)
                                              : pixConvertTo1(pix, InkThreshold(pix)));
    if (binary == nullptr) {
        return std::nullopt;
    }
    NUMA* counts = pixCountPixelsByRow(binary.get(), nullptr);
    if (counts == nullptr) {
        return std::nullopt;
    }
    std::vector<bool> inked(static_cast<std::size_t>(std::max(0, numaGetCount(counts))));
    for (std::size_t y = 0; y < inked.size(); ++y) {
        l_int32 count = 0;
        numaGetIValue(counts, static_cast<l_int32>(y), &count);
        inked[y] = count > 0;
    }
    numaDestroy(&counts);
    const auto first = std::find(inked.begin(), inked.end(), true);
    if (first == inked.end()) {
        return std::nullopt;
    }
    const int top = static_cast<int>(first - inked.begin());
    const int bottom =
        static_cast<int>(inked.rend() - std::find(inked.rbegin(), inked.rend(), true));
    const int wanted = static_cast<int>(page.resolution) * inches;
    if (bottom - top <= wanted) {
        return Band{top, bottom - top};
    }
    // Out to the nearest blank row on each side, within half a band.
    int bandTop = top + (bottom - top - wanted) / 2;
    int bandBottom = bandTop + wanted;
    for (int reach = 0; reach < wanted / 2 && bandTop > top && inked[bandTop]; ++reach) {
        --bandTop;
    }
    for (int reach = 0; reach < wanted / 2 && bandBottom < bottom && inked[bandBottom - 1];
         ++reach) {
        ++bandBottom;
    }
    return Band{bandTop, bandBottom - bandTop};
}

// Pixels kept around a line read on its own: the recognizer's line image reaches a little beyond
// the ink, and must see the page there, not a cut edge.
constexpr int kLinePadding = 4;

// `area` (page pixels) clipped to `page`.
PixelRect CopyArea(const GreyPage& page, const PixelRect& area) {
    return PixelRect{std::max(0, area.left), std::max(0, area.top),
                     std::min(PixWidth(page.pix.get()), area.right),
                     std::min(PixHeight(page.pix.get()), area.bottom)};
}

// A copy of `area` (page pixels, clipped to the page: CopyArea) of `page`, at its resolutions;
// nothing for an empty area.
std::optional<GreyPage> CopyOf(const GreyPage& page, const PixelRect& area) {
    const PixelRect clipped = CopyArea(page, area);
    if (clipped.Empty()) {
        return std::nullopt;
    }
    BOX* box = boxCreate(clipped.left, clipped.top, clipped.Width(), clipped.Height());
    GreyPage copy;
    copy.pix = PixPtr(box != nullptr ? pixClipRectangle(page.pix.get(), box, nullptr) : nullptr);
    boxDestroy(&box);
    if (copy.pix == nullptr) {
        throw std::bad_alloc();
    }
    copy.resolution = page.resolution;
    copy.layoutResolution = page.layoutResolution;
    return copy;
}

}  // namespace

TesseractSession::TesseractSession(const std::string& folder, const std::string& models,
                                   unsigned int threads)
    : m_models(models) {
    SilenceLeptonica();
    m_api = LoadEngine(folder, models, DebugOutput::kRedirect);
    if (threads > 1 && models != "osd") {
        m_parallel = std::make_unique<ParallelReading>(folder, models, threads);
    }
}

TesseractSession::~TesseractSession() {
    m_api->End();
}

std::optional<OrientationFinding> TesseractSession::DetectOrientation(const GreyPage& page) {
    const PageOnEngine set(*m_api, page, tesseract::PSM_OSD_ONLY);
    int degrees = 0;
    float orientationConfidence = 0;
    const char* script = nullptr;
    float scriptConfidence = 0;
    const bool found = m_api->DetectOrientationScript(&degrees, &orientationConfidence, &script,
                                                      &scriptConfidence);
    if (!found) {
        return std::nullopt;
    }
    OrientationFinding finding;
    // Tesseract counts the page's turn the other way round.
    finding.degrees = static_cast<IDRS::PageOrientation>((360 - degrees % 360) % 360);
    finding.script = script != nullptr ? script : "";
    finding.confidence = orientationConfidence;
    finding.scriptConfidence = scriptConfidence;
    return finding;
}

IDRS::PageContentData TesseractSession::Read(const GreyPage& page, const ReadMode& mode) {
    const tesseract::PageSegMode segmentation =
        mode.analyseLayout ? LayoutModeFor(m_models) : tesseract::PSM_SINGLE_BLOCK;
    const bool split =
        m_parallel != nullptr && mode.recognizeText && segmentation == tesseract::PSM_AUTO;
    const PageOnEngine set(*m_api, page, segmentation);
    if (mode.recognizeText) {
        return ReadRecognized(page, split, nullptr);
    }
    const std::unique_ptr<tesseract::PageIterator> layout(m_api->AnalyseLayout());
    return layout != nullptr ? ReadLayout(*layout, page) : IDRS::PageContentData{};
}

UprightReading TesseractSession::ReadIfUpright(const GreyPage& page, const ReadMode& mode) {
    const bool split = m_parallel != nullptr && mode.recognizeText;
    const PageOnEngine set(*m_api, page, tesseract::PSM_AUTO_OSD);
    UprightReading reading;
    std::unique_ptr<tesseract::PageIterator> layout(m_api->AnalyseLayout());
    reading.degrees = layout != nullptr ? PageTurn(*layout) : 0;
    if (reading.degrees == 0) {
        if (mode.recognizeText) {
            // Recognition goes on from the layout already found.
            reading.content = ReadRecognized(page, split, std::move(layout));
        } else {
            reading.content =
                layout != nullptr ? ReadLayout(*layout, page) : IDRS::PageContentData{};
        }
    }
    return reading;
}

SampleBand TesseractSession::ReadSample(const GreyPage& page, int inches) {
    const std::optional<Band> band = SampleBandOf(page, inches);
    if (!band) {
        return SampleBand{};
    }
    // A copy of the band rather than a rectangle of the page: with a rectangle the line
    // recognizer crops its words from the whole image at the rectangle's coordinates.
    const std::optional<GreyPage> copy =
        CopyOf(page, PixelRect{0, band->top, PixWidth(page.pix.get()), band->top + band->height});
    if (!copy) {
        return SampleBand{};
    }
    const GreyPage& sample = *copy;
    const PageOnEngine set(*m_api, sample, LayoutModeFor(m_models));
    if (m_api->Recognize(nullptr) != 0) {
        RaiseEngineError(IDRS::kErrorEngineFailure, "TesseractSession::ReadSample", __LINE__);
    }
    SampleBand read;
    SampleReading& reading = read.reading;
    const std::unique_ptr<char[]> text(m_api->GetUTF8Text());
    reading.text = text != nullptr ? text.get() : "";
    reading.confidence = std::max(0, m_api->MeanTextConf());
    const std::unique_ptr<tesseract::ResultIterator> symbols(m_api->GetIterator());
    if (symbols != nullptr && !symbols->Empty(tesseract::RIL_SYMBOL)) {
        do {
            const std::unique_ptr<const char[]> symbol(symbols->GetUTF8Text(tesseract::RIL_SYMBOL));
            if (symbol != nullptr && symbol[0] != '\0') {
                reading.symbols.push_back(
                    SampleSymbol{symbol.get(), symbols->Confidence(tesseract::RIL_SYMBOL)});
            }
        } while (symbols->Next(tesseract::RIL_SYMBOL));
        // The band's lines as well, so that a page whose sample shows lines of another script is
        // read with both scripts' models at once.
        symbols->Begin();
        const IDRS::PageContentData lines =
            ReadPageContent(*symbols, symbols.get(), PageFrame{1, sample.resolution, nullptr});
        read.doubtful = FindDoubtfulLines(sample, lines);
    }
    return read;
}

std::vector<IDRS::WordData> TesseractSession::ReadLine(const GreyPage& page,
                                                       const IDRS::IDRS_RECT& box) {
    // The box in the page's pixels, out to whole pixels, with the padding; read from a copy, as
    // a sample is.
    const int scale = std::max(1, page.scale);
    const PixelRect area{box.left / scale - kLinePadding, box.top / scale - kLinePadding,
                         (box.right + scale - 1) / scale + kLinePadding,
                         (box.bottom + scale - 1) / scale + kLinePadding};
    const std::optional<GreyPage> line = CopyOf(page, area);
    std::vector<IDRS::WordData> words;
    if (!line) {
        return words;
    }
    // One pass of the line recognizer over the whole line, which finds the words itself: with
    // Tesseract's word finding first, words of letters whose capitals differ from the small ones
    // only in size ("стоимость") came out in capitals, read without the rest of the line.
    const PageOnEngine set(*m_api, *line, tesseract::PSM_RAW_LINE);
    if (m_api->Recognize(nullptr) != 0) {
        RaiseEngineError(IDRS::kErrorEngineFailure, "TesseractSession::ReadLine", __LINE__);
    }
    const std::unique_ptr<tesseract::ResultIterator> iterator(m_api->GetIterator());
    if (iterator == nullptr) {
        return words;
    }
    // Word boxes fitted to the ink of the copy (see LineWordBoxes.h), then placed on the page.
    const PixPtr binary(m_api->GetThresholdedImage());
    IDRS::PageContentData read = ReadPageContent(
        *iterator, iterator.get(), PageFrame{page.scale, page.resolution, binary.get()});
    IDRS::ForEachWord(read, [&words](IDRS::WordData& word) { words.push_back(std::move(word)); });
    std::vector<PixelRect> boxes;
    for (const IDRS::WordData& word : words) {
        boxes.push_back(PixelRect{word.box.left / scale, word.box.top / scale,
                                  word.box.right / scale, word.box.bottom / scale});
    }
    const PixelRect placed = CopyArea(page, area);
    const PixelRect lineOnCopy{box.left / scale - placed.left, box.top / scale - placed.top,
                               (box.right + scale - 1) / scale - placed.left,
                               (box.bottom + scale - 1) / scale - placed.top};
    const std::vector<PixelRect> fitted = FitLineWords(binary.get(), lineOnCopy, boxes);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const PixelRect& fit = fitted[i];
        words[i].box = ToIdrsRect(PixelRect{fit.left + placed.left, fit.top + placed.top,
                                            fit.right + placed.left, fit.bottom + placed.top},
                                  scale);
    }
    return words;
}

IDRS::PageContentData TesseractSession::ReadRecognized(
    const GreyPage& page, bool split, std::unique_ptr<tesseract::PageIterator> layout) {
    std::optional<PageReading> reading;
    if (split) {
        if (layout == nullptr) {
            layout.reset(m_api->AnalyseLayout());
        }
        if (layout != nullptr) {
            reading = m_parallel->Read(*m_api, std::move(layout), page);
        }
    }
    layout.reset();
    if (!reading) {
        reading = ReadWhole(page);
        if (!reading) {
            return IDRS::PageContentData{};
        }
    }
    return FinishPage(page, std::move(*reading), true);
}

std::optional<PageReading> TesseractSession::ReadWhole(const GreyPage& page) {
    if (m_api->Recognize(nullptr) != 0) {
        RaiseEngineError(IDRS::kErrorEngineFailure, "TesseractSession::Read", __LINE__);
    }
    const std::unique_ptr<tesseract::ResultIterator> iterator(m_api->GetIterator());
    if (iterator == nullptr) {
        return std::nullopt;
    }
    PageReading reading;
    reading.binary = PixPtr(m_api->GetThresholdedImage());
    reading.content = ReadPageContent(*iterator, iterator.get(),
                                      PageFrame{page.scale, page.resolution, reading.binary.get()});
    return reading;
}

void TesseractSession::ReadMissedInk(const GreyPage& page, const Pix* binary,
                                     const RulingLines& rules, IDRS::PageContentData& content) {
    const WordSet doubtful = DoubtfulWords(content);
    const InkSheet sheet = MakeInkSheet(page, FindMissedInk(binary, content, doubtful, rules,
                                                            page.scale, page.AnalysisResolution()));
    if (sheet.pix == nullptr) {
        return;
    }
    // Sparse text: the spots stand apart, in no order, with no layout of their own.
    m_api->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    m_api->SetImage(sheet.pix.get());
    m_api->SetSourceResolution(static_cast<int>(sheet.resolution));
    if (m_api->Recognize(nullptr) != 0) {
        return;  // the page as first read stands
    }
    const std::unique_ptr<tesseract::ResultIterator> iterator(m_api->GetIterator());
    if (iterator == nullptr) {
        return;
    }
    const PixPtr sheetBinary(m_api->GetThresholdedImage());
    // The sheet is read at the layout's resolution, but its pixels are the page's: font sizes
    // follow the page's resolution, as the host stated it.
    const IDRS::PageContentData read = ReadPageContent(
        *iterator, iterator.get(), PageFrame{1, page.resolution, sheetBinary.get()});
    AddSecondReading(content, read, sheet, page.scale, doubtful);
}

IDRS::PageContentData TesseractSession::ReadLayout(tesseract::PageIterator& layout,
                                                   const GreyPage& page) {
    layout.Begin();
    PageReading reading;
    reading.binary = PixPtr(m_api->GetThresholdedImage());
    reading.content = ReadPageContent(layout, nullptr,
                                      PageFrame{page.scale, page.resolution, reading.binary.get()});
    return FinishPage(page, std::move(reading), false);
}

IDRS::PageContentData TesseractSession::FinishPage(const GreyPage& page, PageReading reading,
                                                   bool recognized) {
    const RulingLines rules =
        FindRulingLines(page.pix.get(), page.scale, page.AnalysisResolution());
    if (recognized) {
        ReadMissedInk(page, reading.binary.get(), rules, reading.content);
        DropDashedRuleLines(reading.content);
    }
    JoinLabelsAndValues(reading.content);
    BuildTableCells(reading.content, rules);
    OrderZones(reading.content);
    return std::move(reading.content);
}

}  // namespace orv
