#include "tesseract_recognizer/PageReader.h"

#include <leptonica/allheaders.h>
#include <tesseract/publictypes.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "page_layout/FontSize.h"
#include "page_layout/PixelRect.h"

namespace orv {
namespace {

PixelRect BoxOf(const tesseract::PageIterator& iterator, tesseract::PageIteratorLevel level,
                const PageFrame& frame) {
    PixelRect box;
    if (!iterator.BoundingBox(level, &box.left, &box.top, &box.right, &box.bottom)) {
        return PixelRect{};
    }
    return PixelRect{box.left + frame.left, box.top + frame.top, box.right + frame.left,
                     box.bottom + frame.top};
}

// The recognizer's boxes for words can reach over the whole line height; fitting them to the ink
// they hold gives the word's true extent. Boxes without ink stay as they are.
PixelRect FitToInk(const Pix* binary, const PixelRect& box) {
    if (binary == nullptr || box.Empty()) {
        return box;
    }
    BOX* const area = boxCreate(box.left, box.top, box.right - box.left, box.bottom - box.top);
    BOX* ink = nullptr;
    PixelRect fitted = box;
    if (area != nullptr &&
        pixClipBoxToForeground(const_cast<Pix*>(binary), area, nullptr, &ink) == 0 &&
        ink != nullptr) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxGetGeometry(ink, &x, &y, &w, &h);
        fitted = PixelRect{x, y, x + w, y + h};
    }
    boxDestroy(&ink);
    BOX* owned = area;
    boxDestroy(&owned);
    return fitted;
}

// A word being read: its elements, its text, its ink box in Tesseract's pixels and Tesseract's
// confidence in it.
struct WordInProgress {
    std::vector<IDRS::TextElementData> elements;
    std::string text;
    PixelRect box;
    float confidence = 0.0f;
};

// Collects the content in engine order and settles each line's geometry and font sizes when the
// line ends.
class ContentBuilder {
  public:
    explicit ContentBuilder(const PageFrame& frame) : m_frame(frame) {}

    void AddEmptyZone(IDRS::ZoneType type, const PixelRect& box) {
        FinishLine();
        IDRS::ZoneData zone;
        zone.type = type;
        zone.box = ToIdrsRect(box, m_frame.scale);
        m_page.zones.push_back(std::move(zone));
    }

    void StartZone(IDRS::ZoneType type, const PixelRect& box) {
        AddEmptyZone(type, box);
        if (type == IDRS::kZoneText) {
            m_page.zones.back().groups.emplace_back();
        }
    }

    void StartParagraph() {
        FinishLine();
        IDRS::ZoneData& zone = CurrentZone();
        if (zone.type == IDRS::kZoneText) {
            zone.groups.back().paragraphs.emplace_back();
        }
    }

    void StartLine(const PixelRect& box) {
        FinishLine();
        CurrentZone();
        m_lineBox = box;
        m_lineOpen = true;
    }

    void AddWord(WordInProgress word) {
        word.box = FitToInk(m_frame.binary, word.box);
        m_words.push_back(std::move(word));
    }

    IDRS::PageContentData Finish() {
        FinishLine();
        return std::move(m_page);
    }

  private:
    // The zone being filled; a text zone is opened if Tesseract reported words before any block.
    IDRS::ZoneData& CurrentZone() {
        if (m_page.zones.empty() || (m_page.zones.back().type != IDRS::kZoneText &&
                                     m_page.zones.back().type != IDRS::kZoneTable)) {
            StartZone(IDRS::kZoneText, PixelRect{});
        }
        return m_page.zones.back();
    }

    // Words whose letters tell nothing (symbols, unknown scripts) take the median of their line's
    // words, or else a size from the line's height.
    void SettleFontSizes(const PixelRect& lineInk) {
        std::vector<std::optional<double>> ems;
        std::vector<double> known;
        for (const WordInProgress& word : m_words) {
            ems.push_back(EstimateEmPixels(word.text, word.box.Height()));
            if (ems.back()) {
                known.push_back(*ems.back());
            }
        }
        double lineEm = LineEmPixels(lineInk.Height());
        if (!known.empty()) {
            const auto middle = known.begin() + static_cast<std::ptrdiff_t>(known.size() / 2);
            std::nth_element(known.begin(), middle, known.end());
            lineEm = *middle;
        }
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            const int tenths = TenthsOfPoint(ems[i].value_or(lineEm), m_frame.resolution);
            for (IDRS::TextElementData& element : m_words[i].elements) {
                element.fontSize = tenths;
            }
        }
    }

    void FinishLine() {
        if (!m_lineOpen) {
            return;
        }
        m_lineOpen = false;
        PixelRect ink;
        for (const WordInProgress& word : m_words) {
            ink = Union(ink, word.box);
        }
        SettleFontSizes(ink.Empty() ? m_lineBox : ink);

        IDRS::TextLineData line;
        line.box = ToIdrsRect(ink.Empty() ? m_lineBox : ink, m_frame.scale);
        line.words.reserve(m_words.size());
        for (WordInProgress& word : m_words) {
            IDRS::WordData data;
            data.box = ToIdrsRect(word.box, m_frame.scale);
            data.elements = std::move(word.elements);
            data.confidence = word.confidence;
            line.words.push_back(std::move(data));
        }
        m_words.clear();

        IDRS::ZoneData& zone = CurrentZone();
        if (zone.type == IDRS::kZoneTable) {
            // One cell per text line; the table step (TableGrid.h) finds the real cells.
            zone.cells.emplace_back();
            zone.cells.back().lines.push_back(std::move(line));
        } else {
            auto& paragraphs = zone.groups.back().paragraphs;
            if (paragraphs.empty()) {
                paragraphs.emplace_back();
            }
            paragraphs.back().lines.push_back(std::move(line));
        }
    }

    PageFrame m_frame;
    IDRS::PageContentData m_page;
    bool m_lineOpen = false;
    PixelRect m_lineBox;
    std::vector<WordInProgress> m_words;
};

// Reads the word at `iterator` (its symbols and confidence from `text`, when given) and moves on;
// `more` tells whether anything follows.
WordInProgress ReadWord(tesseract::PageIterator& iterator, const tesseract::ResultIterator* text,
                        const PageFrame& frame, bool& more) {
    WordInProgress word;
    word.box = BoxOf(iterator, tesseract::RIL_WORD, frame);
    if (text != nullptr) {
        word.confidence = text->Confidence(tesseract::RIL_WORD);
    }
    do {
        if (text != nullptr) {
            const std::unique_ptr<const char[]> symbol(text->GetUTF8Text(tesseract::RIL_SYMBOL));
            if (symbol != nullptr && symbol[0] != '\0') {
                IDRS::TextElementData element;
                element.text = symbol.get();
                word.text += element.text;
                word.elements.push_back(std::move(element));
            }
        }
        more = iterator.Next(tesseract::RIL_SYMBOL);
    } while (more && !iterator.IsAtBeginningOf(tesseract::RIL_WORD));
    return word;
}

}  // namespace

IDRS::ZoneType ZoneTypeOf(tesseract::PolyBlockType type) {
    if (type == tesseract::PT_TABLE) {
        return IDRS::kZoneTable;
    }
    if (tesseract::PTIsImageType(type)) {
        return IDRS::kZoneGraphic;
    }
    if (tesseract::PTIsLineType(type)) {
        return IDRS::kZoneSeparator;
    }
    if (type == tesseract::PT_NOISE) {
        return IDRS::kZoneNoise;
    }
    // Every text type, and blocks whose type is unknown (single-block layouts), hold text.
    return IDRS::kZoneText;
}

IDRS::PageContentData ReadPageContent(tesseract::PageIterator& iterator,
                                      const tesseract::ResultIterator* text,
                                      const PageFrame& frame) {
    ContentBuilder builder(frame);
    // Beginnings seen on positions that are skipped (empty words) still count for the next word.
    bool atBlock = false;
    bool atParagraph = false;
    bool atLine = false;
    bool more = !iterator.Empty(tesseract::RIL_BLOCK);
    while (more) {
        // Blocks and paragraphs begin with a line, and each question costs the result iterator
        // a walk to the line's start: the line is asked first, the others only where one begins.
        if (iterator.IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            if (iterator.IsAtBeginningOf(tesseract::RIL_BLOCK)) {
                atBlock = atParagraph = atLine = true;
            } else {
                atParagraph = atParagraph || iterator.IsAtBeginningOf(tesseract::RIL_PARA);
                atLine = true;
            }
        }
        const IDRS::ZoneType type = ZoneTypeOf(iterator.BlockType());
        if (type != IDRS::kZoneText && type != IDRS::kZoneTable) {
            builder.AddEmptyZone(type, BoxOf(iterator, tesseract::RIL_BLOCK, frame));
            atBlock = atParagraph = atLine = false;
            more = iterator.Next(tesseract::RIL_BLOCK);
            continue;
        }
        if (iterator.Empty(tesseract::RIL_WORD)) {
            more = iterator.Next(tesseract::RIL_WORD);
            continue;
        }
        if (atBlock) {
            builder.StartZone(type, BoxOf(iterator, tesseract::RIL_BLOCK, frame));
            atBlock = false;
        }
        if (atParagraph) {
            builder.StartParagraph();
            atParagraph = false;
        }
        if (atLine) {
            builder.StartLine(BoxOf(iterator, tesseract::RIL_TEXTLINE, frame));
            atLine = false;
        }
        builder.AddWord(ReadWord(iterator, text, frame, more));
    }
    return builder.Finish();
}

}  // namespace orv
