#!/usr/bin/env bash
# Everything a clean checkout needs to prove itself: dependencies, the core-only build and its
# tests (the logic never needs Qt), a short run of every fuzz target, then the full build and
# every test. The last lines are the test runner's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

./scripts/install-deps.sh

echo "== core-only build (no Qt, no platform code)"
cmake -S . -B build-core -G Ninja -DNIMBIX_CORE_ONLY=ON -DNIMBIX_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-core -j "$jobs"
ctest --test-dir build-core -j "$jobs" --output-on-failure | tail -n 3

echo "== fuzz targets, short run"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DNIMBIX_CORE_ONLY=ON \
  -DNIMBIX_BUILD_TESTS=OFF -DNIMBIX_BUILD_BENCH=OFF -DNIMBIX_BUILD_FUZZERS=ON \
  -DNIMBIX_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz -j "$jobs" --output-on-failure | tail -n 3

echo "== full build and every test"
cmake -S . -B build -G Ninja -DNIMBIX_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure
