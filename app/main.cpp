#include <iostream>

#ifndef _WIN32
#include <csignal>
#endif

#include "Common/WideArguments.h"
#include "app/EntryPoint.h"
#include "app/ModelLocation.h"
#include "app/ReadingThreads.h"
#include "idrs/IdrsSetup.h"
#include "tesseract_recognizer/TesseractRecognizer.h"

namespace {

int Run(int argc, const char* const argv[]) {
    // The shipped worker recognises with Tesseract: tessdata beside the executable, else
    // TESSDATA_PREFIX, else the build's folder; a page on as many threads as ORV_THREADS asks.
    const orv::ModelLocation models = orv::FindModelLocation(ORV_TESSDATA_DIR);
    IDRS::CIDRSSetup::SetRecognizer(orv::MakeTesseractRecognizer(
        orv::ModelFolder(models.folder, models.searched), orv::ReadingThreadsFromEnvironment()));
    return orv::RunWorker(argc, argv, std::cout);
}

}  // namespace

#ifdef _WIN32
// The wide command line names any path whatever the system's code page; the arguments go on as
// UTF-8.
int wmain(int argc, wchar_t* argv[]) {
    return orv::RunWithUtf8Arguments(argc, argv, Run);
}
#else
int main(int argc, char* argv[]) {
    // A host that closed its end of standard output loses the warning lines, not the result; a
    // file-size limit makes the write fail with a report instead of killing the worker.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    return Run(argc, argv);
}
#endif
