// Engine languages to Tesseract models, scripts to languages, and the model folder.

#include "tesseract_recognizer/LanguageModels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/tesseract_recognizer/ModelFolderFixture.h"

namespace orv {
namespace {

// Each listed engine language must map to its model name, and any other code, including the detect
// code, 5 and -1, must give no model.
TEST(ModelNameOf, MapsEachSupportedLanguageAndNothingElse) {
    const struct {
        IDRS::Language language;
        std::optional<std::string_view> model;
    } cases[] = {
        {IDRS::kLanguageEnglish, "eng"},
        {IDRS::kLanguageGerman, "deu"},
        {IDRS::kLanguageFrench, "fra"},
        {IDRS::kLanguageSpanish, "spa"},
        {IDRS::kLanguageItalian, "ita"},
        {IDRS::kLanguageRussian, "rus"},
        {IDRS::kLanguageJapanese, "jpn"},
        {IDRS::kLanguageKorean, "kor"},
        {IDRS::kLanguageChineseSimplified, "chi_sim"},
        {IDRS::kLanguageChineseTraditional, "chi_tra"},
        {5, std::nullopt},
        {IDRS::kLanguageDetect, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        // Comparing the optionals checks both that a model is present and its name, and streaming
        // the language shows which case failed.
        EXPECT_EQ(c.model, ModelNameOf(c.language)) << c.language;
    }
}

TEST(JoinModels, UsesTesseractsPlusForm) {
    // An empty list joins to an empty string; names keep their given order, joined by plus signs,
    // as in "deu+eng+chi_sim".
    EXPECT_EQ("", JoinModels({}));
    EXPECT_EQ("eng", JoinModels({"eng"}));
    EXPECT_EQ("deu+eng+chi_sim", JoinModels({"deu", "eng", "chi_sim"}));
}

TEST_F(ModelFolderFixture, HasOnlyReadableModelFiles) {
    MakeFolder({"eng"});
    // An empty file and a directory both carry the model suffix, so Has must reject entries that
    // are empty or not files.
    std::ofstream(Path() + "/empty.traineddata").close();
    std::filesystem::create_directory(Path() + "/folder.traineddata");
    const ModelFolder folder(Path());
    EXPECT_TRUE(folder.Has("eng"));
    EXPECT_FALSE(folder.Has("deu"));
    EXPECT_FALSE(folder.Has("empty"));
    EXPECT_FALSE(folder.Has("folder"));
    EXPECT_FALSE(folder.Has(""));
    EXPECT_FALSE(folder.Has("../recognizer/eng"));  // names never leave the folder
    // A folder that does not exist reports no models.
    EXPECT_FALSE(ModelFolder(Path() + "/missing").Has("eng"));
    // A trailing slash makes no difference.
    EXPECT_TRUE(ModelFolder(Path() + "/").Has("eng"));
}

}  // namespace
}  // namespace orv
