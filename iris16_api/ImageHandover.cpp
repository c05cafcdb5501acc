// The image hand-over: the job's zones and bitmap become the engine's page image, with the
// ignore zones and everything outside the text zones painted white.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "idrs/IdrsValues.h"
#include "idrs/Image.h"
#include "iris16_api/ErrorReports.h"
#include "iris16_api/ExtLineReader.h"
#include "iris16_api/IrisOrvaneAPI.h"

namespace orv::iris {
namespace {

constexpr const char* kSetImageFunction = "orv::iris::OrvaneAPI::SetImage";
constexpr UInt32 kGeometryErrorLine = 369;
constexpr UInt32 kResolutionErrorLine = 378;
constexpr UInt32 kStrideErrorLine = 387;
constexpr UInt32 kNoImageErrorLine = 395;

// The façade's own limits; the engine's are only quoted in the messages.
constexpr UInt32 kMaxWidth = 32768;
constexpr UInt32 kMaxHeight = 32768;
constexpr UInt32 kMaxPixelsMinusOne = 74999999;
constexpr UInt32 kMinDpi = 72;
constexpr UInt32 kMaxDpi = 1200;

constexpr int kPixelFormatGrey = 3;
using IDRS::kColorModeColour;
using IDRS::kColorModeGrey;

constexpr IDRS::IDRS_COLOR kWhite{255, 255, 255};

[[noreturn]] void ThrowSetImageError(UInt32 line, const std::string& message) {
    std::ostringstream text;
    FormatErrorAt(text, kSetImageFunction, line, message.c_str());
    throw std::runtime_error(text.str());
}

/// The pixels of a zone, clipped to the image: `width` columns from `x`, `height` rows from `y`.
struct PixelArea {
    UInt32 x;
    UInt32 y;
    UInt32 width;
    UInt32 height;
};

// A zone covers columns x to x + width - 1 and rows y to y + height - 1, the ends computed in
// unsigned 32-bit arithmetic and clipped to the last column and row. An end that wraps past
// 2^32 - 1 falls before the start, so such a zone covers nothing, as does an empty zone.
std::optional<PixelArea> CoveredArea(const ZoneRect& zone, UInt32 imageWidth, UInt32 imageHeight) {
    if (zone.width == 0 || zone.height == 0 || imageWidth == 0 || imageHeight == 0) {
        return std::nullopt;
    }
    const UInt32 xEnd = std::min<UInt32>(zone.x + zone.width - 1u, imageWidth - 1u);
    const UInt32 yEnd = std::min<UInt32>(zone.y + zone.height - 1u, imageHeight - 1u);
    if (xEnd < zone.x || yEnd < zone.y) {
        return std::nullopt;
    }
    return PixelArea{zone.x, zone.y, xEnd - zone.x + 1u, yEnd - zone.y + 1u};
}

std::vector<PixelArea> CoveredAreas(const std::vector<ZoneRect>& zones, UInt32 imageWidth,
                                    UInt32 imageHeight) {
    std::vector<PixelArea> areas;
    areas.reserve(zones.size());
    for (const ZoneRect& zone : zones) {
        if (const auto area = CoveredArea(zone, imageWidth, imageHeight)) {
            areas.push_back(*area);
        }
    }
    return areas;
}

// Calls `paint(top, bottom, first, end)` for every run of columns [first, end) of every band of
// rows [top, bottom) that lies inside the union of `areas` (`inside` true) or outside it (false).
// A sweep down the rows keeps, per column, the change in the number of areas covering it; the
// work grows with the number of areas plus the bands times the width, never with their product,
// so a job of a million overlapping zones costs no more than painting the page a few times.
template <typename Paint>
void ForEachRun(const std::vector<PixelArea>& areas, UInt32 width, UInt32 height, bool inside,
                Paint paint) {
    struct Edge {
        UInt32 row;
        UInt32 first;
        UInt32 end;
        std::int64_t change;  ///< +1 where an area starts, -1 below its last row
    };
    std::vector<Edge> edges;
    edges.reserve(2 * areas.size());
    for (const PixelArea& area : areas) {
        edges.push_back(Edge{area.y, area.x, area.x + area.width, 1});
        edges.push_back(Edge{area.y + area.height, area.x, area.x + area.width, -1});
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.row < b.row; });

    std::vector<std::int64_t> delta(std::size_t{width} + 1, 0);
    std::size_t next = 0;
    for (UInt32 top = 0; top < height;) {
        for (; next < edges.size() && edges[next].row == top; ++next) {
            delta[edges[next].first] += edges[next].change;
            delta[edges[next].end] -= edges[next].change;
        }
        const UInt32 bottom = next < edges.size() ? std::min(edges[next].row, height) : height;
        std::int64_t depth = 0;
        UInt32 first = 0;
        bool inRun = false;
        for (UInt32 column = 0; column < width; ++column) {
            depth += delta[column];
            const bool selected = (depth > 0) == inside;
            if (selected && !inRun) {
                first = column;
                inRun = true;
            } else if (!selected && inRun) {
                paint(top, bottom, first, column);
                inRun = false;
            }
        }
        if (inRun) {
            paint(top, bottom, first, width);
        }
        top = bottom;
    }
}

// Paints white the parts of `image` inside (`inside` true) or outside the union of `zones`.
void WhitenZones(IDRS::CImage& image, const std::vector<ZoneRect>& zones, bool inside) {
    const UInt32 width = image.GetWidth();
    const UInt32 height = image.GetHeight();
    IDRS::CImagePixels pixels = image.GetImagePixels();
    ForEachRun(CoveredAreas(zones, width, height), width, height, inside,
               [&](UInt32 top, UInt32 bottom, UInt32 first, UInt32 end) {
                   pixels.FillArea(first, top, end - first, bottom - top, kWhite);
               });
}

}  // namespace

void OrvaneAPI::SetTextZones(const std::vector<Int32>& values) {
    AppendZoneRects(values, textZones);
}

void OrvaneAPI::SetIgnoreZones(const std::vector<Int32>& values) {
    AppendZoneRects(values, ignoreZones);
}

void OrvaneAPI::AppendZoneRects(const std::vector<Int32>& values, std::vector<ZoneRect>& target) {
    const std::size_t count = values.size() / 4;
    target.reserve(target.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        // Stored as given; from here on the values are unsigned.
        target.push_back(ZoneRect{
            static_cast<UInt32>(values[4 * i]), static_cast<UInt32>(values[4 * i + 1]),
            static_cast<UInt32>(values[4 * i + 2]), static_cast<UInt32>(values[4 * i + 3])});
    }
}

void OrvaneAPI::SetImage(const void* pixels, unsigned int width, unsigned int height,
                         int pixelFormat, unsigned int stride, unsigned int dpi) {
    // The test keeps its unsigned 32-bit form (a product of 0 wraps and fails); the message
    // shows the true product, which cannot wrap in 64 bits.
    if (width > kMaxWidth || height > kMaxHeight || width * height - 1u > kMaxPixelsMinusOne) {
        const std::uint64_t pixelCount = std::uint64_t{width} * height;
        std::ostringstream message;
        if (pixelCount > IDRS::CImageLimits::GetImageMaxSize()) {
            message << "Error. Image size (in pixels) " << pixelCount
                    << " out of limits. Max: " << IDRS::CImageLimits::GetImageMaxSize();
        } else if (width > IDRS::CImageLimits::GetImageMaxWidth()) {
            message << "Error. Image width (" << width
                    << ") out of limits. Max: " << IDRS::CImageLimits::GetImageMaxWidth();
        } else {
            message << "Error. Image height (" << height
                    << ") out of limits. Max: " << IDRS::CImageLimits::GetImageMaxHeight();
        }
        ThrowSetImageError(kGeometryErrorLine, message.str());
    }

    if (dpi < kMinDpi || dpi > kMaxDpi) {
        std::ostringstream message;
        message << "Error. Image resolution (" << dpi
                << ") out of limits (min/max: " << IDRS::CImageLimits::GetImageMinResolution()
                << "/" << IDRS::CImageLimits::GetImageMaxResolution() << ")";
        ThrowSetImageError(kResolutionErrorLine, message.str());
    }

    // A row shorter than its pixels would make the engine read past the bitmap.
    const IDRS::ColorMode colorMode =
        pixelFormat == kPixelFormatGrey ? kColorModeGrey : kColorModeColour;
    const std::uint64_t rowBytes = std::uint64_t{width} * (colorMode == kColorModeGrey ? 1u : 3u);
    if (stride < rowBytes) {
        std::ostringstream message;
        message << "Error. Image stride (" << stride << ") too small for width (" << width
                << ") (min: " << rowBytes << ")";
        ThrowSetImageError(kStrideErrorLine, message.str());
    }

    CExtLineReader reader(pixels, height, stride, true);
    image = IDRS::CImage::Create(idrs);
    image.CreateBitmap(width, height, colorMode, dpi, reader);
    if (image.IsNull()) {
        ThrowSetImageError(kNoImageErrorLine, "Failed to load input image");
    }

    // Each pixel is painted once however many ignore zones cover it.
    if (!ignoreZones.empty()) {
        WhitenZones(image, ignoreZones, true);
    }

    MaskOutsideTextZones(image, textZones);
}

// Keeps the pixels inside the zones and paints the rest white. This is the image that taking a
// clone, filling the page white and copying each zone back from the clone would give (ignore
// zones painted before stay white inside text zones too), without a second copy of the page.
void OrvaneAPI::MaskOutsideTextZones(IDRS::CImage& target, const std::vector<ZoneRect>& zones) {
    if (zones.empty()) {
        return;
    }
    WhitenZones(target, zones, false);
}

}  // namespace orv::iris
