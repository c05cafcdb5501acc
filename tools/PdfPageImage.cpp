/*
 * Builds the PDF image XObject for one page of a source document with leptonica and qpdf. Compress
 * picks how the page's data is obtained: a plain JPEG's bytes as stored, a plain PNG's compressed
 * rows as stored, or otherwise a decoded page made opaque and compressed as Group 4 or Flate. It
 * also checks the result against the page's recorded size. PageImage turns the compression type
 * into a filter and decode parameters, stores the bytes in a new stream and fills the image
 * dictionary. Each failure throws std::runtime_error through Fail, naming the file and, for a
 * document of several pages, the page.
 */
#include "tools/PdfPageImage.h"

#include <allheaders.h>
#include <qpdf/QUtil.hh>

#include <memory>
#include <stdexcept>
#include <string>

#include "page_layout/LeptonicaHandles.h"

namespace orv::tools {

namespace {

constexpr l_uint32 kWhite = 0xFFFFFF00;  // leptonica's RGBA word for opaque white
constexpr int kPngPredictors = 15;       // each row names its own PNG predictor

// The deleter frees the compressed data on every path, including when an exception is thrown after
// Compress returns.
struct CompressedDeleter {
    void operator()(L_COMP_DATA* data) const { l_CIDataDestroy(&data); }
};
using CompressedPtr = std::unique_ptr<L_COMP_DATA, CompressedDeleter>;

[[noreturn]] void Fail(const SourceDocument& source, int index, const std::string& detail) {
    // index counts from 0, so index + 1 gives the page number shown; a single-page document names
    // only the file.
    const std::string page =
        source.pages.size() > 1 ? "page " + std::to_string(index + 1) + " of " : "";
    throw std::runtime_error("cannot embed " + page + "\"" + source.path + "\": " + detail);
}

QPDFObjectHandle Name(const std::string& name) {
    return QPDFObjectHandle::newName(name);
}

QPDFObjectHandle Integer(long long value) {
    return QPDFObjectHandle::newInteger(value);
}

// A JPEG of grey or RGB samples goes in byte for byte; CMYK ones would need their inverted
// Adobe samples told apart, so they are decoded instead.
bool IsPlainJpeg(const std::string& path) {
    // Only one or three samples, without YCCK or CMYK, go in byte for byte.
    l_int32 spp = 0, ycck = 0, cmyk = 0;
    return readHeaderJpeg(path.c_str(), nullptr, nullptr, &spp, &ycck, &cmyk) == 0 &&
           (spp == 1 || spp == 3) && !ycck && !cmyk;
}

// A PNG whose compressed rows PDF can take: 8 bits or fewer, no alpha channel, not bilevel
// (which goes in as Group 4), not interlaced. A transparent colour shows in the decoded image.
bool IsPlainPng(const std::string& path, PIX* decoded) {
    // The decoded image's four samples are tested first, without reading the file, because a PNG
    // transparency colour only shows there; then come the header and interlace checks.
    l_int32 bps = 0, spp = 0, colormap = 0, interlaced = 1;
    return pixGetSpp(decoded) != 4 &&
           readHeaderPng(path.c_str(), nullptr, nullptr, &bps, &spp, &colormap) == 0 &&
           isPngInterlaced(path.c_str(), &interlaced) == 0 && !interlaced && bps <= 8 &&
           (spp == 1 || spp == 3) && !(bps == 1 && !colormap);
}

PixPtr DecodedPage(const SourceDocument& source, int index) {
    // A TIFF page is read by its index; any other image always yields its first image, whatever
    // the index.
    PixPtr pix(source.kind == SourceKind::kTiff ? pixReadTiff(source.path.c_str(), index)
                                                : pixRead(source.path.c_str()));
    if (!pix) {
        Fail(source, index, "the image cannot be decoded");
    }
    return pix;
}

// The pixels as the worker saw them: transparent ones on white, 8 bits per sample at most.
PixPtr Opaque(const SourceDocument& source, int index, PixPtr pix) {
    // 32-bit pixels with four samples are blended onto white; 16-bit samples keep their most
    // significant byte. Other depths pass through unchanged.
    if (pixGetDepth(pix.get()) == 32 && pixGetSpp(pix.get()) == 4) {
        pix.reset(pixAlphaBlendUniform(pix.get(), kWhite));
    } else if (pixGetDepth(pix.get()) == 16) {
        pix.reset(pixConvert16To8(pix.get(), L_MS_BYTE));
    }
    if (!pix) {
        Fail(source, index, "the image cannot be converted");
    }
    return pix;
}

CompressedPtr Compress(const SourceDocument& source, int index) {
    const bool image = source.kind == SourceKind::kImage;
    L_COMP_DATA* data = nullptr;
    // The JPEG path never decodes, and only image sources take it; a page of a TIFF is always
    // decoded.
    if (image && source.imageFormat == IFF_JFIF_JPEG && IsPlainJpeg(source.path)) {
        data = l_generateJpegData(source.path.c_str(), 0);
    } else {
        PixPtr decoded = DecodedPage(source, index);
        if (image && source.imageFormat == IFF_PNG && IsPlainPng(source.path, decoded.get())) {
            data = l_generateFlateDataPdf(source.path.c_str(), decoded.get());
        } else {
            const PixPtr pix = Opaque(source, index, std::move(decoded));
            // Only a 1-bit page without a colour map is bilevel; a 1-bit page with a colour map
            // goes through Flate and gets an Indexed colour space.
            const bool bilevel =
                pixGetDepth(pix.get()) == 1 && pixGetColormap(pix.get()) == nullptr;
            pixGenerateCIData(pix.get(), bilevel ? L_G4_ENCODE : L_FLATE_ENCODE, 0, 0, &data);
        }
    }
    if (data == nullptr) {
        Fail(source, index, "the image cannot be compressed");
    }
    const SourcePage& page = source.pages[static_cast<std::size_t>(index)];
    // The embedded size must equal the size recorded for the page in source.pages. The data is
    // freed by hand here because no CompressedPtr owns it yet.
    if (data->w != page.width || data->h != page.height) {
        l_CIDataDestroy(&data);
        Fail(source, index, "its pixels do not match its header");
    }
    return CompressedPtr(data);
}

QPDFObjectHandle ColourSpace(const L_COMP_DATA& data) {
    // A colour map becomes Indexed over DeviceRGB, with the highest index ncolors - 1 and the hex
    // lookup table decoded to bytes. Example: 4 colours give a highest index of 3.
    if (data.ncolors > 0 && data.cmapdatahex != nullptr) {
        return QPDFObjectHandle::newArray(
            {Name("/Indexed"), Name("/DeviceRGB"), Integer(data.ncolors - 1),
             QPDFObjectHandle::newString(QUtil::hex_decode(data.cmapdatahex))});
    }
    // Three samples mean RGB; every other sample count is written as grey.
    return Name(data.spp == 3 ? "/DeviceRGB" : "/DeviceGray");
}

}  // namespace

QPDFObjectHandle PageImage(QPDF& pdf, const SourceDocument& source, int index) {
    // Leptonica's message severity is a global setting, so this also silences its messages for
    // later calls elsewhere in the process.
    setMsgSeverity(L_SEVERITY_NONE);  // our own messages say what went wrong
    const CompressedPtr data = Compress(source, index);
    QPDFObjectHandle filter;
    QPDFObjectHandle parameters = QPDFObjectHandle::newNull();
    switch (data->type) {
        case L_JPEG_ENCODE:
            filter = Name("/DCTDecode");
            break;
        case L_G4_ENCODE:
            filter = Name("/CCITTFaxDecode");
            // /K -1 declares pure two-dimensional Group 4 coding; /BlackIs1 follows the data's
            // minisblack flag, so black and white are not swapped.
            parameters = QPDFObjectHandle::newDictionary({
                {"/K", Integer(-1)},
                {"/Columns", Integer(data->w)},
                {"/Rows", Integer(data->h)},
                {"/BlackIs1", QPDFObjectHandle::newBool(data->minisblack != 0)},
            });
            break;
        default:
            filter = Name("/FlateDecode");
            // Parameters are added only when the data uses PNG predictors; /Colors and
            // /BitsPerComponent let a reader undo the row filters.
            if (data->predictor) {
                parameters = QPDFObjectHandle::newDictionary({
                    {"/Predictor", Integer(kPngPredictors)},
                    {"/Columns", Integer(data->w)},
                    {"/Colors", Integer(data->spp)},
                    {"/BitsPerComponent", Integer(data->bps)},
                });
            }
            break;
    }
    QPDFObjectHandle image = pdf.newStream();
    // The filter and parameters are given with the data, so qpdf stores the bytes as already
    // encoded and does not compress them again.
    image.replaceStreamData(
        std::string(reinterpret_cast<const char*>(data->datacomp), data->nbytescomp), filter,
        parameters);
    QPDFObjectHandle dictionary = image.getDict();
    dictionary.replaceKey("/Type", Name("/XObject"));
    dictionary.replaceKey("/Subtype", Name("/Image"));
    dictionary.replaceKey("/Width", Integer(data->w));
    dictionary.replaceKey("/Height", Integer(data->h));
    // Bits per component and the colour space come from the compressed data, so they describe the
    // bytes actually stored.
    dictionary.replaceKey("/BitsPerComponent", Integer(data->bps));
    dictionary.replaceKey("/ColorSpace", ColourSpace(*data));
    return image;
}

}  // namespace orv::tools
