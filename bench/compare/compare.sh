#!/usr/bin/env bash
# Side-by-side benchmark: the open, the 40 frequency tables and the 10 cross
# tables with chi-square of talvek's reader and of quorin (its non-response
# row and column removed), against the reference package's GET + EXECUTE,
# FREQUENCIES and CROSSTABS on the same synthetic data: its compressed .sav
# (the form users have) with its default workspace, the same in memory (SET
# WORKSPACE large enough not to spill to a temporary file), and the
# uncompressed .sav. Whole processes in one interleaved series, timed to the
# millisecond on the monotonic clock by the process that waits; medians of
# RUNS runs with their min-max range and the median 1-minute load. The 10
# chi-squares of both programs are compared with the package's at full
# precision: a difference fails the run (exit 1). Every measured process runs
# pinned to the same cores, once per set of CORE_SETS (default: one core,
# then all of them; "-" leaves a run unpinned), and the order of the five
# measurements turns by one place each round. A ratio below its target fails
# the run too. Each size runs in each shape of SHAPES (default: "uniform
# realistic": equally likely categories, and skewed categories with wide
# numbers and texts of words; see SyntheticSurvey.h).
# quorin's open reads the questionnaire and leaves the answers on disk: it is
# printed as that, and its open with the first counting pass over every
# answer (the work of the package's GET + EXECUTE) is the one set against the
# package. The package's own start (a syntax with nothing to do) is timed
# beside: below 1 M observations the fixed costs of a process weigh too much
# for the targets, which are judged from 1 M on only. A series whose median load is above the
# machine's cores is marked LOADED and its targets are not judged.
# The data go to COMPARE_DATA (default ~/.cache/suite-bench-compare), outside
# the build folder and the checkout; the programs are built from the checkout
# in a folder of their own there (COMPARE_BUILD), never in the given build
# folder, whose settings (its CMAKE_BUILD_TYPE) the new folder copies.
# Usage: compare.sh BUILD [SIZES...]   (sizes default to 100000 1000000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
given=$(cd "${1:-build}" && pwd)
shift || true
repo=$(cd "$here/../.." && pwd)
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(100000 1000000)
runs=${RUNS:-10}
jobs=${JOBS:-3}
data=${COMPARE_DATA:-${XDG_CACHE_HOME:-$HOME/.cache}/suite-bench-compare}
mkdir -p "$data"
data=$(cd "$data" && pwd)
build=${COMPARE_BUILD:-$data/build}
# The cores this script may use (taskset narrows them): the first alone, then all.
all_cores=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
read -r -a core_sets <<< "${CORE_SETS:-${all_cores%%[-,]*} $all_cores}"
read -r -a shapes <<< "${SHAPES:-uniform realistic}"
# Relative difference of two chi-squares still called equal: the sums run in
# another order, so the last bits may differ.
tolerance=1e-12

bash "$here/install_pspp.sh"
build_type=$(awk -F= '/^CMAKE_BUILD_TYPE:/ { print $2 }' "$given/CMakeCache.txt" 2>/dev/null || true)
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE="${build_type:-Release}" > "$data/configure.log" 2>&1 ||
  { cat "$data/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target compare_generate compare_ours compare_quorin compare_time \
  > "$data/build.log" 2>&1 || { cat "$data/build.log"; exit 1; }
ours="$build/bench/compare/compare_ours"
quorin="$build/bench/compare/compare_quorin"
timer="$build/bench/compare/compare_time"

# The reference package's syntax, one file per task and form: z the
# compressed .sav, m the same in memory, u the uncompressed .sav.
write_syntax() {
  local dir=$1 n=$2 form file workspace
  # Kilobytes: well above the data's size in memory (50 values of 8 bytes).
  workspace=$(( n / 1024 * 50 * 8 * 4 + 65536 ))
  for form in z m u; do
    file="$dir/survey.sav"
    [[ $form == u ]] && file="$dir/survey-plain.sav"
    local head=""
    [[ $form == m ]] && head="SET WORKSPACE=$workspace."$'\n'
    printf "%sGET FILE='%s'.\nEXECUTE.\n" "$head" "$file" > "$dir/open-$form.sps"
    printf "%sGET FILE='%s'.\nFREQUENCIES /VARIABLES=f1 TO f40.\n" "$head" "$file" > "$dir/freq-$form.sps"
    {
      printf "%sGET FILE='%s'.\nCROSSTABS" "$head" "$file"
      for p in $(seq 0 9); do printf " /TABLES=f%d BY f%d" $((2 * p + 1)) $((2 * p + 2)); done
      echo " /STATISTICS=CHISQ."
    } > "$dir/cross-$form.sps"
  done
  # Nothing to do: the package's own start, timed beside the rest.
  echo "SET FORMAT=F8.2." > "$dir/start.sps"
  # The chi-squares with 16 decimals, for the comparison (not timed).
  { echo "SET FORMAT=F40.16."; cat "$dir/cross-z.sps"; } > "$dir/chisq.sps"
}

# Runs a command once under the timer, pinned to $cores ("-": not pinned);
# appends "ms kb load" to the file named first.
measure() {
  local out=$1
  shift
  local pin=()
  [[ $cores == - ]] || pin=(taskset -c "$cores")
  "${pin[@]}" "$timer" "$out" "$@" > /dev/null 2>> "$out.err" || { echo "failed: $*" >&2; cat "$out.err" >&2; exit 1; }
}

# A command pinned as the measured ones are.
pinned() {
  if [[ $cores == - ]]; then "$@"; else taskset -c "$cores" "$@"; fi
}

# One measurement of the round's list: who and task.
measure_one() {
  local who=$1 task=$2 dir=$3
  case $who in
    talvek) measure "$dir/talvek-$task.times" "$ours" "$task" "$dir" ;;
    quorin) measure "$dir/quorin-$task.times" "$quorin" "$task" "$dir" ;;
    quorin-pass) if [[ $task == open ]]; then measure "$dir/quorin-pass-$task.times" "$quorin" openpass "$dir"; fi ;;
    pspp-start) if [[ $task == open ]]; then measure "$dir/pspp-start-$task.times" pspp -o "$dir/pspp-start.txt" "$dir/start.sps"; fi ;;
    pspp-*) measure "$dir/$who-$task.times" pspp -o "$dir/pspp-$task.txt" "$dir/$task-${who#pspp-}.sps" ;;
  esac
}

# Whether ratio a meets target b; prints the miss.
meets() {
  awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "-" && a + 0 >= b + 0) }' && return 0
  echo "TARGET MISSED: $3: $1 x, target >= $2 x"
  return 1
}

# "median min max" of a column of a times file.
stats() {
  awk -v c="$2" '{ print $c }' "$1" | sort -g |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR] }'
}
median() { stats "$1" "$2" | awk '{ print $1 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# One line of the table: who, median ms (min-max), peak MiB (min-max), load.
row() {
  local file=$1 label=$2
  read -r t tmin tmax < <(stats "$file" 1)
  read -r m mmin mmax < <(stats "$file" 2)
  printf "  %-26s %9.1f (%7.1f-%7.1f) %8.1f (%6.1f-%6.1f) %6.2f\n" "$label" "$t" "$tmin" "$tmax" \
    "$(awk -v k="$m" 'BEGIN { print k / 1024 }')" "$(awk -v k="$mmin" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$mmax" 'BEGIN { print k / 1024 }')" "$(median "$file" 3)"
}

# The chi-squares of the package's CSV output, in order.
pspp_chisq() { awk -F, '/^Pearson Chi-Square/ { print $2 }' "$1"; }

# Compares a program's "chisq A B value ..." lines with the package's values;
# prints the verdict, returns 1 on any difference.
compare_chisq() {
  local who=$1 ours_out=$2 pspp_values=$3
  awk -v who="$who" -v tol="$tolerance" '
    NR == FNR { ref[++n] = $1; next }
    /^chisq / { k++; name[k] = $2 " x " $3; val[k] = $4 }
    END {
      equal = 0; worst = 0
      for (i = 1; i <= 10; i++) {
        a = val[i] + 0; b = ref[i] + 0
        d = (a > b ? a - b : b - a) / (b > 0 ? b : 1)
        if (d > worst) worst = d
        if (i <= k && i <= n && d <= tol) equal++
        else printf "CHI-SQUARE DIFFERS: %s %s: %s, reference package: %s\n", who, name[i], val[i], ref[i]
      }
      printf "chi-square (%s): %d of 10 equal to PSPP (largest relative difference %.1e, tolerance %s)\n", who, equal, worst, tol
      exit equal == 10 ? 0 : 1
    }' "$pspp_values" "$ours_out"
}

status=0
missed=0
for cores in "${core_sets[@]}"; do
for shape in "${shapes[@]}"; do
for n in "${sizes[@]}"; do
  dir="$data/$n"
  [[ $shape == uniform ]] || dir="$data/$shape-$n"
  mkdir -p "$dir"
  if [[ ! -s "$dir/survey.sav" || ! -s "$dir/survey-plain.sav" || ! -s "$dir/survey.rep" ]]; then
    echo "generating $n observations ($shape) in $dir"
    "$build/bench/compare/compare_generate" "$n" "$dir" "$shape"
  fi
  write_syntax "$dir" "$n"
  rm -f "$dir"/*.times "$dir"/*.times.err
  order=(talvek pspp-z quorin pspp-m quorin-pass pspp-u pspp-start)
  for r in $(seq 1 "$runs"); do
    # Each round starts one place further down the list: no side always runs first.
    shift_by=$(( (r - 1) % ${#order[@]} ))
    round=("${order[@]:$shift_by}" "${order[@]:0:$shift_by}")
    for task in open freq cross; do
      for who in "${round[@]}"; do
        measure_one "$who" "$task" "$dir"
      done
    done
  done
  # In-process figures of one more run of each program, and the chi-squares.
  pinned "$ours" freq "$dir" > "$dir/talvek-freq.out"
  pinned "$ours" cross "$dir" > "$dir/talvek-cross.out"
  pinned "$quorin" freq "$dir" > "$dir/quorin-freq.out"
  pinned "$quorin" cross "$dir" > "$dir/quorin-cross.out"
  pspp -O format=csv -o "$dir/pspp-chisq.csv" "$dir/chisq.sps" > /dev/null
  pspp_chisq "$dir/pspp-chisq.csv" > "$dir/pspp-chisq.values"

  rep=$(stat -c %s "$dir/survey.rep")
  records=$((rep - 320))
  echo
  echo "== $n observations, $shape shape, cores $cores (nproc $(nproc)): answers file $rep bytes (record data $records), open answers $(stat -c %s "$dir/survey.ouv") bytes," \
    ".sav $(stat -c %s "$dir/survey.sav") bytes compressed, $(stat -c %s "$dir/survey-plain.sav") uncompressed;" \
    "medians of $runs interleaved runs"
  printf "  %-26s %9s %17s %8s %15s %6s\n" "" "ms" "(min-max)" "peak MiB" "(min-max)" "load"
  for task in open freq cross; do
    echo "$task:"
    row "$dir/talvek-$task.times" "talvek"
    if [[ $task == open ]]; then
      row "$dir/quorin-$task.times" "quorin, answers on disk"
      row "$dir/quorin-pass-$task.times" "quorin, open + first pass"
    else
      row "$dir/quorin-$task.times" "quorin"
    fi
    row "$dir/pspp-z-$task.times" "pspp, compressed .sav"
    row "$dir/pspp-m-$task.times" "pspp, same, in memory"
    row "$dir/pspp-u-$task.times" "pspp, uncompressed .sav"
    if [[ $task == open ]]; then row "$dir/pspp-start-$task.times" "pspp's start, nothing to do"; fi
  done
  echo
  # Targets hold for the runs the package's start does not fill, on a machine
  # whose load leaves the cores to the run.
  judged=1
  load_median=$(median "$dir/talvek-open.times" 3)
  if awk -v l="$load_median" -v n="$(nproc)" 'BEGIN { exit !(l > n) }'; then
    echo "LOADED: median load $load_median above the machine's $(nproc) cores: the ratios are shown, the targets not judged"
    judged=0
  fi
  if [[ $n -lt 1000000 ]]; then
    echo "no targets below 1000000 observations: the fixed costs of a process (the package's start with nothing to do" \
      "$(median "$dir/pspp-start-open.times" 1) ms, the suite's own start) weigh too much there; the ratios are for information"
    judged=0
  fi
  for task in open freq cross; do
    pz=$(median "$dir/pspp-z-$task.times" 1); pm=$(median "$dir/pspp-m-$task.times" 1); pu=$(median "$dir/pspp-u-$task.times" 1)
    whos=(talvek quorin)
    if [[ $task == open ]]; then whos=(talvek quorin-pass); fi
    for who in "${whos[@]}"; do
      t=$(median "$dir/$who-$task.times" 1)
      target="(targets: >= 10 x default, >= 4 x in memory)"
      [[ $task == open ]] && target="(target: >= 10 x compressed)"
      echo "$task, $who: $(ratio "$pz" "$t") x pspp compressed, $(ratio "$pm" "$t") x in memory," \
        "$(ratio "$pu" "$t") x uncompressed $target"
      [[ $judged -eq 1 ]] || continue
      meets "$(ratio "$pz" "$t")" 10 "$n $shape, cores $cores, $task, $who against pspp compressed" || missed=1
      [[ $task == open ]] || meets "$(ratio "$pm" "$t")" 4 "$n $shape, cores $cores, $task, $who against pspp in memory" || missed=1
    done
  done
  om=$(median "$dir/talvek-open.times" 2)
  limit=$(awk -v r="$records" 'BEGIN { printf "%.1f", (1.2 * r + 20e6) / 1048576 }')
  verdict=$(awk -v k="$om" -v l="$limit" 'BEGIN { print k / 1024 <= l ? "within" : "OVER" }')
  echo "memory, talvek open: peak $(awk -v k="$om" 'BEGIN { printf "%.1f", k / 1024 }') MiB," \
    "$verdict 1.2 x record data + 20 MB = $limit MiB; quorin with its first pass $(awk -v k="$(median "$dir/quorin-pass-open.times" 2)" 'BEGIN { printf "%.1f", k / 1024 }') MiB"
  grep -h "^open\|^freq\|^cross" "$dir/talvek-freq.out" "$dir/talvek-cross.out" | sed 's/^/in process, talvek: /'
  grep -h "^open\|^freq\|^cross" "$dir/quorin-freq.out" "$dir/quorin-cross.out" | sed 's/^/in process, quorin: /'
  # The 40 tables' counts of the two programs, category by category.
  if diff <(grep '^count ' "$dir/talvek-freq.out") <(grep '^count ' "$dir/quorin-freq.out") > "$dir/counts.diff"; then
    echo "frequency counts: talvek's and quorin's equal ($(grep -c '^count ' "$dir/talvek-freq.out") categories)"
  else
    echo "FREQUENCY COUNTS DIFFER between talvek and quorin: see $dir/counts.diff"
    status=1
  fi
  compare_chisq talvek "$dir/talvek-cross.out" "$dir/pspp-chisq.values" || status=1
  compare_chisq quorin "$dir/quorin-cross.out" "$dir/pspp-chisq.values" || status=1
done
done
done
[[ $status -eq 0 ]] || echo "bench-compare: FAILED: chi-squares or counts differ (see above)" >&2
[[ $missed -eq 0 ]] || { echo "bench-compare: FAILED: a ratio missed its target (see above)" >&2; status=1; }
exit "$status"
