/*
 * Objects behind the parameter, analysis, page and processing handles, each a reference-counted
 * CObj held through handles. OCR parameters keep their context handle fixed; a page keeps its
 * image and gains analysis findings and recognised content later; a processing object gathers
 * parameter handles and flags for its steps.
 */
#pragma once

// Stand-in internals: the objects behind the parameter, analysis, page and processing handles.
// Only the stand-in's sources include this header.

#include <optional>
#include <string>
#include <vector>

#include "idrs/Image.h"
#include "idrs/OcrParams.h"
#include "idrs/Page.h"
#include "idrs/PageAnalysis.h"
#include "idrs/PageContent.h"
#include "idrs/Recognizer.h"

namespace IDRS::detail {

class OcrContextObj final : public CObj {
  public:
    // Takes the language list by value and moves it in, so a caller can hand over a vector without
    // a copy.
    explicit OcrContextObj(std::vector<Language> recognised) : languages(std::move(recognised)) {}
    std::vector<Language> languages;
    TextType textType = 0;
    TextDetectionSensivity textDetectionSensitivity = 0;
    FontInfoComputation fontInfoComputation = 0;
};

class OcrParamsObj final : public CObj {
  public:
    explicit OcrParamsObj(COcrContext ocrContext) : context(std::move(ocrContext)) {}
    // Fixed at construction, while the context's own settings stay shared with every other handle
    // to it.
    const COcrContext context;
    Workdepth workdepth = 0;
    IDRS_BOOL computeBackgroundImage = 0;
    IDRS_BOOL detectEmptyFormFields = 0;
};

class AnalysisParamsObj final : public CObj {
  public:
    AnalysisRequest request;  ///< `argument` is set per analysis
};

class AnalysisResultObj final : public CObj {
  public:
    explicit AnalysisResultObj(PageOrientation found) : orientation(found) {}
    const PageOrientation orientation;
};

class PageAnalysisObj final : public CObj {
  public:
    explicit PageAnalysisObj(CPageAnalysisParams analysisParams)
        : params(std::move(analysisParams)) {}
    const CPageAnalysisParams params;
};

class PageObj final : public CObj {
  public:
    explicit PageObj(CImage pageImage) : image(std::move(pageImage)) {}
    const CImage image;
    std::optional<PageOrientation> analysedOrientation;  ///< from a separate analysis
    std::optional<ScriptFinding> analysedScript;         ///< likewise
    CPageContent content;                                ///< empty until processed
};

class PageProcessingObj final : public CObj {
  public:
    COcrPageParams ocrParams;
    CPageAnalysisParams analysisParams;
    // Both start false, so each step must be asked for.
    bool runPageAnalysis = false;
    bool runTextRecognition = false;
};

}  // namespace IDRS::detail
