# Cross-building for Windows x86-64 with mingw-w64 (POSIX threads for std::thread and std::mutex).
# ORV_SYSROOT names the folder that holds the cross-built libraries (scripts/build-windows-sysroot).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR /usr/bin/x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT ORV_SYSROOT AND DEFINED ENV{ORV_SYSROOT})
  set(ORV_SYSROOT "$ENV{ORV_SYSROOT}")
endif()
if(NOT ORV_SYSROOT)
  message(FATAL_ERROR "Set ORV_SYSROOT to the folder of the cross-built libraries")
endif()
# try_compile projects read this file again: hand the sysroot on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORV_SYSROOT)
set(ENV{ORV_SYSROOT} "${ORV_SYSROOT}")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ORV_SYSROOT})
set(CMAKE_PREFIX_PATH ${ORV_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No DLL beyond Windows' own: the C and C++ runtimes and winpthreads are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)

set(ENV{PKG_CONFIG_LIBDIR} ${ORV_SYSROOT}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
