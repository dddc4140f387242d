# flow_windowed_program(<target>): a program with windows on the platform's backend: Win32, as a
# GUI executable, in Windows builds; Qt 6 Widgets elsewhere. Adds the project's warnings.
function(flow_windowed_program target)
  if(WIN32)
    target_link_libraries(${target} PRIVATE toolkit_win32)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  else()
    target_link_libraries(${target} PRIVATE toolkit_qt)
  endif()
  flow_warnings(${target})
endfunction()
