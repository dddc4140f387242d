# Embedding stored window definitions into a program.
#
#   include(cmake/EmbedResource.cmake)
#   flow_embed_definition(<executable> NAME TFORM1 SOURCE Unit1.form)
#
# At build time formtool compiles SOURCE (text or binary) to the binary component stream,
# checking it against the registered classes (compile --check), and the stream becomes a byte
# array in a generated source file. That file is compiled into the executable itself and
# registers the bytes as resource NAME (tk::LookupResource) while the program starts; the target
# must be an executable, since a static library would let the linker drop the registration. On
# Windows the stream becomes the executable's RCDATA resource NAME instead.
#
# When cross-compiling, formtool runs through CMAKE_CROSSCOMPILING_EMULATOR; set
# FLOW_HOST_FORMTOOL to a formtool built for the build machine to use that instead.
#
# Run as a script (cmake -P) with INPUT, OUTPUT and NAME, this file writes the generated source.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # 16 bytes a line (CMake's regular expressions have no counted repetition).
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  string(MAKE_C_IDENTIFIER "${NAME}" id)
  file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} by cmake/EmbedResource.cmake; do not edit.
#include <cstdint>

#include \"toolkit/persistence/resources.h\"

namespace {
const std::uint8_t k_${id}[${size}] = {
    ${bytes}
};
const tk::ResourceRegistration register_${id}(\"${NAME}\", k_${id}, sizeof k_${id});
}  // namespace
")
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
  return()
endif()

set(FLOW_HOST_FORMTOOL "" CACHE FILEPATH "formtool for the build machine, used to compile definitions when cross-compiling")

function(flow_embed_definition target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "NAME;SOURCE" "")
  if(NOT ARG_NAME OR NOT ARG_SOURCE)
    message(FATAL_ERROR "flow_embed_definition(${target} NAME <name> SOURCE <file>)")
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "flow_embed_definition: ${target} is a ${type}; embed into the executable itself")
  endif()
  get_filename_component(source ${ARG_SOURCE} ABSOLUTE)
  set(binary ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.stream)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_resource.cpp)
  if(FLOW_HOST_FORMTOOL)
    set(tool ${FLOW_HOST_FORMTOOL})
  else()
    set(tool formtool)
  endif()
  add_custom_command(
    OUTPUT ${binary}
    COMMAND ${tool} compile ${source} ${binary} --check
    DEPENDS ${source} ${tool}
    COMMENT "Compiling stored definition ${ARG_NAME} from ${ARG_SOURCE}"
    VERBATIM)
  target_link_libraries(${target} PRIVATE tk_persistence)
  if(WIN32)
    # Windows carries it as an RCDATA resource of the executable, which the registry finds
    # through the resource API.
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_resource.rc)
    file(GENERATE OUTPUT ${rc} CONTENT "${ARG_NAME} RCDATA \"${binary}\"\n")
    target_sources(${target} PRIVATE ${rc} ${binary})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${binary})
    return()
  endif()
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${binary} -DOUTPUT=${generated} -DNAME=${ARG_NAME}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${binary} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Embedding stored definition ${ARG_NAME}"
    VERBATIM)
  target_sources(${target} PRIVATE ${generated})
endfunction()
