#include "idrs/IdrsException.h"

namespace IDRS {

CIDRSException::CIDRSException(const char* location, unsigned int line, unsigned long code)
    : m_location(location != nullptr ? location : ""),
      m_line(line),
      // The engine's codes are 32-bit; keeping them so makes every report of one code agree.
      m_code(static_cast<unsigned int>(code)) {}

CIDRSException::CIDRSException(const char* location, unsigned int line, unsigned long code,
                               const CIDRSException& inner)
    : CIDRSException(location, line, code) {
    SetInnerException(inner);
}

CIDRSException::CIDRSException(const CIDRSException& other)
    : m_location(other.m_location),
      m_line(other.m_line),
      m_code(other.m_code),
      m_inner(other.m_inner ? std::make_unique<CIDRSException>(*other.m_inner) : nullptr) {}

CIDRSException& CIDRSException::operator=(const CIDRSException& other) {
    if (this != &other) {
        CIDRSException copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void CIDRSException::SetInnerException(const CIDRSException& inner) {
    // Copy first: `inner` may be part of the chain being replaced.
    auto copy = std::make_unique<CIDRSException>(inner);
    m_inner = std::move(copy);
}

}  // namespace IDRS
