#include "tesseract_recognizer/LanguageModels.h"

#include <fstream>
#include <utility>

namespace orv {

std::optional<std::string_view> ModelNameOf(IDRS::Language language) {
    // Tesseract names each language model by the language's code.
    for (const IDRS::LanguageCode& entry : IDRS::kLanguageCodes) {
        if (entry.language == language) {
            return std::string_view(entry.code);
        }
    }
    return std::nullopt;
}

std::string JoinModels(const std::vector<std::string>& models) {
    std::string joined;
    for (const std::string& model : models) {
        if (!joined.empty()) {
            joined += '+';
        }
        joined += model;
    }
    return joined;
}

ModelFolder::ModelFolder(std::string path) : m_path(std::move(path)) {}

bool ModelFolder::Has(std::string_view model) const {
    if (model.empty() || model.find('/') != std::string_view::npos) {
        return false;
    }
    std::string file = m_path;
    if (!file.empty() && file.back() != '/') {
        file += '/';
    }
    file.append(model.data(), model.size());
    file += ".traineddata";
    // Opening also refuses folders and unreadable files, which Tesseract could not load either.
    std::ifstream stream(file, std::ios::binary);
    return stream.is_open() && stream.peek() != std::ifstream::traits_type::eof();
}

}  // namespace orv
