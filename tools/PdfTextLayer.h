#pragma once

// The invisible text layer of a searchable PDF page: every recognised word drawn in text render
// mode 3 (neither filled nor stroked) over its box, in a font without visible glyphs whose codes
// map back to the words' characters, so that viewers select, search and copy the words.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ResultOverlay.h"

namespace orv::tools {

/// The layer's font, shared by every page of a document: a Type 0 font with Identity-H encoding
/// over a TrueType font whose glyph 1 is empty and half an em wide. Each character of the
/// document gets its own two-byte code; every code shows glyph 1, and the ToUnicode map gives
/// the character back.
class TextLayerFont {
  public:
    /// Adds the font's objects to `pdf`; `fontFile` is the bytes of the glyphless TrueType font.
    TextLayerFont(QPDF& pdf, const std::string& fontFile);

    /// The Type 0 font dictionary, for pages' resources.
    QPDFObjectHandle Font() const { return m_font; }

    /// The codes of a UTF-8 text, two bytes each (big-endian), new characters taking the next
    /// free codes. Throws std::runtime_error when the text is not UTF-8 or the document uses
    /// more characters than two bytes can number.
    std::string Encode(std::string_view text);

    /// Writes the maps of every code given out so far; call once, after the last Encode().
    void Finish();

  private:
    QPDFObjectHandle m_font;
    QPDFObjectHandle m_toUnicode;
    QPDFObjectHandle m_codeToGlyph;
    std::map<char32_t, std::uint16_t> m_codes;
    std::vector<char32_t> m_characters;  ///< the character of code i + 1
};

/// Where a page's bitmap lies in the page's PDF user space.
struct PageFrame {
    double pointsPerPixel = 1.0;  ///< 72 / the bitmap's resolution
    double heightPoints = 0.0;    ///< the height of the page as displayed, in points
    /// From the displayed page (points, origin at its lower-left corner) to user space.
    QPDFMatrix displayedToUser;
};

/// The content stream that draws the page's words invisibly, each over its box: the font's size
/// is the box's extent across the text, its horizontal scaling makes the word span the box along
/// the text, and a space follows each word but the last of its line, reaching the next word.
/// `fontName` is the font's name in the page's resources ("/F1").
std::string TextLayerContent(const LocatedPage& page, const PageFrame& frame,
                             const std::string& fontName, TextLayerFont& font);

}  // namespace orv::tools
