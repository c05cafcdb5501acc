#pragma once

// The one place where the recognizer and its page layout raise engine errors, so every failure
// reaches the SDK's callers as an IDRS::CIDRSException with a code they know.

#include "idrs/IdrsValues.h"

namespace orv {

/// Throws IDRS::CIDRSException with `code`; `where` names the recognizer operation. The codes the
/// recognizer raises:
/// - IDRS::kErrorEngineNotReady: the language-data folder lacks the English or orientation model;
/// - IDRS::kErrorEngineFailure: Tesseract could not load, take the image or recognise it;
/// - IDRS::kErrorInvalidLanguageSet: a requested language is unknown or its model is not
///   installed;
/// - IDRS::kErrorInvalidArguments: a malformed image view or orientation;
/// - IDRS::kErrorOutOfMemory: memory ran out while recognising.
[[noreturn]] void RaiseEngineError(IDRS::ErrorCode code, const char* where, unsigned int line);

}  // namespace orv
