#pragma once

// Process-wide set-up of the engine SDK and the seam that decides its behaviour: the installed
// recognizer answers every question the SDK leaves open (see idrs/Recognizer.h).

#include <memory>
#include <vector>

#include "idrs/IdrsValues.h"
#include "idrs/Recognizer.h"

namespace IDRS {

/// Module set-up, readiness and unloading; all members are static.
class CIDRSSetup {
  public:
    CIDRSSetup() = delete;

    /// Sets `module` up with `extensions` enabled; may throw whatever the recognizer throws.
    static void SetupModule(Module module, const std::vector<Extension>& extensions);
    /// Non-zero when `module` is ready.
    static IDRS_BOOL IsModuleReady(Module module);
    /// Non-zero when `extension` is ready.
    static IDRS_BOOL IsExtensionReady(Extension extension);
    /// Unloads the engine; always returns non-zero.
    static IDRS_BOOL Unload();

    /// Installs the recognizer behind the SDK; null restores the built-in one, which recognises
    /// nothing and reports the OCR module as not ready.
    static void SetRecognizer(std::shared_ptr<IRecognizer> recognizer);
    /// Stand-in internals: the recognizer installed now (the built-in one when none is).
    static std::shared_ptr<IRecognizer> GetRecognizer();
};

}  // namespace IDRS
