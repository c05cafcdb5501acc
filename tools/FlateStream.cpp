/*
 * Deflates data through a qpdf pipeline, Pl_Flate feeding Pl_String, into a string. The stream's
 * data is then replaced by the compressed bytes, with /FlateDecode as the filter and null decode
 * parameters. NewFlateStream makes a new stream and fills it the same way.
 */
#include "tools/FlateStream.h"

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>

namespace orv::tools {

void SetFlateData(QPDFObjectHandle stream, const std::string& data) {
    std::string compressed;
    Pl_String sink("compressed", nullptr, compressed);
    Pl_Flate flate("flate", &sink, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    // The string is complete only after finish() has flushed the deflater.
    flate.finish();
    stream.replaceStreamData(compressed, QPDFObjectHandle::newName("/FlateDecode"),
                             QPDFObjectHandle::newNull());
}

QPDFObjectHandle NewFlateStream(QPDF& pdf, const std::string& data) {
    QPDFObjectHandle stream = pdf.newStream();
    SetFlateData(stream, data);
    return stream;
}

}  // namespace orv::tools
