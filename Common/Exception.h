#pragma once

#include "Common/OrvTypes.h"

#include <exception>
#include <string>

namespace orv {
namespace Common {

/// Name of the platform this binary was built for ("Windows" or "Linux").
const char* GetPlatformName();

/// Architecture id of this build: 1 x86, 2 AMD64, 4 Arm, 8 Emscripten, 0 unknown.
UInt32 GetArchitectureId();

/// Name of an architecture id; every id outside the table gives "unknown Arch".
const char* ArchitectureNameForId(UInt32 id);

/// Name of this build's architecture, such as "AMD64".
const char* GetArchitectureName();

/// The decimal text of `value`, with a minus sign when negative; exact for every value.
std::string SignedDecimal(Int32 value);

/// Diagnostic exception of the common foundation: where it was raised, the failed condition,
/// a message and the build description, composed once into a nine-line what() text.
class Exception : public std::exception {
  public:
    /// Raises with a plain message; `extra_value` is kept but not shown in the text.
    Exception(const char* condition, UInt32 line, const char* file, const char* function,
              const char* message, UInt32 extra_value);

    /// Raises with a printf-style message and extra value 0. Note: a call with exactly one
    /// integer argument after the format picks the plain constructor, so pass formats with
    /// integer arguments only together with further arguments.
    Exception(const char* condition, UInt32 line, const char* file, const char* function,
              const char* format, ...);

    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override;

    /// The composed nine-line text.
    const char* what() const noexcept override;
    /// Fixed name of the class; the text itself never shows it.
    virtual const char* GetName() const;

    /// The raise site's message.
    const std::string& Message() const { return m_message; }
    /// The failed condition as source text.
    const std::string& Condition() const { return m_condition; }
    /// Base name of the raise site's source file.
    const std::string& Filename() const { return m_filename; }
    /// The raise site's function name or signature.
    const std::string& Function() const { return m_function; }
    /// Source line of the raise site.
    UInt32 Line() const { return m_line; }
    /// Value supplied by the raiser (the requested byte count for allocation failures).
    UInt32 ExtraValue() const { return m_extraValue; }

  private:
    void Compose();

    std::string m_message;
    std::string m_condition;
    std::string m_filename;
    std::string m_function;
    std::string m_fullText;
    UInt32 m_line = 0;
    UInt32 m_extraValue = 0;
};

/// Raised when a buffer cannot be obtained or would exceed its maximum capacity.
class BadAllocException : public Exception {
  public:
    /// Same arguments as the plain base constructor.
    BadAllocException(const char* condition, UInt32 line, const char* file, const char* function,
                      const char* message, UInt32 extra_value)
        : Exception(condition, line, file, function, message, extra_value) {}
    /// "BadAllocException".
    const char* GetName() const override;
};

}  // namespace Common

namespace Uni {

/// Raised for malformed UTF-8 or UTF-16 input and out-of-range code points.
class UnicodeException : public Common::Exception {
  public:
    /// Same arguments as the plain base constructor.
    UnicodeException(const char* condition, UInt32 line, const char* file, const char* function,
                     const char* message, UInt32 extra_value)
        : Exception(condition, line, file, function, message, extra_value) {}
    /// "UnicodeException".
    const char* GetName() const override;
};

}  // namespace Uni
}  // namespace orv
