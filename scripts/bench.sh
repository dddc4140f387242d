#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; each prints its table of ratios at the end.
# Installs what is missing first. Arguments go to the headless benchmark (flow_bench), e.g.
# --max-n=10000 or --benchmark_filter=uniform.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
dir=build/bench
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLOW_BUILD_BENCH=ON \
  -DFLOW_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target flow_bench

"$dir/bench/flow_bench" "$@"
