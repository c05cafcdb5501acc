/* Which of its two builds the Windows build's expf or logf runs on this processor: over every one
   of the 2^32 float inputs, the function as the programs call it (scripts/windows-libc's choice)
   against its SSE2 and FMA builds. Prints on how many inputs the two builds differ and which of
   them the function followed there; a Windows program, run under Wine.

   Usage: chosen_build.exe expf|logf
   Status: 0 it followed one build on every input, 1 it left both on some, 2 a usage error.
   The last line of output is the build followed: "sse2", "fma", or "either" when the two builds
   never differ. */

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "maths_builds.h"

/* Declared here rather than through <math.h>, whose mingw-w64 inline expf would not reach the
   library's. */
float expf(float x);
float logf(float x);

struct Builds {
    const char* function;
    Function chosen;
    Function sse2;
    Function fma;
};

static const struct Builds kFunctions[] = {
    {"expf", expf, __orv_expf_sse2, __orv_expf_fma},
    {"logf", logf, __orv_logf_sse2, __orv_logf_fma},
};

static uint32_t Bits(float x) {
    uint32_t bits;
    memcpy(&bits, &x, sizeof bits);
    return bits;
}

int main(int argc, char** argv) {
    const struct Builds* builds = NULL;
    for (size_t i = 0; argc == 2 && i < sizeof kFunctions / sizeof kFunctions[0]; ++i) {
        if (strcmp(argv[1], kFunctions[i].function) == 0) {
            builds = &kFunctions[i];
        }
    }
    if (builds == NULL) {
        fprintf(stderr, "usage: chosen_build.exe expf|logf\n");
        return 2;
    }
    /* Called through volatile pointers, so the compiler neither folds nor inlines a call. */
    float (*volatile chosen)(float) = builds->chosen;
    float (*volatile sse2)(float) = builds->sse2;
    float (*volatile fma)(float) = builds->fma;
    uint64_t differing = 0;
    uint64_t followedSse2 = 0;
    uint64_t followedFma = 0;
    uint64_t followedNeither = 0;
    for (uint64_t input = 0; input < (UINT64_C(1) << 32); ++input) {
        const uint32_t bits = (uint32_t)input;
        float x;
        memcpy(&x, &bits, sizeof x);
        const uint32_t viaChoice = Bits(chosen(x));
        const uint32_t viaSse2 = Bits(sse2(x));
        const uint32_t viaFma = Bits(fma(x));
        if (viaSse2 != viaFma) {
            ++differing;
            followedSse2 += viaChoice == viaSse2;
            followedFma += viaChoice == viaFma;
        }
        if (viaChoice != viaSse2 && viaChoice != viaFma) {
            ++followedNeither;
        }
    }
    printf(
        "%s: the SSE2 and FMA builds differ on %llu inputs; %s followed SSE2 on %llu, FMA on "
        "%llu, neither on %llu inputs\n",
        builds->function, (unsigned long long)differing, builds->function,
        (unsigned long long)followedSse2, (unsigned long long)followedFma,
        (unsigned long long)followedNeither);
    if (followedNeither != 0 || (followedSse2 != 0 && followedFma != 0)) {
        printf("mixed\n");
        return 1;
    }
    printf("%s\n", differing == 0 ? "either" : followedFma != 0 ? "fma" : "sse2");
    return 0;
}
