#pragma once

// Checks that a statement raises the engine's exception: with an exact location, line and code
// (compared as one text, so a failure shows all three), or with a given code alone.

#include <gtest/gtest.h>

#include <string>

#include "idrs/IdrsException.h"

namespace orv::test {

/// "location:line:code" of an engine error.
inline std::string DescribeEngineError(const std::string& location, unsigned int line,
                                       unsigned long code) {
    return location + ":" + std::to_string(line) + ":" + std::to_string(code);
}

/// What `statement` raised: "location:line:code" of its engine error, else "(nothing thrown)".
/// Any other exception passes through and fails the test.
template <typename Statement>
std::string RaisedEngineError(Statement&& statement) {
    try {
        statement();
    } catch (const IDRS::CIDRSException& error) {
        return DescribeEngineError(error.GetLocation(), error.GetLine(), error.GetErrorCode());
    }
    return "(nothing thrown)";
}

/// The code of the engine error `statement` raised, as text, else "(nothing thrown)".
template <typename Statement>
std::string RaisedEngineErrorCode(Statement&& statement) {
    try {
        statement();
    } catch (const IDRS::CIDRSException& error) {
        return std::to_string(error.GetErrorCode());
    }
    return "(nothing thrown)";
}

}  // namespace orv::test

#define EXPECT_ENGINE_ERROR(statement, location, line, code)          \
    EXPECT_EQ(::orv::test::DescribeEngineError(location, line, code), \
              ::orv::test::RaisedEngineError([&] { statement; }))     \
        << #statement

#define EXPECT_ENGINE_ERROR_CODE(statement, code)                     \
    EXPECT_EQ(std::to_string(static_cast<unsigned long>(code)),       \
              ::orv::test::RaisedEngineErrorCode([&] { statement; })) \
        << #statement
