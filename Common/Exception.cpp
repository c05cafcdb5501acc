/*
 * Builds the diagnostic exceptions of the common layer and the build description they print. Both
 * Exception constructors store the raise site's fields and then call Compose. Compose trims the
 * file path to its base name and joins message, condition, product version, platform,
 * architecture, file, function and line into m_fullText. what() only returns that stored text, so
 * nothing is formatted at catch time. The subclasses change only GetName.
 */
#include "Common/Exception.h"

#include "Common/Version.h"

#include <stb_sprintf.h>

#include <cstdarg>
#include <cstring>
#include <vector>

namespace orv {
namespace Common {

const char* GetPlatformName() {
#ifdef _WIN32
    return "Windows";
#else
    return "Linux";
#endif
}

// The checks run in order, so a build that defines several of these macros gets the id of the
// first match.
UInt32 GetArchitectureId() {
#if defined(__EMSCRIPTEN__)
    return 8;
#elif defined(_M_X64) || defined(__x86_64__)
    return 2;
#elif defined(_M_ARM) || defined(_M_ARM64) || defined(__arm__) || defined(__aarch64__)
    return 4;
#elif defined(_M_IX86) || defined(__i386__)
    return 1;
#else
    return 0;
#endif
}

const char* ArchitectureNameForId(UInt32 id) {
    switch (id) {
        case 1:
            return "x86";
        case 2:
            return "AMD64";
        case 4:
            return "Arm";
        case 8:
            return "Emscripten";
        default:
            return "unknown Arch";
    }
}

const char* GetArchitectureName() {
    // The description never changes within a run, so it is worked out once.
    static const char* const name = ArchitectureNameForId(GetArchitectureId());
    return name;
}

namespace {

// Formats in two passes, because a va_list can be walked only once. A measuring pass runs on a
// copy, then the real write goes into a buffer one byte longer for the terminator. A negative
// length from a format error, or an empty result, gives an empty string.
std::string FormatMessage(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = stbsp_vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return std::string();
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    stbsp_vsnprintf(buffer.data(), length + 1, format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

std::string SignedDecimal(Int32 value) {
    // Digits from the magnitude in unsigned arithmetic: negating INT_MIN as an int is undefined,
    // and a formatter that does so printed -18446744071562067968 in one build.
    const bool negative = value < 0;
    // For INT_MIN, the UInt32 cast gives 2147483648, and 0u minus it wraps back to 2147483648,
    // which is the exact magnitude.
    UInt32 magnitude = negative ? 0u - static_cast<UInt32>(value) : static_cast<UInt32>(value);
    // Sixteen chars hold the longest result, which is 11 chars for -2147483648; digits are filled
    // from the end backwards.
    char digits[16];
    char* first = digits + sizeof digits;
    // The do-while makes zero still produce the single digit 0.
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        *--first = '-';
    }
    return std::string(first, digits + sizeof digits);
}

Exception::Exception(const char* condition, UInt32 line, const char* file, const char* function,
                     const char* message, UInt32 extra_value)
    : m_message(message),
      m_condition(condition),
      m_filename(file),
      m_function(function),
      m_line(line),
      m_extraValue(extra_value) {
    // Runs last, once every field it reads has been set.
    Compose();
}

// m_extraValue keeps its default of 0 on this path.
Exception::Exception(const char* condition, UInt32 line, const char* file, const char* function,
                     const char* format, ...)
    : m_condition(condition), m_filename(file), m_function(function), m_line(line) {
    va_list args;
    va_start(args, format);
    m_message = FormatMessage(format, args);
    va_end(args);
    Compose();
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept {
    return m_fullText.c_str();
}

const char* Exception::GetName() const {
    return "unspecified";
}

void Exception::Compose() {
    // Raise sites pass their whole source path; only the base name is shown, whichever
    // separator the build used.
    const size_t separator = m_filename.find_last_of("\\/");
    if (separator != std::string::npos) {
        // Both src\Common\AlignedBuffer.cpp and src/Common/AlignedBuffer.cpp become
        // AlignedBuffer.cpp; a name with no separator is kept whole.
        m_filename.erase(0, separator + 1);
    }

    // The line shows as a signed 32-bit decimal, the way the raise site's own C format did.
    const std::string digits = SignedDecimal(static_cast<Int32>(m_line));

    m_fullText = "Exception: ";
    m_fullText += "\n\t Message: ";
    m_fullText += m_message;
    m_fullText += "\n\t Conditional expression: ";
    m_fullText += m_condition;
    m_fullText += "\n\t Version      : ";
    m_fullText += kProductVersion;
    m_fullText += "\n\t Platform     : ";
    m_fullText += GetPlatformName();
    m_fullText += "\n\t Architecture : ";
    m_fullText += GetArchitectureName();
    m_fullText += "\n\t Filename     : ";
    m_fullText += m_filename;
    m_fullText += "\n\t Function     : ";
    m_fullText += m_function;
    m_fullText += "\n\t Linenumber   : ";
    m_fullText += digits;
    m_fullText += "\n";
}

const char* BadAllocException::GetName() const {
    return "BadAllocException";
}

}  // namespace Common

namespace Uni {

const char* UnicodeException::GetName() const {
    return "UnicodeException";
}

}  // namespace Uni
}  // namespace orv
