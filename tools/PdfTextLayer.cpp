#include "tools/PdfTextLayer.h"

#include <qpdf/QUtil.hh>

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

#include "Common/UnicodeUtils.h"
#include "tools/FlateStream.h"

namespace orv::tools {

namespace {

// The glyph's advance: half an em, the width of glyph 1 in the font file.
constexpr double kAdvance = 0.5;
constexpr int kAdvanceUnits = 500;  // the same in thousandths of an em, as PDF states widths
// The smallest font size and the smallest space drawn, in points: a degenerate box still gets
// its word into the text.
constexpr double kSmallest = 0.1;
// A ToUnicode map lists at most 100 characters per block.
constexpr std::size_t kCharactersPerBlock = 100;

QPDFObjectHandle Name(const std::string& name) {
    return QPDFObjectHandle::newName(name);
}

QPDFObjectHandle Integer(long long value) {
    return QPDFObjectHandle::newInteger(value);
}

std::string Number(double value) {
    return QUtil::double_to_string(value, 3);
}

// The UTF-16BE bytes of a character, as a ToUnicode map names it.
std::string Utf16(char32_t character) {
    std::string bytes;
    const auto unit = [&](unsigned value) {
        bytes += static_cast<char>(value >> 8);
        bytes += static_cast<char>(value & 0xFF);
    };
    if (character >= 0x10000) {
        UInt16 high = 0;
        UInt16 low = 0;
        Uni::CodePoint_to_UTF16Nat_Surrogate(character, high, low);
        unit(high);
        unit(low);
    } else {
        unit(static_cast<unsigned>(character));
    }
    return bytes;
}

std::string Code(std::uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::vector<char32_t> Characters(std::string_view text) {
    std::vector<char32_t> characters;
    const auto* bytes = reinterpret_cast<const byte*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        if (bytes[at] < 0x80) {
            characters.push_back(bytes[at++]);
            continue;
        }
        UInt32 character = 0;
        std::size_t consumed = 0;
        try {
            Uni::CodePoint_from_UTF8_Multi(bytes + at, text.size() - at, character, consumed);
        } catch (const std::exception&) {
            consumed = 0;
        }
        if (consumed == 0) {
            throw std::runtime_error("the text \"" + std::string(text) + "\" is not UTF-8");
        }
        characters.push_back(character);
        at += consumed;
    }
    return characters;
}

}  // namespace

TextLayerFont::TextLayerFont(QPDF& pdf, const std::string& fontFile) {
    QPDFObjectHandle file = NewFlateStream(pdf, fontFile);
    file.getDict().replaceKey("/Length1", Integer(static_cast<long long>(fontFile.size())));
    const QPDFObjectHandle descriptor = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary({
        {"/Type", Name("/FontDescriptor")},
        {"/FontName", Name("/GlyphLessFont")},
        {"/Flags", Integer(5)},  // fixed pitch, symbolic
        {"/FontBBox",
         QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, kAdvanceUnits, 1000))},
        {"/ItalicAngle", Integer(0)},
        // The glyph box runs from the baseline up one em, so a word's selection covers the
        // box it was drawn over. (Readers take a descent of 0 for "not stated".)
        {"/Ascent", Integer(1000)},
        {"/Descent", Integer(-1)},
        {"/CapHeight", Integer(1000)},
        {"/StemV", Integer(80)},
        {"/FontFile2", file},
    }));
    m_codeToGlyph = pdf.newStream();
    m_toUnicode = pdf.newStream();
    const QPDFObjectHandle cidFont = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary({
        {"/Type", Name("/Font")},
        {"/Subtype", Name("/CIDFontType2")},
        {"/BaseFont", Name("/GlyphLessFont")},
        {"/CIDSystemInfo", QPDFObjectHandle::newDictionary({
                               {"/Registry", QPDFObjectHandle::newString("Adobe")},
                               {"/Ordering", QPDFObjectHandle::newString("Identity")},
                               {"/Supplement", Integer(0)},
                           })},
        {"/FontDescriptor", descriptor},
        {"/DW", Integer(kAdvanceUnits)},
        {"/CIDToGIDMap", m_codeToGlyph},
    }));
    m_font = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary({
        {"/Type", Name("/Font")},
        {"/Subtype", Name("/Type0")},
        {"/BaseFont", Name("/GlyphLessFont")},
        {"/Encoding", Name("/Identity-H")},
        {"/DescendantFonts", QPDFObjectHandle::newArray({cidFont})},
        {"/ToUnicode", m_toUnicode},
    }));
}

std::string TextLayerFont::Encode(std::string_view text) {
    std::string codes;
    for (const char32_t character : Characters(text)) {
        auto known = m_codes.find(character);
        if (known == m_codes.end()) {
            if (m_characters.size() >= std::numeric_limits<std::uint16_t>::max()) {
                throw std::runtime_error("the document uses more than 65535 characters");
            }
            m_characters.push_back(character);
            known =
                m_codes.emplace(character, static_cast<std::uint16_t>(m_characters.size())).first;
        }
        codes += Code(known->second);
    }
    return codes;
}

void TextLayerFont::Finish() {
    // Code 0 stays .notdef; every other code shows glyph 1.
    std::string glyphs = Code(0);
    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        glyphs += Code(1);
    }
    SetFlateData(m_codeToGlyph, glyphs);

    std::string map =
        "/CIDInit /ProcSet findresource begin\n"
        "12 dict begin\n"
        "begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n"
        "/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (std::size_t first = 0; first < m_characters.size(); first += kCharactersPerBlock) {
        const std::size_t count = std::min(kCharactersPerBlock, m_characters.size() - first);
        map += std::to_string(count) + " beginbfchar\n";
        for (std::size_t i = first; i < first + count; ++i) {
            map += "<" + QUtil::hex_encode(Code(static_cast<std::uint16_t>(i + 1))) + "> <" +
                   QUtil::hex_encode(Utf16(m_characters[i])) + ">\n";
        }
        map += "endbfchar\n";
    }
    map +=
        "endcmap\n"
        "CMapName currentdict /CMap defineresource pop\n"
        "end\n"
        "end\n";
    SetFlateData(m_toUnicode, map);
}

namespace {

// A box on the displayed page in points, y growing upwards.
struct DisplayedBox {
    double left, bottom, right, top;
};

DisplayedBox Displayed(const PixelBox& box, const PageFrame& frame) {
    const double scale = frame.pointsPerPixel;
    return {box.left * scale, frame.heightPoints - box.bottom * scale, box.right * scale,
            frame.heightPoints - box.top * scale};
}

// How a word is drawn: the text matrix that puts the baseline's start at `origin` and runs the
// text along the reading direction, the font size, and the extent along the text.
struct Placement {
    QPDFMatrix matrix;
    double size;
    double along;
};

// The text runs on the page as the page's turn says; its baseline lies on the box's edge that
// is the bottom of the upright text.
Placement Place(const DisplayedBox& box, int textTurn) {
    const double width = box.right - box.left;
    const double height = box.top - box.bottom;
    switch (textTurn) {
        case 1:  // upwards
            return {QPDFMatrix(0, 1, -1, 0, box.right, box.bottom), width, height};
        case 2:  // leftwards, upside down
            return {QPDFMatrix(-1, 0, 0, -1, box.right, box.top), height, width};
        case 3:  // downwards
            return {QPDFMatrix(0, -1, 1, 0, box.left, box.top), width, height};
        default:
            return {QPDFMatrix(1, 0, 0, 1, box.left, box.bottom), height, width};
    }
}

// The distance along the text from the end of `word` to the start of `next`.
double Gap(const DisplayedBox& word, const DisplayedBox& next, int textTurn) {
    switch (textTurn) {
        case 1:
            return next.bottom - word.top;
        case 2:
            return word.left - next.right;
        case 3:
            return word.bottom - next.top;
        default:
            return next.left - word.right;
    }
}

// Horizontal scaling (percent) that makes `glyphs` glyphs of `size` points span `extent`.
std::string Scaling(double extent, std::size_t glyphs, double size) {
    return Number(100.0 * extent / (static_cast<double>(glyphs) * size * kAdvance));
}

}  // namespace

std::string TextLayerContent(const LocatedPage& page, const PageFrame& frame,
                             const std::string& fontName, TextLayerFont& font) {
    std::string content = "q\n" + frame.displayedToUser.unparse() + " cm\nBT\n3 Tr\n";
    const std::string space = font.Encode(" ");
    for (const LocatedParagraph& paragraph : page.paragraphs) {
        for (const LocatedLine& line : paragraph.lines) {
            for (std::size_t i = 0; i < line.words.size(); ++i) {
                const DisplayedBox box = Displayed(line.words[i].box, frame);
                const Placement placement = Place(box, page.textTurn);
                const double size = std::max(placement.size, kSmallest);
                const std::string codes = font.Encode(line.words[i].text);
                content += fontName + " " + Number(size) + " Tf\n" + placement.matrix.unparse() +
                           " Tm\n" +
                           Scaling(std::max(placement.along, kSmallest), codes.size() / 2, size) +
                           " Tz\n" + QPDFObjectHandle::newString(codes).unparseBinary() + " Tj\n";
                if (i + 1 < line.words.size()) {
                    const double gap =
                        Gap(box, Displayed(line.words[i + 1].box, frame), page.textTurn);
                    content += Scaling(std::max(gap, kSmallest), 1, size) + " Tz\n" +
                               QPDFObjectHandle::newString(space).unparseBinary() + " Tj\n";
                }
            }
        }
    }
    return content + "ET\nQ\n";
}

}  // namespace orv::tools
