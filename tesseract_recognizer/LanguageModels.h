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
    /// `path` names the folder (UTF-8 on Windows); it need not exist, and an empty path names
    /// none. `searched` says how it was found, for the report when models are missing (see
    /// app/ModelLocation.h); it may be empty.
    explicit ModelFolder(std::string path, std::string searched = {});

    /// True when the folder holds a readable `<model>.traineddata` file.
    bool Has(std::string_view model) const;
    /// The folder's path as given.
    const std::string& Path() const noexcept { return m_path; }
    /// How the folder was found, as given.
    const std::string& Searched() const noexcept { return m_searched; }

  private:
    std::string m_path;
    std::string m_searched;
};

}  // namespace orv
