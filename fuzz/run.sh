#!/usr/bin/env bash
# Runs each fuzz target over its committed seed corpus for a bounded number of inputs (or
# seconds). Fails when a target crashes, hangs, leaks or breaks a round trip; the input that
# did it is kept in BUILD_DIR/fuzz-artifacts/.
#
#   fuzz/run.sh                      configure + build build/fuzz with clang, 20000 inputs per target
#   fuzz/run.sh --seconds 600        the long run: ten minutes per target
#   fuzz/run.sh --runs N --build-dir DIR --no-build --target NAME   (NAME: binary_reader,
#                                    text_parser, component_reader, component_writer, flow_layout,
#                                    flow_view)
#
# flow_view (a FlowView checked against a new view at every check) takes a fifth of the inputs.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build/fuzz"
runs=20000
seconds=""
build=1
targets=(binary_reader text_parser component_reader)
# component_writer: component trees built in code from the input's steps, written and read back.
# Each input builds, writes and reads a whole form (some 5 ms): its bounded run takes a tenth of
# the inputs.
targets+=(component_writer)
# flow_layout: byte-coded operations on a Qt FlowLayout in a window, on the offscreen platform.
# Its inputs each reach a few thousand counters: the entropic schedule's bookkeeping of them
# took half the time of a run, and the plain schedule covers more in a bounded run.
targets+=(flow_layout)
# flow_view: byte-coded model and view operations on a FlowView, each input's view compared
# with a new view of a copy of its model.
targets+=(flow_view)
declare -A runs_divisor=([component_writer]=10 [flow_view]=5)
declare -A options=([flow_layout]="-entropic=0")

while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --build-dir) build_dir="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    --target) targets=("$2"); shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "run.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done

if [[ $build == 1 ]]; then
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DFLOW_BUILD_FUZZ=ON -DFLOW_BUILD_TESTS=OFF -DFLOW_WITH_QT=OFF >/dev/null
  # Quiet unless the build fails, which then says why.
  if ! build_log=$(cmake --build "$build_dir" --target "${targets[@]/#/fuzz_}" 2>&1); then
    echo "$build_log" | grep -E 'error|FAILED' >&2 || echo "$build_log" | tail -n 30 >&2
    echo "run.sh: the fuzz targets do not build" >&2
    exit 1
  fi
fi

# A bounded run uses a fixed seed so that the test suite gives the same verdict every time;
# a timed run explores afresh.
bound_for() {
  if [[ -n $seconds ]]; then
    echo "-max_total_time=$seconds"
  else
    echo "-runs=$(( (runs + ${runs_divisor[$1]:-1} - 1) / ${runs_divisor[$1]:-1} )) -seed=${FUZZ_SEED:-1}"
  fi
}
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for target in "${targets[@]}"; do
  binary="$build_dir/fuzz/fuzz_$target"
  if [[ ! -x $binary ]]; then
    echo "run.sh: $binary is missing (build with -DFLOW_BUILD_FUZZ=ON and clang)" >&2
    exit 2
  fi
  # New inputs go to a scratch corpus; the committed seeds are only read.
  mkdir -p "$work/$target"
  log="$work/$target.log"
  # A target whose input is a program of steps rather than a definition has no dictionary.
  dict=()
  [[ -f $source_dir/fuzz/$target.dict ]] && dict=(-dict="$source_dir/fuzz/$target.dict")
  read -r -a bound <<<"$(bound_for "$target")"
  read -r -a extra <<<"${options[$target]:-}"
  # Qt's own leaks at exit are those the sanitizer build suppresses.
  if QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$source_dir/tests/lsan.supp" \
      "$binary" "${bound[@]}" "${extra[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "${dict[@]}" -artifact_prefix="$artifacts/$target-" \
      "$work/$target" "$source_dir/fuzz/corpus/$target" >"$log" 2>&1; then
    runs_done=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
    echo "fuzz $target: ok, ${runs_done:-?} inputs, ${coverage:-cov: ?}, $(find "$work/$target" -type f | wc -l) new corpus entries"
  else
    status=1
    echo "fuzz $target: FAILED" >&2
    grep -E 'ERROR|SUMMARY|round trip broken|invariant broken|Test unit written|deadly signal|timeout' "$log" >&2 || tail -n 30 "$log" >&2
  fi
done
exit $status
