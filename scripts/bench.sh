#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them, each printing its table of ratios from its
# own run: the headless flow pass (flow_bench), re-layout through the Qt backend on Qt's
# offscreen platform (flow_qt_bench), and the program's start-up to its first shown frame on
# a private virtual X server against a bare Qt window and a plain Qt window with the same
# eight buttons (first_frame, median of STARTUP_RUNS runs each, default 15); and the Qt flow
# layout's setGeometry against Qt's example flow layout, a grid layout and a bare setGeometry
# loop (qtflow_bench).
# Installs what is missing first. Arguments go to flow_bench, e.g. --max-n=10000 or
# --benchmark_filter=uniform.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build bench
dir=build/bench
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLOW_BUILD_BENCH=ON \
  -DFLOW_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target flow_bench flow_qt_bench first_frame \
  bare_qt_window qt_buttons_window flowapp qtflow_bench

echo "== Headless flow pass"
"$dir/bench/flow_bench" "$@"

source scripts/x11-session.sh
x11_session 1024x768x24

echo
echo "== Re-layout through the Qt backend"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen "$dir/bench/qt/flow_qt_bench"

echo
echo "== The Qt flow layout's setGeometry"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen "$dir/bench/qtflow/qtflow_bench"

echo
echo "== Start-up to the first shown frame"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$dir/bench/startup/first_frame" \
  "${STARTUP_RUNS:-15}" "$dir/app/flowapp" "$dir/bench/startup/bare/bare_qt_window" \
  "$dir/bench/startup/buttons/qt_buttons_window"
