#include "page_layout/FontSize.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace orv {
namespace {

// Extents of glyphs above and below the baseline as shares of the em, between the values of
// common sans and serif faces.
constexpr double kXHeight = 0.52;
constexpr double kAscender = 0.74;
constexpr double kCapital = 0.71;
constexpr double kAccentedCapital = 0.90;
constexpr double kDescender = 0.21;
constexpr double kShortDescender = 0.13;  // Q, J, comma, Cyrillic tails
constexpr double kTee = 0.66;
constexpr double kIdeographTop = 0.88;
constexpr double kIdeographBottom = 0.07;

struct Extent {
    double top = 0;     // above the baseline
    double bottom = 0;  // below the baseline
};

bool IsIn(char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
}

// The extent of a basic Cyrillic letter (U+0410 to U+044F).
Extent CyrillicExtentOf(char32_t c) {
    if (c <= U'\u042F') {
        return Extent{kCapital, IsIn(c, U"\u0414\u0426\u0429") ? kShortDescender : 0};
    }
    if (IsIn(c, U"\u0434\u0446\u0449")) {
        return Extent{kXHeight, kShortDescender};
    }
    if (IsIn(c, U"\u0440\u0443")) {
        return Extent{kXHeight, kDescender};
    }
    if (c == U'\u0444') {
        return Extent{kAscender, kDescender};
    }
    if (IsIn(c, U"\u0431\u0439")) {
        return Extent{kAscender, 0};
    }
    return Extent{kXHeight, 0};
}

// How far a character reaches above and below the baseline; nothing for shapes without a
// dependable extent (brackets, slashes, symbols, unknown scripts).
std::optional<Extent> ExtentOf(char32_t c) {
    if (IsIn(c, U"acemnorsuvwxz")) {
        return Extent{kXHeight, 0};
    }
    if (IsIn(c, U"gpqy")) {
        return Extent{kXHeight, kDescender};
    }
    if (c == U'j') {
        return Extent{kAscender, kDescender};
    }
    if (IsIn(c, U"bdfhkli")) {
        return Extent{kAscender, 0};
    }
    if (c == U't') {
        return Extent{kTee, 0};
    }
    if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) {
        return Extent{kCapital, c == U'Q' || c == U'J' ? kShortDescender : 0};
    }
    if (IsIn(c, U".:-")) {
        return Extent{0, 0};
    }
    if (IsIn(c, U",;")) {
        return Extent{0, kShortDescender};
    }
    if (IsIn(c, U"!?&%#")) {
        return Extent{kCapital, 0};
    }
    // Latin-1 letters with accents: lowercase reach ascender height, capitals above it.
    if (c >= U'\u00E0' && c <= U'\u00FF' && c != U'\u00F7') {
        return Extent{kAscender,
                      c == U'\u00E7' || c == U'\u00FD' || c == U'\u00FF' ? kDescender : 0};
    }
    if (c == U'\u00DF') {  // sharp s
        return Extent{kAscender, 0};
    }
    if (c >= U'\u00C0' && c <= U'\u00DE' && c != U'\u00D7') {
        return Extent{kAccentedCapital, c == U'\u00C7' ? kShortDescender : 0};
    }
    if (c >= U'\u0410' && c <= U'\u044F') {
        return CyrillicExtentOf(c);
    }
    // Kana, CJK ideographs and Hangul syllables fill most of the em.
    if ((c >= U'\u3040' && c <= U'\u30FF') || (c >= U'\u4E00' && c <= U'\u9FFF') ||
        (c >= U'\uAC00' && c <= U'\uD7AF')) {
        return Extent{kIdeographTop, kIdeographBottom};
    }
    return std::nullopt;
}

// Reads one code point from the front of `text`; nothing on malformed UTF-8.
std::optional<char32_t> PopCodePoint(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3F);
    }
    text.remove_prefix(length);
    return value;
}

}  // namespace

std::optional<double> EstimateEmPixels(std::string_view utf8Text, int inkHeight) {
    if (inkHeight <= 0) {
        return std::nullopt;
    }
    Extent word;
    while (!utf8Text.empty()) {
        const std::optional<char32_t> c = PopCodePoint(utf8Text);
        if (!c) {
            return std::nullopt;
        }
        const std::optional<Extent> extent = ExtentOf(*c);
        if (!extent) {
            return std::nullopt;
        }
        word.top = std::max(word.top, extent->top);
        word.bottom = std::max(word.bottom, extent->bottom);
    }
    // Words of dots and dashes alone do not tell a size.
    if (word.top < kXHeight) {
        return std::nullopt;
    }
    return inkHeight / (word.top + word.bottom);
}

double LineEmPixels(int inkHeight) {
    // A line of mixed text reaches from ascenders to descenders.
    return std::max(inkHeight, 1) / (kAscender + kDescender);
}

int TenthsOfPoint(double emPixels, unsigned int resolution) {
    if (resolution == 0 || !(emPixels > 0.0)) {
        return 1;
    }
    const double tenths = std::round(emPixels * 720.0 / resolution);
    if (tenths < 1.0) {
        return 1;
    }
    // Beyond any real font; keeps the conversion to int defined.
    return tenths > 1.0e6 ? 1000000 : static_cast<int>(tenths);
}

}  // namespace orv
