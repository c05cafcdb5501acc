// ocr-make-job: turns an image file into a raw bitmap and a job file for the OCR worker.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "Common/WideArguments.h"
#include "tools/MakeJob.h"
#include "tools/MakeJobOptions.h"
#include "tools/RawImage.h"
#include "tools/ToolVersion.h"

namespace {

int Run(int argc, const char* const argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    orv::tools::MakeJobOptions options;
    try {
        options = orv::tools::ParseMakeJobArguments(args);
    } catch (const std::exception& error) {
        std::cerr << "ocr-make-job: " << error.what() << '\n'
                  << orv::tools::HelpHint("ocr-make-job") << std::endl;
        return 1;
    }
    if (options.help) {
        std::cout << orv::tools::kMakeJobUsage;
        return 0;
    }
    if (options.version) {
        std::cout << orv::tools::VersionLine("ocr-make-job") << std::endl;
        return 0;
    }
    try {
        if (options.countPages) {
            std::cout << orv::tools::CountImagePages(options.image) << std::endl;
        } else {
            std::cout << orv::tools::MakeJob(options) << std::endl;
        }
    } catch (const std::exception& error) {
        std::cerr << "ocr-make-job: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace

#ifdef _WIN32
// The wide command line names any image and folder whatever the system's code page; the
// arguments go on as UTF-8, which the manifest makes the code page of the narrow file functions
// too.
int wmain(int argc, wchar_t* argv[]) {
    return orv::RunWithUtf8Arguments(argc, argv, Run);
}
#else
int main(int argc, char* argv[]) {
    return Run(argc, argv);
}
#endif
