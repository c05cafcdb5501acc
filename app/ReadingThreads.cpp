/*
 * Decides how many reading threads to use from ORV_THREADS, OMP_THREAD_LIMIT and the cores this
 * process may run on. ChooseReadingThreads holds the rule over plain inputs, UsableCores counts
 * the affinity mask, and ReadingThreadsFromEnvironment reads both variables and joins the three.
 */
#include "app/ReadingThreads.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sched.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace orv {
namespace {

// A whole number from 1 (digits only, no sign or blanks); nothing otherwise.
std::optional<unsigned int> PositiveCount(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    unsigned long value = 0;
    for (const char c : std::string_view(text)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Clamping after each digit prevents overflow: "99999999999" stays at 1000000.
        value = std::min<unsigned long>(value * 10 + static_cast<unsigned long>(c - '0'), 1000000);
    }
    // All-zero text such as "00" yields nothing, just like text with non-digits.
    if (value == 0) {
        return std::nullopt;
    }
    return static_cast<unsigned int>(value);
}

}  // namespace

unsigned int ChooseReadingThreads(const char* orvThreads, const char* ompThreadLimit,
                                  unsigned int usableCores) {
    // Unset, non-numeric or zero ORV_THREADS, other than "auto", means one thread.
    unsigned int threads = 1;
    if (const std::optional<unsigned int> asked = PositiveCount(orvThreads)) {
        threads = *asked;
    } else if (orvThreads != nullptr && std::string_view(orvThreads) == "auto") {
        threads = std::max(1u, usableCores);
        if (const std::optional<unsigned int> limit = PositiveCount(ompThreadLimit)) {
            threads = std::min(threads, *limit);
        }
    }
    // Every path, an explicit count included, is capped by kMostReadingThreads.
    return std::min(threads, kMostReadingThreads);
}

unsigned int UsableCores() {
#ifdef _WIN32
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask)) {
        return 1;
    }
    unsigned int cores = 0;
    // Clearing the lowest set bit each pass counts the bits: mask 0b1011 takes three passes.
    for (; processMask != 0; processMask &= processMask - 1) {
        ++cores;
    }
    return std::max(1u, cores);
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        return 1;
    }
    // An empty affinity set still counts as one core.
    return static_cast<unsigned int>(std::max(1, CPU_COUNT(&set)));
#endif
}

unsigned int ReadingThreadsFromEnvironment() {
    return ChooseReadingThreads(std::getenv("ORV_THREADS"), std::getenv("OMP_THREAD_LIMIT"),
                                UsableCores());
}

}  // namespace orv
