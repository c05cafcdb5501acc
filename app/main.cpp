#include <iostream>

#include "app/EntryPoint.h"
#include "idrs/IdrsSetup.h"
#include "tesseract_recognizer/TesseractRecognizer.h"

int main(int argc, char* argv[]) {
    // The shipped worker recognises with Tesseract, reading the models of the build's folder.
    IDRS::CIDRSSetup::SetRecognizer(orv::MakeTesseractRecognizer(ORV_TESSDATA_DIR));
    return orv::RunWorker(argc, argv, std::cout);
}
