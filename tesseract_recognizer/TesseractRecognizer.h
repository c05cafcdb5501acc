#pragma once

// The recognizer the shipped worker installs behind the engine SDK stand-in: Tesseract with the
// language models of one folder.

#include <memory>
#include <string>

#include "idrs/Recognizer.h"

namespace orv {

/// A recognizer that reads pages with the Tesseract models in `tessdata_dir` (the folder holding
/// eng.traineddata, osd.traineddata and the other language models).
std::shared_ptr<IDRS::IRecognizer> MakeTesseractRecognizer(const std::string& tessdata_dir);

}  // namespace orv
