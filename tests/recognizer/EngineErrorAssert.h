/*
 * Defines a macro that runs a statement and checks two things: that it threw IDRS::CIDRSException,
 * and that the caught error code, compared as unsigned int, equals the expected one.
 */
#pragma once

// Checks that a statement raises the engine's exception with a given code.

#include <gtest/gtest.h>

#include "idrs/IdrsException.h"

// The flag is set only inside the catch, so a statement that returns normally fails the final
// check. An exception of any other type is not caught and leaves the macro. The do/while(false)
// wrapper lets the macro stand as one statement before a semicolon.
#define EXPECT_ENGINE_ERROR_CODE(statement, expected_code)                                  \
    do {                                                                                    \
        bool orv_caught_ = false;                                                           \
        try {                                                                               \
            statement;                                                                      \
        } catch (const IDRS::CIDRSException& orv_error_) {                                  \
            orv_caught_ = true;                                                             \
            EXPECT_EQ(static_cast<unsigned int>(expected_code), orv_error_.GetErrorCode()); \
        }                                                                                   \
        EXPECT_TRUE(orv_caught_) << #statement " did not raise an engine error";            \
    } while (false)
