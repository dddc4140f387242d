# flow_library(<target> EXPORT_NAME <name> [HEADERS <file>... | NO_HEADERS])
#
# Makes <target> one of the libraries another program can use: its headers (by default every
# .h of its folder) become its public file set, so they are found as "<folder path>/<file>.h"
# from the source tree and from an installed tree alike; it is exported as FlowPanel::<name>;
# it needs C++20 of its users and carries the project's warnings (for itself only).
function(flow_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_HEADERS" "EXPORT_NAME" "HEADERS")
  if(NOT arg_HEADERS AND NOT arg_NO_HEADERS)
    file(GLOB arg_HEADERS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
    flow_warnings(${target})
  endif()
  if(arg_HEADERS)
    target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}
                   FILES ${arg_HEADERS})
  endif()
  target_compile_features(${target} ${scope} cxx_std_20)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${arg_EXPORT_NAME})
  add_library(FlowPanel::${arg_EXPORT_NAME} ALIAS ${target})
  set_property(GLOBAL APPEND PROPERTY FLOW_LIBRARIES ${target})
endfunction()
