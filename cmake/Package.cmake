# Debian packages of the install components, with CPack (cpack -G DEB in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr; scripts/test-deb.sh builds, installs and removes them):
#   libflowpanel1              runtime      the engine and the Qt library
#   libflowpanel-dev           dev          their headers, CMake package, pkg-config files
#   libflowpanel-toolkit1      toolkit      the component layer and its Qt backend
#   libflowpanel-toolkit-dev   toolkit_dev  its headers and CMake targets
#   flowpanel-designer-plugin  designer     the Qt Designer plugin
#   python3-flowpanel          python       the Python module flowpanel
# Dependencies on other packages come from dpkg-shlibdeps, between these from the lines below.
# Each carries its copyright file with the licence's SPDX identifier.
set(CPACK_PACKAGE_NAME flowpanel)
set(CPACK_PACKAGE_VENDOR "The FlowPanel authors")
set(CPACK_PACKAGE_CONTACT "The FlowPanel authors <flowpanel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Flow layout for Qt 6 Widgets: widgets in wrapping rows or columns")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# dpkg-shlibdeps finds this project's own libraries in the staged tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CMAKE_BINARY_DIR}/flow ${CMAKE_BINARY_DIR}/qtflow ${CMAKE_BINARY_DIR}/flowpanel
    ${CMAKE_BINARY_DIR}/toolkit/core ${CMAKE_BINARY_DIR}/toolkit/controls
    ${CMAKE_BINARY_DIR}/toolkit/persistence ${CMAKE_BINARY_DIR}/toolkit/persistence/stream
    ${CMAKE_BINARY_DIR}/toolkit/qt)

set(version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
set(runtime "libflowpanel${PROJECT_VERSION_MAJOR}")
set(toolkit "libflowpanel-toolkit${PROJECT_VERSION_MAJOR}")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${runtime})
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libflowpanel-dev)
set(CPACK_DEBIAN_TOOLKIT_PACKAGE_NAME ${toolkit})
set(CPACK_DEBIAN_TOOLKIT_DEV_PACKAGE_NAME libflowpanel-toolkit-dev)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME flowpanel-designer-plugin)
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-flowpanel)

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOLKIT_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)

set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${runtime} (= ${version}), qt6-base-dev")
set(CPACK_DEBIAN_TOOLKIT_PACKAGE_DEPENDS "${runtime} (= ${version})")
set(CPACK_DEBIAN_TOOLKIT_DEV_PACKAGE_DEPENDS "${toolkit} (= ${version}), libflowpanel-dev (= ${version})")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "${runtime} (= ${version})")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_ENHANCES "qt6-designer")
# The module is built for one Python 3 version (its file name says which).
set(python_depends "")
if(FLOW_PYTHON_EXECUTABLE)
  execute_process(COMMAND ${FLOW_PYTHON_EXECUTABLE} -c
                  "import sys; print(f'{sys.version_info[0]}.{sys.version_info[1]} {sys.version_info[0]}.{sys.version_info[1] + 1}')"
                  OUTPUT_VARIABLE python_versions OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(python_versions)
  list(GET python_versions 0 python_now)
  list(GET python_versions 1 python_next)
  set(python_depends ", python3 (>= ${python_now}), python3 (<< ${python_next})")
endif()
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${runtime} (= ${version}), python3-pyqt6${python_depends}")

set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "Flow layout for Qt 6 Widgets (libraries)
 FlowLayout, a QLayout placing widgets one after another in rows (or columns) that wrap, and
 FlowWidget, a container whose children flow; the layout engine they are built on.")
set(CPACK_COMPONENT_DEV_DESCRIPTION "Flow layout for Qt 6 Widgets (development files)
 Headers, the CMake package FlowPanel (FlowPanel::qt, FlowPanel::flow) and pkg-config files
 (flowpanel-qt, flowpanel-flow).")
set(CPACK_COMPONENT_TOOLKIT_DESCRIPTION "Flow panel component layer (libraries)
 Components, controls, stored definitions and the flow panel component, with a Qt backend.")
set(CPACK_COMPONENT_TOOLKIT_DEV_DESCRIPTION "Flow panel component layer (development files)
 Headers and CMake targets of the component layer (FlowPanel::panel, FlowPanel::qt_backend).")
set(CPACK_COMPONENT_DESIGNER_DESCRIPTION "Flow layout for Qt 6 Widgets (Qt Designer plugin)
 Offers flow::FlowWidget in Qt Designer's widget box, and to QUiLoader.")
set(CPACK_COMPONENT_PYTHON_DESCRIPTION "Flow layout for PyQt6 (Python 3 module flowpanel)
 FlowLayout and FlowWidget for PyQt6 programs, with a PyQt6.uic plugin for forms from Qt
 Designer.")

# A machine-readable copyright file (the licence's SPDX identifier) in every package.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence_text)
string(REGEX REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" licence_text "${licence_text}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: FlowPanel
License: MIT

Files: *
Copyright: 2026 The FlowPanel authors
License: MIT

License: MIT
 ${licence_text}")
set(CPACK_COMPONENTS_ALL runtime dev)
get_property(toolkit_libraries GLOBAL PROPERTY FLOW_TOOLKIT_LIBRARIES)
if(toolkit_libraries)
  list(APPEND CPACK_COMPONENTS_ALL toolkit toolkit_dev)
endif()
if(TARGET flowwidget_designer)
  list(APPEND CPACK_COMPONENTS_ALL designer)
endif()
if(TARGET flowpanel_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  # For the packages only (CPack installs each component by name), not a plain install.
  install(FILES ${PROJECT_BINARY_DIR}/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
