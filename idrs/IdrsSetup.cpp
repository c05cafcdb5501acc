#include "idrs/IdrsSetup.h"

#include <utility>

#include "idrs/IdrsException.h"
#include "idrs/IdrsObject.h"

namespace IDRS {
namespace {

// Stands in while no recognizer is installed: the image and pre-processing modules are ready,
// the OCR module and its extensions are not, so a worker without a recognizer says so honestly.
class NullRecognizer final : public IRecognizer {
  public:
    void SetupModule(Module, const std::vector<Extension>&) override {}
    bool IsModuleReady(Module module) const override {
        return module == kModuleImage || module == kModulePrepro;
    }
    bool IsExtensionReady(Extension extension) const override {
        return extension == kExtensionPreproMobile;
    }
    void Unload() override {}
    bool TestCompatibility(const std::vector<Language>&) const override { return true; }
    ImageLimitsInfo ImageLimits() const override { return {}; }
    AnalysisOutcome AnalyzePage(const ImageView&, const AnalysisRequest&) override { return {}; }
    std::optional<PageContentData> ProcessPage(const ImageView&,
                                               const RecognitionRequest&) override {
        return std::nullopt;
    }
};

std::shared_ptr<IRecognizer>& InstalledRecognizer() {
    // The SDK's set-up is process-wide by nature; this slot is its only state.
    static std::shared_ptr<IRecognizer> installed = std::make_shared<NullRecognizer>();
    return installed;
}

}  // namespace

void CIDRSSetup::SetupModule(Module module, const std::vector<Extension>& extensions) {
    EnterOperation("CIDRSSetup::SetupModule");
    GetRecognizer()->SetupModule(module, extensions);
}

IDRS_BOOL CIDRSSetup::IsModuleReady(Module module) {
    EnterOperation("CIDRSSetup::IsModuleReady");
    return GetRecognizer()->IsModuleReady(module) ? 1 : 0;
}

IDRS_BOOL CIDRSSetup::IsExtensionReady(Extension extension) {
    EnterOperation("CIDRSSetup::IsExtensionReady");
    return GetRecognizer()->IsExtensionReady(extension) ? 1 : 0;
}

IDRS_BOOL CIDRSSetup::Unload() {
    EnterOperation("CIDRSSetup::Unload");
    GetRecognizer()->Unload();
    return 1;
}

void CIDRSSetup::SetRecognizer(std::shared_ptr<IRecognizer> recognizer) {
    InstalledRecognizer() = recognizer ? std::move(recognizer) : std::make_shared<NullRecognizer>();
}

std::shared_ptr<IRecognizer> CIDRSSetup::GetRecognizer() {
    return InstalledRecognizer();
}

}  // namespace IDRS
