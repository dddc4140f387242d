#!/usr/bin/env bash
# Cross-builds the 32-bit Windows executable and the Windows test programs:
#   scripts/build-windows.sh [build-dir]      (default build-win32; the .exe lands in <build-dir>/app)
#   FLOW_JOBS=N caps the parallel build jobs (all cores by default).
# Steps: host tools the build runs (formtool), GoogleTest from Debian's sources with the mingw
# posix compilers, then the project with the mingw toolchain. Installs missing packages first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build-win32}" && cd "${1:-$root/build-win32}" && pwd)
jobs=${FLOW_JOBS:-$(nproc)}
toolchain=$root/cmake/toolchains/mingw-i686.cmake
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

"$root/scripts/deps.sh" build windows

# Host build of the tools that run during the cross build.
host=$build/_host
host_args=()
if grep -qs 'formtool' "$root/tools/CMakeLists.txt"; then
  cmake -S "$root" -B "$host" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DFLOW_WITH_QT=OFF -DFLOW_BUILD_TESTS=OFF >"$build/host-configure.log"
  cmake --build "$host" --target formtool -j "$jobs" >"$build/host-build.log"
  host_args+=(-DFLOW_HOST_FORMTOOL="$(find "$host" -name formtool -type f -perm -u+x | head -n 1)")
fi

# GoogleTest for the target, built once per build directory.
gtest=$build/_googletest
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$gtest/build" "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest/install" >"$build/googletest.log"
  cmake --build "$gtest/build" -j "$jobs" >>"$build/googletest.log"
  cmake --install "$gtest/build" >>"$build/googletest.log"
fi

cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DFLOW_WITH_QT=OFF \
  -DGTest_DIR="$gtest/install/lib/cmake/GTest" "${host_args[@]}"
cmake --build "$build" -j "$jobs"
