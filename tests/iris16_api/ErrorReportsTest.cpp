/*
 * Checks how engine failures are turned into text. IdrsErrorMessage maps each listed code to its
 * fixed sentence and every other code to one fallback. FormatIdrsError writes a header plus one
 * line per link of a CIDRSException chain. FormatErrorAt writes a message with its function and
 * line. CIDRSException copies must own their inner chain and keep codes to 32 bits. RunGuarded
 * turns any failure into a std::runtime_error carrying one of these texts. The table
 * kPublishedMessages drives the first two tests, and EngineReport captures stream output as a
 * string so whole reports can be compared.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "idrs/IdrsException.h"
#include "idrs/IdrsValues.h"
#include "iris16_api/EngineGuard.h"
#include "iris16_api/ErrorReports.h"
#include "tests/support/ExpectThrowMsg.h"

namespace orv::iris {
namespace {

// One row of the expected table: a code and the exact text IdrsErrorMessage must return for it,
// compared by content with EXPECT_STREQ rather than by pointer.
struct CodeMessage {
    UInt32 code;
    const char* message;
};

// The engine's published sentences, one row per code, word for word.
const CodeMessage kPublishedMessages[] = {
    {1u, "The function failed."},
    {2u, "Unable to allocate a block of memory."},
    {3u, "This method isn't available yet."},
    {4u, "A library is missing."},
    {5u, "This method isn't available yet on linux"},
    {6u, "This method isn't available yet on macOS"},
    {7u, "This method isn't available yet on Windows"},
    {9u, "The buffer used is too small."},
    {11u, "The user has aborted the current processing."},
    {14u, "This method isn't available yet on iOS"},
    {17u, "The buffer is too full to append any string."},
    {18u, "The module is invalid."},
    {19u, "The file path doesn't contain a file name."},
    {20u, "Fail to create a mutex object."},
    {23u, "This method isn't available yet on Android"},
    {24u, "This operation is not supported by the iDRS in its current configuration."},
    {26u, "The iDRS failed to create a thread"},
    {27u, "The iDRS failed to join a thread"},
    {28u, "The iDRS failed to lock a mutex"},
    {29u, "The iDRS failed to release a mutex"},
    {30u, "The memory allocated by iDRS is above the maximum threshold set in CIDRSMemory"},
    {31u, "The memory monitoring was enabled after setting up iDRS modules."},
    {1001u, "Unable to seek in the file."},
    {1002u, "Unable to open the file."},
    {1003u, "Invalid file format."},
    {1004u, "Read operation failed."},
    {1005u, "Write operation failed."},
    {1006u, "The supplied image index is invalid."},
    {1007u, "The iDRS was unable to create a temporary file."},
    {1008u, "The iDRS tries to load an image with invalid load options"},
    {1101u, "Invalid arguments for the method."},
    {1102u, "Invalid call to this method."},
    {1103u, "The index is not valid."},
    {1104u, "The resolution is not valid."},
    {1105u, "The number of pixels in the supplied image size exceeds the maximum allowed value."},
    {1106u, "The PDF password supplied is invalid"},
    {1107u, "The Page has no ocr results"},
    {1201u, "Character recognition engine already initialized"},
    {1202u, "Character recognition engine is not ready"},
    {1204u, "Unable to load a recognition environment."},
    {1205u, "Unable to load a decision environment."},
    {1206u, "Character recognition engine failure"},
    {1207u, "The Asian OCR add-on is not ready."},
    {1208u, "The Hebrew OCR add-on is not ready."},
    {1209u, "The HAND_WRITE module is not ready."},
    {1211u, "The arabic fonts recognition add-on is not ready."},
    {1213u, "An error occured in the Arabic OCR engine."},
    {1216u,
     "The zone type found at segmentation does not match the zone type returned by recognition."},
    {1217u, "The language combination is invalid."},
    {1301u, "Barcode already initialized"},
    {1302u, "Barcode is not ready"},
    {1304u, "Barcode 2D extension is not ready"},
    {1306u, "Barcode engine failure."},
    {1308u, "Barcode engine could not be properly setup due to invalid internal response"},
    {1309u, "Barcode engine could not be properly setup due to libary loading"},
    {1310u,
     "The barcode engine is not registered. Please register the barcode engine with the supplied "
     "identifier using CBarcodeEngineManager"},
    {1311u, "The supplied barcode engine identifier is not yet available."},
    {1312u, "A barcode engine with the same unique identifier has been already registered."},
    {1313u, "There was an error while removing the specified barcode engine."},
    {1401u, "Pre-process already initialized"},
    {1402u, "Pre-process is not ready."},
    {1406u, "Prepro failure."},
    {1407u, "Prepro despeckle failure."},
    {1408u, "The margins set for dark border removal are invalid for the supplied image"},
    {1409u, "The preprocessing camera image library is not currently loaded."},
    {1410u,
     "The preprocessing camera image library encountered an error while performing perspective "
     "correction."},
    {1411u,
     "The preprocessing camera capture library detected a perspective distortion too large to "
     "allow correction while keeping the whole image."},
    {1501u, "Document output module already initialized."},
    {1502u, "Document output module is not ready."},
    {1503u, "Document output error."},
    {1505u, "Specified certificate not found."},
    {1506u, "Document output HyperCompression extension is not ready."},
    {1601u, "Image file module already initialized."},
    {1602u, "Image file is not ready."},
    {1603u, "Image file error."},
    {1609u, "Image file pdf extension not enabled."},
    {1611u, "Image file pdf extension unknown error"},
    {1612u, "Image file pdf extension timeout"},
    {1613u, "Image file pdf extension process failure"},
    {1614u, "The password set to open the PDF is invalid."},
    {1617u, "Image file pdf corrupted"},
    {1618u, "Image file pdf page not found or content error"},
    {1619u, "The pdf font is missing some glyph info."},
    {1620u, "The pdf contains some unsupprted characters."},
    {1621u,
     "The input external pdf contains an unexpected object type while reading Fields object from "
     "AcroForm dictionary."},
    {1622u,
     "The input external pdf contains an unexpected object type while reading Fields object from "
     "AcroForm dictionary."},
    {1623u,
     "The input external pdf contains an unexpected type for the AcroForm object in Catalog "
     "object."},
    {1624u, "The input external pdf contains an unexpected type for Annots object on Page object."},
    {1625u, "The input external pdf uses an unsupported encryption method."},
    {1800u, "JPEG 2000 compressor errors min value"},
    {1999u, "JPEG 2000 compressor errors max value"},
    {2000u, "Document Output kernel errors min value"},
    {2009u, "The document output engine reached an unexpected state."},
    {2042u, "The memory allocation for the document output module exceeds the maximum size."},
    {2043u, "The input data for the document output module are not well formed."},
    {2044u, "There are violations in some limitations for Word 2007 format."},
    {2110u, "Parameters are not correctly set for the document output module."},
    {2145u, "Unable to apply signature to the output document."},
    {2301u, "The input data for the document output module are not loaded successfully."},
    {2400u, "There is a problem in the font related input data for the document output module."},
    {3170u, "Creating a document with no page"},
    {3200u,
     "An error occurs when the prepro module extracts and processes the image for the document "
     "output module."},
    {3201u,
     "An error occurs when the prepro module processes the image on iHQC for the document output "
     "module."},
    {5000u, "Document Output kernel errors max value"},
    {20001u, "Invalid array object type."},
    {20002u, "Invalid object."},
    {20003u, "Invalid object type."},
    {20004u, "Invalid parameter type."},
    {20005u, "Object is null."},
    {20006u, "Internal error."},
};

TEST(IdrsErrorMessage, GivesThePublishedSentenceOfEveryListedCode) {
    // The row count is pinned at 110, so a row deleted or added by accident is caught even though
    // the loop below would also pass over a shorter table.
    EXPECT_EQ(110u, std::size(kPublishedMessages));
    for (const CodeMessage& row : kPublishedMessages) {
        // Each mismatch names its code through the streamed suffix, and the loop goes on past
        // failures, so every wrong row is reported.
        EXPECT_STREQ(row.message, IdrsErrorMessage(row.code)) << "code " << row.code;
    }
}

TEST(IdrsErrorMessage, GivesUnknownForEveryOtherCode) {
    // The set of listed codes lets the next loop pick out exactly the unlisted ones, including
    // gaps such as 8, 10 and 1000.
    std::set<UInt32> listed;
    for (const CodeMessage& row : kPublishedMessages) {
        listed.insert(row.code);
    }
    // Every gap up to past the largest code, plus the far end of the 32-bit range.
    for (UInt32 code = 0; code <= 20010; ++code) {
        // ASSERT instead of EXPECT makes a broken fallback stop at the first bad code instead of
        // reporting thousands of failures; the range 0 to 20010 runs past 20006, the largest
        // listed code.
        if (listed.count(code) == 0) {
            ASSERT_STREQ("Unknown OCR engine error", IdrsErrorMessage(code)) << "code " << code;
        }
    }
    // 4294967295 is the largest UInt32 value, so the far end of the code range is checked outside
    // the loop.
    EXPECT_STREQ("Unknown OCR engine error", IdrsErrorMessage(4294967295u));
}

TEST(IdrsErrorMessage, KeepsTheEnginesOwnSpelling) {
    // These sentences are compared character for character, so any edit to their text in the
    // library breaks these checks.
    EXPECT_STREQ("The pdf contains some unsupprted characters.", IdrsErrorMessage(1620));
    EXPECT_STREQ("Barcode engine could not be properly setup due to libary loading",
                 IdrsErrorMessage(1309));
    // Codes 1621 and 1622 share one sentence, so two different codes may legitimately return equal
    // text.
    EXPECT_STREQ(IdrsErrorMessage(1621), IdrsErrorMessage(1622));
}

// Captures what FormatIdrsError writes into a stream as one string, so cases can compare whole
// reports with EXPECT_EQ.
std::string EngineReport(const char* function, UInt32 line, const char* context,
                         const IDRS::CIDRSException* error) {
    std::ostringstream out;
    FormatIdrsError(out, function, line, context, error);
    return out.str();
}

TEST(FormatIdrsError, WritesOneLinePerExceptionOfTheChainOutermostFirst) {
    // The chain is built inside out: innermost has no inner exception, middle wraps it, and outer
    // wraps middle; each report line comes from one link, read from outer to inner.
    const IDRS::CIDRSException innermost("decoder", 9, 1004);
    // Code 8 is absent from the table, so this link's line shows the fallback text while the chain
    // still continues to the innermost link.
    const IDRS::CIDRSException middle("loader", 40, 8, innermost);
    const IDRS::CIDRSException outer("page", 311, 1102, middle);

    struct Case {
        const char* name;
        const IDRS::CIDRSException* error;
        std::string expected;
    };
    // With an empty context the header keeps both commas, giving ", , "; a null error yields this
    // header alone, ending with its newline.
    const std::string head = "Engine error, , in orv::iris::OrvaneAPI::Recognize() at 821\n";
    const Case cases[] = {
        {"no exception", nullptr, head},
        {"no inner exception", &innermost,
         head + "Code: \"Read operation failed.\" in: decoder() at 9\n"},
        {"one inner exception, unknown code kept in the chain", &middle,
         head + "Code: \"Unknown OCR engine error\" in: loader() at 40\n"
                "Code: \"Read operation failed.\" in: decoder() at 9\n"},
        {"two inner exceptions", &outer,
         head + "Code: \"Invalid call to this method.\" in: page() at 311\n"
                "Code: \"Unknown OCR engine error\" in: loader() at 40\n"
                "Code: \"Read operation failed.\" in: decoder() at 9\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, EngineReport("orv::iris::OrvaneAPI::Recognize", 821, "", c.error))
            << c.name;
    }
}

TEST(FormatIdrsError, NamesTheContextAndTreatsNullAsEmpty) {
    // A null context prints exactly as an empty one does.
    EXPECT_EQ("Engine error, CIDRS, in f() at 563\n", EngineReport("f", 563, "CIDRS", nullptr));
    EXPECT_EQ("Engine error, , in f() at 1\n", EngineReport("f", 1, nullptr, nullptr));
}

TEST(FormatErrorAt, WritesMessageDetailFunctionAndLineWithoutNewline) {
    std::ostringstream plain;
    // Without a detail argument the message is followed directly by " in", the function name gets
    // "()" appended, and the text ends with ". " and no newline.
    FormatErrorAt(plain, "orv::iris::OrvaneAPI::SetImage", 395, "Failed to load input image");
    EXPECT_EQ("Failed to load input image in orv::iris::OrvaneAPI::SetImage() at 395. ",
              plain.str());

    std::ostringstream detailed;
    // The detail is appended right after the message with no separator, so the message must carry
    // its own trailing space.
    FormatErrorAt(detailed, "orv::iris::OrvaneAPI::InitLanguages", 333,
                  "Incompatible language set for the OCR Engine: ", "jpn eng");
    EXPECT_EQ(
        "Incompatible language set for the OCR Engine: jpn eng in "
        "orv::iris::OrvaneAPI::InitLanguages() at 333. ",
        detailed.str());
}

TEST(CIDRSException, CopiesOwnTheirInnerChain) {
    // copy is declared outside the block so that it outlives the exceptions it is assigned from.
    IDRS::CIDRSException copy("outer", 1, 2);
    {
        const IDRS::CIDRSException inner("inner", 3, 1101, IDRS::CIDRSException("deep", 4, 5));
        IDRS::CIDRSException outer("outer", 1, 2);
        outer.SetInnerException(inner);
        // The assignment happens while inner and outer are alive; both are destroyed at the end of
        // the block, so the checks below pass only if copy holds its own copy of the whole chain.
        copy = outer;
    }
    ASSERT_NE(nullptr, copy.GetInnerException());
    EXPECT_STREQ("inner", copy.GetInnerException()->GetLocation());
    ASSERT_NE(nullptr, copy.GetInnerException()->GetInnerException());
    // The third link, copied from the temporary "deep" exception, must also survive with its code
    // 5 and must end the chain.
    EXPECT_EQ(5u, copy.GetInnerException()->GetInnerException()->GetErrorCode());
    EXPECT_EQ(nullptr, copy.GetInnerException()->GetInnerException()->GetInnerException());
}

TEST(CIDRSException, KeepsCodesAs32BitValues) {
    // Where unsigned long has 64 bits (Linux), bits above the low 32 are dropped; where it has 32
    // (Windows), the code is the value itself.
    unsigned long code = 1102;
    // Shifting by 16 twice avoids a single shift by 32, which is undefined when unsigned long has
    // 32 bits; there the shifted value becomes 0 and code stays 1102, while with 64 bits the upper
    // half becomes all ones.
    code |= ~0ul << 16 << 16;
    const IDRS::CIDRSException error("x", 1, code);
    // GetErrorCode returns only the low 32 bits, so 1102 comes back on both widths.
    EXPECT_EQ(1102u, error.GetErrorCode());
}

// ---- The catch pattern.

constexpr GuardLines kLines{10, 20, 30};

// kLines supplies the reported line for each branch: 10 for engine exceptions, 20 for
// std::exception and 30 for anything else, as the three expected messages show.
TEST(RunGuarded, TurnsEachKindOfFailureIntoOneRuntimeError) {
    // An engine exception is reported in the FormatIdrsError layout, with kErrorBadIndex shown
    // through its table sentence.
    EXPECT_THROW_MSG(RunGuarded("ns::F", kLines,
                                [] { throw IDRS::CIDRSException("src", 7, IDRS::kErrorBadIndex); }),
                     std::runtime_error,
                     "Engine error, , in ns::F() at 10\nCode: \"The index is not valid.\" in: "
                     "src() at 7\n");
    // Any std::exception, here out_of_range, becomes "Recognition failed: " plus its what() text
    // in the FormatErrorAt layout.
    EXPECT_THROW_MSG(RunGuarded("ns::F", kLines, [] { throw std::out_of_range("too far"); }),
                     std::runtime_error, "Recognition failed: too far in ns::F() at 20. ");
    // A thrown double carries no message, so only the fixed "Unknown exception" text remains.
    EXPECT_THROW_MSG(RunGuarded("ns::F", kLines, [] { throw 3.5; }), std::runtime_error,
                     "Unknown exception in ns::F() at 30. ");
}

TEST(RunGuarded, EmbedsMultiLineTextsUnchanged) {
    // Newlines inside what() are copied as they are, neither escaped nor trimmed.
    EXPECT_THROW_MSG(RunGuarded("ns::F", kLines, [] { throw std::runtime_error("a\nb\n"); }),
                     std::runtime_error, "Recognition failed: a\nb\n in ns::F() at 20. ");
}

TEST(RunGuarded, PassesTheResultThroughWhenNothingFails) {
    // When the callable does not throw, RunGuarded returns the callable's own result.
    EXPECT_EQ(42, RunGuarded("ns::F", kLines, [] { return 42; }));
}

}  // namespace
}  // namespace orv::iris
