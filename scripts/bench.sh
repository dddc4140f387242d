#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them, each printing its table of ratios from its
# own run: the headless flow pass with its scale rows (continued against whole passes, the
# pass against Qt's example loop over rectangles and the floor, model moves against the pass;
# flow_bench), reading definitions of 1e3 to 1e6 buttons as formtool's check and layout do
# (read_bench, linear within 1.5x per decade), re-layout through the Qt backend on Qt's
# offscreen platform (flow_qt_bench, with the resize of a scrolling form that moves only what
# can be seen), and the program's start-up to its first shown frame on a private virtual X
# server against a bare Qt window and a plain Qt window with the same eight buttons
# (first_frame, median of STARTUP_RUNS runs each, default 15), with the share of start-up spent
# in our code (startup_phases: reading the definition, creating the components); and the Qt
# flow layout's setGeometry against Qt's example flow layout, a grid layout and a bare
# setGeometry loop (qtflow_bench); and FlowView and QListView's icon mode against GTK 4's
# GtkGridView on the same X server (flowview_bench's page scroll and width change with paint,
# on xcb, and gridview_bench with GTK's cairo renderer; the ratios from bench/gtk/ratios.py).
# Installs what is missing first. Arguments go to flow_bench, e.g. --max-n=10000 or
# --benchmark_filter=uniform.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build bench
dir=build/bench
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLOW_BUILD_BENCH=ON \
  -DFLOW_BUILD_TESTS=OFF >/dev/null
# At most six jobs: the machine is shared.
cmake --build "$dir" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target flow_bench read_bench \
  flow_qt_bench first_frame bare_qt_window qt_buttons_window flowapp startup_phases qtflow_bench \
  flowview_bench gridview_bench

echo "== Headless flow pass"
"$dir/bench/flow_bench" "$@"

echo
echo "== Reading definitions"
"$dir/bench/reading/read_bench"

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
  "$dir/bench/startup/buttons/qt_buttons_window" | tee "$runtime/first_frame.txt"

echo
echo "== Our share of start-up (medians of ${STARTUP_RUNS:-15} runs, ms)"
for ((i = 0; i < ${STARTUP_RUNS:-15}; i++)); do
  XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$dir/bench/startup/phases/startup_phases"
done >"$runtime/phases.txt"
# The program's median to its first frame, process start included, from first_frame above.
frame=$(awk '/^ *median/ {print $2; exit}' "$runtime/first_frame.txt")
awk -v frame="$frame" '
  function median(col,   n, i, j, t, v) {
    n = 0
    for (i = 1; i <= NR; i++) v[++n] = rows[i, col]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  { for (c = 1; c <= 5; c++) rows[NR, c] = $c }
  END {
    qt = median(1); rd = median(2); cr = median(3); sh = median(4); tot = median(5)
    printf "window system start %.2f, reading the definition %.3f, creating the components (first pass and scaling included) %.3f, show to first paint %.2f, main to first paint %.2f\n", qt, rd, cr, sh, tot
    printf "our code: %.3f ms = %.2f%% of main to first paint", rd + cr, 100 * (rd + cr) / tot
    if (frame > 0) printf ", %.2f%% of the start-up to the first frame (%.1f ms)", 100 * (rd + cr) / frame, frame
    printf "\n"
  }' "$runtime/phases.txt"

echo
echo "== FlowView and QListView against GtkGridView, on the same X server"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$dir/bench/qtflow/flowview_bench" \
  --benchmark_filter='^(scroll|reflow|reflowpaint|uniformpaint)/' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_out="$runtime/flowview.json" \
  --benchmark_out_format=json >"$runtime/flowview.txt"
XDG_RUNTIME_DIR=$runtime GDK_BACKEND=x11 GSK_RENDERER=cairo NO_AT_BRIDGE=1 \
  "$dir/bench/gtk/gridview_bench" --benchmark_out="$runtime/gridview.json" \
  --benchmark_out_format=json 2>/dev/null | grep '^GtkGridView'
python3 bench/gtk/ratios.py "$runtime/flowview.json" "$runtime/gridview.json"
