// How many threads read a page, from ORV_THREADS, OMP_THREAD_LIMIT and the usable cores.

#include <gtest/gtest.h>

#include <ostream>

#include "app/ReadingThreads.h"

namespace orv {
namespace {

struct ThreadCase {
    const char* name;
    const char* orvThreads;      // null: unset
    const char* ompThreadLimit;  // null: unset
    unsigned int cores;
    unsigned int threads;
};

void PrintTo(const ThreadCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadingThreadsCase : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(ReadingThreadsCase, Chosen) {
    const ThreadCase& c = GetParam();
    EXPECT_EQ(ChooseReadingThreads(c.orvThreads, c.ompThreadLimit, c.cores), c.threads);
}

INSTANTIATE_TEST_SUITE_P(
    ReadingThreads, ReadingThreadsCase,
    ::testing::Values(
        // Unset, or anything but a count or "auto": one thread, the reading of a whole page.
        ThreadCase{"Unset", nullptr, nullptr, 4, 1}, ThreadCase{"Empty", "", nullptr, 4, 1},
        ThreadCase{"Zero", "0", nullptr, 4, 1}, ThreadCase{"Negative", "-2", nullptr, 4, 1},
        ThreadCase{"Blank", " 2", nullptr, 4, 1}, ThreadCase{"Word", "many", nullptr, 4, 1},
        ThreadCase{"Fraction", "2.5", nullptr, 4, 1},
        ThreadCase{"OmpLimitAloneChangesNothing", nullptr, "4", 8, 1},
        // A count is taken as it is, whatever the cores and OpenMP's limit.
        ThreadCase{"One", "1", nullptr, 8, 1}, ThreadCase{"Three", "3", nullptr, 2, 3},
        ThreadCase{"CountBeatsOmpLimit", "2", "1", 4, 2},
        // "auto": the usable cores, at most OMP_THREAD_LIMIT.
        ThreadCase{"AutoCores", "auto", nullptr, 4, 4},
        ThreadCase{"AutoOneCore", "auto", nullptr, 1, 1},
        ThreadCase{"AutoNoCoresKnown", "auto", nullptr, 0, 1},
        ThreadCase{"AutoOmpLimitOne", "auto", "1", 4, 1},
        ThreadCase{"AutoOmpLimitTwo", "auto", "2", 4, 2},
        ThreadCase{"AutoOmpLimitAboveCores", "auto", "16", 4, 4},
        ThreadCase{"AutoOmpLimitNotACount", "auto", "x", 4, 4},
        // Never more than kMostReadingThreads engines.
        ThreadCase{"CountCapped", "64", nullptr, 4, kMostReadingThreads},
        ThreadCase{"HugeCountCapped", "99999999999999999999", nullptr, 4, kMostReadingThreads},
        ThreadCase{"AutoCapped", "auto", nullptr, 64, kMostReadingThreads}),
    [](const ::testing::TestParamInfo<ThreadCase>& testCase) { return testCase.param.name; });

TEST(ReadingThreads, UsableCoresCountsAtLeastOne) {
    EXPECT_GE(UsableCores(), 1u);
}

}  // namespace
}  // namespace orv
