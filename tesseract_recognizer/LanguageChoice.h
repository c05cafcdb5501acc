#pragma once

// Which models read a page: the models of the languages asked for, or, when the language is to be
// detected, the model of the language the script the orientation model named stands for (the
// model a job naming that language reads with): how a Latin page's language is told from a sample
// of its words, how a Han page is told Simplified or Traditional by reading a sample with both,
// when a page holds lines of a second script; and which models need a reading mode of their own.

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

/// How much surer (mean word confidence, 0 to 100) the model of another script must read the
/// lines a page's reading doubted for the page to count as one of two scripts. Lines read with the
/// wrong script's model come out at 15 to 80, with the right one at over 90; doubtful lines of the
/// page's own script (a poor scan) read no better with another script's model.
constexpr int kForeignScriptMargin = 20;

/// The share of the characters of that reading (blanks aside) that must be letters of the other
/// script: lines of figures, as in a table of amounts, read surely with any model.
constexpr double kForeignScriptShare = 0.5;

/// The Latin language whose common short words are most frequent in `text` (English, German,
/// French, Spanish or Italian; words are compared without accents, as an English reading gives
/// them). Nothing when the text has too few such words to tell.
std::optional<IDRS::Language> GuessLatinLanguage(std::string_view text);

/// True when `models` (in the "a+b" form) include a Korean model. Tesseract's column finder takes
/// the separate jamo stacked inside Hangul syllables for vertical text lines (and, with those off,
/// the even grid of syllables for a table), which breaks a plain page into fragments; such pages
/// are read as one column of text.
bool ReadsHangul(std::string_view models);

/// True when `models` (in the "a+b" form) include a Chinese or Japanese model. Tesseract's layout
/// pass sets its lines up for Han characters when it weighs the orientation and the orientation
/// model names such a script, so those pages come out otherwise when the pass runs without it;
/// other scripts come out the same either way.
bool ReadsHanCharacters(std::string_view models);

/// One character of a sample as read, and how sure the recognizer was of it (0 to 100).
struct SampleSymbol {
    std::string text;
    float confidence = 0;
};

/// A band of a few text lines read from a page, to tell its language.
struct SampleReading {
    std::string text;    ///< words separated by blanks
    int confidence = 0;  ///< mean word confidence, 0 to 100 (0 when nothing was read)
    std::vector<SampleSymbol> symbols;  ///< every character, in reading order
};

/// A line of a page as read, and the area it covers.
struct LineText {
    std::string text;
    double area = 0;
};

/// How much surer (median confidence, 0 to 100) the Traditional model must be of the characters
/// only it gives than the Simplified model of those only it gives. Measured on bands of two inches
/// in five typefaces: Simplified pages at -0.5 to +0.1, Traditional ones at +2.3 to +7.3. The
/// Traditional model is nearly as sure of Simplified glyphs as of its own; the Simplified model
/// doubts Traditional ones.
constexpr float kHanFormMargin = 1.0f;

/// True when a sample is Traditional Chinese: its reading with the Traditional model is clearly
/// surer of the characters the two readings do not share than the reading with the Simplified
/// model (kHanFormMargin). Each Chinese model knows only its own form of the characters whose
/// forms differ and reads the other form's glyphs as its own, less surely; the characters both
/// readings give tell nothing, and nor does the confidence of a whole reading, which follows the
/// typeface more than the form. Medians, as a few misread characters say nothing of the form.
bool ReadsAsTraditional(const SampleReading& simplified, const SampleReading& traditional);

/// Reads a band `inches` high across the middle of the upright page `upright` (all of it when it
/// is smaller) with `models` (in the "a+b" form).
using SampleReader =
    std::function<SampleReading(const std::string& models, const GreyPage& upright, int inches)>;

/// The orientation model's confidence in a page's script (Tesseract's scale) below which a page it
/// calls Cyrillic may be Latin: many Cyrillic letters look like Latin ones, and on faded or
/// blurred receipts the model named Cyrillic at 0.1 to 0.2, where the Russian pages of the language
/// bench come out at 1.9 and more.
constexpr float kClearScriptConfidence = 1.0f;

/// The height of the band a Latin page's language is told from: some five lines of text, enough
/// for a few common words.
constexpr int kLatinSampleInches = 1;

/// The height of the band a Han page is read in with both Chinese models: some eight lines, some
/// 60 characters whose forms differ. With half as many, the margin between the forms fell to half
/// a point in one typeface.
constexpr int kHanSampleInches = 2;

/// The supported language of each model name ("rus": Russian), when it is one.
std::optional<IDRS::Language> LanguageOfModel(std::string_view model);

/// The script family each language is written in.
ScriptFamily FamilyOfLanguage(IDRS::Language language);

/// The models a page is read with, from the models installed in one folder.
class LanguageChoice {
  public:
    /// Chooses among the models of `folder`; `readSample` reads the samples a choice needs.
    LanguageChoice(ModelFolder folder, SampleReader readSample);

    /// The model that recognises `language`, when the folder holds it.
    std::optional<std::string_view> InstalledModel(IDRS::Language language) const;

    /// The script a page whose language is detected is read as: `script`, as the orientation model
    /// named it with `confidence`, except that a Cyrillic page the model was unsure of
    /// (kClearScriptConfidence) counts as Latin when a sample of `page` turned clockwise by
    /// `degrees` reads more surely with the English model than with the Russian one (when both are
    /// allowed and installed). The Russian model reads Latin letters as the Cyrillic ones they look
    /// like, so only how sure each reading is tells.
    std::string ScriptToRead(const std::string& script, float confidence,
                             const IDRS::AnalysisRequest& analysis, const GreyPage& page,
                             IDRS::PageOrientation degrees);

    /// The "a+b" model list for `languages`. IDRS::kLanguageDetect stands for the best installed
    /// model of the language of `script` when `analysis` allows that language (English
    /// otherwise); the language of a Latin or Han script is told from a sample of `page` turned
    /// clockwise by `degrees`, when a page is given. Throws an invalid-language error when a
    /// language has no installed model, or the list is empty.
    std::string ModelsFor(const std::vector<IDRS::Language>& languages, const std::string& script,
                          const IDRS::AnalysisRequest& analysis, const GreyPage* page,
                          IDRS::PageOrientation degrees);

    /// The model of a second script a page read under detection with `models` holds lines of, when
    /// the lines its reading doubted are those: `doubtful` holds them (upright), read with a mean
    /// word confidence of `confidence`; `script` is their script as the orientation model names
    /// it. Nothing when the models read `script` already, or when the model of its language
    /// (allowed and installed) does not read the lines clearly better (kForeignScriptMargin) and
    /// mostly as letters of that script (kForeignScriptShare).
    std::optional<std::string> SecondScriptModel(const std::string& models,
                                                 const std::string& script,
                                                 const GreyPage& doubtful, float confidence,
                                                 const IDRS::AnalysisRequest& analysis);

    /// `mixed`, the models of a page read with `models` and those of a second script, with those
    /// of the script whose lines cover more of `lines` (the page as read with `mixed`) first: a
    /// sample's share of the page's lines can be far from the page's own. A line counts for the
    /// script more of its characters are written in.
    static std::string LeadingScriptFirst(const std::string& models, const std::string& mixed,
                                          const std::vector<LineText>& lines);

  private:
    std::string DetectedModel(const std::string& script, const IDRS::AnalysisRequest& analysis,
                              const GreyPage* page, IDRS::PageOrientation degrees);
    std::optional<std::string> LatinModel(const IDRS::AnalysisRequest& analysis,
                                          const GreyPage* upright);
    std::optional<std::string> HanModel(const IDRS::AnalysisRequest& analysis,
                                        const GreyPage& upright);
    std::optional<std::string> AllowedModel(IDRS::Language language,
                                            const IDRS::AnalysisRequest& analysis) const;

    ModelFolder m_folder;
    SampleReader m_readSample;
};

}  // namespace orv
