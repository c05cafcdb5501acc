#pragma once

// One loaded Tesseract engine, kept quiet: nothing it or leptonica says reaches the console, and
// its OpenMP threads stay off (on two cores they cost more than they give).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "idrs/Recognizer.h"
#include "page_layout/GreyPage.h"
#include "page_layout/RulingLines.h"
#include "tesseract_recognizer/DoubtfulLines.h"
#include "tesseract_recognizer/LanguageChoice.h"
#include "tesseract_recognizer/ParallelReading.h"

struct Pix;

namespace tesseract {
class PageIterator;
class TessBaseAPI;
}  // namespace tesseract

namespace orv {

/// What the orientation model found on a page.
struct OrientationFinding {
    IDRS::PageOrientation degrees = 0;  ///< clockwise turn that makes the page upright
    std::string script;                 ///< e.g. "Latin"; empty when it could not be told
    float confidence = 0;               ///< how sure the model is of the turn (Tesseract's scale)
    float scriptConfidence = 0;         ///< how sure it is of the script (likewise)
};

/// How the page is read.
struct ReadMode {
    bool analyseLayout = true;  ///< false: the page is one block of text
    bool recognizeText = true;  ///< false: layout only, words without text
};

/// A page read only if it was upright, with the orientation found on the way.
struct UprightReading {
    IDRS::PageOrientation degrees = 0;             ///< clockwise turn that makes the page upright
    std::optional<IDRS::PageContentData> content;  ///< the page read, when `degrees` is 0
};

/// A sample band as read, with the lines of it the reading doubted.
struct SampleBand {
    SampleReading reading;
    std::optional<DoubtfulLines>
        doubtful;  ///< upright, in the band's pixels (see FindDoubtfulLines)
};

/// A Tesseract engine loaded with one set of models.
class TesseractSession {
  public:
    /// Loads `models` ("eng+deu", or "osd") from `folder`. Throws an engine failure when Tesseract
    /// cannot load them, or an invalid-language error when it silently dropped one of them.
    /// `threads` above 1: the text and table blocks of a page whose layout is analysed are read
    /// in parallel on that many engines at most (see ParallelReading.h).
    TesseractSession(const std::string& folder, const std::string& models,
                     unsigned int threads = 1);
    ~TesseractSession();
    TesseractSession(const TesseractSession&) = delete;
    TesseractSession& operator=(const TesseractSession&) = delete;

    /// The models this session was loaded with.
    const std::string& Models() const noexcept { return m_models; }

    /// Runs orientation and script detection (a session loaded with "osd"). Nothing when the page
    /// has too little text to tell.
    std::optional<OrientationFinding> DetectOrientation(const GreyPage& page);

    /// Analyses and recognises the upright `page`; boxes come out in the engine image's pixels.
    IDRS::PageContentData Read(const GreyPage& page, const ReadMode& mode);

    /// Analyses the layout of `page` as it lies and finds its orientation on the way, as
    /// Tesseract's own automatic mode does: the orientation model sees the blobs the layout found
    /// and weighs only the scripts of the loaded models. An upright page is then read in the same
    /// pass; for a turned one only the orientation comes back.
    UprightReading ReadIfUpright(const GreyPage& page, const ReadMode& mode);

    /// Reads a band `inches` high across the middle of the upright `page`'s ink (all of it when
    /// there is less).
    SampleBand ReadSample(const GreyPage& page, int inches);

    /// Reads the line under `box` (in the engine image's pixels) of the upright `page` on its own:
    /// its words, boxed in the engine image's pixels.
    std::vector<IDRS::WordData> ReadLine(const GreyPage& page, const IDRS::IDRS_RECT& box);

  private:
    // Recognises the page set (reusing `layout` when it was found already) and walks the result;
    // with `split`, the page's blocks are read in parallel when that is worth it.
    IDRS::PageContentData ReadRecognized(const GreyPage& page, bool split,
                                         std::unique_ptr<tesseract::PageIterator> layout);
    // Recognises the page set as a whole; nothing when Tesseract gives no result to walk.
    std::optional<PageReading> ReadWhole(const GreyPage& page);
    // Gives the ink no word of `content` covers a second reading and adds the confident words;
    // doubtful words are read again too.
    void ReadMissedInk(const GreyPage& page, const Pix* binary, const RulingLines& rules,
                       IDRS::PageContentData& content);
    // Walks a layout without text.
    IDRS::PageContentData ReadLayout(tesseract::PageIterator& layout, const GreyPage& page);
    // The passes after Tesseract's reading, the same for every page: the ruling lines, a second
    // look at the ink no word covers (when the text was `recognized`), the tables.
    IDRS::PageContentData FinishPage(const GreyPage& page, PageReading reading, bool recognized);

    std::string m_models;
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    std::unique_ptr<ParallelReading> m_parallel;  // null: one thread
};

}  // namespace orv
