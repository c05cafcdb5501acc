#pragma once

// The catch pattern of every guarded façade function: whatever the body throws leaves as one
// std::runtime_error naming the function and the line of the arm that caught it.

#include <exception>
#include <sstream>
#include <stdexcept>

#include "Common/OrvTypes.h"
#include "idrs/IdrsException.h"
#include "iris16_api/ErrorReports.h"

namespace orv::iris {

/// The reporting lines of one guarded function's three catch arms.
struct GuardLines {
    UInt32 engineError;   ///< IDRS::CIDRSException
    UInt32 stdException;  ///< any other std::exception
    UInt32 other;         ///< anything else
};

/// Runs `body` and returns its result; an engine exception becomes the engine report, any other
/// std::exception "Recognition failed: " with its text, anything else "Unknown exception".
template <class Body>
auto RunGuarded(const char* function, const GuardLines& lines, Body&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const IDRS::CIDRSException& error) {
        std::ostringstream text;
        FormatIdrsError(text, function, lines.engineError, "", &error);
        throw std::runtime_error(text.str());
    } catch (const std::exception& error) {
        std::ostringstream text;
        FormatErrorAt(text, function, lines.stdException, "Recognition failed: ", error.what());
        throw std::runtime_error(text.str());
    } catch (...) {
        std::ostringstream text;
        FormatErrorAt(text, function, lines.other, "Unknown exception");
        throw std::runtime_error(text.str());
    }
}

}  // namespace orv::iris
