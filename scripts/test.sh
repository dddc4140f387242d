#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Installs what is missing first.
#
# The suite runs twice: in the normal debug build, then in the AddressSanitizer +
# UndefinedBehaviorSanitizer build (preset asan-ubsan: the first report fails the test, leaks
# included; tests/lsan.supp holds the few leaks of third-party libraries). Last, every fuzz
# target runs over its committed corpus for a bounded number of inputs (fuzz/run.sh: clang,
# libFuzzer with both sanitizers); corpus inputs that once crashed a target stay there as
# regression tests. Then the Windows stage (scripts/test-windows.sh): the 32-bit Windows build
# and its tests under Wine, when CI is set or Wine is installed.
#
#   scripts/test.sh                            everything
#   scripts/test.sh debug asan fuzz windows    only the named stages, in this order
#
# FUZZ_RUNS sets the inputs per fuzz target (default 20000).
set -euo pipefail
cd "$(dirname "$0")/.."

stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(debug asan fuzz windows)
for stage in "${stages[@]}"; do
  case "$stage" in
    debug | asan | fuzz | windows) ;;
    *) echo "test.sh: unknown stage '$stage' (debug, asan, fuzz, windows)" >&2; exit 2 ;;
  esac
done

scripts/deps.sh build gui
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
    asan) run_preset asan-ubsan ;;
    fuzz) fuzz/run.sh --runs "${FUZZ_RUNS:-20000}" ;;
    windows) scripts/test-windows.sh ;;
  esac
  echo "== test.sh: $stage passed in $((SECONDS - started)) s"
done
