#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its ratio against a reference measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# with Qt: the windows' benchmarks build the program's library too
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BENCH=ON -DVEX_NO_QT=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target vexbench
build-bench/bench/vexbench "$@"
