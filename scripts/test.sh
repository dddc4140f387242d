#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Installs what is missing first.
#
# Stages, in this order:
#   debug     the suite in the normal debug build;
#   package   the debug build installed into a temporary prefix, and the outside example project
#             built and run against it with CMake and with pkg-config, the Python module and
#             its example, the Designer plugin in Designer, and the libraries as static ones
#             (scripts/test-package.sh);
#   deb       the Debian packages (CPack) of a Release build of the libraries for /usr,
#             installed with dpkg -i and apt-get install -f, the outside example built against
#             /usr with CMake and pkg-config, the Python module imported, the container opened
#             in Designer, the packages removed again (scripts/test-deb.sh; as root only);
#   asan      the suite in the AddressSanitizer + UndefinedBehaviorSanitizer build, with the
#             standard library's own checks (_GLIBCXX_ASSERTIONS) on (preset asan-ubsan: the
#             first report fails the test, leaks included; tests/lsan.supp holds the few leaks
#             of third-party libraries);
#   fuzz      every fuzz target over its committed corpus for a bounded number of inputs
#             (fuzz/run.sh: clang, libFuzzer with both sanitizers); corpus inputs that once
#             crashed a target stay there as regression tests;
#   windows   the 32-bit Windows build and its tests under Wine (scripts/test-windows.sh), when
#             CI is set or Wine is installed.
#
#   scripts/test.sh                                      everything
#   scripts/test.sh debug package deb asan fuzz windows  only the named stages, in this order
#
# FUZZ_RUNS sets the inputs per fuzz target (default 20000).
set -euo pipefail
cd "$(dirname "$0")/.."

stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(debug package deb asan fuzz windows)
for stage in "${stages[@]}"; do
  case "$stage" in
    debug | package | deb | asan | fuzz | windows) ;;
    *) echo "test.sh: unknown stage '$stage' (debug, package, deb, asan, fuzz, windows)" >&2; exit 2 ;;
  esac
done

scripts/deps.sh build gui python package
jobs=$(nproc)

run_preset() {
  cmake --preset "$1"
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

for stage in "${stages[@]}"; do
  echo "== test.sh: $stage"
  started=$SECONDS
  case "$stage" in
    debug) run_preset debug ;;
    package)
      # Needs the debug build; builds it when run alone.
      cmake --preset debug >/dev/null
      cmake --build --preset debug -j "$jobs"
      scripts/test-package.sh build/debug ;;
    deb) scripts/test-deb.sh build/deb ;;
    asan) run_preset asan-ubsan ;;
    fuzz) fuzz/run.sh --runs "${FUZZ_RUNS:-20000}" ;;
    windows) scripts/test-windows.sh ;;
  esac
  echo "== test.sh: $stage passed in $((SECONDS - started)) s"
done
