#include "tesseract_recognizer/LanguageModels.h"

#include <array>
#include <fstream>
#include <utility>

namespace orv {
namespace {

struct LanguageModel {
    IDRS::Language language;
    std::string_view model;
};

constexpr std::array<LanguageModel, 10> kModels{{
    {0, "eng"},
    {1, "deu"},
    {2, "fra"},
    {3, "spa"},
    {4, "ita"},
    {26, "rus"},
    {47, "jpn"},
    {48, "kor"},
    {49, "chi_sim"},
    {50, "chi_tra"},
}};

}  // namespace

std::optional<std::string_view> ModelNameOf(IDRS::Language language) {
    for (const LanguageModel& entry : kModels) {
        if (entry.language == language) {
            return entry.model;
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
