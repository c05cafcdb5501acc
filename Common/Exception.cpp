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
    UInt32 magnitude = negative ? 0u - static_cast<UInt32>(value) : static_cast<UInt32>(value);
    char digits[16];
    char* first = digits + sizeof digits;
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
    : message_(message),
      condition_(condition),
      filename_(file),
      function_(function),
      line_(line),
      extra_value_(extra_value) {
    Compose();
}

Exception::Exception(const char* condition, UInt32 line, const char* file, const char* function,
                     const char* format, ...)
    : condition_(condition), filename_(file), function_(function), line_(line) {
    va_list args;
    va_start(args, format);
    message_ = FormatMessage(format, args);
    va_end(args);
    Compose();
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept {
    return full_text_.c_str();
}

const char* Exception::GetName() const {
    return "unspecified";
}

void Exception::Compose() {
    // Raise sites pass their whole source path; only the base name is shown, whichever
    // separator the build used.
    const size_t separator = filename_.find_last_of("\\/");
    if (separator != std::string::npos) {
        filename_.erase(0, separator + 1);
    }

    // The line shows as a signed 32-bit decimal, the way the raise site's own C format did.
    const std::string digits = SignedDecimal(static_cast<Int32>(line_));

    full_text_ = "Exception: ";
    full_text_ += "\n\t Message: ";
    full_text_ += message_;
    full_text_ += "\n\t Conditional expression: ";
    full_text_ += condition_;
    full_text_ += "\n\t Version      : ";
    full_text_ += kProductVersion;
    full_text_ += "\n\t Platform     : ";
    full_text_ += GetPlatformName();
    full_text_ += "\n\t Architecture : ";
    full_text_ += GetArchitectureName();
    full_text_ += "\n\t Filename     : ";
    full_text_ += filename_;
    full_text_ += "\n\t Function     : ";
    full_text_ += function_;
    full_text_ += "\n\t Linenumber   : ";
    full_text_ += digits;
    full_text_ += "\n";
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
