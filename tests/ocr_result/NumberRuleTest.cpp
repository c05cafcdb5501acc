/*
 * Tests the number rules the serializer relies on. IntegerText rounds halves to the even neighbour
 * and prints the true integer even past 32 and 64 bits, or "nan", "inf" or "-inf" when no integer
 * exists. RoundHalfEvenInt32 must agree with nearbyint inside the 32-bit range. RoundNumber
 * reports whether its result fits int64, needs the huge-integer form, or is not finite. FixedText
 * must equal correctly rounded %f output with six decimals.
 */
#include "ocr_result/NumberRule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace orv {
namespace {

const double kInf = std::numeric_limits<double>::infinity();

struct NumberCase {
    double value;
    std::string text;
};

// Worked ties: 102.5→102 and 119.5→120, -2147483648.5→-2147483648 and -2147483649.5→-2147483650.
// The literal 9007199254740993.0 is already 2^53 as a double, so the expected text ends in 992. A
// negative NaN still prints "nan" with no sign.
TEST(NumberRuleTest, IntegerFormRoundsHalfToEvenAndNeverWraps) {
    const NumberCase cases[] = {
        // halfway values go to the even neighbour
        {2.5, "2"},
        {3.5, "4"},
        {-2.5, "-2"},
        {0.5, "0"},
        {1.5, "2"},
        {220.5, "220"},
        {102.5, "102"},
        {119.5, "120"},
        {10.5, "10"},
        // others to the nearest
        {210.75, "211"},
        {-3.25, "-3"},
        {-0.4, "0"},
        {-0.6, "-1"},
        {0.49999999999999994, "0"},
        // the ends of the 32-bit range and beyond: the true value, never its low 32 bits
        {2147483647.0, "2147483647"},
        {-2147483648.0, "-2147483648"},
        {2147483647.5, "2147483648"},
        {-2147483648.5, "-2147483648"},
        {-2147483649.5, "-2147483650"},
        {4294967296.0, "4294967296"},
        {-5e9, "-5000000000"},
        {6442450943.5, "6442450944"},
        {9007199254740993.0, "9007199254740992"},
        // from 2^63 on: the exact digits of the integral value
        {9223372036854775808.0, "9223372036854775808"},
        {-9223372036854775808.0, "-9223372036854775808"},
        {1e19, "10000000000000000000"},
        {-1180591620717411303424.0, "-1180591620717411303424"},
        // no integer exists
        {std::nan(""), "nan"},
        {-std::nan(""), "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, IntegerText(c.value)) << "value " << c.value;
    }
}

TEST(NumberRuleTest, HugeIntegerTextReadsBackToTheSameValue) {
    // Text containing no '.' or 'e' that strtod reads back to the exact same double shows that all
    // of the integer's hundreds of digits are written out in full.
    for (const double value : {1e300, -1.7976931348623157e308}) {
        const std::string text = IntegerText(value);
        EXPECT_EQ(std::string::npos, text.find_first_of(".e")) << text;
        EXPECT_EQ(value, std::strtod(text.c_str(), nullptr)) << text;
    }
}

TEST(NumberRuleTest, AdditionRoundingMatchesNearbyIntInsideThe32BitRange) {
    // The addition takes the low 32 bits, so inside the range it must agree with nearbyint.
    for (const double value : {0.0, -0.0, 0.5, -0.5, 1e9 + 0.5, -1e9 - 0.5, 2147483646.5,
                               -2147483647.5, 12345.4999, -99.5000001}) {
        // The static_cast is defined only because every value listed lies inside int32.
        EXPECT_EQ(static_cast<std::int32_t>(std::nearbyint(value)), RoundHalfEvenInt32(value))
            << "value " << value;
    }
}

TEST(NumberRuleTest, RoundNumberTellsWhichFormHoldsTheValue) {
    // -9223372036854774784 is -2^63 + 1024, near the bottom of int64, yet it still comes back as
    // kInteger with its exact value. 2^63 is one past the int64 maximum, so it needs kHugeInteger.
    EXPECT_EQ(RoundedNumber::Kind::kInteger, RoundNumber(-9223372036854774784.0).kind);
    EXPECT_EQ(-9223372036854774784, RoundNumber(-9223372036854774784.0).integer);
    EXPECT_EQ(RoundedNumber::Kind::kHugeInteger, RoundNumber(9223372036854775808.0).kind);
    EXPECT_EQ(RoundedNumber::Kind::kNotFinite, RoundNumber(kInf).kind);
}

TEST(NumberRuleTest, FixedTextIsCorrectlyRoundedPercentF) {
    // Expected strings follow the exact binary value of each double: 2.0000005 gives 2.000001
    // while 0.0000005 gives 0.000000. 1e22 is printed with all of its digits.
    const NumberCase cases[] = {
        {220.5, "220.500000"},
        {0.0, "0.000000"},
        {-3.25, "-3.250000"},
        {10.5, "10.500000"},
        {1e22, "10000000000000000000000.000000"},
        // just below a halfway point: rounding the 17-digit form first would give ...078
        {7.75e-05, "0.000077"},
        {22878344.1723435, "22878344.172343"},
        {0.0000005, "0.000000"},
        {2.0000005, "2.000001"},
        {9007199254740993.0, "9007199254740992.000000"},
        {std::nan(""), "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, FixedText(c.value)) << "value " << c.value;
    }
}

TEST(NumberRuleTest, FixedTextOfTheLargestDoubleIsComplete) {
    // The largest double has 309 integer digits, and ".000000" adds 7 more characters. An exact
    // strtod round trip proves no digit was cut off or approximated.
    const std::string text = FixedText(1.7976931348623157e308);
    ASSERT_EQ(309u + 7u, text.size());
    EXPECT_EQ(".000000", text.substr(309));
    EXPECT_EQ(1.7976931348623157e308, std::strtod(text.c_str(), nullptr));
}

}  // namespace
}  // namespace orv
