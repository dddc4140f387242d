#!/usr/bin/env bash
# The library as another program sees it. Installs a built tree into a temporary prefix, moves
# the prefix elsewhere (the package must be relocatable), then:
#   - checks that no installed file names the source or build tree and that no target hands
#     its users a compile definition or option;
#   - compiles every installed header on its own against the target that installs it;
#   - configures, builds and runs examples/consumer against the moved prefix only, headless,
#     with its check of the widgets' places (screenshots to <build-dir>/screenshots/consumer);
#   - configures the same example with the sources as a subproject and checks that only the
#     libraries are built there.
#   scripts/test-package.sh [build-dir]      (default build/debug, built already)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)
fail() { echo "test-package: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
prefix=$work/prefix

if grep -rlI -e "$root" -e "$build" "$prefix" >/dev/null; then
  fail "installed files name the source or build tree: $(grep -rlI -e "$root" -e "$build" "$prefix" | tr '\n' ' ')"
fi
if grep -E 'INTERFACE_COMPILE_(DEFINITIONS|OPTIONS)' "$prefix"/lib*/cmake/FlowPanel/FlowPanelTargets.cmake; then
  fail "an installed target passes compile definitions or options to its users"
fi

# Every installed header compiles alone with its own target's interface.
mkdir -p "$work/headers"
{
  echo 'cmake_minimum_required(VERSION 3.25)'
  echo 'project(FlowHeaders LANGUAGES CXX)'
  echo 'find_package(FlowPanel 1.0 CONFIG REQUIRED)'
} >"$work/headers/CMakeLists.txt"
n=0
while IFS= read -r header; do
  rel=${header#"$prefix/include/"}
  case "$rel" in
    flowpanel/flow_control_list.h | flowpanel/flow_panel.h | flowpanel/flow_registration.h) target=panel ;;
    flowpanel/*) target=flow ;;
    flow/*) target=flow ;;
    toolkit/core/geometry.h) target=geometry ;;
    toolkit/core/*) target=core ;;
    toolkit/controls/*) target=controls ;;
    toolkit/persistence/stream/*) target=stream ;;
    toolkit/persistence/*) target=persistence ;;
    toolkit/qt/*) target=qt_backend ;;
    qtflow/*) target=qt_layout ;;
    *) fail "installed header $rel belongs to no known target" ;;
  esac
  n=$((n + 1))
  echo "#include \"$rel\"" >"$work/headers/h$n.cpp"
  echo "add_library(h$n OBJECT h$n.cpp)" >>"$work/headers/CMakeLists.txt"
  echo "target_link_libraries(h$n PRIVATE FlowPanel::$target)" >>"$work/headers/CMakeLists.txt"
done < <(find "$prefix/include" -name '*.h' | sort)
cmake -S "$work/headers" -B "$work/headers/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/headers/build" -j "$jobs" >/dev/null || fail "an installed header does not compile alone"
echo "test-package: $n installed headers compile alone"

# The consumer against the installed package only.
cmake -S "$root/examples/consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" -j "$jobs" >/dev/null
"$work/consumer/plain_flow" >"$work/plain.txt"
grep -qx '4 0 25' "$work/plain.txt" || fail "plain_flow placed the fifth box elsewhere: $(cat "$work/plain.txt")"
QT_QPA_PLATFORM=offscreen "$work/consumer/flow_form" --check --shots "$build/screenshots/consumer"

# The same example with the sources as a subproject: the libraries only.
cmake -S "$root/examples/consumer" -B "$work/sub" -G Ninja -DFLOWPANEL_SOURCE_DIR="$root" >/dev/null
targets=$(cmake --build "$work/sub" --target help)
for t in core_tests forms_tests flowapp gallery formtool flow_bench; do
  if grep -q "^$t:" <<<"$targets"; then fail "as a subproject it still builds $t"; fi
done
cmake --build "$work/sub" -j "$jobs" --target plain_flow >/dev/null
echo "test-package: passed"
