/* No float aliases (expf32 and the like) outside glibc. */
#define libm_alias_float(from, to)
