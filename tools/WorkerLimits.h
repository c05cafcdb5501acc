#pragma once

// What the worker takes of a page, so that the tools refuse the rest before doing any work on it.

namespace orv::tools {

constexpr int kMinDpi = 72;                   ///< lowest resolution the engine reads
constexpr int kMaxDpi = 1200;                 ///< highest resolution the engine reads
constexpr long long kMaxSide = 32768;         ///< pixels across and down
constexpr long long kMaxPixels = 75'000'000;  ///< pixels in all

}  // namespace orv::tools
