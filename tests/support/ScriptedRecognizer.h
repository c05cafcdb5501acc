#pragma once

// A recognizer whose every answer a test scripts beforehand, and which records what the engine
// SDK stand-in asked of it. Install it for one test with ScopedRecognizer.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "idrs/IdrsException.h"
#include "idrs/Recognizer.h"

namespace orv::test {

/// How a scripted SetupModule fails.
enum class SetupFailure {
    kNone,
    kEngineError,   ///< throws IDRS::CIDRSException(file, line, code)
    kStdException,  ///< throws std::runtime_error(what)
    kOther,         ///< throws an int, which is no std::exception
};

class ScriptedRecognizer final : public IDRS::IRecognizer {
  public:
    // ---- The script (defaults: everything ready and compatible, an upright page, no content).

    /// Readiness of modules and extensions not listed here is `readyByDefault`.
    std::map<IDRS::Module, bool> moduleReady;
    std::map<IDRS::Extension, bool> extensionReady;
    bool readyByDefault = true;

    /// Verdict of every compatibility test.
    bool compatible = true;
    /// Limits the SDK reports.
    IDRS::ImageLimitsInfo limits;
    /// Orientation a separate analysis finds; none: the analysis produces no result.
    std::optional<IDRS::PageOrientation> analysisOrientation = 0;
    /// Writing system a separate analysis reports; none: it did not look for one.
    std::optional<IDRS::ScriptFinding> analysisScript;
    /// Content page processing produces; none: the page gets no content object.
    std::optional<IDRS::PageContentData> content;

    /// Makes SetupModule of `module` throw an engine error with this code, location and line.
    void FailSetupWithEngineError(IDRS::Module module, unsigned long code, std::string location,
                                  unsigned int line);
    /// Makes SetupModule of `module` throw a std::runtime_error with this text.
    void FailSetupWithStdException(IDRS::Module module, std::string what);
    /// Makes SetupModule of `module` throw something that is no std::exception.
    void FailSetupWithOther(IDRS::Module module);

    /// Makes every call of the named SDK operation (such as "COcrContext::Create") throw a copy
    /// of `error`, inner errors included.
    void FailAt(const std::string& operation, const IDRS::CIDRSException& error);
    /// Makes every call of the named SDK operation throw a std::runtime_error with this text.
    void FailAtWithStdException(const std::string& operation, std::string what);
    /// Makes every call of the named SDK operation throw something that is no std::exception.
    void FailAtWithOther(const std::string& operation);

    // ---- What was asked.

    /// Number of SetupModule calls for `module`.
    int SetupCount(IDRS::Module module) const;
    /// Extensions passed with each module's last SetupModule call.
    std::map<IDRS::Module, std::vector<IDRS::Extension>> setupExtensions;
    /// Number of Unload calls.
    int unloadCount = 0;
    /// Language lists of every compatibility test, in order (recorded by a const call).
    mutable std::vector<std::vector<IDRS::Language>> compatibilityQueries;
    /// Every SDK operation announced, in order.
    std::vector<std::string> calls;
    /// Requests of the last separate analysis and the last page processing.
    std::optional<IDRS::AnalysisRequest> lastAnalysis;
    std::optional<IDRS::RecognitionRequest> lastRecognition;
    /// Size of the image the last page processing saw.
    unsigned int processedWidth = 0;
    unsigned int processedHeight = 0;

    /// Number of announced calls of the named operation.
    int CallCount(const std::string& operation) const;

    // ---- IRecognizer.
    void SetupModule(IDRS::Module module, const std::vector<IDRS::Extension>& extensions) override;
    bool IsModuleReady(IDRS::Module module) const override;
    bool IsExtensionReady(IDRS::Extension extension) const override;
    void Unload() override;
    bool TestCompatibility(const std::vector<IDRS::Language>& languages) const override;
    IDRS::ImageLimitsInfo ImageLimits() const override { return limits; }
    IDRS::AnalysisOutcome AnalyzePage(const IDRS::ImageView& image,
                                      const IDRS::AnalysisRequest& request) override;
    std::optional<IDRS::PageContentData> ProcessPage(
        const IDRS::ImageView& image, const IDRS::RecognitionRequest& request) override;
    void BeforeCall(const char* operation) override;

  private:
    struct ScriptedSetupFailure {
        SetupFailure kind = SetupFailure::kNone;
        unsigned long code = 0;
        std::string text;  ///< location or what()
        unsigned int line = 0;
    };

    std::map<IDRS::Module, ScriptedSetupFailure> m_setupFailures;
    std::map<IDRS::Module, int> m_setupCounts;
    std::map<std::string, std::function<void()>> m_callFailures;  ///< each throws
};

/// Installs a recognizer as the SDK's for its lifetime and restores the previous one after.
class ScopedRecognizer {
  public:
    explicit ScopedRecognizer(std::shared_ptr<IDRS::IRecognizer> recognizer);
    ~ScopedRecognizer();
    ScopedRecognizer(const ScopedRecognizer&) = delete;
    ScopedRecognizer& operator=(const ScopedRecognizer&) = delete;

  private:
    std::shared_ptr<IDRS::IRecognizer> m_previous;
};

}  // namespace orv::test
