#include <iostream>

#ifndef _WIN32
#include <csignal>
#endif

#include "app/EntryPoint.h"
#include "idrs/IdrsSetup.h"
#include "tesseract_recognizer/TesseractRecognizer.h"

int main(int argc, char* argv[]) {
#ifndef _WIN32
    // A host that closed its end of standard output loses the warning lines, not the result; a
    // file-size limit makes the write fail with a report instead of killing the worker.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The shipped worker recognises with Tesseract, reading the models of the build's folder.
    IDRS::CIDRSSetup::SetRecognizer(orv::MakeTesseractRecognizer(ORV_TESSDATA_DIR));
    return orv::RunWorker(argc, argv, std::cout);
}
