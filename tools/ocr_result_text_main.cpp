// ocr-result-text: prints the plain text of one result document (JSON or XML).

#include <exception>
#include <iostream>
#include <string>

#include "tools/ResultReader.h"
#include "tools/ResultText.h"
#include "tools/ToolVersion.h"

int main(int argc, char** argv) {
    const std::string usage =
        "usage: ocr-result-text RESULT\n"
        "Prints the text of a result document the worker wrote, in the order it holds it: one\n"
        "line per recognised line, a blank line between paragraphs.\n";
    // --help and --version count only as the sole argument, so "ocr-result-text --help x" falls
    // through to the argument-count error.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << usage;
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << orv::tools::VersionLine("ocr-result-text") << std::endl;
        return 0;
    }
    if (argc != 2) {
        std::cerr << "ocr-result-text: expected one RESULT\n"
                  << orv::tools::HelpHint("ocr-result-text") << std::endl;
        return 1;
    }
    try {
        std::cout << orv::tools::PageText(orv::tools::ReadResultFile(argv[1]));
        // The flush and stream check turn a failed write, such as a full disk or closed pipe, into
        // exit status 1 instead of a silent success.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "ocr-result-text: cannot write the text" << std::endl;
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "ocr-result-text: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
