#include "tesseract_recognizer/TesseractRecognizer.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "idrs/ContentWalk.h"
#include "idrs/IdrsException.h"
#include "page_layout/EngineErrors.h"
#include "page_layout/GreyPage.h"
#include "page_layout/HangulWords.h"
#include "page_layout/ResolutionEstimate.h"
#include "tesseract_recognizer/DoubtfulLines.h"
#include "tesseract_recognizer/EngineSetup.h"
#include "tesseract_recognizer/LanguageChoice.h"
#include "tesseract_recognizer/LanguageModels.h"
#include "tesseract_recognizer/SecondScriptLines.h"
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

// The set-up text when the OCR module's models are missing: which, and where the worker looked.
// The façade prints it just before its "OCR module not ready" line, on the same line.
std::string MissingModelsReport(const ModelFolder& models) {
    std::string missing;
    for (const char* model : {kEnglishModel, kOrientationModel}) {
        if (!models.Has(model)) {
            missing += (missing.empty() ? "" : ", ") + std::string(model) + ".traineddata";
        }
    }
    std::string report = "Language models missing: ";
    report += models.Path().empty() ? "no folder to read them from"
                                    : missing + " not in \"" + models.Path() + "\"";
    if (!models.Searched().empty()) {
        report += " (" + models.Searched() + ")";
    }
    return report + ". ";
}

class TesseractRecognizer final : public IDRS::IRecognizer {
  public:
    TesseractRecognizer(ModelFolder folder, unsigned int readingThreads)
        : m_models(std::move(folder)),
          m_readingThreads(readingThreads),
          m_languages(m_models,
                      [this](const std::string& models, const GreyPage& upright, int inches) {
                          SampleBand band = SampleSession(models).ReadSample(upright, inches);
                          m_sampleLines = std::move(band.doubtful);
                          return std::move(band.reading);
                      }) {
        SilenceLeptonica();
    }

    void SetupModule(IDRS::Module module,
                     const std::vector<IDRS::Extension>& /*extensions*/) override {
        // Models are loaded on first use; the set-up only says which are missing, and where the
        // worker looked, for the report that follows.
        if (module == IDRS::kModuleOcr && !OcrModelsPresent()) {
            throw std::runtime_error(MissingModelsReport(m_models));
        }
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
            return m_languages.InstalledModel(read).has_value();
        });
    }

    IDRS::ImageLimitsInfo ImageLimits() const override { return IDRS::ImageLimitsInfo{}; }

    // The orientation is best found inside Tesseract's layout analysis, where the orientation
    // model sees the blobs the layout found and weighs only the scripts of the recognition
    // languages (as its own automatic mode does). So the separate analysis gives no result of its
    // own unless it must run the orientation model anyway, to learn the script of a page whose
    // language is to be detected, and that model finds the page upright; processing otherwise
    // finds the orientation and reports it in the page metadata, which the SDK's callers fall
    // back on.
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
        outcome.script = FindScript(page);
        // Weighing all scripts, the model can take an upright page for a turned one: a turn it
        // finds is left to processing, which finds it again as it reads (see Plan).
        outcome.hasResult = request.detectOrientation == 0 || outcome.script->turn == 0;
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
        const ReadMode mode{request.runPageAnalysis, request.runTextRecognition};
        const PagePlan plan = Plan(page, request, mode);
        if (!mode.analyseLayout && !mode.recognizeText) {
            IDRS::PageContentData empty;
            empty.originalOrientation = plan.orientation.value_or(0);
            return empty;
        }
        IDRS::PageContentData content = Read(page, plan, mode);
        std::string models = plan.models;
        if (plan.secondScript) {
            ReadSecondScriptLines(page, models, *plan.secondScript, content);
            models = *plan.secondScript + "+" + models;
        } else if (plan.mixedFrom) {
            // The sample's share of the second script decided which models lead; the page's own
            // lines tell.
            const std::string leading =
                LanguageChoice::LeadingScriptFirst(*plan.mixedFrom, models, LinesOf(content));
            if (leading != models) {
                models = leading;
                ReadAgain(page, models, mode, request.analysis, content);
            }
        } else if (plan.languageDetected && mode.recognizeText) {
            models = ReadAgainIfMixed(page, plan.models, mode, request.analysis, content);
        }
        if (ReadsHangul(models)) {
            JoinHangulWords(content);
        }
        return content;
    }

    // What is settled before a page is read: its turn, unless it is yet to be found, and its
    // models.
    struct PagePlan {
        std::optional<IDRS::PageOrientation> orientation;
        bool findOrientation = false;  ///< the turn is to be found while the page is read
        std::string models;
        bool languageDetected = false;  ///< the models came from detection
        /// The model of a second script the sample showed, whose lines are read again once the
        /// page is read with `models` (see ReadSecondScriptLines).
        std::optional<std::string> secondScript;
        /// The models the page's language chose when the sample showed a second script read with
        /// the whole page (see ReadWithThePage): `models` holds them and that script's.
        std::optional<std::string> mixedFrom;
        /// An upright page found so by the analysis is read as when its turn is to be found (see
        /// ReadAsFound).
        bool readAsFound = false;
    };

    // The orientation model runs at most once per page: for the script of a page whose language
    // is to be detected, or for the turn of a page whose layout is not analysed.
    PagePlan Plan(const GreyPage& page, const IDRS::RecognitionRequest& request,
                  const ReadMode& mode) {
        std::optional<IDRS::PageOrientation> orientation = request.knownOrientation;
        const bool findOrientation = !orientation && request.analysis.detectOrientation != 0;
        const bool detectLanguage = std::find(request.languages.begin(), request.languages.end(),
                                              IDRS::kLanguageDetect) != request.languages.end();
        std::optional<IDRS::ScriptFinding> script;
        if (detectLanguage) {
            script = request.knownScript ? *request.knownScript : FindScript(page);
        }
        // A page whose language is detected from a sample of its text is sampled upright, in the
        // turn the orientation model found with the script unless none was asked for. A page it
        // found upright is read so. Its other turns are found again while the page is read,
        // weighing only the scripts of the page's models, as a job naming its languages finds
        // them: over all scripts the model took an upright table for upside-down Greek and a
        // faded receipt for upside-down Cyrillic.
        IDRS::PageOrientation sampleTurn = orientation.value_or(0);
        if (findOrientation && script) {
            sampleTurn = script->turn;
            if (script->turn == 0) {
                orientation = 0;
            }
        }
        PagePlan plan;
        std::string scriptName = script ? script->name : "";
        if (detectLanguage && mode.recognizeText) {
            scriptName = m_languages.ScriptToRead(scriptName, script ? script->confidence : 0,
                                                  request.analysis, page, sampleTurn);
        }
        m_sampleLines.reset();
        plan.models = m_languages.ModelsFor(request.languages, scriptName, request.analysis,
                                            mode.recognizeText ? &page : nullptr, sampleTurn);
        if (detectLanguage && FamilyOfScript(scriptName) == ScriptFamily::kLatin) {
            CheckSampleScripts(plan, request.analysis);
        }
        m_sampleLines.reset();  // those of other samples, or of the check's own reading
        if (!orientation && findOrientation && (!mode.analyseLayout || ReadsHangul(plan.models))) {
            // A single block has no layout pass to find it in, and a Korean page's layout is not
            // analysed (see ReadsHangul): the model's turn stands.
            orientation = script ? script->turn : FindScript(page).turn;
        }
        plan.orientation = orientation;
        plan.findOrientation = !orientation && findOrientation;
        plan.languageDetected = detectLanguage;
        plan.readAsFound =
            detectLanguage && ReadAsFound(plan.models, orientation, request.analysis, mode);
        return plan;
    }

    // Whether a page found upright by the analysis is read as when its turn is to be found, as a
    // job naming its languages reads it (see ReadsHanCharacters; a Korean page's layout is not
    // analysed).
    static bool ReadAsFound(const std::string& models,
                            std::optional<IDRS::PageOrientation> orientation,
                            const IDRS::AnalysisRequest& analysis, const ReadMode& mode) {
        return analysis.detectOrientation != 0 && orientation == 0 && mode.analyseLayout &&
               ReadsHanCharacters(models) && !ReadsHangul(models);
    }

    // Reads the page as planned, turned upright first when its turn is known.
    IDRS::PageContentData Read(GreyPage& page, const PagePlan& plan, const ReadMode& mode) {
        TesseractSession& session = OcrSession(plan.models);
        IDRS::PageOrientation degrees = plan.orientation.value_or(0);
        if (plan.findOrientation || plan.readAsFound) {
            UprightReading reading = session.ReadIfUpright(page, mode);
            if (reading.content) {
                reading.content->originalOrientation = 0;
                return std::move(*reading.content);
            }
            // A page the analysis found upright stays so: its boxes are mapped by that finding.
            degrees = plan.findOrientation ? reading.degrees : degrees;
        }
        TurnClockwise(page, degrees);
        IDRS::PageContentData content = session.Read(page, mode);
        content.originalOrientation = degrees;
        return content;
    }

    // A Latin page's language is told from a sample band read before the page (see
    // LanguageChoice::ModelsFor): when the lines that reading doubted are of a second script, the
    // page is read knowing it. Otherwise the page's own doubtful lines are still checked once it
    // is read: a second script may begin below the band.
    void CheckSampleScripts(PagePlan& plan, const IDRS::AnalysisRequest& analysis) {
        const std::optional<DoubtfulLines> lines = std::move(m_sampleLines);
        if (!lines) {
            return;
        }
        const std::optional<std::string> second = SecondScriptModel(plan.models, *lines, analysis);
        if (!second) {
            return;
        }
        if (ReadWithThePage(*second)) {
            // Read once with the models of both.
            plan.mixedFrom = plan.models;
            plan.models = BothModels(plan.models, *second, lines->share);
        } else {
            plan.secondScript = second;
        }
    }

    // The model of a second script when `lines`, doubted by a reading with `models`, are clear
    // lines of it (see LanguageChoice::SecondScriptModel); nothing otherwise.
    std::optional<std::string> SecondScriptModel(const std::string& models,
                                                 const DoubtfulLines& lines,
                                                 const IDRS::AnalysisRequest& analysis) {
        const std::optional<OrientationFinding> finding = DetectOrientation(lines.sheet);
        if (!finding || finding->degrees != 0 || finding->confidence < kClearLinesConfidence) {
            return std::nullopt;
        }
        return m_languages.SecondScriptModel(models, finding->script, lines.sheet, lines.confidence,
                                             analysis);
    }

    // The lines of a second script in Han characters or Hangul are read with the whole page, with
    // the models of both: its layout is then found for those characters (see ReadsHanCharacters
    // and ReadsHangul), and one reading with both costs less than one line at a time with the
    // Japanese model. Other scripts' lines are read again line by line.
    static bool ReadWithThePage(const std::string& second) {
        return ReadsHanCharacters(second) || ReadsHangul(second);
    }

    // The models of a page read whole with `models` and a `second` script's: those of the script
    // whose doubtful lines cover more of the page (`share`) first, as Tesseract tries them in that
    // order.
    static std::string BothModels(const std::string& models, const std::string& second,
                                  double share) {
        return share > 0.5 ? second + "+" + models : models + "+" + second;
    }

    // A page read under detection with `models` that holds lines of a second script has them read
    // again, as ReadSecondScriptLines or ReadWithThePage say; the models the page was read with
    // last come back. `page` is upright by now. A page whose reading doubts no line costs nothing
    // more.
    std::string ReadAgainIfMixed(GreyPage& page, const std::string& models, const ReadMode& mode,
                                 const IDRS::AnalysisRequest& analysis,
                                 IDRS::PageContentData& content) {
        const std::optional<DoubtfulLines> doubtful = FindDoubtfulLines(page, content);
        if (!doubtful) {
            return models;
        }
        const std::optional<std::string> second = SecondScriptModel(models, *doubtful, analysis);
        if (!second) {
            return models;
        }
        if (ReadWithThePage(*second)) {
            const std::string both = BothModels(models, *second, doubtful->share);
            ReadAgain(page, both, mode, analysis, content);
            return both;
        }
        ReadSecondScriptLines(page, models, *second, content);
        return *second + "+" + models;
    }

    // The lines of `content`, the upright `page` read with `models`, that its reading doubted are
    // read again one by one with the models of both scripts, in the order SecondScriptLines.h
    // gives, and take that reading when it is clearly surer. Each line's words then come from
    // the model of its own script first, which a reading of the whole page with both does not
    // give: there the first model's look-alike guesses ("Ne" for "№", "Мау" for "May") stand in
    // the other script's lines. A line is one pass of Tesseract's line recognizer: one engine
    // each order, loaded when a line first needs it.
    void ReadSecondScriptLines(const GreyPage& page, const std::string& models,
                               const std::string& second, IDRS::PageContentData& content) {
        std::unique_ptr<TesseractSession> secondFirst;
        std::unique_ptr<TesseractSession> ownFirst;
        ReadDoubtedLinesAgain(content, [&](const IDRS::IDRS_RECT& box, bool secondLeads) {
            std::unique_ptr<TesseractSession>& session = secondLeads ? secondFirst : ownFirst;
            if (!session) {
                session = std::make_unique<TesseractSession>(
                    m_models.Path(), secondLeads ? second + "+" + models : models + "+" + second);
            }
            return session->ReadLine(page, box);
        });
    }

    // Reads the page, upright by now, again with `models` into `content`, as a job naming their
    // languages reads it.
    void ReadAgain(GreyPage& page, const std::string& models, const ReadMode& mode,
                   const IDRS::AnalysisRequest& analysis, IDRS::PageContentData& content) {
        const IDRS::PageOrientation degrees = content.originalOrientation;
        PagePlan again;
        again.orientation = 0;  // the page lies upright by now
        again.models = models;
        again.readAsFound = ReadAsFound(models, degrees, analysis, mode);
        content = Read(page, again, mode);
        content.originalOrientation = degrees;
    }

    // The lines of a page: their words, blank-separated, and their areas.
    static std::vector<LineText> LinesOf(const IDRS::PageContentData& content) {
        std::vector<LineText> lines;
        IDRS::ForEachLine(content, [&lines](const IDRS::TextLineData& line) {
            LineText& text = lines.emplace_back();
            text.area = static_cast<double>(line.box.right - line.box.left) *
                        static_cast<double>(line.box.bottom - line.box.top);
            for (const IDRS::WordData& word : line.words) {
                text.text += IDRS::TextOf(word) + ' ';
            }
        });
        return lines;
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

    // The script of `page` and the turn that makes it upright, as the orientation model finds
    // them weighing all scripts; no name and no turn when the page has too little text to tell.
    IDRS::ScriptFinding FindScript(const GreyPage& page) {
        const std::optional<OrientationFinding> finding = DetectOrientation(page);
        return finding ? IDRS::ScriptFinding{finding->script, finding->scriptConfidence,
                                             finding->degrees}
                       : IDRS::ScriptFinding{};
    }

    std::optional<OrientationFinding> DetectOrientation(const GreyPage& page) {
        if (!m_orientation) {
            m_orientation = std::make_unique<TesseractSession>(m_models.Path(), kOrientationModel);
        }
        return m_orientation->DetectOrientation(page);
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
    LanguageChoice m_languages;
    std::unique_ptr<TesseractSession> m_orientation;
    std::unique_ptr<TesseractSession> m_ocr;
    std::unique_ptr<TesseractSession> m_spare;   // the other model while samples are compared
    std::optional<DoubtfulLines> m_sampleLines;  // those of the sample read last
};

}  // namespace

std::shared_ptr<IDRS::IRecognizer> MakeTesseractRecognizer(const std::string& tessdataDir,
                                                           unsigned int readingThreads) {
    return MakeTesseractRecognizer(ModelFolder(tessdataDir), readingThreads);
}

std::shared_ptr<IDRS::IRecognizer> MakeTesseractRecognizer(ModelFolder models,
                                                           unsigned int readingThreads) {
    return std::make_shared<TesseractRecognizer>(std::move(models), std::max(1u, readingThreads));
}

}  // namespace orv
