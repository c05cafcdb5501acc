/* glibc narrows excess precision here; x86-64 has none. */
#define math_narrow_eval(x) (x)
