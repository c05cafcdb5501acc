#pragma once

// The engine SDK's only failure report.

#include <memory>
#include <string>

namespace IDRS {

/// An engine error: where it was raised, its numeric code and an optional inner error.
class CIDRSException {
  public:
    /// `location` is copied; codes are kept as unsigned 32-bit values.
    CIDRSException(const char* location, unsigned int line, unsigned long code);
    /// The same, with a copy of `inner` (and its own chain) attached as the inner error.
    CIDRSException(const char* location, unsigned int line, unsigned long code,
                   const CIDRSException& inner);
    CIDRSException(const CIDRSException& other);
    CIDRSException& operator=(const CIDRSException& other);
    CIDRSException(CIDRSException&&) noexcept = default;
    CIDRSException& operator=(CIDRSException&&) noexcept = default;
    ~CIDRSException() = default;

    /// Where the error was raised (a source or operation name).
    const char* GetLocation() const noexcept { return m_location.c_str(); }
    /// Line of the raising statement.
    unsigned int GetLine() const noexcept { return m_line; }
    /// Engine error code.
    unsigned int GetErrorCode() const noexcept { return m_code; }
    /// The error that caused this one, or null at the end of the chain.
    const CIDRSException* GetInnerException() const noexcept { return m_inner.get(); }

    /// Attaches a copy of `inner` (with its chain) as the inner error, replacing any earlier one.
    void SetInnerException(const CIDRSException& inner);

  private:
    std::string m_location;
    unsigned int m_line;
    unsigned int m_code;
    std::unique_ptr<CIDRSException> m_inner;
};

}  // namespace IDRS
