#include "ocr_result/NumberRule.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace orv {

namespace {

constexpr double kRoundingBias = 6755399441055744.0;  // 1.5 * 2^52
constexpr double kInt32Low = -2147483648.0;
constexpr double kInt32High = 2147483647.0;
constexpr double kTwoPow63 = 9223372036854775808.0;

std::string NotFiniteText(double value) {
    if (std::isnan(value)) {
        return "nan";  // the sign of a NaN carries no meaning
    }
    return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::int32_t RoundHalfEvenInt32(double value) {
    const double biased = value + kRoundingBias;
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof biased, "IEEE 754 double expected");
    std::memcpy(&bits, &biased, sizeof bits);
    const auto low = static_cast<std::uint32_t>(bits & 0xFFFFFFFFu);
    std::int32_t result = 0;
    std::memcpy(&result, &low, sizeof result);
    return result;
}

RoundedNumber RoundNumber(double value) {
    RoundedNumber rounded;
    if (!std::isfinite(value)) {
        rounded.kind = RoundedNumber::Kind::kNotFinite;
        return rounded;
    }
    // Within the 32-bit range the rounding is the 1.5 * 2^52 addition; beyond it the low 32 bits
    // would wrap, so the value is rounded the same way (half to even) by nearbyint instead.
    const double nearest = std::nearbyint(value);
    if (nearest >= kInt32Low && nearest <= kInt32High) {
        rounded.integer = RoundHalfEvenInt32(value);
        return rounded;
    }
    if (nearest >= -kTwoPow63 && nearest < kTwoPow63) {
        rounded.integer = static_cast<std::int64_t>(nearest);
        return rounded;
    }
    rounded.kind = RoundedNumber::Kind::kHugeInteger;
    // In fixed notation the shortest text that reads back is the integral value's exact digits.
    std::array<char, 400> buffer{};  // 2^1024 has 309 digits
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), nearest,
                                      std::chars_format::fixed);
    rounded.digits.assign(buffer.data(), result.ptr);
    return rounded;
}

std::string IntegerText(double value) {
    const RoundedNumber rounded = RoundNumber(value);
    switch (rounded.kind) {
        case RoundedNumber::Kind::kInteger:
            return std::to_string(rounded.integer);
        case RoundedNumber::Kind::kHugeInteger:
            return rounded.digits;
        case RoundedNumber::Kind::kNotFinite:
            break;
    }
    return NotFiniteText(value);
}

std::string FixedText(double value) {
    if (!std::isfinite(value)) {
        return NotFiniteText(value);
    }
    // std::to_chars with a precision formats as printf does in the "C" locale, correctly
    // rounded for every magnitude. (stb_sprintf rounds a 17-digit form first, which drifts in
    // the last decimal from about 10^7 on and for values just below a halfway point.)
    std::array<char, 400> buffer{};  // 309 integral digits, sign, point and six decimals
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 6);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace orv
