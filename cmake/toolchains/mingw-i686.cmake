# Cross build for 32-bit x86 Windows with Debian's g++-mingw-w64-i686, posix thread model
# (the win32 model lacks std::mutex and std::thread). The runtime is linked statically so the
# executables need no DLL beyond the system's. Programs run through Wine when tested.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(FLOW_MINGW_TRIPLE i686-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${FLOW_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${FLOW_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${FLOW_MINGW_TRIPLE}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${FLOW_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No hot/cold splitting: g++ puts a function's cold part (where its throws usually stand) into
# .text.unlikely, and with this toolchain's DWARF unwinding an exception thrown from such a
# part is at times not caught at all (std::terminate), depending only on where the linker puts
# the cold parts: the component writer's refusal of deep nesting ended the program once
# unrelated code grew, and compiling the writer without the split brought the catch back.
set(CMAKE_C_FLAGS_INIT "-fno-reorder-blocks-and-partition")
set(CMAKE_CXX_FLAGS_INIT "-fno-reorder-blocks-and-partition")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Test discovery runs the executables; at build time no Wine prefix is set up yet.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

find_program(FLOW_WINE NAMES wine)
if(FLOW_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FLOW_WINE})
endif()
