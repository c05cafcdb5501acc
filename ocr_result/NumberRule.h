#pragma once

// The number rule shared by the JSON and the XML writer: a model number is written either as
// an integer rounded half to even or as a real.

#include <cstdint>
#include <string>

namespace orv {

/// Rounds to the nearest integer, halfway cases to even, by adding 1.5 * 2^52 and taking the
/// low 32 bits of the sum's bit pattern. Exact only for values within the signed 32-bit range.
std::int32_t RoundHalfEvenInt32(double value);

/// The integer form of a model number.
struct RoundedNumber {
    /// Which member holds the value.
    enum class Kind {
        kInteger,      ///< `integer` holds it
        kHugeInteger,  ///< beyond the 64-bit range: `digits` holds its decimal text
        kNotFinite     ///< NaN or infinite: no integer exists
    };
    Kind kind = Kind::kInteger;  ///< which member holds the value
    std::int64_t integer = 0;    ///< the rounded value for Kind::kInteger
    std::string digits;          ///< exact decimal digits, with sign, for kHugeInteger
};

/// Rounds half to even. Values outside the signed 32-bit range keep their correctly rounded
/// value rather than the wrapped low 32 bits, which would be a wrong coordinate.
RoundedNumber RoundNumber(double value);

/// Decimal text of the integer form; "nan", "inf" or "-inf" for a value without one.
std::string IntegerText(double value);

/// The C "%f" text (fixed notation, six digits after the point, correctly rounded), independent
/// of the global locale; "nan", "inf" or "-inf" for a value that is not finite.
std::string FixedText(double value);

}  // namespace orv
