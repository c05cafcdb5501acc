/* expf of Debian's C library for the Windows build. On Linux, glibc runs its FMA build of expf
   where the processor has usable FMA and AVX2, and its SSE2 build elsewhere (the two differ in
   the last bit for two of the 2^32 inputs); the Windows build chooses the same way between the two
   builds it compiled from glibc's e_expf.c. */

float __orv_expf_sse2(float x);
float __orv_expf_fma(float x);

/* 0: not chosen yet, 1: SSE2, 2: FMA. Static initialisers call expf too, possibly before the
   processor's features are known, so the choice is made on first use. */
static int chosen;

float expf(float x) {
    int variant = __atomic_load_n(&chosen, __ATOMIC_RELAXED);
    if (variant == 0) {
        __builtin_cpu_init();
        variant = __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2") ? 2 : 1;
        __atomic_store_n(&chosen, variant, __ATOMIC_RELAXED);
    }
    return variant == 2 ? __orv_expf_fma(x) : __orv_expf_sse2(x);
}
