#pragma once

// The recognizer the shipped worker installs behind the engine SDK stand-in: Tesseract with the
// language models of one folder.
//
// - Readiness: the image and pre-processing modules (with the mobile extension) are always ready;
//   the OCR module and its extensions when the folder holds eng and osd.
// - Languages: each of IDRS::kLanguageCodes with the model named by its code, several as "a+b";
//   compatible when every model is installed. Korean pages are read as one column of text (see
//   ReadsHangul).
// - IDRS::kLanguageDetect detects the language from the script the orientation model finds: a
//   Latin page is read in the language whose common words a sample of it shows (English when none
//   stands out), a Han page as Simplified or Traditional after reading a sample with both,
//   Cyrillic, Japanese and Korean pages in Russian, Japanese and Korean; English for other
//   scripts, and whenever the language found is not allowed or has no model. The page is then read
//   as a job naming that language reads it. A page whose reading doubts lines of another supported
//   script is read again with the models of both scripts (see LanguageChoice.h). Compatible when
//   eng is installed, the model of last resort.
// - Korean: the engine's pieces of one word are joined into the word (see HangulWords.h).
// - Orientation d (0, 90, 180, 270): the page is turned d degrees clockwise to be upright, and
//   every box is reported in that upright frame.
// - Errors are engine errors (EngineErrors.h says which code means what).
// - Threads: after the layout pass, the text and table blocks of a page are recognised in
//   parallel, one engine per thread (ParallelReading.h); the result is put together in the
//   layout's order.
// - Nothing reaches standard output or standard error.

#include <memory>
#include <string>

#include "idrs/Recognizer.h"
#include "tesseract_recognizer/LanguageModels.h"

namespace orv {

/// A recognizer that reads pages with the Tesseract models in `tessdataDir` (the folder holding
/// eng.traineddata, osd.traineddata and the other language models), a page on at most
/// `readingThreads` threads (1: the page is recognised whole, on one thread).
std::shared_ptr<IDRS::IRecognizer> MakeTesseractRecognizer(const std::string& tessdataDir,
                                                           unsigned int readingThreads = 1);

/// The same with a model folder that knows how it was found: when its models are missing, the
/// OCR module's set-up says which and where the worker looked.
std::shared_ptr<IDRS::IRecognizer> MakeTesseractRecognizer(ModelFolder models,
                                                           unsigned int readingThreads);

}  // namespace orv
