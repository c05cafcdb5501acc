// The worker installed as users install it: in a folder with a Cyrillic or a German name, its
// models in tessdata/ beside it or in a folder TESSDATA_PREFIX names, or nowhere. Each run reads
// the committed English page, so the models must really load; a missing model folder is one
// report that names where the worker looked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/JobText.h"
#include "tests/support/Process.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestPages.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

const std::string kError = "Quillon IRIS OCR Module 11.9.0-ee437c04c2, ERROR: ";
const std::string kNotReady =
    "OCR module not ready. Some of the IRIS OCR Module files might be missing or broken. in "
    "orv::iris::OrvaneAPI::SetupOcrModule() at 539. \n";
#ifdef _WIN32
const char* const kWorkerName = "ocr-worker.exe";
#else
const char* const kWorkerName = "ocr-worker";
#endif
const char* const kCyrillic =
    "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B/"
    "\xD0\xA0\xD0\xB0\xD1\x81\xD0\xBF\xD0\xBE\xD0\xB7\xD0\xBD\xD0\xB0\xD0\xB2\xD0\xB0\xD0\xBD\xD0"
    "\xB8\xD0\xB5";  // Программы/Распознавание
const char* const kGerman = "J\xC3\xBCrgen M\xC3\xBCller/Programme";  // Jürgen Müller/Programme

// Where the models are for a case.
enum class Models {
    kBeside,       // tessdata/ beside the worker
    kPrefix,       // a folder TESSDATA_PREFIX names
    kEmptyPrefix,  // TESSDATA_PREFIX names a folder without models
    kNowhere,      // no tessdata/ beside it, TESSDATA_PREFIX unset: the build's default, if any
};

struct InstallCase {
    const char* name;
    const char* workerFolder;  // under the scratch folder
    Models models;
    const char* modelFolder;  // under the scratch folder, for kPrefix and kEmptyPrefix
};

void PrintTo(const InstallCase& c, std::ostream* out) {
    *out << c.name;
}

// A hard link where the file system allows one (no copy of some megabytes), else a copy.
void Place(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (error) {
        fs::copy_file(from, to);
    }
}

// The path as the worker's reports show it.
std::string Shown(const fs::path& path) {
    return path.lexically_normal().make_preferred().u8string();
}

class InstallFolder : public ::testing::TestWithParam<InstallCase> {
  protected:
    fs::path Under(const char* relative) const { return m_scratch / fs::u8path(relative); }

    // The worker "installed" in `folder`, with eng and osd in `models` when given.
    fs::path Install(const fs::path& folder, const std::optional<fs::path>& models) const {
        fs::create_directories(folder);
        const fs::path worker = folder / kWorkerName;
        Place(fs::u8path(ORV_WORKER_PATH), worker);
        if (models) {
            fs::create_directories(*models);
            for (const char* model : {"eng.traineddata", "osd.traineddata"}) {
                Place(fs::u8path(InstalledModels()) / model, *models / model);
            }
        }
        return worker;
    }

    // The committed English page as a raw bitmap and a job for it, in the scratch folder.
    fs::path WriteJob() const {
        const test::PageBitmap page =
            test::LoadPage(std::string(ORV_TEST_PAGES_DIR) + "/english.png");
        std::ofstream(m_scratch / "page.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(page.pixels.data()),
                   static_cast<std::streamsize>(page.pixels.size()));
        const std::string job =
            test::JobText::Required(static_cast<int>(page.width), static_cast<int>(page.height),
                                    static_cast<int>(page.width * 3),
                                    test::Utf8(m_scratch / "page.raw"), test::Utf8(ResultPath()))
                .SetString("language", "eng")
                .Text();
        std::ofstream(m_scratch / "page.job.json", std::ios::binary) << job;
        return m_scratch / "page.job.json";
    }

    fs::path ResultPath() const { return m_scratch / "page.result.json"; }

    // The models the test run reads with (TESSDATA_PREFIX of the run, else the build's default).
    static std::string InstalledModels() {
        const char* prefix = std::getenv("TESSDATA_PREFIX");
        return prefix != nullptr && *prefix != '\0' ? prefix : ORV_TESSDATA_DIR;
    }

    test::ScratchFolder m_folder{"orv-install"};
    const fs::path m_scratch = m_folder.Path();
};

TEST_P(InstallFolder, LoadsTheModelsOrNamesWhereItLooked) {
    const InstallCase& c = GetParam();
    const fs::path folder = Under(c.workerFolder);
    const fs::path beside = folder / "tessdata";
    const fs::path worker =
        Install(folder, c.models == Models::kBeside   ? std::optional(beside)
                        : c.models == Models::kPrefix ? std::optional(Under(c.modelFolder))
                                                      : std::nullopt);
    if (c.models == Models::kEmptyPrefix) {
        fs::create_directories(Under(c.modelFolder));
    }
    const bool prefixSet = c.models == Models::kPrefix || c.models == Models::kEmptyPrefix;
    const test::ScopedEnvironment prefix(
        "TESSDATA_PREFIX",
        prefixSet ? std::optional(test::Utf8(Under(c.modelFolder))) : std::nullopt);
    const fs::path job = WriteJob();

    const test::ProcessOutcome outcome = test::RunProcess(test::Utf8(worker), {test::Utf8(job)});

    const std::string passedOver = "no folder \"" + Shown(beside) + "\" beside the worker";
    std::string report;
    if (c.models == Models::kEmptyPrefix) {
        report = "Language models missing: eng.traineddata, osd.traineddata not in \"" +
                 test::Utf8(Under(c.modelFolder)) + "\" (" + passedOver +
                 "; named by TESSDATA_PREFIX). ";
    } else if (c.models == Models::kNowhere && std::string(ORV_TESSDATA_DIR).empty()) {
        report = "Language models missing: no folder to read them from (" + passedOver +
                 "; TESSDATA_PREFIX not set; no default folder in this build). ";
    }
    ASSERT_FALSE(outcome.timedOut);
    if (report.empty()) {
        EXPECT_EQ(0, outcome.status) << outcome.console;
        EXPECT_EQ("", outcome.console);
        std::ifstream result(ResultPath(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(result)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(std::string::npos, text.find("\"Quarterly\"")) << text.substr(0, 300);
    } else {
        EXPECT_EQ(1, outcome.status);
        EXPECT_EQ(report + kError + kNotReady, outcome.console);
        EXPECT_FALSE(fs::exists(ResultPath()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worker, InstallFolder,
    ::testing::Values(
        InstallCase{"CyrillicFolderModelsBeside", kCyrillic, Models::kBeside, ""},
        InstallCase{"GermanFolderModelsBeside", kGerman, Models::kBeside, ""},
        InstallCase{"ModelsInAGermanFolderNamedByTessdataPrefix", kCyrillic, Models::kPrefix,
                    "J\xC3\xBCrgen/Modelle"},
        InstallCase{"ModelsInACyrillicFolderNamedByTessdataPrefix", kGerman, Models::kPrefix,
                    "\xD0\x9C\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB8"},  // Модели
        InstallCase{"TessdataPrefixWithoutModels", kGerman, Models::kEmptyPrefix, "leer"},
        InstallCase{"NoModelsBesideNorNamed", kCyrillic, Models::kNowhere, ""}),
    [](const ::testing::TestParamInfo<InstallCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace orv
