#!/usr/bin/env bash
# Builds and starts the program. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build gui
cmake --preset release
cmake --build --preset release -j "$(nproc)"
exec build/release/tests/core/core_tests --gtest_brief=1
