#pragma once

// Streams the converter adds to a PDF, compressed with Flate as they are made: the writer copies
// every stream as it is, so that the input's streams stay byte for byte what they were.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>

namespace orv::tools {

/// A new stream of `pdf` holding `data`, compressed with Flate.
QPDFObjectHandle NewFlateStream(QPDF& pdf, const std::string& data);

/// Replaces the data of `stream` with `data`, compressed with Flate.
void SetFlateData(QPDFObjectHandle stream, const std::string& data);

}  // namespace orv::tools
