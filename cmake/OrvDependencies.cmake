# Third-party libraries, all from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(RapidJSON REQUIRED CONFIG)

pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(WIN32)
  # The static libraries cross-built into the sysroot: their whole static link line; after them
  # expf, logf and qsort as glibc computes them (scripts/windows-libc), so that these, not
  # mingw-w64's, serve Tesseract and Leptonica and the words come out as on Linux; and the Windows
  # socket library Tesseract calls.
  pkg_check_modules(TESSERACT REQUIRED tesseract lept)
  add_library(orv_tesseract INTERFACE)
  target_include_directories(orv_tesseract SYSTEM INTERFACE ${TESSERACT_STATIC_INCLUDE_DIRS})
  target_link_libraries(orv_tesseract INTERFACE ${TESSERACT_STATIC_LDFLAGS} glibclike ws2_32)
  pkg_check_modules(LEPTONICA REQUIRED lept)
  add_library(orv_leptonica INTERFACE)
  target_include_directories(orv_leptonica SYSTEM INTERFACE ${LEPTONICA_STATIC_INCLUDE_DIRS})
  target_link_libraries(orv_leptonica INTERFACE ${LEPTONICA_STATIC_LDFLAGS} glibclike)
else()
  pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract lept)
  pkg_check_modules(LEPTONICA REQUIRED IMPORTED_TARGET lept)
endif()

# RapidJSON is header-only; Debian's config exports include directories, not a target.
if(NOT TARGET orv::rapidjson)
  add_library(orv_rapidjson INTERFACE)
  add_library(orv::rapidjson ALIAS orv_rapidjson)
  target_include_directories(orv_rapidjson SYSTEM INTERFACE ${RapidJSON_INCLUDE_DIRS} ${RAPIDJSON_INCLUDE_DIRS})
endif()

# TinyXML 2.6 must be used with the same STL setting it was built with (Debian: TIXML_USE_STL).
add_library(orv_tinyxml INTERFACE)
add_library(orv::tinyxml ALIAS orv_tinyxml)
target_link_libraries(orv_tinyxml INTERFACE PkgConfig::TINYXML)
target_compile_definitions(orv_tinyxml INTERFACE TIXML_USE_STL)

add_library(orv::stb ALIAS PkgConfig::STB)
# Leptonica alone, for the page layout and the tools; Tesseract (with Leptonica) for the recognizer.
if(WIN32)
  add_library(orv::tesseract ALIAS orv_tesseract)
  add_library(orv::leptonica ALIAS orv_leptonica)
else()
  add_library(orv::tesseract ALIAS PkgConfig::TESSERACT)
  add_library(orv::leptonica ALIAS PkgConfig::LEPTONICA)
endif()

find_package(benchmark QUIET)
