#pragma once

// What an image file says about itself, read without decoding any pixel: the size of a page, so
// that an image the worker could not take is refused before decoding fills the memory, and how
// the list of pages of a TIFF ends.

#include <string>

namespace orv::tools {

/// A page's size as the file's headers state it.
struct HeaderSize {
    long long width = 0;
    long long height = 0;
    long long decodedPixels = 0;  ///< what decoding allocates: width x height, all frames of a GIF
};

/// The size of page `page` (from 1) of the image at `path`, whose leptonica format is `format`.
/// A GIF's headers are walked here (leptonica decodes a GIF to tell its size); every other format
/// through leptonica's header readers. Returns false when the headers cannot be read.
bool ReadHeaderSize(const std::string& path, int format, int page, HeaderSize& size);

/// How the chain of page directories of a TIFF file ends.
struct TiffPageChain {
    int directories = 0;    ///< directories found whole, in the order of the chain
    bool complete = false;  ///< the last of them says that no page follows
};

/// Walks the page directories of the TIFF file at `path` (classic or BigTIFF) without reading
/// any page. A chain that points outside the file, into a cut-off directory or back to a
/// directory already seen is not complete.
TiffPageChain WalkTiffPageChain(const std::string& path);

}  // namespace orv::tools
