#!/usr/bin/env bash
# Builds the fuzz drivers with clang, libFuzzer, ASan and UBSan, then runs each
# for a set time from the seeds our writers make and the reproducers, and
# prints the runs and the faults (crashes, hangs, leaks, memory) per driver.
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
# Fork mode: each driver runs in child processes, so that a run goes on past
# its first fault; every fault leaves an artifact, counted below.
printf '%-24s %12s %8s\n' driver runs faults > "$build/fuzz-summary.txt"
status=0
for seeds in "$build"/tests/fuzz/fuzz_*_seeds; do
  name=$(basename "$seeds" _seeds)
  corpus="$build/corpus/${name#fuzz_}"
  artifacts="$build/artifacts/${name#fuzz_}/"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  # Writing the seeds is no fuzzing: the font library's caches left at exit are not
  # the driver's faults, and would end the whole run before the driver.
  ASAN_OPTIONS=detect_leaks=0 "$seeds" --write-seeds "$corpus" > /dev/null
  cp tests/fixtures/hostile/* "$corpus"/ 2>/dev/null || true
  echo "== $name for ${seconds}s"
  "$build/tests/fuzz/$name" "$corpus" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts" \
    -print_final_stats=1 > "$build/$name.log" 2>&1 || true
  # The last progress line of the fork mode gives the runs: "#N ... oom/timeout/crash: a/b/c".
  runs=$(grep -oE '^#[0-9]+' "$build/$name.log" | tail -n 1 | tr -d '#')
  faults=$(find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-24s %12s %8s\n' "${name#fuzz_}" "${runs:-0}" "$faults" | tee -a "$build/fuzz-summary.txt"
  if [ "$faults" -gt 0 ]; then
    echo "$name found $faults fault(s): see $build/$name.log and $artifacts" >&2
    status=1
  fi
done
cat "$build/fuzz-summary.txt"
exit $status
