# Common settings for every target of the project: C++17 and warnings, kept PRIVATE so that
# nothing leaks into consumers or third-party code.
function(orv_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(ORV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A program users run on Windows: it starts at wmain, so that the wide command line names any path
# whatever the system's code page, and carries the application manifest
# (cmake/windows-application.manifest: long paths, UTF-8 code page, supported versions). Nothing on
# other platforms.
function(orv_windows_program target)
  if(WIN32)
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest.rc")
    file(CONFIGURE OUTPUT "${rc}"
         CONTENT "1 24 \"${PROJECT_SOURCE_DIR}/cmake/windows-application.manifest\"\n")
    target_sources(${target} PRIVATE "${rc}")
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()
