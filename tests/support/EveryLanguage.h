#pragma once

// The engine's languages as a list, for tests that offer or expect all of them.

#include <cstddef>
#include <iterator>
#include <vector>

#include "idrs/IdrsValues.h"

namespace orv::test {

/// The first `count` languages of IDRS::kLanguageCodes (all of them by default), in its order.
inline std::vector<IDRS::Language> EveryLanguage(
    std::size_t count = std::size(IDRS::kLanguageCodes)) {
    std::vector<IDRS::Language> languages;
    for (std::size_t i = 0; i < count && i < std::size(IDRS::kLanguageCodes); ++i) {
        languages.push_back(IDRS::kLanguageCodes[i].language);
    }
    return languages;
}

}  // namespace orv::test
