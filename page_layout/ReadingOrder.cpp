#include "page_layout/ReadingOrder.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "page_layout/PixelRect.h"

namespace orv {
namespace {

bool OverlapAcross(const PixelRect& a, const PixelRect& b) {
    return std::min(a.right, b.right) > std::max(a.left, b.left);
}

// Whether `c` lies between `a` and `b` down the page and spans across both of them.
bool Separates(const PixelRect& c, const PixelRect& a, const PixelRect& b) {
    const int upper = std::min(a.CentreY(), b.CentreY());
    const int lower = std::max(a.CentreY(), b.CentreY());
    return c.CentreY() > upper && c.CentreY() < lower && OverlapAcross(c, a) && OverlapAcross(c, b);
}

// Whether the zone at `a` is read before the one at `b`, by the geometry alone.
bool ReadBefore(const std::vector<PixelRect>& boxes, std::size_t a, std::size_t b) {
    const PixelRect& first = boxes[a];
    const PixelRect& second = boxes[b];
    if (OverlapAcross(first, second)) {
        return first.CentreY() < second.CentreY();
    }
    if (first.right > second.left) {
        return false;
    }
    for (std::size_t c = 0; c < boxes.size(); ++c) {
        if (c != a && c != b && Separates(boxes[c], first, second)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void OrderZones(IDRS::PageContentData& content) {
    const std::size_t count = content.zones.size();
    if (count < 2) {
        return;
    }
    std::vector<PixelRect> boxes;
    boxes.reserve(count);
    for (const IDRS::ZoneData& zone : content.zones) {
        boxes.push_back(PixelRectOf(zone.box));
    }
    std::vector<std::vector<std::size_t>> after(count);
    std::vector<std::size_t> before(count, 0);
    for (std::size_t a = 0; a < count; ++a) {
        for (std::size_t b = 0; b < count; ++b) {
            // A zone without a box has no place of its own: it follows the one it followed.
            const bool follows = boxes[b].Empty()
                                     ? a + 1 == b
                                     : a != b && !boxes[a].Empty() && ReadBefore(boxes, a, b);
            if (follows) {
                after[a].push_back(b);
                ++before[b];
            }
        }
    }
    // Each step takes the first zone in Tesseract's order that nothing unread must precede; when
    // the geometry goes round in a circle, the first zone left.
    std::vector<bool> placed(count, false);
    std::vector<std::size_t> order;
    order.reserve(count);
    while (order.size() < count) {
        std::size_t next = count;
        for (std::size_t z = 0; z < count && next == count; ++z) {
            if (!placed[z] && before[z] == 0) {
                next = z;
            }
        }
        for (std::size_t z = 0; z < count && next == count; ++z) {
            if (!placed[z]) {
                next = z;
            }
        }
        placed[next] = true;
        order.push_back(next);
        for (const std::size_t b : after[next]) {
            --before[b];
        }
    }
    std::vector<IDRS::ZoneData> zones;
    zones.reserve(count);
    for (const std::size_t z : order) {
        zones.push_back(std::move(content.zones[z]));
    }
    content.zones = std::move(zones);
}

}  // namespace orv
