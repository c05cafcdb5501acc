#pragma once

// What a recognizer must provide to the engine SDK stand-in. Everything the SDK decides on its own
// (module readiness, language compatibility, image limits, orientation, layout and text) is
// delegated to one object implementing IRecognizer. The shipped worker installs the Tesseract
// recognizer; tests install a scripted one.

#include <optional>
#include <string>
#include <vector>

#include "idrs/IdrsValues.h"

namespace IDRS {

/// Read-only view of the engine image's pixels (rows top first).
struct ImageView {
    const unsigned char* pixels = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int stride = 0;         ///< bytes per row
    unsigned int bytesPerPixel = 3;  ///< 3: red, green, blue; 1: grey
    unsigned int resolution = 0;     ///< dots per inch
};

/// The engine's limits on images.
struct ImageLimitsInfo {
    unsigned int maxWidth = 32768;
    unsigned int maxHeight = 32768;
    unsigned int maxSize = 75000000;  ///< pixels
    unsigned int minResolution = 72;
    unsigned int maxResolution = 1200;
};

/// Page-analysis parameters as the caller set them.
struct AnalysisRequest {
    int skewDetection = 0;
    int dimensionAdjust = 0;
    int detectOrientation = 0;
    int detectLanguage = 0;
    std::vector<Language> allowedLanguages;
    int argument = 0;  ///< second argument of the analysis call
};

/// The writing system an analysis found on a page.
struct ScriptFinding {
    std::string name;          ///< "" when none was found
    float confidence = 0;      ///< how sure of it the engine is (its own scale; 0 when unknown)
    PageOrientation turn = 0;  ///< the clockwise turn the engine found with it
};

/// What a separate page analysis learned.
struct AnalysisOutcome {
    bool hasResult = false;           ///< false: the analysis produced no result object
    PageOrientation orientation = 0;  ///< degrees the page must be turned clockwise to be upright
    /// The writing system found, when the analysis looked for one; also without a result object.
    std::optional<ScriptFinding> script;
};

/// Recognition parameters as the caller set them.
struct RecognitionRequest {
    std::vector<Language> languages;  ///< may hold kLanguageDetect
    int textType = 0;
    int textDetectionSensitivity = 0;
    int fontInfoComputation = 0;
    int workdepth = 0;
    bool runPageAnalysis = false;
    bool runTextRecognition = false;
    AnalysisRequest analysis;
    /// Orientation found by an earlier analysis of the same page, so it need not be found again.
    std::optional<PageOrientation> knownOrientation;
    /// Writing system found by an earlier analysis of the same page, likewise.
    std::optional<ScriptFinding> knownScript;
};

// The recognised page as plain values; boxes are in the upright frame of the page.
struct TextElementData {
    std::string text;  ///< UTF-8 bytes
    int fontSize = 0;  ///< tenths of a point
};
struct WordData {
    IDRS_RECT box;
    std::vector<TextElementData> elements;
    float confidence = 0.0f;  ///< how sure the recognizer is of the word, 0 to 100
};
struct TextLineData {
    IDRS_RECT box;
    std::vector<WordData> words;
};
struct ParagraphData {
    std::vector<TextLineData> lines;
};
struct ParagraphsGroupData {
    std::vector<ParagraphData> paragraphs;
};
struct TableCellData {
    std::vector<TextLineData> lines;
};
struct ZoneData {
    ZoneType type = kZoneText;  ///< only text and table zones hold words
    IDRS_RECT box;
    std::vector<ParagraphsGroupData> groups;  ///< text zones
    std::vector<TableCellData> cells;         ///< table zones
};
struct PageContentData {
    std::vector<ZoneData> zones;
    PageOrientation originalOrientation = 0;
};

class IRecognizer {
  public:
    virtual ~IRecognizer() = default;

    /// Sets a module up with its extensions; may throw (engine exception or anything else).
    virtual void SetupModule(Module module, const std::vector<Extension>& extensions) = 0;
    virtual bool IsModuleReady(Module module) const = 0;
    virtual bool IsExtensionReady(Extension extension) const = 0;
    virtual void Unload() = 0;

    /// True when the languages can be recognised together.
    virtual bool TestCompatibility(const std::vector<Language>& languages) const = 0;
    virtual ImageLimitsInfo ImageLimits() const = 0;

    /// Separate page analysis: orientation of the page, and its writing system when asked to.
    virtual AnalysisOutcome AnalyzePage(const ImageView& image, const AnalysisRequest& request) = 0;
    /// Layout analysis and recognition; an empty optional means the page has no content object.
    virtual std::optional<PageContentData> ProcessPage(const ImageView& image,
                                                       const RecognitionRequest& request) = 0;

    /// Called by the SDK on entry to each of its operations with the operation's name, such as
    /// "COcrContext::Create"; lets a test make any named call fail. Does nothing by default.
    virtual void BeforeCall(const char* /*operation*/) {}
};

}  // namespace IDRS
