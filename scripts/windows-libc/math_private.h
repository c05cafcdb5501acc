/* Stand-in for glibc's internal math_private.h, so that the few maths files of Debian's glibc
   source that the Windows build takes over compile outside glibc: plain symbols, no symbol
   versions. (Included first by every one of them.) */
#ifndef ORV_WINDOWS_LIBM_MATH_PRIVATE_H
#define ORV_WINDOWS_LIBM_MATH_PRIVATE_H

#define attribute_hidden
#ifndef libm_hidden_proto
#define libm_hidden_proto(name)
#endif
#ifndef __glibc_unlikely
#define __glibc_unlikely(condition) __builtin_expect((condition), 0)
#define __glibc_likely(condition) __builtin_expect((condition), 1)
#endif

#endif
