#pragma once

// The one place where the Tesseract recognizer raises engine errors, so every failure reaches the
// SDK's callers as an IDRS::CIDRSException with a code they know.

namespace orv {

/// Engine error codes the recognizer reports.
enum class EngineError : unsigned long {
    ModuleNotReady = 1202,      ///< the language-data folder lacks the English or orientation model
    EngineFailure = 1206,       ///< Tesseract could not load, take the image or recognise it
    InvalidLanguageSet = 1217,  ///< a requested language is unknown or its model is not installed
    InvalidArgument = 1101,     ///< a malformed image view or orientation
    OutOfMemory = 2,            ///< memory ran out while recognising
};

/// Throws IDRS::CIDRSException with `error`'s code; `where` names the recognizer operation.
[[noreturn]] void RaiseEngineError(EngineError error, const char* where, unsigned int line);

}  // namespace orv
