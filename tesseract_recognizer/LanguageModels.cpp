/*
 * Maps engine languages to Tesseract model names through the shared language-code table, joins
 * names into Tesseract's plus-separated form, and checks whether a folder holds a model's file.
 */
#include "tesseract_recognizer/LanguageModels.h"

#include "tesseract_recognizer/ModelFiles.h"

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
        // Plus signs go only between names: {"eng", "deu"} gives "eng+deu"; an empty list gives an
        // empty string.
        if (!joined.empty()) {
            joined += '+';
        }
        joined += model;
    }
    return joined;
}

ModelFolder::ModelFolder(std::string path, std::string searched)
    : m_path(std::move(path)), m_searched(std::move(searched)) {}

bool ModelFolder::Has(std::string_view model) const {
    // An empty folder, an empty name or a name with a slash never matches.
    if (m_path.empty() || model.empty() || model.find('/') != std::string_view::npos) {
        return false;
    }
    std::string file = m_path;
    // "/data" and "/data/" both give "/data/eng.traineddata".
    if (file.back() != '/') {
        file += '/';
    }
    file.append(model.data(), model.size());
    file += ".traineddata";
    return IsModelFile(file);
}

}  // namespace orv
