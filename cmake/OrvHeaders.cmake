# Each library publishes its own headers and nothing else, so that a source that includes a header
# of a library it does not link fails to build. Includes name the source folder
# ("job/OcrJob.h"): the build tree holds, per library, a folder with one link named after the
# library's source folder (or, with HEADERS, a folder of that name holding links to just those
# headers), and that folder is the library's include directory.
#   orv_publish_headers(target [HEADERS header...])
function(orv_publish_headers target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(root "${CMAKE_CURRENT_BINARY_DIR}/${target}.include")
  file(REMOVE_RECURSE "${root}")  # the links of an earlier configuration; never what they name
  if(ARG_HEADERS)
    file(MAKE_DIRECTORY "${root}/${folder}")
    foreach(header IN LISTS ARG_HEADERS)
      file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${header}" "${root}/${folder}/${header}"
           SYMBOLIC)
    endforeach()
  else()
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
