#pragma once

// Which Tesseract model recognises each engine language, and which models a folder holds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "idrs/IdrsValues.h"

namespace orv {

/// Tesseract model name of `language` (its engine code: "eng" for IDRS::kLanguageEnglish), or
/// nothing when the value has no model.
std::optional<std::string_view> ModelNameOf(IDRS::Language language);

/// Joins model names in Tesseract's "a+b" form.
std::string JoinModels(const std::vector<std::string>& models);

/// A Tesseract language-data folder.
class ModelFolder {
  public:
    /// `path` names the folder; it need not exist.
    explicit ModelFolder(std::string path);

    /// True when the folder holds a readable `<model>.traineddata` file.
    bool Has(std::string_view model) const;
    /// The folder's path as given.
    const std::string& Path() const noexcept { return m_path; }

  private:
    std::string m_path;
};

}  // namespace orv
