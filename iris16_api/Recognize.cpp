#include "idrs/IdrsValues.h"
#include "idrs/Image.h"
#include "idrs/OcrParams.h"
#include "idrs/Page.h"
#include "idrs/PageAnalysis.h"
#include "idrs/PageContent.h"
#include "iris16_api/EngineGuard.h"
#include "iris16_api/IrisOrvaneAPI.h"
#include "job/JobOptions.h"

namespace orv::iris {
namespace {

constexpr GuardLines kRecognizeGuard{821, 825, 829};
constexpr GuardLines kPrepareOcrContextGuard{851, 855, 859};
constexpr GuardLines kPrepareOcrPageParamsGuard{886, 890, 894};
constexpr GuardLines kPreparePageAnalysisParamsGuard{914, 918, 922};
constexpr GuardLines kAnalyzePageGuard{947, 951, 955};
constexpr GuardLines kAnalizeLayoutGuard{1060, 1064, 1068};

using IDRS::kZoneTable;
using IDRS::kZoneText;

}  // namespace

void OrvaneAPI::Recognize(OCRPage& result) {
    RunGuarded("orv::iris::OrvaneAPI::Recognize", kRecognizeGuard, [&] {
        // Every handle below is released when it goes out of scope, on failure too; the
        // declaration order makes the normal release order zones, content, processing, analysis
        // parameters, page parameters, context, page.
        IDRS::CPage idrsPage = IDRS::CPage::Create(image);

        IDRS::COcrContext ocrContext;
        PrepareOcrContext(ocrContext);

        IDRS::COcrPageParams pageParams;
        PrepareOcrPageParams(pageParams, ocrContext);

        IDRS::CPageAnalysisParams analysisParams;
        PreparePageAnalysisParams(analysisParams);

        AnalyzePage(idrsPage, analysisParams);

        IDRS::CPageProcessing processing = IDRS::CPageProcessing::Create(idrs);
        processing.SetOcrParams(pageParams);
        processing.SetPageAnalysisParams(analysisParams);
        processing.SetRunPageAnalysis(1);
        processing.SetRunTextRecognition(1);
        processing.ProcessPage(idrsPage);

        AnalizeLayout(idrsPage);
        UpdatePageTransform();

        const IDRS::CPageContent content = idrsPage.GetPageContent();
        if (content.IsNull()) {
            return;
        }
        const IDRS::TObjPtrArray<IDRS::CPageZone> zones = content.QueryPageZones();
        const UInt32 count = zones.GetCount();
        for (UInt32 i = 0; i < count; ++i) {
            const IDRS::CPageZone zone = zones.GetAt(i);
            switch (zone.GetZoneType()) {
                case kZoneText:
                    VisitTextZone(zone, result);
                    break;
                case kZoneTable:
                    VisitTableZone(zone, result);
                    break;
                default:
                    // Pictures, separators and the like hold no text.
                    break;
            }
        }
    });
}

void OrvaneAPI::PrepareOcrContext(IDRS::COcrContext& ocrContext) {
    RunGuarded("orv::iris::OrvaneAPI::PrepareOcrContext", kPrepareOcrContextGuard, [&] {
        ocrContext = IDRS::COcrContext::Create(languages);
        ocrContext.SetTextDetectionSensivity(settings.textDetectionSensitivity);
        ocrContext.SetFontInfoComputation(settings.fontInfoComputation);
        ocrContext.SetTextType(settings.textType);
    });
}

void OrvaneAPI::PrepareOcrPageParams(IDRS::COcrPageParams& params,
                                     const IDRS::COcrContext& ocrContext) {
    RunGuarded("orv::iris::OrvaneAPI::PrepareOcrPageParams", kPrepareOcrPageParamsGuard, [&] {
        params = IDRS::COcrPageParams::Create(ocrContext);
        params.SetWorkdepth(settings.workdepth);
        params.SetComputeBackgroundImage(0);
        params.SetDetectEmptyFormFields(0);
    });
}

void OrvaneAPI::PreparePageAnalysisParams(IDRS::CPageAnalysisParams& params) {
    RunGuarded("orv::iris::OrvaneAPI::PreparePageAnalysisParams", kPreparePageAnalysisParamsGuard,
               [&] {
                   params = IDRS::CPageAnalysisParams::Create();
                   params.SetSkewDetection(settings.skewDetection);
                   params.SetDimensionAdjust(settings.dimensionAdjust);
                   params.SetDetectOrientation(settings.detectOrientation);
                   params.SetDetectLanguage(settings.detectLanguage);
                   params.SetAllowedLanguages(GetSupportedLanguages());
               });
}

void OrvaneAPI::AnalyzePage(IDRS::CPage idrsPage, const IDRS::CPageAnalysisParams& params) {
    RunGuarded("orv::iris::OrvaneAPI::AnalyzePage", kAnalyzePageGuard, [&] {
        IDRS::CPageAnalysis analysis = IDRS::CPageAnalysis::Create(idrs, params);
        analysisResult = analysis.AnalyzePage(idrsPage, settings.pageAnalysisArgument);
    });
}

void OrvaneAPI::AnalizeLayout(IDRS::CPage& idrsPage) {
    RunGuarded("orv::iris::OrvaneAPI::AnalizeLayout", kAnalizeLayoutGuard, [&] {
        IDRS::PageOrientation degrees = 0;
        if (!analysisResult.IsNull()) {
            degrees = analysisResult.GetPageOrientation();
        } else {
            const IDRS::CPageContent content = idrsPage.GetPageContent();
            if (content.IsNull()) {
                // Neither an analysis nor a recognised page: nothing says how the page lies, and
                // there is nothing to place either. The orientation stays as it was.
                return;
            }
            degrees = content.GetMetadata().GetOriginalOrientation();
        }
        switch (degrees) {
            case 0:
                orientation = 0;
                break;
            case 90:
                orientation = 1;
                break;
            case 180:
                orientation = 2;
                break;
            case 270:
                orientation = 3;
                break;
            default:
                // Not a quarter turn: the previous orientation stays.
                break;
        }
    });
}

void OrvaneAPI::UpdatePageTransform() {
    const double sw = options->scalar_w();
    const double sh = options->scalar_h();
    const double W = static_cast<double>(options->width());
    const double H = static_cast<double>(options->height());
    const bool p = options->use_page_coords();

    // (a, b, c, d, e, f) per orientation, without and with page coordinates (y from the bottom).
    // The box is first mapped back onto the bitmap; sw then scales the bitmap's horizontal axis
    // and sh its vertical one. On a quarter turn the upright frame's y runs along the bitmap's
    // x (and the other way round), so there sw multiplies the upright y and sh the upright x.
    switch (orientation) {
        case 0:
            pageTransform =
                p ? PageMatrix{sw, 0, 0, -sh, 0, H * sh} : PageMatrix{sw, 0, 0, sh, 0, 0};
            break;
        case 1:
            pageTransform =
                p ? PageMatrix{0, sh, sw, 0, 0, 0} : PageMatrix{0, -sh, sw, 0, 0, H * sh};
            break;
        case 2:
            pageTransform = p ? PageMatrix{-sw, 0, 0, sh, W * sw, 0}
                              : PageMatrix{-sw, 0, 0, -sh, W * sw, H * sh};
            break;
        case 3:
            pageTransform = p ? PageMatrix{0, -sh, -sw, 0, W * sw, H * sh}
                              : PageMatrix{0, sh, -sw, 0, W * sw, 0};
            break;
        default:
            break;
    }
}

}  // namespace orv::iris
