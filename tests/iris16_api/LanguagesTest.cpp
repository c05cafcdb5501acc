/*
 * Checks how Initialize turns the job's language text into the engine's language list. It also
 * checks what Initialize writes to the console and how it sets language detection along the way.
 * Each LanguageCase sets the text and runs Initialize on a fresh facade. It then compares the
 * parsed list, the detectLanguage setting, the console text and the one compatibility query the
 * scripted engine received. Further tests cover a refused language set, engine errors from the
 * compatibility call, and the table GetSupportedLanguages returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/iris16_api/FacadeTestSupport.h"
#include "tests/support/EveryLanguage.h"
#include "tests/support/ExpectThrowMsg.h"

namespace orv::test {
namespace {

using test::OrvaneAPITestPeer;

// One parse of the language text. The list is expected both in the facade and in the engine's
// query. In these cases detectLanguage is 1 only when a non-empty text leaves no usable code. The
// console text must match exactly, warnings included.
struct LanguageCase {
    const char* name;
    std::string text;
    std::vector<IDRS::Language> list;
    int detectLanguage;
    std::string written;
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.name;
}

class LanguageText : public FacadeTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageText, BuildsTheListWarnsAndDecidesOnDetection) {
    const LanguageCase& c = GetParam();
    m_fields.language = c.text;

    m_api->Initialize(Job());

    EXPECT_EQ(c.list, OrvaneAPITestPeer::Languages(*m_api));
    EXPECT_EQ(c.detectLanguage, OrvaneAPITestPeer::Settings(*m_api).detectLanguage);
    EXPECT_EQ(c.written, m_console.str());
    // The compatibility question is asked once, with the final list after duplicates, unknown
    // codes and codes over the limit are dropped.
    ASSERT_EQ(1u, m_engine->compatibilityQueries.size());
    EXPECT_EQ(c.list, m_engine->compatibilityQueries[0]);
}

const std::string kAllTen = "eng deu fra spa ita rus jpn kor chi_sim chi_tra";

// An empty text falls back to English with detection off, while a text of blanks only yields the
// detect entry with detection on. With kAllTen plus chi_sim, the first eight codes are kept and
// the ninth and tenth are refused for the count. The eleventh is still reported as a duplicate of
// the refused chi_sim, so refused codes are remembered. A repeated code does not count toward the
// eight.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageText,
    ::testing::Values(
        LanguageCase{"no_language_means_english", "", {IDRS::kLanguageEnglish}, 0, ""},
        LanguageCase{"two_codes_in_order",
                     "eng deu",
                     {IDRS::kLanguageEnglish, IDRS::kLanguageGerman},
                     0,
                     ""},
        LanguageCase{"any_white_space_separates",
                     "\tfra\neng  \r\n",
                     {IDRS::kLanguageFrench, IDRS::kLanguageEnglish},
                     0,
                     ""},
        LanguageCase{"duplicate",
                     "deu eng deu",
                     {IDRS::kLanguageGerman, IDRS::kLanguageEnglish},
                     0,
                     "Duplicated language entry \"deu\" ignored.\n"},
        LanguageCase{"osd_alone_is_ignored_silently", "osd", {IDRS::kLanguageDetect}, 1, ""},
        LanguageCase{"osd_beside_a_code", "osd rus", {IDRS::kLanguageRussian}, 0, ""},
        LanguageCase{"blanks_only_name_nothing", "   ", {IDRS::kLanguageDetect}, 1, ""},
        LanguageCase{"case_matters",
                     "ENG",
                     {IDRS::kLanguageDetect},
                     1,
                     "Unknown language \"ENG\" ignored.\n"},
        LanguageCase{"prefix_is_not_a_code",
                     "en",
                     {IDRS::kLanguageDetect},
                     1,
                     "Unknown language \"en\" ignored.\n"},
        LanguageCase{"comma_is_part_of_the_token",
                     "eng,deu",
                     {IDRS::kLanguageDetect},
                     1,
                     "Unknown language \"eng,deu\" ignored.\n"},
        LanguageCase{"unknown_beside_known",
                     "xx jpn",
                     {IDRS::kLanguageJapanese},
                     0,
                     "Unknown language \"xx\" ignored.\n"},
        LanguageCase{"limit_of_eight_then_duplicate", kAllTen + " chi_sim", EveryLanguage(8), 0,
                     "Exceeded count of languages. Language \"chi_sim\" ignored.\n"
                     "Exceeded count of languages. Language \"chi_tra\" ignored.\n"
                     "Duplicated language entry \"chi_sim\" ignored.\n"},
        LanguageCase{"duplicates_do_not_use_up_the_limit", "eng eng deu fra spa ita rus jpn kor",
                     EveryLanguage(8), 0, "Duplicated language entry \"eng\" ignored.\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The refusal comes after module setup and base object creation, yet the engine counts as not
// loaded, so destroying the facade must not unload it.
TEST_F(FacadeTest, AnIncompatibleSetEndsInitializeWithoutLoadingTheEngine) {
    m_engine->compatible = false;
    m_fields.language = "jpn eng";

    EXPECT_THROW_MSG(m_api->Initialize(Job()), std::runtime_error,
                     "Incompatible language set for the OCR Engine: jpn eng in "
                     "orv::iris::OrvaneAPI::InitLanguages() at 333. ");
    // Every module was set up and the base object made before the languages were refused.
    EXPECT_EQ(1, m_engine->SetupCount(IDRS::kModuleOcr));
    EXPECT_EQ(1, m_engine->CallCount("CIDRS::Create"));
    EXPECT_FALSE(OrvaneAPITestPeer::EngineLoaded(*m_api));
    m_api.reset();
    EXPECT_EQ(0, m_engine->unloadCount);
}

// With an empty text the message shows the substituted eng rather than the empty text the job
// gave.
TEST_F(FacadeTest, AnIncompatibleDefaultNamesTheSubstitutedText) {
    m_engine->compatible = false;
    m_fields.language = "";
    EXPECT_THROW_MSG(m_api->Initialize(Job()), std::runtime_error,
                     "Incompatible language set for the OCR Engine: eng in "
                     "orv::iris::OrvaneAPI::InitLanguages() at 333. ");
}

// An engine exception from the compatibility check reaches the caller as the engine's own
// exception type, not wrapped in a runtime_error.
TEST_F(FacadeTest, EngineErrorsOfTheLanguageCallsPassUnchanged) {
    m_engine->FailAt("CLngUtils::TestCompatibility",
                     IDRS::CIDRSException("lng", 5, IDRS::kErrorInvalidLanguageSet));
    try {
        m_api->Initialize(Job());
        FAIL() << "Initialize did not throw";
    } catch (const IDRS::CIDRSException& error) {
        EXPECT_EQ(IDRS::kErrorInvalidLanguageSet, error.GetErrorCode());
    }
}

// Repeated calls return the very same object, and its values follow EveryLanguage() in order.
TEST(GetSupportedLanguages, ListsTheTenSupportedLanguagesInTableOrderOnce) {
    const auto& first = iris::GetSupportedLanguages();
    EXPECT_EQ(EveryLanguage(), first.Values("test"));
    EXPECT_TRUE(first.IsSameObject(iris::GetSupportedLanguages()));
}

}  // namespace
}  // namespace orv::test
