#!/usr/bin/env bash
# Builds the fuzz drivers with clang, libFuzzer, ASan and UBSan, then runs each
# for a set time from the seeds our writers make and the reproducers, and
# prints the runs and the faults (crashes, hangs, leaks, memory) per driver.
# Usage: scripts/fuzz.sh BUILD_FOLDER SECONDS_PER_DRIVER JOBS [DRIVERS_AT_ONCE]
# (FUZZ_DRIVERS="que rep" runs only those drivers; 0 seconds builds them only,
# as CI does, so that the drivers keep building with the clang named here:
# in BUILD_FOLDER-check, without the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${3:-4}
at_once=${4:-1}
if ! command -v clang++ >/dev/null; then
  echo "make fuzz needs clang and its fuzzer runtime (Debian: clang, libclang-rt-14-dev)" >&2
  exit 1
fi
# Built only: a folder of its own, configured without the sanitizers.
build_only=OFF
if [ "$seconds" = 0 ]; then
  build_only=ON
  build="$build-check"
fi
mkdir -p "$build"
# Leaks the sanitizer reports of memory it cannot follow in third-party
# libraries (each line says why); the seed writers and the drivers alike.
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSUITE_FUZZ=ON \
  -DSUITE_FUZZ_BUILD_ONLY=$build_only > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target fuzz_all
if [ "$seconds" = 0 ]; then
  echo "fuzz drivers built in $build"
  exit 0
fi
# Fork mode: each driver runs in child processes, so that a run goes on past
# its first fault; every fault leaves an artifact, counted below.
run_driver() {
  local name=$1
  local seeds="$build/tests/fuzz/${name}_seeds"
  local corpus="$build/corpus/${name#fuzz_}"
  local artifacts="$build/artifacts/${name#fuzz_}/"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  "$seeds" --write-seeds "$corpus" > /dev/null
  cp tests/fixtures/hostile/* "$corpus"/ 2>/dev/null || true
  echo "== $name for ${seconds}s"
  "$build/tests/fuzz/$name" "$corpus" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts" \
    -print_final_stats=1 > "$build/$name.log" 2>&1 || true
  # The last progress line of the fork mode gives the runs: "#N ... oom/timeout/crash: a/b/c".
  local runs faults
  runs=$(grep -oE '^#[0-9]+' "$build/$name.log" | tail -n 1 | tr -d '#')
  faults=$(find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-24s %12s %8s\n' "${name#fuzz_}" "${runs:-0}" "$faults" > "$build/$name.summary"
  cat "$build/$name.summary"
  if [ "$faults" -gt 0 ]; then
    echo "$name found $faults fault(s): see $build/$name.log and $artifacts" >&2
  fi
}

# Every driver, or those named in FUZZ_DRIVERS (without the fuzz_ prefix).
drivers=()
for seeds in "$build"/tests/fuzz/fuzz_*_seeds; do
  name=$(basename "$seeds" _seeds)
  if [ -z "${FUZZ_DRIVERS:-}" ] || [[ " $FUZZ_DRIVERS " == *" ${name#fuzz_} "* ]]; then
    drivers+=("$name")
  fi
done
# Up to AT_ONCE drivers side by side (each is one process at a time).
running=0
for name in "${drivers[@]}"; do
  rm -f "$build/$name.summary"
  if [ "$running" -ge "$at_once" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_driver "$name" &
  running=$((running + 1))
done
wait || true
printf '%-24s %12s %8s\n' driver runs faults > "$build/fuzz-summary.txt"
status=0
for name in "${drivers[@]}"; do
  cat "$build/$name.summary" >> "$build/fuzz-summary.txt" 2>/dev/null || status=1
  faults=$(awk '{print $3}' "$build/$name.summary" 2>/dev/null || echo 1)
  [ "${faults:-1}" -eq 0 ] || status=1
done
cat "$build/fuzz-summary.txt"
exit $status
