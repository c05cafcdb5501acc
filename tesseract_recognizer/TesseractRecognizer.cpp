#include "tesseract_recognizer/TesseractRecognizer.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "idrs/IdrsException.h"
#include "page_layout/EngineErrors.h"
#include "page_layout/GreyPage.h"
#include "page_layout/ResolutionEstimate.h"
#include "tesseract_recognizer/LanguageModels.h"
#include "tesseract_recognizer/ReadingThreads.h"
#include "tesseract_recognizer/ScriptLanguages.h"
#include "tesseract_recognizer/TesseractSession.h"

namespace orv {
namespace {

constexpr const char* kOrientationModel = "osd";
constexpr const char* kEnglishModel = "eng";

// Runs `action`, turning failures thrown from inside Tesseract or the C++ library into engine
// errors; the SDK's own errors pass unchanged.
template <class Action>
auto AsEngineErrors(const char* where, Action action) -> decltype(action()) {
    try {
        return action();
    } catch (const IDRS::CIDRSException&) {
        throw;
    } catch (const std::bad_alloc&) {
        RaiseEngineError(IDRS::kErrorOutOfMemory, where, __LINE__);
    } catch (const std::exception&) {
        RaiseEngineError(IDRS::kErrorEngineFailure, where, __LINE__);
    }
}

bool IsQuarterTurn(IDRS::PageOrientation degrees) {
    return degrees % 90 == 0 && degrees < 360;
}

// A copy of `page` that can be turned without touching the original.
GreyPage CopyOf(const GreyPage& page) {
    GreyPage copy;
    copy.pix = PixPtr(pixCopy(nullptr, page.pix.get()));
    if (copy.pix == nullptr) {
        throw std::bad_alloc();
    }
    copy.scale = page.scale;
    copy.resolution = page.resolution;
    copy.layoutResolution = page.layoutResolution;
    return copy;
}

class TesseractRecognizer final : public IDRS::IRecognizer {
  public:
    TesseractRecognizer(std::string tessdataDir, unsigned int readingThreads)
        : m_models(std::move(tessdataDir)), m_readingThreads(readingThreads) {
        SilenceLeptonica();
    }

    void SetupModule(IDRS::Module /*module*/,
                     const std::vector<IDRS::Extension>& /*extensions*/) override {
        // Nothing to load up front: models are loaded on first use, readiness is checked apart.
    }

    bool IsModuleReady(IDRS::Module module) const override {
        switch (module) {
            case IDRS::kModuleImage:
            case IDRS::kModulePrepro:
                return true;
            case IDRS::kModuleOcr:
                return OcrModelsPresent();
            default:
                return false;
        }
    }

    bool IsExtensionReady(IDRS::Extension extension) const override {
        switch (extension) {
            case IDRS::kExtensionPreproMobile:
                return true;
            case IDRS::kExtensionHandwriting:
            case IDRS::kExtensionAsian:
                return OcrModelsPresent();
            default:
                return false;
        }
    }

    void Unload() override {
        m_orientation.reset();
        m_ocr.reset();
        m_spare.reset();
    }

    bool TestCompatibility(const std::vector<IDRS::Language>& languages) const override {
        if (languages.empty()) {
            return false;
        }
        return std::all_of(languages.begin(), languages.end(), [this](IDRS::Language language) {
            // Detection falls back on English when the detected language is not installed.
            const IDRS::Language read =
                language == IDRS::kLanguageDetect ? IDRS::kLanguageEnglish : language;
            return InstalledModel(read).has_value();
        });
    }

    IDRS::ImageLimitsInfo ImageLimits() const override { return IDRS::ImageLimitsInfo{}; }

    // The orientation is best found inside Tesseract's layout analysis, where the orientation
    // model sees the blobs the layout found and weighs only the scripts of the recognition
    // languages (as its own automatic mode does). So the separate analysis gives no result of its
    // own unless it must run the orientation model anyway, to learn the script of a page whose
    // language is to be detected; processing then finds the orientation and reports it in the
    // page metadata, which the SDK's callers fall back on.
    IDRS::AnalysisOutcome AnalyzePage(const IDRS::ImageView& image,
                                      const IDRS::AnalysisRequest& request) override {
        return AsEngineErrors("TesseractRecognizer::AnalyzePage",
                              [&] { return Analyze(image, request); });
    }

    std::optional<IDRS::PageContentData> ProcessPage(
        const IDRS::ImageView& image, const IDRS::RecognitionRequest& request) override {
        return AsEngineErrors("TesseractRecognizer::ProcessPage",
                              [&] { return Process(image, request); });
    }

  private:
    IDRS::AnalysisOutcome Analyze(const IDRS::ImageView& image,
                                  const IDRS::AnalysisRequest& request) {
        CheckImage(image, "TesseractRecognizer::AnalyzePage");
        RequireOcrModels("TesseractRecognizer::AnalyzePage");
        IDRS::AnalysisOutcome outcome;
        if (request.detectLanguage == 0) {
            // Without orientation detection the page is read as it lies.
            outcome.hasResult = request.detectOrientation == 0;
            return outcome;
        }
        const GreyPage page = MakeGreyPage(image);
        const std::optional<OrientationFinding> finding = DetectOrientation(page);
        outcome.hasResult = true;
        if (finding && request.detectOrientation != 0) {
            outcome.orientation = finding->degrees;
        }
        outcome.script = finding ? finding->script : "";
        return outcome;
    }

    std::optional<IDRS::PageContentData> Process(const IDRS::ImageView& image,
                                                 const IDRS::RecognitionRequest& request) {
        static constexpr const char* kWhere = "TesseractRecognizer::ProcessPage";
        CheckImage(image, kWhere);
        RequireOcrModels(kWhere);
        if (request.knownOrientation && !IsQuarterTurn(*request.knownOrientation)) {
            RaiseEngineError(IDRS::kErrorInvalidArguments, kWhere, __LINE__);
        }
        GreyPage page = MakeGreyPage(image);
        page.layoutResolution = LayoutResolution(page.pix.get(), page.resolution);

        // The orientation model runs at most once per page.
        std::optional<IDRS::PageOrientation> orientation = request.knownOrientation;
        const bool findOrientation = !orientation && request.analysis.detectOrientation != 0;
        const bool detectLanguage = std::find(request.languages.begin(), request.languages.end(),
                                              IDRS::kLanguageDetect) != request.languages.end();
        std::string script;
        if (detectLanguage) {
            if (request.knownScript) {
                script = *request.knownScript;
            } else {
                const std::optional<OrientationFinding> finding = DetectOrientation(page);
                script = finding ? finding->script : "";
                if (findOrientation) {
                    orientation = finding ? finding->degrees : 0;
                }
            }
        }
        const ReadMode mode{request.runPageAnalysis, request.runTextRecognition};
        // A page whose language is detected from a sample of its text is sampled upright: its
        // orientation is known by then unless none was asked for.
        const std::string models =
            ModelsFor(request.languages, script, request.analysis,
                      mode.recognizeText ? &page : nullptr, orientation.value_or(0));
        if (!orientation && findOrientation && (!mode.analyseLayout || ReadsHangul(models))) {
            // A single block has no layout pass to find it in, and a Korean page's layout is not
            // analysed (see ReadsHangul).
            const std::optional<OrientationFinding> finding = DetectOrientation(page);
            orientation = finding ? finding->degrees : 0;
        }
        if (!mode.analyseLayout && !mode.recognizeText) {
            IDRS::PageContentData empty;
            empty.originalOrientation = orientation.value_or(0);
            return empty;
        }

        TesseractSession& session = OcrSession(models);
        if (!orientation && findOrientation) {
            UprightReading reading = session.ReadIfUpright(page, mode);
            if (reading.content) {
                reading.content->originalOrientation = 0;
                return std::move(reading.content);
            }
            orientation = reading.degrees;
        }
        const IDRS::PageOrientation degrees = orientation.value_or(0);
        TurnClockwise(page, degrees);
        IDRS::PageContentData content = session.Read(page, mode);
        content.originalOrientation = degrees;
        return content;
    }

    bool OcrModelsPresent() const {
        return m_models.Has(kEnglishModel) && m_models.Has(kOrientationModel);
    }

    void RequireOcrModels(const char* where) const {
        if (!OcrModelsPresent()) {
            RaiseEngineError(IDRS::kErrorEngineNotReady, where, __LINE__);
        }
    }

    // Refuses views Tesseract or the conversion could not read safely.
    void CheckImage(const IDRS::ImageView& image, const char* where) const {
        const IDRS::ImageLimitsInfo limits = ImageLimits();
        const bool geometryOk =
            image.pixels != nullptr && image.width > 0 && image.height > 0 &&
            (image.bytesPerPixel == 1 || image.bytesPerPixel == 3) &&
            std::uint64_t{image.stride} >= std::uint64_t{image.width} * image.bytesPerPixel &&
            image.width <= limits.maxWidth && image.height <= limits.maxHeight &&
            std::uint64_t{image.width} * image.height <= limits.maxSize;
        const bool resolutionOk =
            image.resolution >= limits.minResolution && image.resolution <= limits.maxResolution;
        if (!geometryOk || !resolutionOk) {
            RaiseEngineError(IDRS::kErrorInvalidArguments, where, __LINE__);
        }
    }

    std::optional<OrientationFinding> DetectOrientation(const GreyPage& page) {
        if (!m_orientation) {
            m_orientation = std::make_unique<TesseractSession>(m_models.Path(), kOrientationModel);
        }
        return m_orientation->DetectOrientation(page);
    }

    // The "a+b" model list for the requested languages; kLanguageDetect becomes the models that
    // read the detected language of `script`, told from a sample of `page` (turned by `degrees`)
    // when the script is written in several languages and a page is given.
    std::string ModelsFor(const std::vector<IDRS::Language>& languages, const std::string& script,
                          const IDRS::AnalysisRequest& analysis, const GreyPage* page,
                          IDRS::PageOrientation degrees) {
        static constexpr const char* kWhere = "TesseractRecognizer::ProcessPage";
        std::vector<std::string> models;
        const auto add = [&models](std::string_view model) {
            if (std::find(models.begin(), models.end(), model) == models.end()) {
                models.emplace_back(model);
            }
        };
        for (const IDRS::Language language : languages) {
            if (language == IDRS::kLanguageDetect) {
                add(DetectedModel(script, analysis, page, degrees));
                continue;
            }
            const std::optional<std::string_view> model = InstalledModel(language);
            if (!model) {
                RaiseEngineError(IDRS::kErrorInvalidLanguageSet, kWhere, __LINE__);
            }
            add(*model);
        }
        if (models.empty()) {
            RaiseEngineError(IDRS::kErrorInvalidLanguageSet, kWhere, __LINE__);
        }
        return JoinModels(models);
    }

    // The model a page of `script` is read with when its language is to be detected: the best
    // installed model of the script's language, when that language is allowed; English otherwise.
    std::string DetectedModel(const std::string& script, const IDRS::AnalysisRequest& analysis,
                              const GreyPage* page, IDRS::PageOrientation degrees) {
        const ScriptFamily family = FamilyOfScript(script);
        const bool sampled = family == ScriptFamily::kLatin || family == ScriptFamily::kHan;
        std::optional<GreyPage> turned;
        if (page != nullptr && sampled && degrees != 0) {
            turned = CopyOf(*page);
            TurnClockwise(*turned, degrees);
            page = &*turned;
        }
        std::optional<std::string> chosen;
        if (family == ScriptFamily::kLatin) {
            chosen = LatinModel(analysis, page);
        } else if (family == ScriptFamily::kHan && page != nullptr) {
            chosen = HanModel(analysis, *page);
        }
        if (!chosen) {
            chosen = BestModelOf(DefaultLanguageOf(family), analysis);
        }
        if (!chosen && family == ScriptFamily::kHan) {
            chosen = BestModelOf(50, analysis);  // only Traditional is allowed
        }
        return chosen ? *chosen : std::string(kEnglishModel);
    }

    // A Latin page: the language whose common words an English reading of a sample shows most.
    // Nothing when none stands out: English then, which reads forms and tables of names and
    // numbers better than the Latin script model (and loads in a fraction of its time).
    std::optional<std::string> LatinModel(const IDRS::AnalysisRequest& analysis,
                                          const GreyPage* upright) {
        if (upright == nullptr) {
            return std::nullopt;
        }
        const SampleReading sample = SampleSession(kEnglishModel).ReadSample(*upright);
        const std::optional<IDRS::Language> guess = GuessLatinLanguage(sample.text);
        return guess ? BestModelOf(*guess, analysis) : std::nullopt;
    }

    // A Han page: Simplified when a sample reads confidently as Simplified; else Traditional when
    // the sample reads clearly more confidently as Traditional (see kTraditionalConfidenceMargin).
    std::optional<std::string> HanModel(const IDRS::AnalysisRequest& analysis,
                                        const GreyPage& upright) {
        if (!IsAllowed(49, analysis) || !IsAllowed(50, analysis)) {
            return std::nullopt;  // nothing to choose: the one allowed form, if any, is read
        }
        for (const HanModels& pair : HanModelChoices()) {
            if (!m_models.Has(pair.simplified) || !m_models.Has(pair.traditional)) {
                continue;
            }
            const std::string simplified(pair.simplified);
            const std::string traditional(pair.traditional);
            const int simplifiedConfidence =
                SampleSession(simplified).ReadSample(upright).confidence;
            if (simplifiedConfidence >= kConfidentSimplified) {
                return simplified;
            }
            const int traditionalConfidence =
                SampleSession(traditional).ReadSample(upright).confidence;
            return traditionalConfidence >= simplifiedConfidence + kTraditionalConfidenceMargin
                       ? traditional
                       : simplified;
        }
        return std::nullopt;
    }

    // The first installed model that reads `language` when detected, if the language is allowed.
    std::optional<std::string> BestModelOf(IDRS::Language language,
                                           const IDRS::AnalysisRequest& analysis) const {
        if (!IsAllowed(language, analysis)) {
            return std::nullopt;
        }
        for (const std::string_view model : DetectionModelsOf(language)) {
            if (m_models.Has(model)) {
                return std::string(model);
            }
        }
        return std::nullopt;
    }

    static bool IsAllowed(IDRS::Language language, const IDRS::AnalysisRequest& analysis) {
        const auto& allowed = analysis.allowedLanguages;
        return allowed.empty() ||
               std::find(allowed.begin(), allowed.end(), language) != allowed.end();
    }

    // The model that recognises `language`, when the folder holds it.
    std::optional<std::string_view> InstalledModel(IDRS::Language language) const {
        const std::optional<std::string_view> model = ModelNameOf(language);
        return model && m_models.Has(*model) ? model : std::nullopt;
    }

    // The session that reads the page; a session that read a sample with the same models is
    // reused.
    TesseractSession& OcrSession(const std::string& models) {
        if (m_spare && m_spare->Models() == models) {
            std::swap(m_ocr, m_spare);
        }
        m_spare.reset();
        if (!m_ocr || m_ocr->Models() != models) {
            m_ocr.reset();  // the old models go before the new ones load
            m_ocr = std::make_unique<TesseractSession>(m_models.Path(), models, m_readingThreads);
        }
        return *m_ocr;
    }

    // A session for reading samples: the previous one is kept aside, so that the models compared
    // on a page are loaded once each.
    TesseractSession& SampleSession(const std::string& models) {
        if (m_ocr && m_ocr->Models() == models) {
            return *m_ocr;
        }
        if (m_spare && m_spare->Models() == models) {
            std::swap(m_ocr, m_spare);
            return *m_ocr;
        }
        m_spare = std::move(m_ocr);
        // The session may go on to read the page: it reads on as many threads.
        m_ocr = std::make_unique<TesseractSession>(m_models.Path(), models, m_readingThreads);
        return *m_ocr;
    }

    ModelFolder m_models;
    unsigned int m_readingThreads;
    std::unique_ptr<TesseractSession> m_orientation;
    std::unique_ptr<TesseractSession> m_ocr;
    std::unique_ptr<TesseractSession> m_spare;  // the other model while samples are compared
};

}  // namespace

std::shared_ptr<IDRS::IRecognizer> MakeTesseractRecognizer(const std::string& tessdataDir) {
    return MakeTesseractRecognizer(tessdataDir, ReadingThreadsFromEnvironment());
}

std::shared_ptr<IDRS::IRecognizer> MakeTesseractRecognizer(const std::string& tessdataDir,
                                                           unsigned int readingThreads) {
    return std::make_shared<TesseractRecognizer>(tessdataDir, std::max(1u, readingThreads));
}

}  // namespace orv
