/* The SSE2 and FMA builds of expf and logf in the Windows build's maths library
   (scripts/windows-libc, linked from the sysroot), as the Windows programs here call them. */
#ifndef ORV_BENCH_WINDOWS_MATHS_BUILDS_H
#define ORV_BENCH_WINDOWS_MATHS_BUILDS_H

float __orv_expf_sse2(float x);
float __orv_expf_fma(float x);
float __orv_logf_sse2(float x);
float __orv_logf_fma(float x);

typedef float (*Function)(float);

#endif
