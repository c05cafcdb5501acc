/*
 * Turns engine error codes into the engine's message sentences and writes the report text that the
 * guarded façade functions throw. IdrsErrorMessage binary-searches a code-sorted table and falls
 * back to a fixed sentence. FormatIdrsError writes a header and then one line for each exception
 * in the inner-exception chain, resolving each code through that lookup. FormatErrorAt writes a
 * single line for failures that carry no engine code. Every text argument goes through OrEmpty, so
 * null pointers print as nothing.
 */
#include "iris16_api/ErrorReports.h"

#include <algorithm>
#include <iterator>

#include "idrs/IdrsValues.h"

namespace orv::iris {
namespace {

// One table row: a code and its message. The message is a string literal with static lifetime, so
// the pointer a lookup returns stays valid for the whole run.
struct ErrorMessageRow {
    UInt32 code;
    const char* message;
};

// The engine's own sentences, kept word for word (typos included: hosts match on them). Sorted
// by code for the binary search below; the codes the stand-in and the recognizers raise by name.
constexpr ErrorMessageRow kErrorMessages[] = {
    {1, "The function failed."},
    {IDRS::kErrorOutOfMemory, "Unable to allocate a block of memory."},
    {3, "This method isn't available yet."},
    {4, "A library is missing."},
    {5, "This method isn't available yet on linux"},
    {6, "This method isn't available yet on macOS"},
    {7, "This method isn't available yet on Windows"},
    {9, "The buffer used is too small."},
    {11, "The user has aborted the current processing."},
    {14, "This method isn't available yet on iOS"},
    {17, "The buffer is too full to append any string."},
    {18, "The module is invalid."},
    {19, "The file path doesn't contain a file name."},
    {20, "Fail to create a mutex object."},
    {23, "This method isn't available yet on Android"},
    {24, "This operation is not supported by the iDRS in its current configuration."},
    {26, "The iDRS failed to create a thread"},
    {27, "The iDRS failed to join a thread"},
    {28, "The iDRS failed to lock a mutex"},
    {29, "The iDRS failed to release a mutex"},
    {30, "The memory allocated by iDRS is above the maximum threshold set in CIDRSMemory"},
    {31, "The memory monitoring was enabled after setting up iDRS modules."},
    {1001, "Unable to seek in the file."},
    {1002, "Unable to open the file."},
    {1003, "Invalid file format."},
    {1004, "Read operation failed."},
    {1005, "Write operation failed."},
    {1006, "The supplied image index is invalid."},
    {1007, "The iDRS was unable to create a temporary file."},
    {1008, "The iDRS tries to load an image with invalid load options"},
    {IDRS::kErrorInvalidArguments, "Invalid arguments for the method."},
    {1102, "Invalid call to this method."},
    {IDRS::kErrorBadIndex, "The index is not valid."},
    {IDRS::kErrorBadResolution, "The resolution is not valid."},
    {IDRS::kErrorTooManyPixels,
     "The number of pixels in the supplied image size exceeds the maximum allowed value."},
    {1106, "The PDF password supplied is invalid"},
    {1107, "The Page has no ocr results"},
    {1201, "Character recognition engine already initialized"},
    {IDRS::kErrorEngineNotReady, "Character recognition engine is not ready"},
    {1204, "Unable to load a recognition environment."},
    {1205, "Unable to load a decision environment."},
    {IDRS::kErrorEngineFailure, "Character recognition engine failure"},
    {1207, "The Asian OCR add-on is not ready."},
    {1208, "The Hebrew OCR add-on is not ready."},
    {1209, "The HAND_WRITE module is not ready."},
    {1211, "The arabic fonts recognition add-on is not ready."},
    {1213, "An error occured in the Arabic OCR engine."},
    {1216,
     "The zone type found at segmentation does not match the zone type returned by recognition."},
    {IDRS::kErrorInvalidLanguageSet, "The language combination is invalid."},
    {1301, "Barcode already initialized"},
    {1302, "Barcode is not ready"},
    {1304, "Barcode 2D extension is not ready"},
    {1306, "Barcode engine failure."},
    {1308, "Barcode engine could not be properly setup due to invalid internal response"},
    {1309, "Barcode engine could not be properly setup due to libary loading"},
    {1310,
     "The barcode engine is not registered. Please register the barcode engine with the supplied "
     "identifier using CBarcodeEngineManager"},
    {1311, "The supplied barcode engine identifier is not yet available."},
    {1312, "A barcode engine with the same unique identifier has been already registered."},
    {1313, "There was an error while removing the specified barcode engine."},
    {1401, "Pre-process already initialized"},
    {1402, "Pre-process is not ready."},
    {1406, "Prepro failure."},
    {1407, "Prepro despeckle failure."},
    {1408, "The margins set for dark border removal are invalid for the supplied image"},
    {1409, "The preprocessing camera image library is not currently loaded."},
    {1410,
     "The preprocessing camera image library encountered an error while performing perspective "
     "correction."},
    {1411,
     "The preprocessing camera capture library detected a perspective distortion too large to "
     "allow correction while keeping the whole image."},
    {1501, "Document output module already initialized."},
    {1502, "Document output module is not ready."},
    {1503, "Document output error."},
    {1505, "Specified certificate not found."},
    {1506, "Document output HyperCompression extension is not ready."},
    {1601, "Image file module already initialized."},
    {1602, "Image file is not ready."},
    {1603, "Image file error."},
    {1609, "Image file pdf extension not enabled."},
    {1611, "Image file pdf extension unknown error"},
    {1612, "Image file pdf extension timeout"},
    {1613, "Image file pdf extension process failure"},
    {1614, "The password set to open the PDF is invalid."},
    {1617, "Image file pdf corrupted"},
    {1618, "Image file pdf page not found or content error"},
    {1619, "The pdf font is missing some glyph info."},
    {1620, "The pdf contains some unsupprted characters."},
    {1621,
     "The input external pdf contains an unexpected object type while reading Fields object from "
     "AcroForm dictionary."},
    {1622,
     "The input external pdf contains an unexpected object type while reading Fields object from "
     "AcroForm dictionary."},
    {1623,
     "The input external pdf contains an unexpected type for the AcroForm object in Catalog "
     "object."},
    {1624, "The input external pdf contains an unexpected type for Annots object on Page object."},
    {1625, "The input external pdf uses an unsupported encryption method."},
    {1800, "JPEG 2000 compressor errors min value"},
    {1999, "JPEG 2000 compressor errors max value"},
    {2000, "Document Output kernel errors min value"},
    {2009, "The document output engine reached an unexpected state."},
    {2042, "The memory allocation for the document output module exceeds the maximum size."},
    {2043, "The input data for the document output module are not well formed."},
    {2044, "There are violations in some limitations for Word 2007 format."},
    {2110, "Parameters are not correctly set for the document output module."},
    {2145, "Unable to apply signature to the output document."},
    {2301, "The input data for the document output module are not loaded successfully."},
    {2400, "There is a problem in the font related input data for the document output module."},
    {3170, "Creating a document with no page"},
    {3200,
     "An error occurs when the prepro module extracts and processes the image for the document "
     "output module."},
    {3201,
     "An error occurs when the prepro module processes the image on iHQC for the document output "
     "module."},
    {5000, "Document Output kernel errors max value"},
    {20001, "Invalid array object type."},
    {20002, "Invalid object."},
    {20003, "Invalid object type."},
    {20004, "Invalid parameter type."},
    {IDRS::kErrorObjectIsNull, "Object is null."},
    {20006, "Internal error."},
};

// Returned for any code with no row, including codes that fall in a gap between rows.
constexpr const char* kUnknownEngineError = "Unknown OCR engine error";

// Streaming a null char pointer into an ostream is undefined behaviour, so every text argument is
// passed through here first.
const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

const char* IdrsErrorMessage(UInt32 code) {
    const auto* const end = std::end(kErrorMessages);
    // lower_bound finds the first row whose code is not less than the key, which gives the right
    // row only while the table stays sorted ascending. Example: 1107 lands on its own row and
    // returns its sentence, while 1108 lands on the row for 1201, whose code differs.
    const auto* const found =
        std::lower_bound(std::begin(kErrorMessages), end, code,
                         [](const ErrorMessageRow& row, UInt32 key) { return row.code < key; });
    // The equality test turns a gap into the fallback. A key above every row's code leaves found
    // at end, which also gives the fallback.
    return (found != end && found->code == code) ? found->message : kUnknownEngineError;
}

void FormatIdrsError(std::ostream& out, const char* function, UInt32 line, const char* context,
                     const IDRS::CIDRSException* error) {
    // Header line ended by a newline. A null or empty context prints nothing between the commas,
    // so a guarded call gives, for example, "Engine error, , in Run() at 40".
    out << "Engine error, " << OrEmpty(context) << ", in " << OrEmpty(function) << "() at " << line
        << '\n';
    // Walks the chain from the outermost exception inward until the inner pointer is null; a null
    // error writes only the header. Each exception adds one line with its message, its location
    // and the line it reports.
    for (const IDRS::CIDRSException* current = error; current != nullptr;
         current = current->GetInnerException()) {
        out << "Code: \"" << IdrsErrorMessage(current->GetErrorCode())
            << "\" in: " << current->GetLocation() << "() at " << current->GetLine() << '\n';
    }
}

void FormatErrorAt(std::ostream& out, const char* function, UInt32 line, const char* message) {
    FormatErrorAt(out, function, line, message, "");
}

void FormatErrorAt(std::ostream& out, const char* function, UInt32 line, const char* message,
                   const char* detail) {
    // Message and detail run together with no separator, so a prefix such as "Recognition failed:
    // " must carry its own trailing space. The text ends with ". " and no newline, unlike the
    // engine report.
    out << OrEmpty(message) << OrEmpty(detail) << " in " << OrEmpty(function) << "() at " << line
        << ". ";
}

}  // namespace orv::iris
