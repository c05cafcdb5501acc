#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "idrs/IdrsValues.h"
#include "idrs/LngUtils.h"
#include "iris16_api/EngineGuard.h"
#include "iris16_api/ErrorReports.h"
#include "iris16_api/IrisOrvaneAPI.h"
#include "job/JobOptions.h"

namespace orv::iris {
namespace {

// Accepted in the language text and otherwise ignored.
constexpr const char* kOrientationScriptCode = "osd";
constexpr unsigned int kMaxLanguages = 8;
constexpr UInt32 kLineIncompatibleLanguages = 333;
constexpr GuardLines kSupportedLanguagesGuard{205, 209, 213};

// A job names a language by its engine code; every language the engine has is supported.
const IDRS::LanguageCode* FindSupported(const std::string& token) {
    for (const IDRS::LanguageCode& row : IDRS::kLanguageCodes) {
        if (token == row.code) {
            return &row;
        }
    }
    return nullptr;
}

void WriteLanguageWarning(std::ostream& console, const char* lead, const std::string& token) {
    console << lead << '"' << token << '"' << " ignored." << std::endl;
}

}  // namespace

const IDRS::TObjPtrArray<IDRS::Language>& GetSupportedLanguages() {
    static IDRS::TObjPtrArray<IDRS::Language> supported;
    return RunGuarded("orv::iris::GetSupportedLanguages", kSupportedLanguagesGuard,
                      []() -> const IDRS::TObjPtrArray<IDRS::Language>& {
                          if (supported.IsNull()) {
                              // Built aside and kept only when complete, so that a failure
                              // part-way leaves no half list for later calls.
                              auto list = IDRS::TObjPtrArray<IDRS::Language>::Create();
                              for (const IDRS::LanguageCode& row : IDRS::kLanguageCodes) {
                                  list.AddTail(row.language);
                              }
                              supported = list;
                          }
                          return supported;
                      });
}

void OrvaneAPI::InitLanguages() {
    std::string text = options->language();
    if (text.empty()) {
        text = "eng";
    }

    std::map<std::string, int> occurrences;
    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token) {
        if (token == kOrientationScriptCode) {
            continue;
        }
        const IDRS::LanguageCode* const row = FindSupported(token);
        if (row == nullptr) {
            WriteLanguageWarning(m_console, "Unknown language ", token);
            continue;
        }
        // Counted before the limit is tested: a code refused for the limit is a duplicate later.
        if (++occurrences[row->code] > 1) {
            WriteLanguageWarning(m_console, "Duplicated language entry ", token);
        } else if (languages.GetCount() < kMaxLanguages) {
            languages.AddTail(row->language);
        } else {
            WriteLanguageWarning(m_console, "Exceeded count of languages. Language ", token);
        }
    }

    if (languages.GetCount() == 0) {
        // No language named: the engine detects it.
        languages.AddTail(IDRS::kLanguageDetect);
    } else {
        settings.detectLanguage = 0;
    }

    if (IDRS::CLngUtils::TestCompatibility(languages) == 0) {
        std::ostringstream message;
        FormatErrorAt(message, "orv::iris::OrvaneAPI::InitLanguages", kLineIncompatibleLanguages,
                      "Incompatible language set for the OCR Engine: ", text.c_str());
        throw std::runtime_error(message.str());
    }
}

}  // namespace orv::iris
