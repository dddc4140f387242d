# Installs every library made with flow_library(), its public headers and the CMake package
# FlowPanel: find_package(FlowPanel 1.0 CONFIG) gives the FlowPanel:: targets, relocatable.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

get_property(flow_libraries GLOBAL PROPERTY FLOW_LIBRARIES)
install(TARGETS ${flow_libraries}
        EXPORT FlowPanelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(flow_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/FlowPanel)
install(EXPORT FlowPanelTargets NAMESPACE FlowPanel:: DESTINATION ${flow_package_dir})

if(TARGET toolkit_qt)
  set(FLOW_PACKAGE_NEEDS_QT ON)
else()
  set(FLOW_PACKAGE_NEEDS_QT OFF)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/FlowPanelConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/FlowPanelConfig.cmake
                              INSTALL_DESTINATION ${flow_package_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/FlowPanelConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/FlowPanelConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/FlowPanelConfigVersion.cmake
        DESTINATION ${flow_package_dir})
