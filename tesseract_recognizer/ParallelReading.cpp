#include "tesseract_recognizer/ParallelReading.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/pageiterator.h>
#include <tesseract/publictypes.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <iterator>
#include <new>
#include <system_error>
#include <utility>

#include "idrs/ContentWalk.h"
#include "page_layout/EngineErrors.h"
#include "page_layout/PixelRect.h"
#include "tesseract_recognizer/EngineSetup.h"
#include "tesseract_recognizer/PageReader.h"

namespace orv {
namespace {

// Pixels kept around a block's outline: the line images the recognizer cuts reach a few pixels
// beyond the ink, and must see the page there, not a cut edge.
constexpr int kBlockPadding = 4;

// A block of the layout, in its order: what the one reading of the page would make of it.
struct BlockPlan {
    IDRS::ZoneType type = IDRS::kZoneText;
    PixelRect box;  // in Tesseract's pixels of the page
    PixPtr image;   // text and table blocks: the block's pixels, white but for its own lines
    int left = 0;   // where `image` lies on the page
    int top = 0;
    bool Read() const { return image != nullptr; }
};

bool IsRead(IDRS::ZoneType type) {
    return type == IDRS::kZoneText || type == IDRS::kZoneTable;
}

// Whether a single-block reading reads the block at the iterator as the layout does: horizontal
// lines, top to bottom.
bool ReadsAcross(const tesseract::PageIterator& layout) {
    if (layout.BlockType() == tesseract::PT_VERTICAL_TEXT) {
        return false;
    }
    tesseract::Orientation orientation = tesseract::ORIENTATION_PAGE_UP;
    tesseract::WritingDirection direction = tesseract::WRITING_DIRECTION_LEFT_TO_RIGHT;
    tesseract::TextlineOrder order = tesseract::TEXTLINE_ORDER_TOP_TO_BOTTOM;
    float deskew = 0;
    layout.Orientation(&orientation, &direction, &order, &deskew);
    return orientation == tesseract::ORIENTATION_PAGE_UP &&
           direction != tesseract::WRITING_DIRECTION_TOP_TO_BOTTOM &&
           order == tesseract::TEXTLINE_ORDER_TOP_TO_BOTTOM;
}

// The blocks of the layout in its order, without their images; nothing when a block to be read
// would not be read alike on its own, or fewer than two blocks are to be read.
std::optional<std::vector<BlockPlan>> PlanBlocks(tesseract::PageIterator& layout) {
    std::vector<BlockPlan> plans;
    layout.Begin();
    if (layout.Empty(tesseract::RIL_BLOCK)) {
        return std::nullopt;
    }
    std::size_t read = 0;
    do {
        BlockPlan plan;
        plan.type = ZoneTypeOf(layout.BlockType());
        if (!layout.BoundingBox(tesseract::RIL_BLOCK, &plan.box.left, &plan.box.top,
                                &plan.box.right, &plan.box.bottom)) {
            plan.box = PixelRect{};
        }
        if (IsRead(plan.type)) {
            if (!ReadsAcross(layout)) {
                return std::nullopt;
            }
            ++read;
        }
        plans.push_back(std::move(plan));
    } while (layout.Next(tesseract::RIL_BLOCK));
    if (read < 2) {
        return std::nullopt;
    }
    return plans;
}

// Sets the pixels of `pix` under `mask` white.
void Whiten(Pix* pix, Pix* mask) {
    pixSetMasked(pix, mask, pixGetDepth(pix) == 1 ? 0 : 255);
}

// A 1-bit mask, `width` x `height` at `left`, `top` on the page, of the text lines of the block at
// the layout's position (with a few pixels around them); moves the layout to the next block.
PixPtr BlockLines(tesseract::PageIterator& layout, int left, int top, int width, int height) {
    PixPtr lines(pixCreate(width, height, 1));
    if (lines == nullptr) {
        throw std::bad_alloc();
    }
    bool more = true;
    do {
        PixelRect line;
        if (layout.BoundingBox(tesseract::RIL_TEXTLINE, &line.left, &line.top, &line.right,
                               &line.bottom)) {
            pixRasterop(lines.get(), line.left - left - kBlockPadding,
                        line.top - top - kBlockPadding, line.Width() + 2 * kBlockPadding,
                        line.Height() + 2 * kBlockPadding, PIX_SET, nullptr, 0, 0);
        }
        more = layout.Next(tesseract::RIL_TEXTLINE);
    } while (more && !layout.IsAtBeginningOf(tesseract::RIL_BLOCK));
    return lines;
}

// The grey level below which `page` is ink on Tesseract's 1-bit `binary` of it: one above the
// lightest pixel the binary holds as ink.
int InkBelow(const GreyPage& page, const Pix* binary) {
    if (pixGetDepth(page.pix.get()) == 1) {
        return 1;
    }
    NUMA* histogram = pixGetGrayHistogramMasked(page.pix.get(), const_cast<Pix*>(binary), 0, 0, 1);
    if (histogram == nullptr) {
        throw std::bad_alloc();
    }
    int below = 0;
    for (int value = 0; value < numaGetCount(histogram); ++value) {
        l_int32 count = 0;
        if (numaGetIValue(histogram, value, &count) == 0 && count > 0) {
            below = value + 1;
        }
    }
    numaDestroy(&histogram);
    return below;
}

// Cuts each block to be read out of `page`, in the layout's order: its box and a few pixels more,
// its own text lines only, without the ink the layout took off the page's `binary` (ruling lines,
// pictures): no ink is read twice, or with the wrong block, or as letters when it is none. The
// pixels of the lines stay as they are, grey edges and paper included, as the recognizer reads
// them on the whole page.
void CutBlocks(tesseract::PageIterator& layout, const GreyPage& page, const Pix* binary,
               std::vector<BlockPlan>& plans) {
    const int inkBelow = InkBelow(page, binary);
    layout.Begin();
    for (BlockPlan& plan : plans) {
        if (!IsRead(plan.type)) {
            layout.Next(tesseract::RIL_BLOCK);
            continue;
        }
        PixelRect cut = plan.box;
        cut.left = std::max(0, cut.left - kBlockPadding);
        cut.top = std::max(0, cut.top - kBlockPadding);
        cut.right = std::min(PixWidth(page.pix.get()), cut.right + kBlockPadding);
        cut.bottom = std::min(PixHeight(page.pix.get()), cut.bottom + kBlockPadding);
        const PixPtr lines = BlockLines(layout, cut.left, cut.top, cut.Width(), cut.Height());
        BOX* area = boxCreate(cut.left, cut.top, cut.Width(), cut.Height());
        PixPtr image(area != nullptr ? pixClipRectangle(page.pix.get(), area, nullptr) : nullptr);
        const PixPtr kept(
            area != nullptr ? pixClipRectangle(const_cast<Pix*>(binary), area, nullptr) : nullptr);
        boxDestroy(&area);
        const PixPtr dark(image != nullptr ? (pixGetDepth(image.get()) == 1
                                                  ? pixCopy(nullptr, image.get())
                                                  : pixThresholdToBinary(image.get(), inkBelow))
                                           : nullptr);
        if (image == nullptr || kept == nullptr || dark == nullptr) {
            throw std::bad_alloc();
        }
        pixSubtract(dark.get(), dark.get(), kept.get());  // the ink the layout took off
        Whiten(image.get(), dark.get());
        pixInvert(lines.get(), lines.get());
        Whiten(image.get(), lines.get());
        plan.image = std::move(image);
        plan.left = cut.left;
        plan.top = cut.top;
    }
}

// The blocks of `plans` to be read, largest first, so that no thread is left with a big block
// when the others are done.
std::vector<std::size_t> LargestFirst(const std::vector<BlockPlan>& plans) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (plans[i].Read()) {
            order.push_back(i);
        }
    }
    const auto area = [&plans](std::size_t i) {
        return static_cast<long long>(PixWidth(plans[i].image.get())) *
               PixHeight(plans[i].image.get());
    };
    std::stable_sort(order.begin(), order.end(),
                     [&area](std::size_t a, std::size_t b) { return area(a) > area(b); });
    return order;
}

// Recognises one block on `engine`; word boxes are fitted to the page's `binary`.
IDRS::PageContentData ReadBlock(tesseract::TessBaseAPI& engine, const BlockPlan& plan,
                                const GreyPage& page, const Pix* binary) {
    engine.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    engine.SetImage(plan.image.get());
    engine.SetSourceResolution(static_cast<int>(page.AnalysisResolution()));
    if (engine.Recognize(nullptr) != 0) {
        RaiseEngineError(IDRS::kErrorEngineFailure, "ParallelReading::Read", __LINE__);
    }
    const std::unique_ptr<tesseract::ResultIterator> iterator(engine.GetIterator());
    if (iterator == nullptr) {
        return IDRS::PageContentData{};
    }
    return ReadPageContent(*iterator, iterator.get(),
                           PageFrame{page.scale, page.resolution, binary, plan.left, plan.top});
}

// Reads the blocks of `plans` to be read on `own` and the loaded `extra` engines, one thread each,
// as many as there are blocks; word boxes are fitted to the page's `binary`.
std::vector<IDRS::PageContentData> ReadBlocks(
    tesseract::TessBaseAPI& own, const std::vector<std::unique_ptr<tesseract::TessBaseAPI>>& extra,
    const std::vector<BlockPlan>& plans, const GreyPage& page, const Pix* binary) {
    const std::vector<std::size_t> order = LargestFirst(plans);
    std::vector<IDRS::PageContentData> blocks(plans.size());
    std::atomic<std::size_t> next{0};
    // Each engine takes the next block until none is left; each block is written by one thread.
    const auto readOn = [&](tesseract::TessBaseAPI& engine) {
        KeepOpenMpSerial();
        // Every thread fits word boxes to its own copy: leptonica counts references unguarded.
        const PixPtr ownBinary(pixCopy(nullptr, const_cast<Pix*>(binary)));
        if (ownBinary == nullptr) {
            throw std::bad_alloc();
        }
        try {
            for (std::size_t k = next++; k < order.size(); k = next++) {
                blocks[order[k]] = ReadBlock(engine, plans[order[k]], page, ownBinary.get());
            }
        } catch (...) {
            next = order.size();  // the other threads stop after their current block
            throw;
        }
        engine.Clear();
    };
    ThreadGroup threads;  // declared last: joined before anything it reads is gone
    std::size_t helpers = 0;
    for (const std::unique_ptr<tesseract::TessBaseAPI>& engine : extra) {
        if (engine == nullptr || helpers + 1 >= order.size()) {
            continue;
        }
        try {
            threads.Start([&readOn, &engine] { readOn(*engine); });
        } catch (const std::system_error&) {
            break;  // the threads there are read every block
        }
        ++helpers;
    }
    std::exception_ptr failure;
    try {
        readOn(own);
    } catch (...) {
        failure = std::current_exception();
    }
    threads.Wait();  // a failure there is the one to report when this thread had none
    if (failure) {
        std::rethrow_exception(failure);
    }
    return blocks;
}

// Adds the reading of the block `plan` to `page` as the one zone the whole page's reading gives
// it: the layout's box and type, a table's lines one cell each.
void AddBlock(const BlockPlan& plan, IDRS::PageContentData& reading, int scale,
              IDRS::PageContentData& page) {
    IDRS::ZoneData zone;
    zone.type = plan.type;
    zone.box = ToIdrsRect(plan.box, scale);
    if (plan.Read()) {
        if (reading.zones.empty()) {
            return;  // no words: the page's reading has no zone for it either
        }
        if (zone.type == IDRS::kZoneText) {
            // The block's paragraphs, as the page's reading finds them.
            zone.groups.emplace_back();
            for (IDRS::ZoneData& part : reading.zones) {
                for (IDRS::ParagraphsGroupData& group : part.groups) {
                    std::move(group.paragraphs.begin(), group.paragraphs.end(),
                              std::back_inserter(zone.groups.back().paragraphs));
                }
            }
        } else {
            IDRS::ForEachLine(reading, [&zone](IDRS::TextLineData& line) {
                zone.cells.emplace_back();
                zone.cells.back().lines.push_back(std::move(line));
            });
        }
    }
    page.zones.push_back(std::move(zone));
}

}  // namespace

ParallelReading::ParallelReading(std::string folder, std::string models, unsigned int threads)
    : m_folder(std::move(folder)),
      m_models(std::move(models)),
      m_engines(threads > 1 ? threads - 1 : 0) {}

ParallelReading::~ParallelReading() = default;

std::size_t ParallelReading::LoadedEngines() const {
    return static_cast<std::size_t>(std::count_if(
        m_engines.begin(), m_engines.end(),
        [](const std::unique_ptr<tesseract::TessBaseAPI>& e) { return e != nullptr; }));
}

void ParallelReading::StartLoading(std::size_t count) {
    std::size_t loaded = LoadedEngines();
    for (std::unique_ptr<tesseract::TessBaseAPI>& engine : m_engines) {
        if (engine != nullptr) {
            continue;
        }
        if (loaded++ >= count) {
            return;
        }
        try {
            m_loading.Start([this, &engine] {
                engine = LoadEngine(m_folder, m_models, DebugOutput::kAlreadyRedirected);
            });
        } catch (const std::system_error&) {
            return;  // no more threads: the page is read on the engines there are
        }
    }
}

std::optional<PageReading> ParallelReading::Read(tesseract::TessBaseAPI& own,
                                                 std::unique_ptr<tesseract::PageIterator> layout,
                                                 const GreyPage& page) {
    m_loading.Wait();  // engines a failed page left loading
    std::optional<std::vector<BlockPlan>> plans = PlanBlocks(*layout);
    if (!plans) {
        return std::nullopt;
    }
    const auto toRead = std::count_if(plans->begin(), plans->end(),
                                      [](const BlockPlan& plan) { return IsRead(plan.type); });
    StartLoading(static_cast<std::size_t>(toRead) - 1);  // the session's engine reads one block
    PageReading reading;
    reading.binary = PixPtr(own.GetThresholdedImage());
    if (reading.binary == nullptr) {
        throw std::bad_alloc();
    }
    CutBlocks(*layout, page, reading.binary.get(), *plans);
    layout.reset();  // it walks `own`'s page, which the block readings replace
    m_loading.Wait();
    std::vector<IDRS::PageContentData> blocks =
        ReadBlocks(own, m_engines, *plans, page, reading.binary.get());
    for (std::size_t i = 0; i < plans->size(); ++i) {
        AddBlock((*plans)[i], blocks[i], page.scale, reading.content);
    }
    return reading;
}

}  // namespace orv
