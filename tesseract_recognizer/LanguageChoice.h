#pragma once

// Which models read a page: the models of the languages asked for, or, when the language is to be
// detected, the best installed model for the script the orientation model named: which supported
// language the script stands for, how a Latin page's language is told from a sample of its words,
// how a Han page is told Simplified or Traditional by reading a sample with both; and which models
// need a reading mode of their own.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "idrs/IdrsValues.h"
#include "idrs/Recognizer.h"
#include "page_layout/GreyPage.h"
#include "tesseract_recognizer/LanguageModels.h"

namespace orv {

/// What the script alone says about the language of a page.
enum class ScriptFamily {
    kOther,  ///< a script without a supported language: read as English
    kLatin,  ///< several supported languages: told apart by a sample of the page's words; English
             ///< when the sample does not tell
    kHan,    ///< Simplified or Traditional Chinese: told apart by reading a sample with both
    kCyrillic,  ///< Russian
    kJapanese,  ///< Japanese
    kKorean,    ///< Korean
};

/// The family of a script name as the orientation model reports it ("Latin", "Han", "Korean",
/// "Hangul", "Hiragana", ...). Names are matched exactly.
ScriptFamily FamilyOfScript(std::string_view script);

/// The supported language a family is read as when nothing more is known: English for Latin and
/// unsupported scripts, Simplified Chinese for Han.
IDRS::Language DefaultLanguageOf(ScriptFamily family);

/// Models that read a detected language, best first: the measured better of the language's own
/// model and the script model of its script.
std::vector<std::string_view> DetectionModelsOf(IDRS::Language language);

/// The Han script models (first Simplified, then Traditional) a sample is read with, each with
/// the language model that stands in when it is missing.
struct HanModels {
    std::string_view simplified;
    std::string_view traditional;
};
std::vector<HanModels> HanModelChoices();

/// A sample read as Simplified with at least this mean word confidence (0 to 100) is Simplified
/// without a second reading: clean Simplified pages read at about 80, Traditional ones at 55 to 65.
constexpr int kConfidentSimplified = 75;

/// How much more confident (mean word confidence, 0 to 100) the Traditional reading of a sample
/// must be to be chosen. Each Chinese model reads the other form with nearly its own confidence,
/// mapping characters onto its own form; only Traditional pages show a clear gap.
constexpr int kTraditionalConfidenceMargin = 4;

/// The Latin language whose common short words are most frequent in `text` (English, German,
/// French, Spanish or Italian; words are compared without accents, as an English reading gives
/// them). Nothing when the text has too few such words to tell.
std::optional<IDRS::Language> GuessLatinLanguage(std::string_view text);

/// True when `models` (in the "a+b" form) include a Korean model. Tesseract's column finder takes
/// the separate jamo stacked inside Hangul syllables for vertical text lines (and, with those off,
/// the even grid of syllables for a table), which breaks a plain page into fragments; such pages
/// are read as one column of text.
bool ReadsHangul(std::string_view models);

/// A band of a few text lines read from a page, to tell its language.
struct SampleReading {
    std::string text;    ///< words separated by blanks
    int confidence = 0;  ///< mean word confidence, 0 to 100 (0 when nothing was read)
};

/// Reads a sample of the upright page `upright` with `models` (in the "a+b" form).
using SampleReader =
    std::function<SampleReading(const std::string& models, const GreyPage& upright)>;

/// The models a page is read with, from the models installed in one folder.
class LanguageChoice {
  public:
    /// Chooses among the models of `folder`; `readSample` reads the samples a choice needs.
    LanguageChoice(ModelFolder folder, SampleReader readSample);

    /// The model that recognises `language`, when the folder holds it.
    std::optional<std::string_view> InstalledModel(IDRS::Language language) const;

    /// The "a+b" model list for `languages`. IDRS::kLanguageDetect stands for the best installed
    /// model of the language of `script` when `analysis` allows that language (English
    /// otherwise); the language of a Latin or Han script is told from a sample of `page` turned
    /// clockwise by `degrees`, when a page is given. Throws an invalid-language error when a
    /// language has no installed model, or the list is empty.
    std::string ModelsFor(const std::vector<IDRS::Language>& languages, const std::string& script,
                          const IDRS::AnalysisRequest& analysis, const GreyPage* page,
                          IDRS::PageOrientation degrees);

  private:
    std::string DetectedModel(const std::string& script, const IDRS::AnalysisRequest& analysis,
                              const GreyPage* page, IDRS::PageOrientation degrees);
    std::optional<std::string> LatinModel(const IDRS::AnalysisRequest& analysis,
                                          const GreyPage* upright);
    std::optional<std::string> HanModel(const IDRS::AnalysisRequest& analysis,
                                        const GreyPage& upright);
    std::optional<std::string> BestModelOf(IDRS::Language language,
                                           const IDRS::AnalysisRequest& analysis) const;

    ModelFolder m_folder;
    SampleReader m_readSample;
};

}  // namespace orv
