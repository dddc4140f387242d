#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build gui
jobs=$(nproc)

cmake --preset debug
cmake --build --preset debug -j "$jobs"
fuzz/run.sh
ctest --preset debug -j "$jobs"
