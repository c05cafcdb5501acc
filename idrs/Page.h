#pragma once

// A page to recognise and the processing that recognises it.

#include "idrs/Idrs.h"
#include "idrs/IdrsObject.h"
#include "idrs/IdrsValues.h"

namespace IDRS {

class CImage;
class CPageContent;
class COcrPageParams;
class CPageAnalysisParams;

namespace detail {
class PageObj;
class PageProcessingObj;
}  // namespace detail

/// Handle to a page: an image and, once processed, its recognised content.
class CPage : public TObjHandle<detail::PageObj> {
  public:
    using TObjHandle::TObjHandle;

    /// A new page over `image` (shared, not copied).
    static CPage Create(const CImage& image);

    /// The recognised content; an empty handle before processing or when none was produced.
    CPageContent GetPageContent() const;
};

/// Handle to a page processing: layout analysis and text recognition in one run.
class CPageProcessing : public TObjHandle<detail::PageProcessingObj> {
  public:
    using TObjHandle::TObjHandle;

    /// A new processing with nothing set and nothing to run.
    static CPageProcessing Create(const CIDRS& idrs);

    /// Sets the recognition parameters (shared).
    void SetOcrParams(const COcrPageParams& params);
    /// Sets the layout-analysis parameters (shared).
    void SetPageAnalysisParams(const CPageAnalysisParams& params);
    /// Sets whether the layout is analysed (non-zero: yes).
    void SetRunPageAnalysis(IDRS_BOOL value);
    /// Sets whether the text is recognised (non-zero: yes).
    void SetRunTextRecognition(IDRS_BOOL value);

    /// Processes `page`, replacing its content with what the engine recognised.
    void ProcessPage(CPage& page);
};

}  // namespace IDRS
