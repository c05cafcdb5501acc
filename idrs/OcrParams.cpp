/*
 * Creates OCR contexts and page parameters, and stores each setter's value in the engine object
 * behind the handle. Nothing is checked or applied here; Page.cpp's BuildRequest reads these
 * fields when a page is processed.
 */
#include "idrs/OcrParams.h"

#include "idrs/EngineObjects.h"

namespace IDRS {

COcrContext COcrContext::Create(const TObjPtrArray<Language>& languages) {
    static constexpr const char* kOperation = "COcrContext::Create";
    EnterOperation(kOperation);
    return COcrContext(new detail::OcrContextObj(languages.Values(kOperation)));
}

void COcrContext::SetTextDetectionSensivity(TextDetectionSensivity value) {
    Enter("COcrContext::SetTextDetectionSensivity").textDetectionSensitivity = value;
}

void COcrContext::SetFontInfoComputation(FontInfoComputation value) {
    Enter("COcrContext::SetFontInfoComputation").fontInfoComputation = value;
}

void COcrContext::SetTextType(TextType value) {
    Enter("COcrContext::SetTextType").textType = value;
}

void COcrParams::SetWorkdepth(Workdepth value) {
    Enter("COcrParams::SetWorkdepth").workdepth = value;
}

COcrPageParams COcrPageParams::Create(const COcrContext& context) {
    static constexpr const char* kOperation = "COcrPageParams::Create";
    EnterOperation(kOperation);
    // An empty context is refused here, because BuildRequest dereferences the context of any
    // parameters set on a processing without checking it.
    RequireObject(context, kOperation);
    return COcrPageParams(new detail::OcrParamsObj(context));
}

void COcrPageParams::SetComputeBackgroundImage(IDRS_BOOL value) {
    Enter("COcrPageParams::SetComputeBackgroundImage").computeBackgroundImage = value;
}

void COcrPageParams::SetDetectEmptyFormFields(IDRS_BOOL value) {
    Enter("COcrPageParams::SetDetectEmptyFormFields").detectEmptyFormFields = value;
}

}  // namespace IDRS
