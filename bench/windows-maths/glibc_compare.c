/* Compares a stream of float results, one for each of the 2^32 inputs in the order of their bit
   patterns (maths_outputs.exe writes it), bit for bit with glibc's expf or logf as this process
   calls them: through the symbols libtesseract binds, so glibc picks its build (SSE2 or FMA) as it
   does for the Linux worker; GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA makes it pick SSE2.
   Prints the number of inputs whose results differ and the first few of them.

   Usage: maths_outputs.exe ... | glibc_compare expf|logf
   Status: 0 all equal, 1 some differ, 2 a short or long stream or a usage error. */

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

enum { kBlock = 1 << 16, kShown = 20 };

static uint32_t Bits(float x) {
    uint32_t bits;
    memcpy(&bits, &x, sizeof bits);
    return bits;
}

int main(int argc, char** argv) {
    /* Called through a volatile pointer, so the compiler neither folds nor inlines a call. */
    float (*volatile compute)(float) = NULL;
    if (argc == 2 && strcmp(argv[1], "expf") == 0) {
        compute = expf;
    } else if (argc == 2 && strcmp(argv[1], "logf") == 0) {
        compute = logf;
    }
    if (compute == NULL) {
        fprintf(stderr, "usage: glibc_compare expf|logf < results\n");
        return 2;
    }
    static float block[kBlock];
    uint64_t input = 0;
    uint64_t differing = 0;
    while (input < (UINT64_C(1) << 32)) {
        if (fread(block, sizeof block, 1, stdin) != 1) {
            fprintf(stderr, "glibc_compare: the results stop after %llu inputs\n",
                    (unsigned long long)input);
            return 2;
        }
        for (int i = 0; i < kBlock; ++i, ++input) {
            const uint32_t bits = (uint32_t)input;
            float x;
            memcpy(&x, &bits, sizeof x);
            const float expected = compute(x);
            if (Bits(expected) != Bits(block[i])) {
                if (++differing <= kShown) {
                    printf("  %s(%a) [0x%08x]: glibc %a [0x%08x], given %a [0x%08x]\n", argv[1], x,
                           bits, expected, Bits(expected), block[i], Bits(block[i]));
                }
            }
        }
    }
    if (fgetc(stdin) != EOF) {
        fprintf(stderr, "glibc_compare: more results than the 2^32 inputs\n");
        return 2;
    }
    printf("%s: 4294967296 inputs, %llu differ\n", argv[1], (unsigned long long)differing);
    return differing == 0 ? 0 : 1;
}
