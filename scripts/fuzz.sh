#!/usr/bin/env bash
# Builds the fuzz drivers with clang, libFuzzer, ASan and UBSan, then runs each
# for a set time from the seeds our writers make and the reproducers.
# Usage: scripts/fuzz.sh BUILD_FOLDER SECONDS_PER_DRIVER JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${3:-4}
if ! command -v clang++ >/dev/null; then
  echo "make fuzz needs clang and its fuzzer runtime (Debian: clang, libclang-rt-14-dev)" >&2
  exit 1
fi
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSUITE_FUZZ=ON > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target fuzz_all
status=0
for seeds in "$build"/tests/fuzz/fuzz_*_seeds; do
  name=$(basename "$seeds" _seeds)
  corpus="$build/corpus/${name#fuzz_}"
  artifacts="$build/artifacts/${name#fuzz_}/"
  mkdir -p "$corpus" "$artifacts"
  "$seeds" --write-seeds "$corpus" > /dev/null
  cp tests/fixtures/hostile/* "$corpus"/ 2>/dev/null || true
  echo "== $name for ${seconds}s"
  if ! "$build/tests/fuzz/$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$artifacts" -print_final_stats=1 2> "$build/$name.log"; then
    echo "$name found a fault: see $build/$name.log and $artifacts" >&2
    status=1
  fi
  tail -n 3 "$build/$name.log"
done
exit $status
