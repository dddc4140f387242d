#!/usr/bin/env bash
# The Debian packages as a new user meets them. Builds the libraries alone in Release for /usr
# (build/deb), makes the packages with CPack, installs them with dpkg -i and apt-get install -f,
# then with nothing but the installed system:
#   - lists the installed files and their sizes;
#   - builds examples/consumer with find_package and with pkg-config (its Makefile) and runs it,
#     the Designer form made through the plugin in Qt's own plugin folder;
#   - imports flowpanel with the system's python3, loads a Designer form with PyQt6.uic without
#     importing flowpanel first, runs the tag cloud example;
#   - opens the container in Qt Designer on Xvfb (screenshot build/deb/screenshots/designer.png);
# and removes the packages again, with whatever apt-get pulled in for them, leaving the list of
# installed packages as it was.
#   scripts/test-deb.sh [build-dir]   (default build/deb; needs root: CI runs as root;
#                                      FLOW_JOBS=N caps parallel jobs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/deb}
jobs=${FLOW_JOBS:-$(nproc)}
fail() { echo "test-deb: $*" >&2; exit 1; }
. "$root/scripts/consumer-checks.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "test-deb: SKIPPED: installing packages needs root"
  exit 0
fi
packages=(libflowpanel1 libflowpanel-dev libflowpanel-toolkit1 libflowpanel-toolkit-dev
          flowpanel-designer-plugin python3-flowpanel)
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "installed"; then
    fail "$p is installed already; remove it first (this test installs and removes its own)"
  fi
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DFLOW_BUILD_TESTS=OFF -DFLOW_BUILD_PROGRAMS=OFF -DFLOW_BUILD_PYTHON=ON \
  -DFLOW_BUILD_DESIGNER_PLUGIN=ON -DFLOW_INSTALL=ON >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || (cd "$build" && cpack -G DEB)
debs=("$build"/*.deb)
[ ${#debs[@]} -eq ${#packages[@]} ] || fail "expected ${#packages[@]} packages, made: ${debs[*]##*/}"
for deb in "${debs[@]}"; do
  grep -q '^License: MIT$' <(dpkg-deb --fsys-tarfile "$deb" | tar -xO --wildcards './usr/share/doc/*/copyright') ||
    fail "$(basename "$deb") has no copyright file naming its licence"
done

before=$(dpkg-query -W -f='${Package}:${Architecture}\n' | sort)
work=$(mktemp -d)
cleanup() {
  local added
  added=$(comm -13 <(echo "$before") <(dpkg-query -W -f='${Package}:${Architecture}\n' | sort))
  if [ -n "$added" ]; then
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $added >/dev/null || dpkg --purge $added >/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# dpkg -i leaves a package whose dependencies are missing unconfigured; apt-get install -f
# brings them.
dpkg -i "${debs[@]}" >/dev/null 2>&1 || true
DEBIAN_FRONTEND=noninteractive apt-get install -f -y -q --no-install-recommends >/dev/null
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" | grep -q "install ok installed" || fail "$p did not install"
done

echo "test-deb: installed files"
for p in "${packages[@]}"; do
  echo "  $p $(dpkg-query -W -f='${Version}, ${Installed-Size} kB' "$p")"
  dpkg -L "$p" | while IFS= read -r f; do
    if [ -f "$f" ] && [ ! -L "$f" ]; then printf '    %8d %s\n' "$(stat -c %s "$f")" "$f"; fi
    if [ -L "$f" ]; then printf '    %8s %s -> %s\n' link "$f" "$(readlink "$f")"; fi
  done
done

# C++ against /usr alone: CMake finds the package, pkg-config its files, Qt the plugin.
cmake -S "$root/examples/consumer" -B "$work/cmake" -G Ninja >/dev/null
cmake --build "$work/cmake" -j "$jobs" >/dev/null
check_consumer "$work/cmake"
make -s -C "$root/examples/consumer" BUILD="$work/make" >/dev/null
check_consumer "$work/make"

# Python with the system's interpreter; a Designer form loads before flowpanel is imported.
FLOW_PYTHON=/usr/bin/python3 check_python
QT_QPA_PLATFORM=offscreen /usr/bin/python3 - "$root/tests/qtflow/forms/flow_form.ui" <<'PY' ||
import sys
from PyQt6 import uic
from PyQt6.QtWidgets import QApplication
app = QApplication([])
form = uic.loadUi(sys.argv[1])
name = type(form.flow).__name__
print("test-deb: PyQt6.uic made the container as", type(form.flow).__module__ + "." + name)
sys.exit(0 if name == "FlowWidget" and form.flow.controlGap() == 5 else 1)
PY
  fail "PyQt6.uic did not make the container from the installed package"

# Designer finds the plugin in Qt's own folder.
"$root/scripts/designer-shot.sh" "$root/tests/qtflow/forms/flow_form.ui" "$build/screenshots/designer.png"

cleanup
trap - EXIT
after=$(dpkg-query -W -f='${Package}:${Architecture}\n' | sort)
[ "$before" = "$after" ] || fail "the installed packages differ from before: $(diff <(echo "$before") <(echo "$after") | tail -5)"
echo "test-deb: passed; the packages are removed again"
