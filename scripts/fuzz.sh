#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for SECONDS (default 60),
# JOBS at a time (default: the number of processors). The corpus grows in fuzz-corpus/<target>.
#   scripts/fuzz.sh [SECONDS] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(search_replace url_decode six_bit ini_text command_line)
jobs=${JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNIMBIX_CORE_ONLY=ON -DNIMBIX_BUILD_TESTS=OFF -DNIMBIX_BUILD_BENCH=OFF \
  -DNIMBIX_BUILD_FUZZERS=ON -DNIMBIX_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-fuzz

mkdir -p fuzz-corpus
status=0
run() {
  local target=$1
  mkdir -p "fuzz-corpus/$target"
  if build-fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
       -artifact_prefix="fuzz-corpus/$target-" "fuzz-corpus/$target" "fuzz/seeds/$target" \
       >"fuzz-corpus/$target.log" 2>&1; then
    echo "fuzz_$target: no finding in ${seconds}s, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "fuzz-corpus/$target.log" | grep -o '[0-9]*$') runs"
  else
    echo "fuzz_$target: FINDING, see fuzz-corpus/$target.log"
    return 1
  fi
}
running=0
pids=()
for t in "${targets[@]}"; do
  run "$t" & pids+=($!)
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
for _ in $(seq "$running"); do wait -n || status=1; done
exit $status
