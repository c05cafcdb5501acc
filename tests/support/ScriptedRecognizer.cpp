/*
 * Gives tests a recognizer whose behaviour they script beforehand: failures per module or per
 * named operation, readiness, compatibility and page results. SetupModule counts each call,
 * records its extensions and then throws whatever failure is stored for the module. BeforeCall
 * appends each announced operation to calls and then runs the thrower stored for that name.
 * AnalyzePage and ProcessPage record the request they get and return the scripted values.
 * ScopedRecognizer swaps the SDK's installed recognizer for one scope.
 */
#include "tests/support/ScriptedRecognizer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "idrs/IdrsSetup.h"

namespace orv::test {

void ScriptedRecognizer::FailSetupWithEngineError(IDRS::Module module, unsigned long code,
                                                  std::string location, unsigned int line) {
    // Only one failure is kept per module; a later call for the same module replaces the earlier
    // one.
    m_setupFailures[module] = {SetupFailure::kEngineError, code, std::move(location), line};
}

void ScriptedRecognizer::FailSetupWithStdException(IDRS::Module module, std::string what) {
    m_setupFailures[module] = {SetupFailure::kStdException, 0, std::move(what), 0};
}

void ScriptedRecognizer::FailSetupWithOther(IDRS::Module module) {
    m_setupFailures[module] = {SetupFailure::kOther, 0, {}, 0};
}

void ScriptedRecognizer::FailAt(const std::string& operation, const IDRS::CIDRSException& error) {
    // The error is captured by value, so each call throws a fresh copy and the failure repeats on
    // every call.
    m_callFailures[operation] = [error] { throw error; };
}

void ScriptedRecognizer::FailAtWithStdException(const std::string& operation, std::string what) {
    m_callFailures[operation] = [what = std::move(what)] { throw std::runtime_error(what); };
}

void ScriptedRecognizer::FailAtWithOther(const std::string& operation) {
    // An int reaches only handlers that catch everything, not those for std::exception.
    m_callFailures[operation] = [] { throw 42; };
}

int ScriptedRecognizer::SetupCount(IDRS::Module module) const {
    const auto found = m_setupCounts.find(module);
    return found == m_setupCounts.end() ? 0 : found->second;
}

int ScriptedRecognizer::CallCount(const std::string& operation) const {
    // Only names announced through BeforeCall are counted here.
    return static_cast<int>(std::count(calls.begin(), calls.end(), operation));
}

void ScriptedRecognizer::SetupModule(IDRS::Module module,
                                     const std::vector<IDRS::Extension>& extensions) {
    // The count and the extensions are recorded before any scripted failure is thrown, so a
    // failing call is still counted.
    ++m_setupCounts[module];
    setupExtensions[module] = extensions;
    const auto found = m_setupFailures.find(module);
    if (found == m_setupFailures.end()) {
        return;
    }
    const ScriptedSetupFailure& failure = found->second;
    switch (failure.kind) {
        case SetupFailure::kEngineError:
            throw IDRS::CIDRSException(failure.text.c_str(), failure.line, failure.code);
        case SetupFailure::kStdException:
            throw std::runtime_error(failure.text);
        case SetupFailure::kOther:
            throw 42;
        // A stored kNone throws nothing and the call returns normally.
        case SetupFailure::kNone:
            break;
    }
}

bool ScriptedRecognizer::IsModuleReady(IDRS::Module module) const {
    const auto found = moduleReady.find(module);
    return found == moduleReady.end() ? readyByDefault : found->second;
}

bool ScriptedRecognizer::IsExtensionReady(IDRS::Extension extension) const {
    const auto found = extensionReady.find(extension);
    return found == extensionReady.end() ? readyByDefault : found->second;
}

void ScriptedRecognizer::Unload() {
    ++unloadCount;
}

bool ScriptedRecognizer::TestCompatibility(const std::vector<IDRS::Language>& languages) const {
    // Recording from a const method works because compatibilityQueries is mutable.
    compatibilityQueries.push_back(languages);
    return compatible;
}

IDRS::AnalysisOutcome ScriptedRecognizer::AnalyzePage(const IDRS::ImageView&,
                                                      const IDRS::AnalysisRequest& request) {
    lastAnalysis = request;
    IDRS::AnalysisOutcome outcome;
    // With no scripted orientation the outcome has no result and the orientation falls back to 0.
    outcome.hasResult = analysisOrientation.has_value();
    outcome.orientation = analysisOrientation.value_or(0);
    outcome.script = analysisScript;
    return outcome;
}

std::optional<IDRS::PageContentData> ScriptedRecognizer::ProcessPage(
    const IDRS::ImageView& image, const IDRS::RecognitionRequest& request) {
    lastRecognition = request;
    processedWidth = image.width;
    processedHeight = image.height;
    return content;
}

void ScriptedRecognizer::BeforeCall(const char* operation) {
    // The operation is recorded before any scripted failure is thrown, so a failed call still
    // shows in calls and CallCount.
    calls.emplace_back(operation);
    const auto found = m_callFailures.find(operation);
    if (found != m_callFailures.end()) {
        found->second();
    }
}

// m_previous is read before the new recognizer is installed. Nested scopes therefore restore in
// reverse order.
ScopedRecognizer::ScopedRecognizer(std::shared_ptr<IDRS::IRecognizer> recognizer)
    : m_previous(IDRS::CIDRSSetup::GetRecognizer()) {
    IDRS::CIDRSSetup::SetRecognizer(std::move(recognizer));
}

ScopedRecognizer::~ScopedRecognizer() {
    IDRS::CIDRSSetup::SetRecognizer(std::move(m_previous));
}

}  // namespace orv::test
