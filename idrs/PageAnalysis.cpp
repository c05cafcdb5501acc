/*
 * Implements the standalone page analysis. The setters write into the request held by the
 * parameters object, and CPageAnalysis keeps those parameters. AnalyzePage copies their request at
 * call time, hands it with the page's pixels to the installed recognizer, and stores what it finds
 * on the page for its later processing. Parameters may therefore still change between Create and
 * AnalyzePage, and each analysis sees the settings current when it runs.
 */
#include "idrs/PageAnalysis.h"

#include "idrs/EngineObjects.h"
#include "idrs/IdrsSetup.h"

namespace IDRS {

CPageAnalysisParams CPageAnalysisParams::Create() {
    EnterOperation("CPageAnalysisParams::Create");
    return CPageAnalysisParams(new detail::AnalysisParamsObj());
}

void CPageAnalysisParams::SetSkewDetection(SkewDetection value) {
    Enter("CPageAnalysisParams::SetSkewDetection").request.skewDetection = value;
}

void CPageAnalysisParams::SetDimensionAdjust(DimensionAdjust value) {
    Enter("CPageAnalysisParams::SetDimensionAdjust").request.dimensionAdjust = value;
}

void CPageAnalysisParams::SetDetectOrientation(IDRS_BOOL value) {
    Enter("CPageAnalysisParams::SetDetectOrientation").request.detectOrientation = value;
}

void CPageAnalysisParams::SetDetectLanguage(IDRS_BOOL value) {
    Enter("CPageAnalysisParams::SetDetectLanguage").request.detectLanguage = value;
}

void CPageAnalysisParams::SetAllowedLanguages(const TObjPtrArray<Language>& languages) {
    static constexpr const char* kOperation = "CPageAnalysisParams::SetAllowedLanguages";
    // Replaces the whole list rather than appending to it, so an empty array leaves no allowed
    // languages.
    Enter(kOperation).request.allowedLanguages = languages.Values(kOperation);
}

PageOrientation CPageAnalysisResult::GetPageOrientation() const {
    return Enter("CPageAnalysisResult::GetPageOrientation").orientation;
}

CPageAnalysis CPageAnalysis::Create(const CIDRS& idrs, const CPageAnalysisParams& params) {
    static constexpr const char* kOperation = "CPageAnalysis::Create";
    EnterOperation(kOperation);
    RequireObject(idrs, kOperation);
    RequireObject(params, kOperation);
    return CPageAnalysis(new detail::PageAnalysisObj(params));
}

CPageAnalysisResult CPageAnalysis::AnalyzePage(const CPage& page, int argument) {
    static constexpr const char* kOperation = "CPageAnalysis::AnalyzePage";
    const auto& analysis = Enter(kOperation);
    detail::PageObj& target = page.Require(kOperation);

    // Copied for each call so that setting argument never writes into the shared parameters, which
    // other analyses built from them also read.
    AnalysisRequest request = analysis.params.Peek()->request;
    request.argument = argument;
    const AnalysisOutcome outcome =
        CIDRSSetup::GetRecognizer()->AnalyzePage(target.image.View(), request);
    // The script serves processing even when the analysis leaves the turn to it.
    target.analysedScript = outcome.script;
    // Returning here leaves untouched any orientation an earlier analysis stored on the page,
    // although its script was just overwritten above.
    if (!outcome.hasResult) {
        return CPageAnalysisResult();
    }
    target.analysedOrientation = outcome.orientation;
    return CPageAnalysisResult(new detail::AnalysisResultObj(outcome.orientation));
}

}  // namespace IDRS
