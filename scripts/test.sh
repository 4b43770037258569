#!/usr/bin/env bash
# Every test: the main build, the Qt-free libraries again under ASan+UBSan, and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)

scripts/install-deps.sh

echo "== main build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
(cd build && ctest --output-on-failure -j "$JOBS")

echo "== core and fits under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DVEX_NO_QT=ON -DVEX_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$JOBS")

echo "== fuzz targets (${VEX_FUZZ_SECONDS:-20} s each)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DVEX_NO_QT=ON -DVEX_FUZZ=ON -DVEX_FUZZ_SECONDS="${VEX_FUZZ_SECONDS:-20}" >/dev/null
cmake --build build-fuzz -j "$JOBS"
(cd build-fuzz && ctest --output-on-failure -L fuzz -j "$JOBS")
