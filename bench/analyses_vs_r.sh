#!/usr/bin/env bash
# Four analyses against base R, both on one core, on the same data (each
# benchmark writes its answers for R when BENCH_R_EXPORT / BENCH_KMEANS_EXPORT
# name a folder):
#   moving centres: the 5 criteria of the classification benchmark
#     (1,000,000 observations, those without a missing value kept), 6 classes
#     from the same start (the observations our random start draws); ours the
#     time of the iterations per iteration, its copy of the criteria included
#     (bench_analysis_classes); R's kmeans(algorithm = "Lloyd") per iteration
#     without its fixed costs: the difference between 100 iterations and as
#     many as ours, over the difference of iterations (the time per
#     iteration of a run as long as ours is printed beside it);
#   regression: the first of 11 numerics on the 10 others (1,000,000
#     observations, about 3 % without answer each), R's lm();
#   table of means: 8 numerics by a 12-category question, R's tapply() means;
#   principal components: 20 numerics × 1,000,000, R's cor() and eigen();
#   numeric classes: one numeric question of 1,000,000 observations (about
#     3 % without answer), ours read from the answers, ordered, in 6 classes
#     with their counts, the value list and the summary with quartiles and
#     deciles; R's sort(), quantile() and table(cut(, 6)) of the values.
# Rounds alternate the order of ours and R's; the load is printed with each
# round, then each analysis's median ratio (R's time over ours) and median
# time. The exit status is 1 when a ratio is under 2 or a time of ours over
# its target (regression 500 ms, means 130 ms, components 1500 ms).
# Usage: bench/analyses_vs_r.sh [build folder]; BENCH_CORE (default the
# first core the script may run on),
# BENCH_ROUNDS (default 3), BENCH_ANALYSES (default "kmeans regression means
# components classes").
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$repo/$build" ;; esac
# The first core this script may use (taskset narrows them), unless given.
allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
core=${BENCH_CORE:-${allowed%%[-,]*}}
rounds=${BENCH_ROUNDS:-3}
analyses=${BENCH_ANALYSES:-kmeans regression means components classes}
command -v Rscript > /dev/null || { echo "Rscript is needed (package r-base-core)" >&2; exit 2; }
cmake --build "$build" -j "${JOBS:-3}" --target bench_analysis_classes bench_analysis_regression \
    bench_analysis_means bench_analysis_factor > /dev/null

work=$(mktemp -d /tmp/analyses-vs-r.XXXXXX)
trap 'rm -rf "$work"' EXIT
# Each R script prints its time in ms (then what describes the run).
cat > "$work/kmeans.R" << 'R'
folder <- commandArgs(TRUE)[1]
ours <- as.integer(commandArgs(TRUE)[2]) # our iteration count
x <- matrix(readBin(file.path(folder, "criteria.bin"), "double", n = 5e6), ncol = 5, byrow = TRUE)
complete <- rowSums(x == 32767) == 0
starts <- cumsum(complete)[scan(file.path(folder, "starts.txt"), quiet = TRUE)]
x <- x[complete, ]
# Lloyd does not settle here within 100 iterations (the warning says so);
# fit$iter then says one more than it made.
lloyd <- function(most) {
    t <- system.time(fit <- suppressWarnings(kmeans(x, centers = x[starts, ], iter.max = most, algorithm = "Lloyd")))
    c(t[["elapsed"]], min(fit$iter, most))
}
short <- lloyd(ours)
long <- lloyd(100)
# The time of an iteration alone: R's fixed costs (the copy for .C, the
# final sums of squares, totss) left out. Ours keeps its own (its copy).
cat(sprintf("%.3f marginal,%d_and_%d_iterations,same_%d_iterations_%.3f_ms_each,%d_rows\n",
            1000 * (long[1] - short[1]) / (long[2] - short[2]), short[2], long[2], short[2],
            1000 * short[1] / short[2], nrow(x)))
R
cat > "$work/regression.R" << 'R'
folder <- commandArgs(TRUE)[1]
x <- matrix(readBin(file.path(folder, "regression.bin"), "double", n = 11e6), ncol = 11, byrow = TRUE)
x[x == 32767] <- NA
d <- as.data.frame(x)
t <- system.time(fit <- lm(V1 ~ ., data = d))[["elapsed"]]
cat(sprintf("%.3f %d_rows,R2=%.6f\n", 1000 * t, length(fit$residuals), summary(fit)$r.squared))
R
cat > "$work/means.R" << 'R'
folder <- commandArgs(TRUE)[1]
x <- matrix(readBin(file.path(folder, "means.bin"), "double", n = 9e6), ncol = 9, byrow = TRUE)
g <- x[, 1]
g[g == 0] <- NA
g <- factor(g) # as a data frame would hold the question
y <- x[, -1]
y[y == 32767] <- NA
t <- system.time(m <- lapply(1:8, function(j) { ok <- !is.na(y[, j]); tapply(y[ok, j], g[ok], mean) }))[["elapsed"]]
cat(sprintf("%.3f %d_cells\n", 1000 * t, sum(sapply(m, length))))
R
cat > "$work/components.R" << 'R'
folder <- commandArgs(TRUE)[1]
x <- matrix(readBin(file.path(folder, "components.bin"), "double", n = 2e7), ncol = 20, byrow = TRUE)
x[x == 32767] <- NA
t <- system.time(e <- eigen(cor(x, use = "complete.obs"), symmetric = TRUE))[["elapsed"]]
cat(sprintf("%.3f first_eigenvalue=%.6f\n", 1000 * t, e$values[1]))
R
cat > "$work/classes.R" << 'R'
folder <- commandArgs(TRUE)[1]
x <- readBin(file.path(folder, "classes.bin"), "double", n = 1e6)
x[x == 32767] <- NA
t <- system.time({
    s <- sort(x)
    q <- quantile(s, c(1:3 / 4, 1:9 / 10))
    k <- table(cut(s, 6))
})[["elapsed"]]
cat(sprintf("%.3f %d_values,median=%.2f\n", 1000 * t, length(s), q[[2]]))
R

# Ours: the time in ms, then what describes the run.
ours()
{
    case "$1" in
    kmeans)
        taskset -c "$core" "$build/bench/bench_analysis_classes" --benchmark_filter=BM_MovingCentresIterations 2>&1 |
            sed -n 's/.*iterations=\([0-9.]*\) ms_per_iteration=\([0-9.]*\).*/\2 \1_iterations/p' ;;
    regression) timed bench_analysis_regression BM_RegressionOnTenVariables ;;
    means) timed bench_analysis_means BM_MeansTableByEightCriteriaWithTests ;;
    components) timed bench_analysis_factor BM_PrincipalComponentsOfTwentyQuestions ;;
    classes) timed bench_analysis_classes BM_NumericClassesOfOneQuestion ;;
    esac
}
# The real time per iteration of one benchmark, in ms.
timed()
{
    taskset -c "$core" "$build/bench/$1" --benchmark_filter="^$2\$" --benchmark_format=csv 2> /dev/null |
        awk -F, -v name="\"$2\"" '$1 == name { printf "%.3f %d_iterations\n", $3, $2 }'
}
theirs() { taskset -c "$core" Rscript "$work/$1.R" "$work" "$kmeans_iterations"; }
target() { case "$1" in regression) echo 500 ;; means) echo 130 ;; components) echo 1500 ;; *) echo 0 ;; esac; }

# The data for R: the first run of each writes it.
# R's k-means makes as many iterations as ours (and then 100, for the time of
# one iteration alone).
kmeans_iterations=12
for a in $analyses; do
    read -r _ first <<< "$(BENCH_KMEANS_EXPORT="$work" BENCH_R_EXPORT="$work" ours "$a")"
    if [ "$a" = kmeans ]; then kmeans_iterations=${first%%_*}; fi
done
failed=0
for a in $analyses; do
    ratios=() times=()
    for r in $(seq 1 "$rounds"); do
        load=$(cut -d' ' -f1 /proc/loadavg)
        if [ $((r % 2)) -eq 1 ]; then
            read -r q qi <<< "$(ours "$a")"
            read -r R Ri <<< "$(theirs "$a")"
        else
            read -r R Ri <<< "$(theirs "$a")"
            read -r q qi <<< "$(ours "$a")"
        fi
        ratio=$(awk -v a="$R" -v b="$q" 'BEGIN { printf "%.2f", a / b }')
        ratios+=("$ratio") times+=("$q")
        printf '%s round %d, core %s, load %s: ours %s ms (%s), R %s ms (%s): R / ours %s\n' \
            "$a" "$r" "$core" "$load" "$q" "$qi" "$R" "$Ri" "$ratio"
    done
    median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
    m=$(median "${ratios[@]}") t=$(median "${times[@]}") goal=$(target "$a")
    if [ "$goal" -gt 0 ]; then
        echo "$a: median R / ours $m (target >= 2), median time $t ms (target <= $goal ms)"
    else
        echo "$a: median R / ours $m (target >= 2)"
    fi
    awk -v m="$m" -v t="$t" -v g="$goal" 'BEGIN { exit !(m >= 2 && (g == 0 || t <= g)) }' || failed=1
done
exit "$failed"
