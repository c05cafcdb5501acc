#pragma once

// How the language-model files are opened. Tesseract opens files with the narrow C functions,
// which on Windows take the ANSI code page and stop at 260 characters, so a worker installed in
// "C:\Users\Jürgen\" could not load its models: there the files are read through the wide file
// layer of job/ and handed to Tesseract in memory. Elsewhere a file name is bytes, which Tesseract
// opens as they are.

#include <string>
#include <vector>

namespace orv {

/// True when `path` (UTF-8 on Windows) names a regular, readable file that is not empty.
bool IsModelFile(const std::string& path);

/// What Tesseract loads model files with (its FileReader); null: its own file reading.
using ModelFileReader = bool (*)(const char* path, std::vector<char>* data);
ModelFileReader ModelReader();

}  // namespace orv
