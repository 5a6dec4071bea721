#!/usr/bin/env bash
# Sets up a fresh machine, builds Nimbix and runs it. Until the desktop application exists this
# runs the smoke test of the build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
ctest --test-dir build -L smoke --output-on-failure
