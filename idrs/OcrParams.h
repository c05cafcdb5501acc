#pragma once

// Recognition settings: the OCR context (languages and text settings) and the OCR parameters of
// a page built on it.

#include "idrs/IdrsArrays.h"
#include "idrs/IdrsObject.h"
#include "idrs/IdrsValues.h"

namespace IDRS {

namespace detail {
class OcrContextObj;
class OcrParamsObj;
}  // namespace detail

/// Handle to an OCR context.
class COcrContext : public TObjHandle<detail::OcrContextObj> {
  public:
    using TObjHandle::TObjHandle;

    /// A new context recognising `languages` (copied).
    static COcrContext Create(const TObjPtrArray<Language>& languages);

    /// Sets how eagerly text is looked for.
    void SetTextDetectionSensivity(TextDetectionSensivity value);
    /// Sets whether and how font attributes are computed.
    void SetFontInfoComputation(FontInfoComputation value);
    /// Sets the kind of text to recognise.
    void SetTextType(TextType value);
};

/// Handle to OCR parameters.
class COcrParams : public TObjHandle<detail::OcrParamsObj> {
  public:
    using TObjHandle::TObjHandle;

    /// Sets the trade-off between speed and accuracy.
    void SetWorkdepth(Workdepth value);
};

/// Handle to the OCR parameters of one page.
class COcrPageParams : public COcrParams {
  public:
    using COcrParams::COcrParams;

    /// New parameters for recognising with `context` (shared, not copied).
    static COcrPageParams Create(const COcrContext& context);

    /// Sets whether a background image is computed (non-zero: yes).
    void SetComputeBackgroundImage(IDRS_BOOL value);
    /// Sets whether empty form fields are detected (non-zero: yes).
    void SetDetectEmptyFormFields(IDRS_BOOL value);
};

}  // namespace IDRS
