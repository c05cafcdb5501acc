#include "tesseract_recognizer/ModelFiles.h"

#include <exception>
#include <fstream>

#ifdef _WIN32
#include "Common/UStringImpl.h"
#include "job/FileIO.h"
#endif

namespace orv {

#ifdef _WIN32
namespace {

// A Tesseract FileReader: the UTF-8 name Tesseract built from the model folder, read whole.
bool ReadWide(const char* path, std::vector<char>* data) {
    try {
        std::vector<unsigned char> bytes;
        ReadFileBytes(UString(path, -1, UStringEncoding::UTF8), bytes);
        data->assign(bytes.begin(), bytes.end());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool IsModelFile(const std::string& path) {
    try {
        const auto length = ReadableFileLength(UString(path.c_str(), -1, UStringEncoding::UTF8));
        return length.has_value() && *length > 0;
    } catch (const std::exception&) {
        return false;  // not UTF-8: no file Windows could name
    }
}

ModelFileReader ModelReader() {
    return &ReadWide;
}
#else
bool IsModelFile(const std::string& path) {
    // Opening also refuses folders and unreadable files, which Tesseract could not load either.
    std::ifstream stream(path, std::ios::binary);
    return stream.is_open() && stream.peek() != std::ifstream::traits_type::eof();
}

ModelFileReader ModelReader() {
    return nullptr;
}
#endif

}  // namespace orv
