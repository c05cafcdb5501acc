#pragma once

// Page analysis on its own: its parameters, the analysis and its result.

#include "idrs/Idrs.h"
#include "idrs/IdrsArrays.h"
#include "idrs/IdrsObject.h"
#include "idrs/IdrsValues.h"

namespace IDRS {

class CPage;

namespace detail {
class AnalysisParamsObj;
class PageAnalysisObj;
class AnalysisResultObj;
}  // namespace detail

/// Handle to page-analysis parameters.
class CPageAnalysisParams : public TObjHandle<detail::AnalysisParamsObj> {
  public:
    using TObjHandle::TObjHandle;

    /// New parameters with every setting at 0 and no allowed languages.
    static CPageAnalysisParams Create();

    /// Sets whether and how skew is detected.
    void SetSkewDetection(SkewDetection value);
    /// Sets how the page dimensions are adjusted.
    void SetDimensionAdjust(DimensionAdjust value);
    /// Sets whether the page orientation is detected (non-zero: yes).
    void SetDetectOrientation(IDRS_BOOL value);
    /// Sets whether the language is detected (non-zero: yes).
    void SetDetectLanguage(IDRS_BOOL value);
    /// Sets the languages a language detection may choose from (copied).
    void SetAllowedLanguages(const TObjPtrArray<Language>& languages);
};

/// Handle to what a page analysis found.
class CPageAnalysisResult : public TObjHandle<detail::AnalysisResultObj> {
  public:
    using TObjHandle::TObjHandle;

    /// Degrees the page must be turned clockwise to be upright: 0, 90, 180 or 270.
    PageOrientation GetPageOrientation() const;
};

/// Handle to a page analysis.
class CPageAnalysis : public TObjHandle<detail::PageAnalysisObj> {
  public:
    using TObjHandle::TObjHandle;

    /// A new analysis with `params` (shared).
    static CPageAnalysis Create(const CIDRS& idrs, const CPageAnalysisParams& params);

    /// Analyses `page`; an empty handle when the analysis produced no result. The orientation
    /// found is remembered by the page for its later processing.
    CPageAnalysisResult AnalyzePage(const CPage& page, int argument);
};

}  // namespace IDRS
