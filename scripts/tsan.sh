#!/usr/bin/env bash
# Builds talvek and the study server's tests with ThreadSanitizer in a build
# folder of its own, then runs the real server met at once by its first
# respondents (the sample study, 2 respondents, 20 starts), the tests that
# build one study's pages from several workers and the one that draws from
# several threads. Fails on any report, and prints where each was.
# Usage: scripts/tsan.sh BUILD_FOLDER JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tsan}
jobs=${2:-4}
mkdir -p "$build"
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DSUITE_TSAN=ON > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
# Only what the run needs: the whole tree under the sanitizer costs an hour of CPU.
cmake --build "$build" -j "$jobs" --target talvek test_web_server test_web_study test_ui
reports="$build/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"
# Each process (the tests, every server they start) writes its reports to a
# file of its own; the servers get these options from the tests.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan-system-libraries.supp:log_path=$reports/report:halt_on_error=0:history_size=4${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
failed=0
"$build/tests/web/server/test_web_server" --gtest_filter='FirstRespondents.*/Two' || failed=1
"$build/tests/web/study/test_web_study" --gtest_filter='ParallelRespondents.*:SharedPages.*' || failed=1
"$build/tests/ui/test_ui" --gtest_filter='DrawingTest.ThreadsShare*' || failed=1
count=$( (cat "$reports"/report.* 2>/dev/null || true) | grep -c '^WARNING: ThreadSanitizer' || true)
echo "ThreadSanitizer: $count reports"
if [ "$count" -gt 0 ]; then
  (cat "$reports"/report.* 2>/dev/null || true) | grep '^SUMMARY: ThreadSanitizer' | sort | uniq -c | sort -rn
  echo "The reports are in $reports/"
  failed=1
fi
exit "$failed"
