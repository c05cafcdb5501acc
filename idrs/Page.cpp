/*
 * Creates pages over images and page processings, and runs recognition. ProcessPage gathers the
 * processing's settings and the page's earlier analysis results into one request. It passes that
 * request, with a view of the page image, to the installed recognizer and stores the result as the
 * page's content. Setters only record values, so their order does not matter as long as they come
 * before ProcessPage.
 */
#include "idrs/Page.h"

#include <utility>

#include "idrs/EngineObjects.h"
#include "idrs/IdrsSetup.h"

namespace IDRS {

CPage CPage::Create(const CImage& image) {
    static constexpr const char* kOperation = "CPage::Create";
    EnterOperation(kOperation);
    RequireObject(image, kOperation);
    return CPage(new detail::PageObj(image));
}

CPageContent CPage::GetPageContent() const {
    return Enter("CPage::GetPageContent").content;
}

CPageProcessing CPageProcessing::Create(const CIDRS& idrs) {
    static constexpr const char* kOperation = "CPageProcessing::Create";
    EnterOperation(kOperation);
    RequireObject(idrs, kOperation);
    return CPageProcessing(new detail::PageProcessingObj());
}

void CPageProcessing::SetOcrParams(const COcrPageParams& params) {
    Enter("CPageProcessing::SetOcrParams").ocrParams = params;
}

void CPageProcessing::SetPageAnalysisParams(const CPageAnalysisParams& params) {
    Enter("CPageProcessing::SetPageAnalysisParams").analysisParams = params;
}

void CPageProcessing::SetRunPageAnalysis(IDRS_BOOL value) {
    // The flag is stored as a bool, so any non-zero value turns analysis on.
    Enter("CPageProcessing::SetRunPageAnalysis").runPageAnalysis = value != 0;
}

void CPageProcessing::SetRunTextRecognition(IDRS_BOOL value) {
    Enter("CPageProcessing::SetRunTextRecognition").runTextRecognition = value != 0;
}

namespace {

// Everything set on the processing, gathered for the recognizer; parameters left unset count as
// all-zero settings.
RecognitionRequest BuildRequest(const detail::PageProcessingObj& processing,
                                const detail::PageObj& page) {
    RecognitionRequest request;
    // Without OCR parameters, the languages and text settings keep the request's defaults.
    if (const detail::OcrParamsObj* params = processing.ocrParams.Peek()) {
        const detail::OcrContextObj& context = *params->context.Peek();
        request.languages = context.languages;
        request.textType = context.textType;
        request.textDetectionSensitivity = context.textDetectionSensitivity;
        request.fontInfoComputation = context.fontInfoComputation;
        request.workdepth = params->workdepth;
    }
    if (const detail::AnalysisParamsObj* params = processing.analysisParams.Peek()) {
        request.analysis = params->request;
    }
    request.runPageAnalysis = processing.runPageAnalysis;
    request.runTextRecognition = processing.runTextRecognition;
    // The orientation and script already held by the page go with every request.
    request.knownOrientation = page.analysedOrientation;
    request.knownScript = page.analysedScript;
    return request;
}

}  // namespace

void CPageProcessing::ProcessPage(CPage& page) {
    static constexpr const char* kOperation = "CPageProcessing::ProcessPage";
    const detail::PageProcessingObj& processing = Enter(kOperation);
    detail::PageObj& target = page.Require(kOperation);

    std::optional<PageContentData> content = CIDRSSetup::GetRecognizer()->ProcessPage(
        target.image.View(), BuildRequest(processing, target));
    // A recognizer that returns nothing, as the built-in one does, leaves the page with empty
    // content and replaces any earlier result.
    target.content = content ? CPageContent::FromData(std::move(*content)) : CPageContent();
}

}  // namespace IDRS
