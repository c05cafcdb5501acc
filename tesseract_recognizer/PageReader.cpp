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

#include "page_layout/DecimalPoints.h"
#include "page_layout/FontSize.h"
#include "page_layout/Glyph.h"
#include "page_layout/InkBox.h"
#include "page_layout/Median.h"
#include "page_layout/PixelRect.h"
#include "page_layout/WordSpaces.h"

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
    return InkBoxIn(binary, box).value_or(box);
}

// A word being read: its elements, its text, its ink box in Tesseract's pixels and Tesseract's
// confidence in it; while it is read, the box of each element as well.
struct WordInProgress {
    std::vector<IDRS::TextElementData> elements;
    std::string text;
    PixelRect box;
    float confidence = 0.0f;
    std::vector<PixelRect> elementBoxes;
};

// The word's characters with their boxes.
std::vector<Glyph> GlyphsOf(const WordInProgress& word) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(word.elements.size());
    for (std::size_t i = 0; i < word.elements.size(); ++i) {
        glyphs.push_back(Glyph{word.elements[i].text, word.elementBoxes[i]});
    }
    return glyphs;
}

// Puts in the decimal point the recognizer left out of a figure (see DecimalPoints.h).
void AddMissedPoint(const Pix* binary, WordInProgress& word) {
    const std::optional<MissedPoint> point = FindMissedPoint(binary, word.box, GlyphsOf(word));
    if (!point) {
        return;
    }
    const auto at = static_cast<std::ptrdiff_t>(point->index);
    IDRS::TextElementData element;
    element.text = ".";
    word.elements.insert(word.elements.begin() + at, std::move(element));
    word.elementBoxes.insert(word.elementBoxes.begin() + at, point->box);
    word.text.clear();
    for (const IDRS::TextElementData& each : word.elements) {
        word.text += each.text;
    }
}

// The word parted at the word spaces the recognizer ran over (see WordSpaces.h); each part's box
// reaches to the middle of the space and is then fitted to its ink.
std::vector<WordInProgress> SplitAtSpaces(const Pix* binary, WordInProgress word) {
    const std::vector<std::size_t> starts =
        FindWordSpaces(binary, word.box, GlyphsOf(word), word.confidence);
    if (starts.empty()) {
        return {std::move(word)};
    }
    std::vector<WordInProgress> parts;
    std::size_t first = 0;
    int left = word.box.left;
    for (std::size_t k = 0; k <= starts.size(); ++k) {
        const std::size_t end = k < starts.size() ? starts[k] : word.elements.size();
        WordInProgress& part = parts.emplace_back();
        part.confidence = word.confidence;
        for (std::size_t i = first; i < end; ++i) {
            part.text += word.elements[i].text;
            part.elements.push_back(std::move(word.elements[i]));
            part.elementBoxes.push_back(word.elementBoxes[i]);
        }
        const int right =
            k < starts.size()
                ? (word.elementBoxes[end - 1].right + word.elementBoxes[end].left + 1) / 2
                : word.box.right;
        part.box = FitToInk(
            binary, PixelRect{left, word.box.top, std::max(left + 1, right), word.box.bottom});
        left = right;
        first = end;
    }
    return parts;
}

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
        if (m_frame.binary == nullptr || word.elements.size() < 2 ||
            word.elementBoxes.size() != word.elements.size()) {
            m_words.push_back(std::move(word));
            return;
        }
        AddMissedPoint(m_frame.binary, word);
        for (WordInProgress& part : SplitAtSpaces(m_frame.binary, std::move(word))) {
            m_words.push_back(std::move(part));
        }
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
        const double lineEm =
            known.empty() ? LineEmPixels(lineInk.Height()) : Median(std::move(known));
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
                word.elementBoxes.push_back(BoxOf(iterator, tesseract::RIL_SYMBOL, frame));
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
