#pragma once

// The one place where the Tesseract recognizer raises engine errors, so every failure reaches the
// SDK's callers as an IDRS::CIDRSException with a code they know.

#include "idrs/IdrsValues.h"

namespace orv {

/// Engine error codes the recognizer reports.
enum class EngineError : unsigned long {
    /// the language-data folder lacks the English or orientation model
    ModuleNotReady = IDRS::kErrorEngineNotReady,
    /// Tesseract could not load, take the image or recognise it
    EngineFailure = IDRS::kErrorEngineFailure,
    /// a requested language is unknown or its model is not installed
    InvalidLanguageSet = IDRS::kErrorInvalidLanguageSet,
    /// a malformed image view or orientation
    InvalidArgument = IDRS::kErrorInvalidArguments,
    /// memory ran out while recognising
    OutOfMemory = IDRS::kErrorOutOfMemory,
};

/// Throws IDRS::CIDRSException with `error`'s code; `where` names the recognizer operation.
[[noreturn]] void RaiseEngineError(EngineError error, const char* where, unsigned int line);

}  // namespace orv
