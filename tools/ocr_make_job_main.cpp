// ocr-make-job: turns an image file into a raw bitmap and a job file for the OCR worker.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/MakeJob.h"
#include "tools/MakeJobOptions.h"
#include "tools/RawImage.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    orv::tools::MakeJobOptions options;
    try {
        options = orv::tools::ParseMakeJobArguments(args);
    } catch (const std::exception& error) {
        std::cerr << "ocr-make-job: " << error.what() << '\n' << orv::tools::kMakeJobUsage;
        return 1;
    }
    if (options.help) {
        std::cout << orv::tools::kMakeJobUsage;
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
