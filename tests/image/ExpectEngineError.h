#pragma once

// Checks that a statement throws an engine error with an exact location, line and code, in one
// assertion (the three are compared as one text so a failure shows all of them).

#include <gtest/gtest.h>

#include <string>

#include "idrs/IdrsException.h"

namespace orv::test {

/// "location:line:code" of an engine error.
inline std::string DescribeEngineError(const IDRS::CIDRSException& error) {
    return std::string(error.GetLocation()) + ":" + std::to_string(error.GetLine()) + ":" +
           std::to_string(error.GetErrorCode());
}

}  // namespace orv::test

#define EXPECT_ENGINE_ERROR(statement, location, line, code)                                       \
    do {                                                                                           \
        std::string orv_seen_ = "(nothing thrown)";                                                \
        try {                                                                                      \
            statement;                                                                             \
        } catch (const IDRS::CIDRSException& orv_error_) {                                         \
            orv_seen_ = ::orv::test::DescribeEngineError(orv_error_);                              \
        }                                                                                          \
        EXPECT_EQ(std::string(location) + ":" + std::to_string(line) + ":" + std::to_string(code), \
                  orv_seen_)                                                                       \
            << #statement;                                                                         \
    } while (false)
