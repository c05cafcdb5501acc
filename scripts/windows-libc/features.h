/* Stand-in for musl's internal features.h, so that the few maths files of Debian's musl source
   that the Windows build takes over compile against mingw-w64's headers: "hidden" keeps musl's
   internal symbols out of its shared library, which does not apply to a static archive. */
#ifndef ORV_WINDOWS_LIBM_FEATURES_H
#define ORV_WINDOWS_LIBM_FEATURES_H

#define hidden

#endif
