/* expf and logf for the Windows build, computed as Debian's C library computes them on Linux.
   glibc runs its FMA builds of the two where the processor has usable FMA and AVX2 and its SSE2
   builds elsewhere (they differ in the last bit for a few inputs); the Windows build compiled
   both from musl's expf.c and logf.c, the same routines compiled with the same flags, and
   chooses between them the same way. bench/run-windows-maths-sameness checks every input. */

float __orv_expf_sse2(float x);
float __orv_expf_fma(float x);
float __orv_logf_sse2(float x);
float __orv_logf_fma(float x);

/* 0: not chosen yet, 1: SSE2, 2: FMA. Static initialisers call expf too, possibly before the
   processor's features are known, so the choice is made on first use. */
static int chosen;

static int Chosen(void) {
    int variant = __atomic_load_n(&chosen, __ATOMIC_RELAXED);
    if (variant == 0) {
        __builtin_cpu_init();
        variant = __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2") ? 2 : 1;
        __atomic_store_n(&chosen, variant, __ATOMIC_RELAXED);
    }
    return variant;
}

float expf(float x) {
    return Chosen() == 2 ? __orv_expf_fma(x) : __orv_expf_sse2(x);
}

float logf(float x) {
    return Chosen() == 2 ? __orv_logf_fma(x) : __orv_logf_sse2(x);
}
