#pragma once

// The engine SDK's text value: NUL-terminated UTF-8 bytes.

#include <string>
#include <utility>

namespace IDRS {

/// A text owned by an engine object.
class idrs_string {
  public:
    idrs_string() = default;
    /// Takes the bytes of `text` (may hold anything but NUL, which ends the text for c_str()).
    explicit idrs_string(std::string text) : m_text(std::move(text)) {}

    /// The bytes, NUL-terminated.
    const char* c_str() const noexcept { return m_text.c_str(); }
    /// Non-zero when the text holds no bytes.
    bool empty() const noexcept { return m_text.empty(); }

  private:
    std::string m_text;
};

}  // namespace IDRS
