# flow_library(<target> EXPORT_NAME <name> [HEADERS <file>... | NO_HEADERS]
#              [EXPORT_HEADER <path> EXPORT_MACRO <macro>] [CXX_STANDARD <n>] [COMPONENT_LAYER])
#
# Makes <target> one of the libraries another program can use: its headers (by default every
# .h of its folder) become its public file set, so they are found as "<folder path>/<file>.h"
# from the source tree and from an installed tree (under include/flowpanel/) alike; it is
# exported as FlowPanel::<name> and built as libflowpanel-<name>, a shared library when
# BUILD_SHARED_LIBS is on (add_library without a type), with the project's version and a SONAME
# of its major version; it carries the project's warnings (for itself only).
#
# EXPORT_HEADER generates <path> (found as "<path>", installed with the headers) defining
# <macro> for the declarations the library offers; the library is then built with hidden
# visibility, so only those are part of its binary interface. A library without one exports
# every symbol (the component layer, whose classes are not marked).
#
# COMPONENT_LAYER puts it with the component layer, installed and packaged apart from the
# engine and the Qt library (cmake/Install.cmake).
#
# CXX_STANDARD is the C++ its users need to include the headers (20 unless said); the library
# itself is always built as C++20.
function(flow_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_HEADERS;COMPONENT_LAYER" "EXPORT_NAME;EXPORT_HEADER;EXPORT_MACRO;CXX_STANDARD"
                        "HEADERS")
  if(NOT arg_HEADERS AND NOT arg_NO_HEADERS)
    file(GLOB arg_HEADERS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  if(NOT arg_CXX_STANDARD)
    set(arg_CXX_STANDARD 20)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
    flow_warnings(${target})
    # The library is built as C++20 whatever its users need; a static one may end up in a
    # shared module (the Designer plugin, the Python module).
    target_compile_features(${target} PRIVATE cxx_std_20)
    string(REPLACE "_" "-" output_name ${arg_EXPORT_NAME})
    set_target_properties(${target} PROPERTIES
      OUTPUT_NAME flowpanel-${output_name}
      POSITION_INDEPENDENT_CODE ON)
    if(type STREQUAL "SHARED_LIBRARY")
      set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR})
      flow_library_rpath(${target})
    endif()
  endif()
  if(arg_EXPORT_HEADER)
    if(NOT arg_EXPORT_MACRO)
      message(FATAL_ERROR "flow_library(${target}): EXPORT_HEADER needs EXPORT_MACRO")
    endif()
    set(FLOW_EXPORT_TARGET ${target})
    set(FLOW_EXPORT_MACRO ${arg_EXPORT_MACRO})
    if(type STREQUAL "SHARED_LIBRARY")
      set(FLOW_EXPORT_SHARED 1)
      set(FLOW_EXPORT_KIND shared)
    else()
      set(FLOW_EXPORT_SHARED 0)
      set(FLOW_EXPORT_KIND static)
    endif()
    # CMake defines <target>_EXPORTS while it builds a shared library, for the library alone.
    string(MAKE_C_IDENTIFIER "${target}_EXPORTS" FLOW_EXPORT_DEFINE)
    set(generated_include ${PROJECT_BINARY_DIR}/generated/include)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/Export.h.in ${generated_include}/${arg_EXPORT_HEADER} @ONLY)
    # Not in the file set, whose base directories may not lie inside one another (the build
    # tree may be inside the sources); cmake/Install.cmake installs it beside the headers.
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${generated_include}>)
    set_target_properties(${target} PROPERTIES FLOW_EXPORT_HEADER ${arg_EXPORT_HEADER})
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  elseif(NOT type STREQUAL "INTERFACE_LIBRARY")
    set_target_properties(${target} PROPERTIES WINDOWS_EXPORT_ALL_SYMBOLS ON)
    # Exporting everything, a shared library's calls to its own functions would go through
    # the PLT and could not be inlined, in case another library replaced them; none does.
    if(type STREQUAL "SHARED_LIBRARY" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
      target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    endif()
  endif()
  if(arg_HEADERS)
    target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}
                   FILES ${arg_HEADERS})
  endif()
  target_compile_features(${target} ${scope} cxx_std_${arg_CXX_STANDARD})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${arg_EXPORT_NAME})
  add_library(FlowPanel::${arg_EXPORT_NAME} ALIAS ${target})
  if(arg_COMPONENT_LAYER)
    set_property(GLOBAL APPEND PROPERTY FLOW_TOOLKIT_LIBRARIES ${target})
  else()
    set_property(GLOBAL APPEND PROPERTY FLOW_LIBRARIES ${target})
  endif()
endfunction()

# flow_library_rpath(<target> [FROM <install dir>]): an installed shared library or module finds
# the project's shared libraries beside it, or from FROM (a directory under the prefix, or an
# absolute one outside it), wherever the prefix moves. Nothing is added when the libraries go
# to a directory the system searches anyway (/usr/lib/<triplet>).
function(flow_library_rpath target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FROM" "")
  include(GNUInstallDirs)
  if(CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES
     OR CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES)
    return()
  endif()
  if(NOT arg_FROM)
    set(arg_FROM ${CMAKE_INSTALL_LIBDIR})
  endif()
  if(IS_ABSOLUTE "${arg_FROM}")
    set(rpath ${CMAKE_INSTALL_FULL_LIBDIR})
  else()
    file(RELATIVE_PATH up ${CMAKE_INSTALL_PREFIX}/${arg_FROM} ${CMAKE_INSTALL_FULL_LIBDIR})
    if(APPLE)
      set(rpath "@loader_path")
    else()
      set(rpath "$ORIGIN")
    endif()
    if(up)
      string(APPEND rpath "/${up}")
    endif()
  endif()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
endfunction()
