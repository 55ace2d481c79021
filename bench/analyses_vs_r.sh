#!/usr/bin/env bash
# The moving-centres classification against R's Lloyd k-means, both on one
# core: the 5 criteria of the classification benchmark (1,000,000
# observations, those without a missing value kept), 6 classes from the same
# start (the observations our random start draws). Ours: the time of the
# iterations per iteration (bench_analysis_classes); R: the time of kmeans()
# per iteration it made. Rounds alternate the order; the load is printed with
# each round, then the median ratio (R's time per iteration over ours), and
# the exit status is 1 when it is under 2.
# Usage: bench/analyses_vs_r.sh [build folder]; BENCH_CORE (default 0) and
# BENCH_ROUNDS (default 3).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$repo/$build" ;; esac
core=${BENCH_CORE:-0}
rounds=${BENCH_ROUNDS:-3}
command -v Rscript > /dev/null || { echo "Rscript is needed (package r-base-core)" >&2; exit 2; }
cmake --build "$build" -j "${JOBS:-3}" --target bench_analysis_classes > /dev/null

work=$(mktemp -d /tmp/analyses-vs-r.XXXXXX)
trap 'rm -rf "$work"' EXIT
cat > "$work/kmeans.R" << 'EOF'
folder <- commandArgs(TRUE)[1]
x <- matrix(readBin(file.path(folder, "criteria.bin"), "double", n = 5e6), ncol = 5, byrow = TRUE)
complete <- rowSums(x == 32767) == 0
starts <- cumsum(complete)[scan(file.path(folder, "starts.txt"), quiet = TRUE)]
x <- x[complete, ]
t <- system.time(fit <- kmeans(x, centers = x[starts, ], iter.max = 100, algorithm = "Lloyd"))[["elapsed"]]
cat(sprintf("%.3f %d %d\n", 1000 * t / fit$iter, fit$iter, nrow(x)))
EOF

ours()
{
    BENCH_KMEANS_EXPORT="$work" taskset -c "$core" "$build/bench/bench_analysis_classes" \
        --benchmark_filter=BM_MovingCentresIterations 2>&1 |
        sed -n 's/.*iterations=\([0-9.]*\) ms_per_iteration=\([0-9.]*\).*/\2 \1/p'
}
theirs() { taskset -c "$core" Rscript "$work/kmeans.R" "$work"; }

ours > /dev/null # writes the data and the start for R
ratios=()
for r in $(seq 1 "$rounds"); do
    load=$(cut -d' ' -f1 /proc/loadavg)
    if [ $((r % 2)) -eq 1 ]; then
        read -r q qi <<< "$(ours)"
        read -r R Ri Rn <<< "$(theirs)"
    else
        read -r R Ri Rn <<< "$(theirs)"
        read -r q qi <<< "$(ours)"
    fi
    ratio=$(awk -v a="$R" -v b="$q" 'BEGIN { printf "%.2f", a / b }')
    ratios+=("$ratio")
    printf 'round %d, core %s, load %s: ours %s ms per iteration (%s iterations), R %s ms (%s iterations, %s rows): R / ours %s\n' \
        "$r" "$core" "$load" "$q" "$qi" "$R" "$Ri" "$Rn" "$ratio"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "moving centres, median R / ours: $median (target >= 2)"
awk -v m="$median" 'BEGIN { exit !(m >= 2) }'
