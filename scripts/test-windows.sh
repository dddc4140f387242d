#!/usr/bin/env bash
# The Windows part of the test suite: cross-builds the 32-bit program and its tests, then under
# Wine runs the unit and window tests (ctest, Wine as the emulator, hidden windows), checks the
# executable's format, resources and imports, and saves screenshots of the real program on a
# virtual X server to <build-dir>/screenshots/.
#   scripts/test-windows.sh [build-dir]      (default build-win32; FLOW_JOBS=N caps parallel jobs)
# Runs when CI is set or Wine is installed; otherwise says so and skips.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-win32}

if [ -z "${CI:-}" ] && ! command -v wine >/dev/null 2>&1; then
  echo "test-windows: SKIPPED: Wine is not installed (install it or set CI=1 to run the Windows tests)"
  exit 0
fi

start=$(date +%s)
"$root/scripts/deps.sh" build windows gui
"$root/scripts/build-windows.sh" "$build"
built=$(date +%s)

. "$root/scripts/wine-env.sh" "$build"
trap flow_wine_stop EXIT
flow_wine_hold_desktop "$build/tests/win32/window_driver.exe"
# A test stuck under Wine fails after two minutes instead of holding the run.
(cd "$build" && ctest --output-on-failure --timeout 120 -j "${FLOW_JOBS:-$(nproc)}")
tested=$(date +%s)

program=$(find "$build/app" -maxdepth 1 -name '*.exe' | head -n 1)
if [ -n "$program" ]; then
  "$root/tests/win32/screenshots.sh" "$build" "$program" "$build/tests/win32/window_driver.exe" \
    "$build/screenshots"
else
  echo "test-windows: no program in $build/app yet; no screenshots"
fi
echo "test-windows: build $((built - start)) s, Wine tests $((tested - built)) s," \
  "screenshots $(($(date +%s) - tested)) s"
