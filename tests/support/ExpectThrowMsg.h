/*
 * Checks in one assertion that a statement throws a given exception type and that the exception's
 * what() text matches exactly.
 */
#pragma once

// Checks an exception's type and its exact what() text in one assertion.

#include <gtest/gtest.h>

#include <string>

// If the statement throws nothing, a non-fatal failure names the statement and the type, and the
// test goes on. An exception of another type is not caught and passes on out. The do/while(false)
// lets the macro stand as one statement before a semicolon.
#define EXPECT_THROW_MSG(statement, exception_type, expected_text)                 \
    do {                                                                           \
        bool orv_caught_ = false;                                                  \
        try {                                                                      \
            statement;                                                             \
        } catch (const exception_type& orv_error_) {                               \
            orv_caught_ = true;                                                    \
            EXPECT_EQ(std::string(expected_text), std::string(orv_error_.what())); \
        }                                                                          \
        EXPECT_TRUE(orv_caught_) << #statement " did not throw " #exception_type;  \
    } while (false)
