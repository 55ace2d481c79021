#!/usr/bin/env bash
# Side-by-side benchmark: our open, frequencies and cross tables against the
# reference package's GET + EXECUTE, FREQUENCIES (40 questions) and CROSSTABS
# (10 pairs with chi-square) on the same synthetic data, whole processes, in
# one interleaved series; medians of RUNS runs (10), wall time and peak memory.
# Usage: compare.sh BUILD [SIZES...]   (sizes default to 100000 1000000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-build}" && pwd)
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(100000 1000000)
runs=${RUNS:-10}
jobs=${JOBS:-4}

bash "$here/install_pspp.sh"
cmake --build "$build" -j "$jobs" --target compare_generate compare_ours > "$build/bench-compare.build.log" 2>&1 ||
  { cat "$build/bench-compare.build.log"; exit 1; }
ours="$build/bench/compare/compare_ours"
timer=/usr/bin/time

# The syntax of the reference package, one file per task.
write_syntax() {
  local dir=$1
  printf "GET FILE='%s/survey.sav'.\nEXECUTE.\n" "$dir" > "$dir/open.sps"
  { printf "GET FILE='%s/survey.sav'.\n" "$dir"; echo "FREQUENCIES /VARIABLES=f1 TO f40."; } > "$dir/freq.sps"
  {
    printf "GET FILE='%s/survey.sav'.\nCROSSTABS" "$dir"
    for p in $(seq 0 9); do printf " /TABLES=f%d BY f%d" $((2 * p + 1)) $((2 * p + 2)); done
    echo " /STATISTICS=CHISQ."
  } > "$dir/cross.sps"
}

# Runs a command once; appends "seconds kilobytes" to the file named first.
measure() {
  local out=$1
  shift
  "$timer" -f "%e %M" -o "$out.last" "$@" > /dev/null 2>> "$out.err" || { echo "failed: $*" >&2; cat "$out.err" >&2; exit 1; }
  cat "$out.last" >> "$out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v c="$2" '{ print $c }' "$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# The chi-square of a pair in the reference package's CSV output.
pspp_chisq() {
  awk -F, -v n="$2" '/Pearson Chi-Square/ { k++; if (k == n) { print $2; exit } }' "$1"
}

for n in "${sizes[@]}"; do
  dir="$build/bench-compare/$n"
  mkdir -p "$dir"
  if [[ ! -s "$dir/survey.sav" || ! -s "$dir/survey.rep" ]]; then
    echo "generating $n observations"
    "$build/bench/compare/compare_generate" "$n" "$dir"
  fi
  write_syntax "$dir"
  rm -f "$dir"/*.times "$dir"/*.times.err
  for r in $(seq 1 "$runs"); do
    for task in open freq cross; do
      measure "$dir/ours-$task.times" "$ours" "$task" "$dir"
      measure "$dir/pspp-$task.times" pspp -o "$dir/pspp-$task.txt" "$dir/$task.sps"
    done
  done
  # In-process figures of one more run of ours, and the chi-square of both.
  "$ours" freq "$dir" > "$dir/ours-freq.out"
  "$ours" cross "$dir" > "$dir/ours-cross.out"
  pspp -O format=csv -o "$dir/pspp-cross.csv" "$dir/cross.sps" > /dev/null

  rep=$(stat -c %s "$dir/survey.rep")
  ouv=$(stat -c %s "$dir/survey.ouv")
  echo
  echo "== $n observations: answers file $rep bytes (record data $((rep - 320))), open answers $ouv bytes; medians of $runs runs"
  printf "%-8s %10s %10s %8s %12s %12s %8s\n" task "ours s" "pspp s" "speed" "ours MB" "pspp MB" "memory"
  for task in open freq cross; do
    ot=$(column "$dir/ours-$task.times" 1); pt=$(column "$dir/pspp-$task.times" 1)
    om=$(column "$dir/ours-$task.times" 2); pm=$(column "$dir/pspp-$task.times" 2)
    printf "%-8s %10s %10s %7sx %12.1f %12.1f %7sx\n" "$task" "$ot" "$pt" "$(ratio "$pt" "$ot")" \
      "$(awk -v k="$om" 'BEGIN { print k / 1024 }')" "$(awk -v k="$pm" 'BEGIN { print k / 1024 }')" "$(ratio "$om" "$pm")"
  done
  om=$(column "$dir/ours-open.times" 2)
  limit=$(awk -v r="$((rep - 320))" 'BEGIN { printf "%.1f", (1.5 * r + 50e6) / 1048576 }')
  echo "open: pspp/ours time $(ratio "$(column "$dir/pspp-open.times" 1)" "$(column "$dir/ours-open.times" 1)")x (target >= 5);" \
    "our peak $(awk -v k="$om" 'BEGIN { printf "%.1f", k / 1024 }') MB against 1.5 x record data + 50 MB = $limit MB"
  grep -h "^open\|^freq\|^cross" "$dir/ours-freq.out" "$dir/ours-cross.out" | sed 's/^/in process: /'
  for k in 1 2; do
    line=$(grep "^chisq" "$dir/ours-cross.out" | sed -n "${k}p")
    echo "chi-square ${line#chisq }   pspp: $(pspp_chisq "$dir/pspp-cross.csv" "$k")"
  done
done
