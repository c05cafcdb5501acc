#pragma once

// Owning pointers to leptonica objects, for the recognizer and the tools alike. Header-only, so a
// tool needs leptonica alone, not the recognizer library.

#include <leptonica/allheaders.h>

#include <memory>

namespace orv {

/// Releases a leptonica image.
struct PixDeleter {
    void operator()(Pix* pix) const noexcept { pixDestroy(&pix); }
};
/// Owning pointer to a leptonica image.
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

/// Releases a leptonica box array.
struct BoxaDeleter {
    void operator()(Boxa* boxa) const noexcept { boxaDestroy(&boxa); }
};
/// Owning pointer to a leptonica box array.
using BoxaPtr = std::unique_ptr<Boxa, BoxaDeleter>;

/// Releases a leptonica image array.
struct PixaDeleter {
    void operator()(Pixa* pixa) const noexcept { pixaDestroy(&pixa); }
};
/// Owning pointer to a leptonica image array.
using PixaPtr = std::unique_ptr<Pixa, PixaDeleter>;

}  // namespace orv
