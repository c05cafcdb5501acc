/* Writes what one build of expf or logf in the Windows build's maths library (scripts/windows-libc,
   linked from the sysroot) returns for each of the 2^32 float inputs, in the order of their bit
   patterns, as raw little-endian floats on standard output: 16 GiB, read by glibc_compare as it
   comes. A Windows program, run under Wine: it checks the objects the Windows programs link.

   Usage: maths_outputs.exe expf|logf sse2|fma */

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "maths_builds.h"

struct Build {
    const char* function;
    const char* variant;
    Function compute;
};

static const struct Build kBuilds[] = {
    {"expf", "sse2", __orv_expf_sse2},
    {"expf", "fma", __orv_expf_fma},
    {"logf", "sse2", __orv_logf_sse2},
    {"logf", "fma", __orv_logf_fma},
};

enum { kBlock = 1 << 16 };

int main(int argc, char** argv) {
    Function compute = NULL;
    for (size_t i = 0; argc == 3 && i < sizeof kBuilds / sizeof kBuilds[0]; ++i) {
        if (strcmp(argv[1], kBuilds[i].function) == 0 && strcmp(argv[2], kBuilds[i].variant) == 0) {
            compute = kBuilds[i].compute;
        }
    }
    if (compute == NULL) {
        fprintf(stderr, "usage: maths_outputs.exe expf|logf sse2|fma\n");
        return 2;
    }
    /* WriteFile, not stdout: the C runtime's text mode would add a CR before every byte 0x0A. */
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    static float block[kBlock];
    uint64_t input = 0;
    while (input < (UINT64_C(1) << 32)) {
        for (int i = 0; i < kBlock; ++i, ++input) {
            const uint32_t bits = (uint32_t)input;
            float x;
            memcpy(&x, &bits, sizeof x);
            block[i] = compute(x);
        }
        DWORD written = 0;
        if (!WriteFile(out, block, sizeof block, &written, NULL) || written != sizeof block) {
            fprintf(stderr, "maths_outputs.exe: cannot write the results (error %lu)\n",
                    GetLastError());
            return 1;
        }
    }
    return 0;
}
