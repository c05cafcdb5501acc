#pragma once

// One loaded Tesseract engine, kept quiet: nothing it or leptonica says reaches the console, and
// its OpenMP threads stay off (on two cores they cost more than they give).

#include <memory>
#include <optional>
#include <string>

#include "idrs/Recognizer.h"
#include "tesseract_recognizer/GreyPage.h"

namespace tesseract {
class TessBaseAPI;
}  // namespace tesseract

namespace orv {

/// What the orientation model found on a page.
struct OrientationFinding {
    IDRS::PageOrientation degrees = 0;  ///< clockwise turn that makes the page upright
    std::string script;                 ///< e.g. "Latin"; empty when it could not be told
};

/// How the page is read.
struct ReadMode {
    bool analyseLayout = true;  ///< false: the page is one block of text
    bool recognizeText = true;  ///< false: layout only, words without text
};

/// A Tesseract engine loaded with one set of models.
class TesseractSession {
  public:
    /// Loads `models` ("eng+deu", or "osd") from `folder`. Throws an engine failure when Tesseract
    /// cannot load them, or an invalid-language error when it silently dropped one of them.
    TesseractSession(const std::string& folder, const std::string& models);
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

  private:
    std::string m_models;
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};

/// Silences leptonica's messages for the whole process (a library-wide setting).
void SilenceLeptonica();

}  // namespace orv
