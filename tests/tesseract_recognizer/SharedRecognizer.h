#pragma once

// One Tesseract recognizer for a whole test program, ended before the program exits.

#include <gtest/gtest.h>

#include <memory>

#include "idrs/Recognizer.h"
#include "tesseract_recognizer/TesseractRecognizer.h"
#include "tests/tesseract_recognizer/InstalledModels.h"

namespace orv::test {

inline std::shared_ptr<IDRS::IRecognizer>& SharedRecognizerSlot() {
    static std::shared_ptr<IDRS::IRecognizer> recognizer;
    return recognizer;
}

// Ends the engine sessions while the program still runs. Left to the end of the process, they
// would be destroyed after Tesseract's own statics, which were made later (during the first
// reading): the engine's clean-up then reads freed memory, as seen in a static Windows build.
class ReleaseSharedRecognizer : public ::testing::Environment {
  public:
    void TearDown() override { SharedRecognizerSlot().reset(); }
};

/// The program's recognizer over the installed models, made on first use.
inline IDRS::IRecognizer& SharedRecognizer() {
    // GoogleTest owns the environment.
    static ::testing::Environment* const release =
        ::testing::AddGlobalTestEnvironment(new ReleaseSharedRecognizer);
    (void)release;
    std::shared_ptr<IDRS::IRecognizer>& recognizer = SharedRecognizerSlot();
    if (!recognizer) {
        recognizer = MakeTesseractRecognizer(test::InstalledModels());
    }
    return *recognizer;
}

}  // namespace orv::test
