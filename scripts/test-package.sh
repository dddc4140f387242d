#!/usr/bin/env bash
# The library as another program sees it. Installs a built tree into a temporary prefix, moves
# the prefix elsewhere (the package must be relocatable), then:
#   - checks that no installed file names the source or build tree and that no target hands
#     its users a compile definition or option;
#   - checks the shared libraries' names and SONAMEs, and that the engine and the Qt library
#     export nothing but their own API;
#   - compiles every installed header on its own against the target that installs it, the Qt
#     library's as C++17 with -Wall -Wextra -Wpedantic -Werror;
#   - configures, builds and runs examples/consumer against the moved prefix only, headless,
#     with its check of the widgets' places (screenshots to <build-dir>/screenshots/consumer)
#     and of a Designer form made through the installed plugin, found where the package says
#     it is (FlowPanel_DESIGNER_PLUGIN_DIR); builds and runs it again with pkg-config alone
#     (its Makefile); opens Designer with the installed plugin (a form with the container, and
#     children dropped into it and dragged inside it, saved in the order shown:
#     scripts/designer-order.sh); imports the installed Python module and runs the tag cloud
#     example;
#   - builds the engine and the Qt library alone (FLOW_BUILD_COMPONENT_LAYER=OFF) as static
#     libraries (BUILD_SHARED_LIBS=OFF), installs them and builds the consumer against them,
#     with CMake and with pkg-config --static;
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
. "$root/scripts/consumer-checks.sh"

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
prefix=$work/prefix

if grep -rlI -e "$root" -e "$build" "$prefix" >/dev/null; then
  fail "installed files name the source or build tree: $(grep -rlI -e "$root" -e "$build" "$prefix" | tr '\n' ' ')"
fi
if grep -E 'INTERFACE_COMPILE_(DEFINITIONS|OPTIONS)' "$prefix"/lib*/cmake/FlowPanel/FlowPanelTargets.cmake; then
  fail "an installed target passes compile definitions or options to its users"
fi

# Shared libraries carry the project's prefix and a SONAME of the major version; the engine and
# the Qt library export their own API only (hidden visibility).
major=$(sed -n 's/^project(FlowPanel VERSION \([0-9]*\)\..*/\1/p' "$root/CMakeLists.txt")
libs=("$prefix"/lib*/libflowpanel-*.so.*.*.*)
if [ -e "${libs[0]}" ]; then
  for lib in "${libs[@]}"; do
    name=$(basename "$lib")
    soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "${name%%.so.*}.so.$major" ] || fail "$name has the SONAME '$soname'"
  done
  for lib in "$prefix"/lib*/libflowpanel-flow.so "$prefix"/lib*/libflowpanel-qt.so; do
    foreign=$(nm -DC --defined-only "$lib" | awk '$2 != "u" && $2 != "V" && $2 != "W"' |
      grep -v -e ' flow::' -e 'for flow::' -e ' _init$' -e ' _fini$' -e ' __bss_start$' -e ' _edata$' -e ' _end$' || true)
    [ -z "$foreign" ] || fail "$(basename "$lib") exports more than its API: $foreign"
  done
  echo "test-package: ${#libs[@]} shared libraries, SONAMEs of major version $major"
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
  rel=${header#"$prefix/include/flowpanel/"}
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
    qtflow/*) target=qt ;;
    *) fail "installed header $rel belongs to no known target" ;;
  esac
  n=$((n + 1))
  echo "#include \"$rel\"" >"$work/headers/h$n.cpp"
  echo "add_library(h$n OBJECT h$n.cpp)" >>"$work/headers/CMakeLists.txt"
  echo "target_link_libraries(h$n PRIVATE FlowPanel::$target)" >>"$work/headers/CMakeLists.txt"
  if [ "$target" = qt ]; then
    # What a C++17 user of the Qt library sees: nothing may ask for more, nor warn.
    echo 'static_assert(__cplusplus < 202002L, "C++20 asked of a Qt library user");' >>"$work/headers/h$n.cpp"
    echo "set_target_properties(h$n PROPERTIES CXX_STANDARD 17 CXX_EXTENSIONS OFF)" >>"$work/headers/CMakeLists.txt"
    echo "target_compile_options(h$n PRIVATE -Wall -Wextra -Wpedantic -Werror)" >>"$work/headers/CMakeLists.txt"
  fi
done < <(find "$prefix/include" -name '*.h' | sort)
cmake -S "$work/headers" -B "$work/headers/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/headers/build" -j "$jobs" >/dev/null || fail "an installed header does not compile alone"
echo "test-package: $n installed headers compile alone"

# Code written against 1.0, by its include paths and names, builds against this version, links
# with the targets 1.0 had (the Qt code with FlowPanel::qt alone, engine calls included) and runs.
mkdir -p "$work/api"
cat >"$work/api/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(FlowApi10 LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(FlowPanel 1.0 CONFIG REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(api_1_0 "$root/tests/package/api_1_0.cpp")
target_link_libraries(api_1_0 PRIVATE FlowPanel::panel)
add_executable(api_1_0_qt "$root/tests/package/api_1_0_qt.cpp")
target_link_libraries(api_1_0_qt PRIVATE FlowPanel::qt Qt6::Widgets)
EOF
cmake -S "$work/api" -B "$work/api/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/api/build" -j "$jobs" >/dev/null || fail "code written against 1.0 does not build"
"$work/api/build/api_1_0" || fail "code written against 1.0 (the panel) does not run"
QT_QPA_PLATFORM=offscreen "$work/api/build/api_1_0_qt" || fail "code written against 1.0 (Qt) does not run"
echo "test-package: code written against 1.0 builds, links and runs"

# The consumer against the installed package only, with CMake and with pkg-config; the
# Designer plugin found through QT_PLUGIN_PATH, as Designer finds it in a prefix of its own.
plugins="$(echo "$prefix"/lib*/qt6/plugins)"
[ -e "$plugins/designer/libflowpanel-designer.so" ] || fail "no Designer plugin in $plugins/designer"
cmake -S "$root/examples/consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" -j "$jobs" >/dev/null
# The package says where its plugin is (FlowPanel_DESIGNER_PLUGIN_DIR, compiled into ui_form):
# a folder of the moved prefix holding it, from which QUiLoader makes the container unaided.
status=0
env -u QT_PLUGIN_PATH QT_QPA_PLATFORM=offscreen "$work/consumer/ui_form" >"$work/ui-package.txt" 2>&1 ||
  status=$?
plugin_dir=$(sed -n 's/^plugin folder //p' "$work/ui-package.txt")
[ -n "$plugin_dir" ] || fail "the package leaves FlowPanel_DESIGNER_PLUGIN_DIR empty"
[ "$(realpath "$plugin_dir")" = "$(realpath "$plugins/designer")" ] &&
  [ -e "$plugin_dir/libflowpanel-designer.so" ] ||
  fail "FlowPanel_DESIGNER_PLUGIN_DIR is $plugin_dir, not the prefix's folder holding the plugin"
[ "$status" = 0 ] ||
  fail "ui_form does not load the form through FlowPanel_DESIGNER_PLUGIN_DIR: $(cat "$work/ui-package.txt")"
echo "test-package: FlowPanel_DESIGNER_PLUGIN_DIR is $plugin_dir"
export QT_PLUGIN_PATH="$plugins"
check_consumer "$work/consumer" "$build/screenshots/consumer"
PKG_CONFIG_PATH="$(echo "$prefix"/lib*/pkgconfig)" make -s -C "$root/examples/consumer" BUILD="$work/make" >/dev/null
LD_LIBRARY_PATH="$(echo "$prefix"/lib*)" check_consumer "$work/make"
# Designer itself, pointed at the prefix the same way.
"$root/scripts/designer-shot.sh" "$root/tests/qtflow/forms/flow_form.ui" "$build/screenshots/designer/prefix.png"
# Children dropped into the container and dragged inside it there: saved in the order shown.
"$root/scripts/designer-order.sh" "$build/screenshots/designer"

# The Python module, where the prefix put it.
if python_dir=$(echo "$prefix"/lib*/python3*/*-packages) && [ -d "$python_dir/flowpanel" ]; then
  PYTHONPATH="$python_dir" check_python
else
  echo "test-package: no Python module installed (built without PyQt6's SIP bindings)"
fi
unset QT_PLUGIN_PATH

# Static libraries are still a choice: the engine and the Qt library alone, installed and used.
# The library-only build (docs/qt-developers.md), without the component layer.
cmake -S "$root" -B "$work/static" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DFLOW_BUILD_TESTS=OFF -DFLOW_BUILD_PROGRAMS=OFF -DFLOW_BUILD_PYTHON=OFF \
  -DFLOW_BUILD_COMPONENT_LAYER=OFF -DFLOW_BUILD_DESIGNER_PLUGIN=OFF -DFLOW_INSTALL=ON >/dev/null
cmake --build "$work/static" -j "$jobs" >/dev/null
cmake --install "$work/static" --prefix "$work/static-prefix" >/dev/null
if find "$work/static-prefix" -path '*toolkit/controls*' -o -name 'libflowpanel-core*' | grep -q .; then
  fail "the library-only build installed the component layer"
fi
ls "$work/static-prefix"/lib*/libflowpanel-qt.a >/dev/null || fail "no static libflowpanel-qt.a installed"
cmake -S "$root/examples/consumer" -B "$work/static-consumer" -G Ninja \
  -DCMAKE_PREFIX_PATH="$work/static-prefix" >/dev/null
cmake --build "$work/static-consumer" -j "$jobs" --target plain_flow flow_form >/dev/null
"$work/static-consumer/plain_flow" | grep -qx '4 0 25' || fail "the static plain_flow placed the fifth box elsewhere"
QT_QPA_PLATFORM=offscreen "$work/static-consumer/flow_form" --check || fail "the static flow_form failed"
PKG_CONFIG_PATH="$(echo "$work/static-prefix"/lib*/pkgconfig)" PKG_CONFIG="pkg-config --static" \
  make -s -C "$root/examples/consumer" BUILD="$work/static-make" "$work/static-make/flow_form" >/dev/null
QT_QPA_PLATFORM=offscreen "$work/static-make/flow_form" --check || fail "the static flow_form built with pkg-config failed"
echo "test-package: static libraries installed and used"

# The same example with the sources as a subproject: the libraries only.
cmake -S "$root/examples/consumer" -B "$work/sub" -G Ninja -DFLOWPANEL_SOURCE_DIR="$root" >/dev/null
targets=$(cmake --build "$work/sub" --target help)
for t in core_tests forms_tests flowapp gallery formtool flow_bench; do
  if grep -q "^$t:" <<<"$targets"; then fail "as a subproject it still builds $t"; fi
done
cmake --build "$work/sub" -j "$jobs" --target plain_flow >/dev/null
echo "test-package: passed"
