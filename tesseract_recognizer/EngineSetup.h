#pragma once

// How a Tesseract engine is loaded and kept quiet: nothing it or Leptonica says reaches the
// console, and its OpenMP threads stay off (on two cores they cost more than they give).

#include <memory>
#include <string>

namespace tesseract {
class TessBaseAPI;
}  // namespace tesseract

namespace orv {

/// Whether a new engine sets Tesseract's debug output (a process-wide setting) itself.
enum class DebugOutput {
    kRedirect,           ///< to the null device, before anything is loaded
    kAlreadyRedirected,  ///< by an engine loaded earlier; left alone, as other threads read it
};

/// A Tesseract engine loaded with `models` ("eng+deu", or "osd") from `folder`, its messages kept
/// off the console. Throws an engine failure when Tesseract cannot load them, or an
/// invalid-language error when it silently dropped one of them.
std::unique_ptr<tesseract::TessBaseAPI> LoadEngine(const std::string& folder,
                                                   const std::string& models, DebugOutput output);

/// Keeps Tesseract's OpenMP regions serial on the calling thread.
void KeepOpenMpSerial();

/// Silences Leptonica's messages for the whole process (a library-wide setting).
void SilenceLeptonica();

}  // namespace orv
