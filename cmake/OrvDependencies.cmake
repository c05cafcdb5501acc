# Third-party libraries, all from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(RapidJSON REQUIRED CONFIG)

pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(WIN32)
  # The static libraries cross-built into the sysroot: their whole static link line, and the
  # Windows socket library Tesseract calls.
  pkg_check_modules(TESSERACT REQUIRED tesseract lept)
  add_library(orv_tesseract INTERFACE)
  target_include_directories(orv_tesseract SYSTEM INTERFACE ${TESSERACT_STATIC_INCLUDE_DIRS})
  target_link_libraries(orv_tesseract INTERFACE ${TESSERACT_STATIC_LDFLAGS} ws2_32)
else()
  pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract lept)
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
if(WIN32)
  add_library(orv::tesseract ALIAS orv_tesseract)
else()
  add_library(orv::tesseract ALIAS PkgConfig::TESSERACT)
endif()

find_package(benchmark QUIET)
