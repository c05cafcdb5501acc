#pragma once

// The worker's single façade over the IDRS engine SDK: module set-up, languages, image hand-over,
// the page-processing pipeline and the zone traversal that fills the result model. Every engine
// failure leaves it as one std::runtime_error whose text names the façade function and line.

#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "Common/OrvTypes.h"
#include "idrs/Idrs.h"
#include "idrs/IdrsArrays.h"
#include "idrs/IdrsValues.h"
#include "idrs/Image.h"
#include "idrs/OcrParams.h"
#include "idrs/Page.h"
#include "idrs/PageAnalysis.h"
#include "idrs/PageContent.h"
#include "ocr_result/OCRResult.h"

namespace orv {
class JobOptions;
}

namespace orv::test {
class OrvaneAPITestPeer;
}

namespace orv::iris {

/// A rectangle in bitmap pixels, y counted from the first row.
struct ZoneRect {
    UInt32 x = 0;       ///< left column
    UInt32 y = 0;       ///< top row
    UInt32 width = 0;   ///< columns covered
    UInt32 height = 0;  ///< rows covered
};

/// Affine transform mapping (x, y) to (a*x + c*y + e, b*x + d*y + f).
struct PageMatrix {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double e = 0.0;
    double f = 0.0;
};

/// A rectangle given by two corners (x1, y1) and (x2, y2), for box arithmetic.
struct PageRect {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    /// Maps both corners through `m`.
    void Transform(const PageMatrix& m) {
        const PageRect r = *this;
        x1 = m.a * r.x1 + m.c * r.y1 + m.e;
        y1 = m.b * r.x1 + m.d * r.y1 + m.f;
        x2 = m.a * r.x2 + m.c * r.y2 + m.e;
        y2 = m.b * r.x2 + m.d * r.y2 + m.f;
    }
    /// Orders the corners so that x1 <= x2 and y1 <= y2.
    void Normalise() {
        if (x1 > x2) {
            std::swap(x1, x2);
        }
        if (y1 > y2) {
            std::swap(y1, y2);
        }
    }
    /// Horizontal extent.
    double Width() const { return std::fabs(x2 - x1); }
    /// Vertical extent.
    double Height() const { return std::fabs(y2 - y1); }
};

/// Engine parameters of every job; only `detectLanguage` ever changes (InitLanguages clears it).
struct EngineSettings {
    Int32 skewDetection = 1;             ///< IDRS SkewDetection
    Int32 dimensionAdjust = 0;           ///< IDRS DimensionAdjust
    Int32 detectOrientation = 1;         ///< switch
    Int32 pageAnalysisArgument = 1;      ///< second argument of CPageAnalysis::AnalyzePage
    Int32 detectLanguage = 1;            ///< switch; 0 once the job named a language
    Int32 textType = 0;                  ///< IDRS TextType
    Int32 textDetectionSensitivity = 1;  ///< IDRS TextDetectionSensivity
    Int32 fontInfoComputation = 1;       ///< IDRS FontInfoComputation
    Int32 workdepth = 4;                 ///< IDRS Workdepth
};

/// The languages page analysis may choose from: the ten supported ones, built on first use.
const IDRS::TObjPtrArray<IDRS::Language>& GetSupportedLanguages();

/// The façade. Calling order: constructor, Initialize, SetTextZones, SetIgnoreZones, SetImage,
/// Recognize, destructor; one thread.
class OrvaneAPI {
  public:
    /// Writes its console lines (set-up failures, language warnings) to `console`, which must
    /// outlive the façade.
    explicit OrvaneAPI(std::ostream& console);
    /// Unloads the engine if Initialize completed.
    ~OrvaneAPI();
    OrvaneAPI(const OrvaneAPI&) = delete;
    OrvaneAPI& operator=(const OrvaneAPI&) = delete;

    /// Sets the engine up for one job: modules, base object, languages. Keeps `jobOptions`
    /// (not owned), which must outlive the façade.
    void Initialize(const JobOptions& jobOptions);

    /// Sets one module up with its extensions; a failure is written to the console (no newline)
    /// and left to the readiness checks that follow.
    void SetupModule(IDRS::Module module, const std::vector<IDRS::Extension>& extensions);
    /// Set up and check the image, pre-processing and OCR modules; throw when not ready.
    void SetupImageModule();
    void SetupPreprocModule();
    void SetupOcrModule();
    /// Creates the engine base object.
    void CreateIdrsBaseObject();
    /// Builds the language list from the job's language text.
    void InitLanguages();

    /// Append the job's text zones / ignore zones (groups of x, y, width, height).
    void SetTextZones(const std::vector<Int32>& values);
    void SetIgnoreZones(const std::vector<Int32>& values);
    /// Appends one ZoneRect per complete group of four values to `target`.
    void AppendZoneRects(const std::vector<Int32>& values, std::vector<ZoneRect>& target);
    /// Builds the page image from `height` rows of `stride` bytes at `pixels` (read only during
    /// the call) and masks the ignore zones and everything outside the text zones.
    void SetImage(const void* pixels, unsigned int width, unsigned int height, int pixelFormat,
                  unsigned int stride, unsigned int dpi);

    /// Analyses and recognises the page and appends its paragraphs to `result`.
    void Recognize(OCRPage& result);

  private:
    friend class test::OrvaneAPITestPeer;

    void MaskOutsideTextZones(IDRS::CImage& image, const std::vector<ZoneRect>& zones);

    void PrepareOcrContext(IDRS::COcrContext& ocrContext);
    void PrepareOcrPageParams(IDRS::COcrPageParams& params, const IDRS::COcrContext& ocrContext);
    void PreparePageAnalysisParams(IDRS::CPageAnalysisParams& params);
    void AnalyzePage(IDRS::CPage idrsPage, const IDRS::CPageAnalysisParams& params);
    void AnalizeLayout(IDRS::CPage& idrsPage);
    /// Sets `pageTransform` for `orientation` and the job's scales, size and page-coords option.
    void UpdatePageTransform();

    /// Append one paragraph per engine paragraph of a text zone / per cell of a table zone.
    void VisitTextZone(const IDRS::CPageZone& zone, OCRPage& result);
    void VisitTableZone(const IDRS::CPageZone& zone, OCRPage& result);
    void VisitTableCell(const IDRS::CPageTableCell& cell, OCRPage& result);
    void VisitTextLine(const IDRS::CPageTextLine& line, OCRParagraph& paragraph);
    void VisitWord(const IDRS::CPageWord& word, OCRLine& line);
    /// An engine box mapped to output units and put in order.
    PageRect OutputBox(const IDRS::IDRS_RECT& box) const;

    std::ostream& m_console;  ///< the worker's standard output; not owned
    bool engineLoaded = false;
    const JobOptions* options = nullptr;  ///< not owned
    IDRS::TObjPtrArray<IDRS::Language> languages;
    EngineSettings settings;
    std::vector<ZoneRect> textZones;
    std::vector<ZoneRect> ignoreZones;
    IDRS::CIDRS idrs;
    UInt32 orientation = 0;  ///< 0..3: page turned by 0, 90, 180, 270 degrees
    IDRS::CPageAnalysisResult analysisResult;
    IDRS::CImage image;
    PageMatrix pageTransform;
};

}  // namespace orv::iris
