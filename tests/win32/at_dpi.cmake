# Runs a test program with Wine's screen density set to PPI pixels per inch, then sets it back
# to 96:  cmake -DWINE=<wine> -DEXE=<test.exe> -DPPI=<n> -DFILTER=<gtest filter> -P at_dpi.cmake
# The program sees FLOW_EXPECT_PPI=<n>. Tests that run it must not share the prefix meanwhile.
set(key "HKCU\\Control Panel\\Desktop")
execute_process(COMMAND ${WINE} reg add ${key} /v LogPixels /t REG_DWORD /d ${PPI} /f
                OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE set_rc)
if(NOT set_rc EQUAL 0)
  message(FATAL_ERROR "could not set Wine's LogPixels to ${PPI}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env FLOW_EXPECT_PPI=${PPI}
                        ${WINE} ${EXE} --gtest_filter=${FILTER}
                RESULT_VARIABLE rc)
execute_process(COMMAND ${WINE} reg add ${key} /v LogPixels /t REG_DWORD /d 96 /f
                OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} at ${PPI} pixels per inch: ${rc}")
endif()
