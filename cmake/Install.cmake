# Installs the libraries made with flow_library(), their headers (under include/flowpanel/), the
# CMake package FlowPanel (find_package(FlowPanel 1.0 CONFIG) gives the FlowPanel:: targets,
# relocatable), pkg-config files for the engine and the Qt library, the Designer plugin where
# Qt looks for it, and the Python module. Each part is an install component, and a Debian
# package of CPack (cmake/Package.cmake):
#   runtime      the engine and the Qt library (libflowpanel-flow, libflowpanel-qt)
#   dev          their headers, the CMake package, the pkg-config files
#   toolkit      the component layer's libraries (core, controls, persistence, stream, panel,
#                the Qt backend)
#   toolkit_dev  their headers and CMake targets
#   designer     the Designer plugin
#   python       the Python module flowpanel
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(flow_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/FlowPanel)
set(flow_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/flowpanel)

function(flow_install_libraries export runtime dev)
  if(NOT ARGN)
    return()
  endif()
  install(TARGETS ${ARGN}
          EXPORT ${export}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${runtime}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${runtime} NAMELINK_COMPONENT ${dev}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${dev}
          FILE_SET HEADERS DESTINATION ${flow_include_dir} COMPONENT ${dev})
  foreach(target IN LISTS ARGN)
    get_target_property(header ${target} FLOW_EXPORT_HEADER)
    if(header)
      get_filename_component(header_dir ${header} DIRECTORY)
      install(FILES ${PROJECT_BINARY_DIR}/generated/include/${header}
              DESTINATION ${flow_include_dir}/${header_dir} COMPONENT ${dev})
    endif()
  endforeach()
  install(EXPORT ${export} NAMESPACE FlowPanel:: DESTINATION ${flow_package_dir} COMPONENT ${dev})
endfunction()

get_property(flow_libraries GLOBAL PROPERTY FLOW_LIBRARIES)
get_property(flow_toolkit_libraries GLOBAL PROPERTY FLOW_TOOLKIT_LIBRARIES)
flow_install_libraries(FlowPanelTargets runtime dev ${flow_libraries})
flow_install_libraries(FlowPanelToolkitTargets toolkit toolkit_dev ${flow_toolkit_libraries})

# The Designer plugin goes where Qt looks for plugins when the prefix is Qt's own, otherwise
# to the prefix's lib/qt6/plugins/designer (Designer finds it there through QT_PLUGIN_PATH).
if(TARGET flowwidget_designer)
  find_program(FLOW_QTPATHS NAMES qtpaths6 qtpaths
               HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS}")
  set(qt_prefix "${QT6_INSTALL_PREFIX}")
  set(qt_plugins "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
  if(FLOW_QTPATHS AND NOT CMAKE_CROSSCOMPILING)
    execute_process(COMMAND ${FLOW_QTPATHS} --query QT_INSTALL_PREFIX
                    OUTPUT_VARIABLE qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${FLOW_QTPATHS} --plugin-dir
                    OUTPUT_VARIABLE qt_plugins OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  get_filename_component(qt_prefix "${qt_prefix}" REALPATH)
  get_filename_component(our_prefix "${CMAKE_INSTALL_PREFIX}" REALPATH)
  if(qt_plugins AND qt_prefix STREQUAL our_prefix)
    file(RELATIVE_PATH plugin_default "${qt_prefix}" "${qt_plugins}/designer")
  else()
    set(plugin_default ${CMAKE_INSTALL_LIBDIR}/qt6/plugins/designer)
  endif()
  set(FlowPanel_DESIGNER_PLUGIN_DIR "${plugin_default}" CACHE PATH
      "Where the Designer plugin is installed (relative to the prefix, or absolute)")
  flow_library_rpath(flowwidget_designer FROM "${FlowPanel_DESIGNER_PLUGIN_DIR}")
  install(TARGETS flowwidget_designer LIBRARY DESTINATION ${FlowPanel_DESIGNER_PLUGIN_DIR}
          COMPONENT designer)
  set(FLOW_PACKAGE_DESIGNER_PLUGIN_DIR ${FlowPanel_DESIGNER_PLUGIN_DIR})
else()
  set(FLOW_PACKAGE_DESIGNER_PLUGIN_DIR "")
endif()

if(TARGET flow_qt_layout)
  set(FLOW_PACKAGE_NEEDS_QT ON)
else()
  set(FLOW_PACKAGE_NEEDS_QT OFF)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/FlowPanelConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/FlowPanelConfig.cmake
                              INSTALL_DESTINATION ${flow_package_dir}
                              PATH_VARS FLOW_PACKAGE_DESIGNER_PLUGIN_DIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/FlowPanelConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/FlowPanelConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/FlowPanelConfigVersion.cmake
        DESTINATION ${flow_package_dir} COMPONENT dev)

# pkg-config: flowpanel-flow (the engine, C++20) and flowpanel-qt (the Qt library, C++17),
# relocatable through pcfiledir.
set(flow_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH flow_pc_up ${CMAKE_INSTALL_PREFIX}/${flow_pc_dir} ${CMAKE_INSTALL_PREFIX})
set(FLOW_PC_PREFIX "\${pcfiledir}/${flow_pc_up}")
string(REGEX REPLACE "/$" "" FLOW_PC_PREFIX "${FLOW_PC_PREFIX}")
function(flow_pkg_config name target description)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "REQUIRES" "")
  set(FLOW_PC_NAME ${name})
  set(FLOW_PC_DESCRIPTION "${description}")
  set(FLOW_PC_REQUIRES "${arg_REQUIRES}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/flowpanel.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc DESTINATION ${flow_pc_dir} COMPONENT dev)
endfunction()
if(TARGET flow)
  flow_pkg_config(flowpanel-flow flow "The flow layout engine: places items in wrapping rows or columns")
endif()
if(TARGET flow_qt_layout)
  flow_pkg_config(flowpanel-qt flow_qt_layout
                  "FlowLayout and FlowWidget for Qt 6 Widgets: items in wrapping rows or columns"
                  REQUIRES "Qt6Widgets flowpanel-flow")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/flowpanel
        COMPONENT dev)
