// The image hand-over: the job's zones and bitmap become the engine's page image, with the
// ignore zones and everything outside the text zones painted white.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "idrs/Image.h"
#include "iris16_api/EngineErrors.h"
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
constexpr IDRS::ColorMode kColorModeColour = 2;
constexpr IDRS::ColorMode kColorModeGrey = 3;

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
std::optional<PixelArea> CoveredArea(const ZoneRect& zone, UInt32 image_width,
                                     UInt32 image_height) {
    if (zone.width == 0 || zone.height == 0 || image_width == 0 || image_height == 0) {
        return std::nullopt;
    }
    const UInt32 x_end = std::min<UInt32>(zone.x + zone.width - 1u, image_width - 1u);
    const UInt32 y_end = std::min<UInt32>(zone.y + zone.height - 1u, image_height - 1u);
    if (x_end < zone.x || y_end < zone.y) {
        return std::nullopt;
    }
    return PixelArea{zone.x, zone.y, x_end - zone.x + 1u, y_end - zone.y + 1u};
}

std::vector<PixelArea> CoveredAreas(const std::vector<ZoneRect>& zones, UInt32 image_width,
                                    UInt32 image_height) {
    std::vector<PixelArea> areas;
    areas.reserve(zones.size());
    for (const ZoneRect& zone : zones) {
        if (const auto area = CoveredArea(zone, image_width, image_height)) {
            areas.push_back(*area);
        }
    }
    return areas;
}

// Paints white every pixel of rows [top, bottom) that lies in none of `kept`'s column ranges.
void WhitenOutside(IDRS::CImagePixels& pixels, UInt32 top, UInt32 bottom,
                   std::vector<std::pair<UInt32, UInt32>>& kept) {
    std::sort(kept.begin(), kept.end());
    UInt32 column = 0;  // first column not yet known to be kept or painted
    for (const auto& [first, end] : kept) {
        if (first > column) {
            pixels.FillArea(column, top, first - column, bottom - top, kWhite);
        }
        column = std::max(column, end);
    }
    if (column < pixels.GetWidth()) {
        pixels.FillArea(column, top, pixels.GetWidth() - column, bottom - top, kWhite);
    }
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
        const std::uint64_t pixel_count = std::uint64_t{width} * height;
        std::ostringstream message;
        if (pixel_count > IDRS::CImageLimits::GetImageMaxSize()) {
            message << "Error. Image size (in pixels) " << pixel_count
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
    const IDRS::ColorMode color_mode =
        pixelFormat == kPixelFormatGrey ? kColorModeGrey : kColorModeColour;
    const std::uint64_t row_bytes = std::uint64_t{width} * (color_mode == kColorModeGrey ? 1u : 3u);
    if (stride < row_bytes) {
        std::ostringstream message;
        message << "Error. Image stride (" << stride << ") too small for width (" << width
                << ") (min: " << row_bytes << ")";
        ThrowSetImageError(kStrideErrorLine, message.str());
    }

    CExtLineReader reader(pixels, height, stride, true);
    image = IDRS::CImage::Create(idrs);
    image.CreateBitmap(width, height, color_mode, dpi, reader);
    if (image.IsNull()) {
        ThrowSetImageError(kNoImageErrorLine, "Failed to load input image");
    }

    if (!ignoreZones.empty()) {
        IDRS::CImagePixels image_pixels = image.GetImagePixels();
        for (const PixelArea& area :
             CoveredAreas(ignoreZones, image.GetWidth(), image.GetHeight())) {
            image_pixels.FillArea(area.x, area.y, area.width, area.height, kWhite);
        }
    }

    MaskOutsideTextZones(image, textZones);
}

// Keeps the pixels inside the zones and paints the rest white. This is the image that taking a
// clone, filling the page white and copying each zone back from the clone would give (ignore
// zones painted before stay white inside text zones too), without a second copy of the page.
// The page is cut into bands of rows that the same zones cover, and each band is painted
// outside the union of those zones' columns.
void OrvaneAPI::MaskOutsideTextZones(IDRS::CImage& target, const std::vector<ZoneRect>& zones) {
    if (zones.empty()) {
        return;
    }
    const UInt32 image_height = target.GetHeight();
    const std::vector<PixelArea> areas = CoveredAreas(zones, target.GetWidth(), image_height);
    IDRS::CImagePixels pixels = target.GetImagePixels();

    std::vector<UInt32> band_edges{0, image_height};
    for (const PixelArea& area : areas) {
        band_edges.push_back(area.y);
        band_edges.push_back(area.y + area.height);  // at most the image height
    }
    std::sort(band_edges.begin(), band_edges.end());
    band_edges.erase(std::unique(band_edges.begin(), band_edges.end()), band_edges.end());

    std::vector<std::pair<UInt32, UInt32>> kept;  // [first column, end column) per zone
    for (std::size_t band = 0; band + 1 < band_edges.size(); ++band) {
        const UInt32 top = band_edges[band];
        const UInt32 bottom = band_edges[band + 1];
        kept.clear();
        for (const PixelArea& area : areas) {
            if (area.y <= top && top - area.y < area.height) {
                kept.emplace_back(area.x, area.x + area.width);
            }
        }
        WhitenOutside(pixels, top, bottom, kept);
    }
}

}  // namespace orv::iris
