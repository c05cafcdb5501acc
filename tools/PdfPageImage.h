#pragma once

// A page of an image file as a PDF image, its data taken over without decoding wherever PDF can
// hold it: a JPEG's bytes as they are (DCTDecode), a PNG's compressed rows as they are
// (FlateDecode with PNG predictors). Other pages are decoded and compressed without loss: bilevel
// ones as CCITT Group 4, the rest with Flate. Transparent pixels are laid on white, as the worker
// saw them.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "tools/SourceDocument.h"

namespace orv::tools {

/// The image XObject of page `index` (from 0) of an image document, added to `pdf`. Throws
/// std::runtime_error naming the file when the page cannot be read.
QPDFObjectHandle PageImage(QPDF& pdf, const SourceDocument& source, int index);

}  // namespace orv::tools
