/* Stand-in for <endian.h>, which mingw-w64 lacks and musl's libm.h reads the byte order from. */
#ifndef ORV_WINDOWS_LIBM_ENDIAN_H
#define ORV_WINDOWS_LIBM_ENDIAN_H

#define __LITTLE_ENDIAN 1234
#define __BIG_ENDIAN 4321
#define __BYTE_ORDER __LITTLE_ENDIAN

#endif
