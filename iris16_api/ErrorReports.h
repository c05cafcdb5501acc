#pragma once

// Texts of the façade's errors: the engine report of an IDRS exception chain, the "message in
// function() at line. " form of the façade's own failures, and the engine's code-to-sentence
// table.

#include <ostream>

#include "Common/OrvTypes.h"
#include "idrs/IdrsException.h"

namespace orv::iris {

/// Writes the engine report: a first line naming `context` (null or empty: nothing), `function`
/// and `line`, then one "Code: " line per exception of the chain of `error`, outermost first.
/// Every line ends with a newline; a null `error` writes the first line only.
void FormatIdrsError(std::ostream& out, const char* function, UInt32 line, const char* context,
                     const IDRS::CIDRSException* error);

/// Writes `message`, " in ", `function`, "() at ", `line` and ". ".
void FormatErrorAt(std::ostream& out, const char* function, UInt32 line, const char* message);

/// Writes `message` directly followed by `detail`, then " in ", `function`, "() at ", `line`
/// and ". ".
void FormatErrorAt(std::ostream& out, const char* function, UInt32 line, const char* message,
                   const char* detail);

/// The engine's sentence for an error code; "Unknown OCR engine error" for unlisted codes.
const char* IdrsErrorMessage(UInt32 code);

}  // namespace orv::iris
