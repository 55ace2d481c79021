#!/usr/bin/env bash
# Side-by-side throughput of the embedded server (talvek in server mode) and
# nginx set up as in production (sendfile, open_file_cache) on 127.0.0.1: the
# same 2 KB page under the same wrk load (64 connections), on kept connections
# with 1 and 2 workers on each side (our reactors, nginx's worker processes),
# then closing the connection after each answer with one worker per server
# core; both sides pinned to the same cores and wrk to others, in rounds whose
# order alternates, the ratio per round and its median. Then series of durable
# uploads (PUT and form POST) with the server on its cores, each answered
# upload counted against the files kept, each run with what the disk did
# meanwhile (writes, flushes, other programs' writes, dirty memory at its
# start) so that a spread between runs can be read; nginx's PUT (WebDAV)
# beside them as an anchor that is not durable, then a SIGKILL in the middle
# of uploads. Installs nginx and wrk from Debian's packages when missing.
# Usage: bench/web_vs_nginx.sh [build folder] [seconds per run]
# BENCH_SERVER_CORES (default 0,1) and BENCH_CLIENT_CORES (default 2-5) choose
# the cores, BENCH_ROUNDS the rounds (3), BENCH_UPLOAD_RUNS the runs of a
# series of uploads (3). The exit status is 1 when an upload was lost or a
# median ratio misses its target (kept connections 1.20, closed 0.50); an
# upload run under 2000/s is reported.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$repo/$build" ;; esac
seconds=${2:-10}
connections=64
server_cores=${BENCH_SERVER_CORES:-0,1}
client_cores=${BENCH_CLIENT_CORES:-2-5}
rounds=${BENCH_ROUNDS:-3}
upload_runs=${BENCH_UPLOAD_RUNS:-3}

need=()
command -v nginx > /dev/null || [ -x /usr/sbin/nginx ] || need+=(nginx)
command -v wrk > /dev/null || need+=(wrk)
if [ ${#need[@]} -gt 0 ]; then
    apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${need[@]}" > /dev/null
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
cmake --build "$build" -j "${JOBS:-3}" --target talvek > /dev/null

root=$(mktemp -d /tmp/web-vs-nginx.XXXXXX)
chmod 755 "$root"
pids=()
cleanup()
{
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root/Pages/u" "$root/Etudes" "$root/config/Quorin" "$root/nginx-body" "$root/Pages/up"
head -c 2048 /dev/zero | tr '\0' 'x' > "$root/Pages/page.htm"
chmod -R a+rX "$root/Pages"
chmod a+rwx "$root/Pages/up" "$root/nginx-body"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
ours_port=$(free_port)
nginx_port=$(free_port)
hash=$(python3 -c 'import hashlib,os; s=os.urandom(16); print("$pbkdf2-sha256$100000$%s$%s" % (s.hex(), hashlib.pbkdf2_hmac("sha256", b"p", s, 100000).hex()))')
url_ours_keep="http://127.0.0.1:$ours_port/page.htm"
url_nginx_keep="http://127.0.0.1:$nginx_port/page.htm"
sed -e "s|@ROOT@|$root|g" -e "s|@PORT@|$nginx_port|g" "$repo/bench/nginx-bench.conf" > "$root/nginx.conf"

wait_port() { for _ in $(seq 100); do (exec 3<> "/dev/tcp/127.0.0.1/$1") 2> /dev/null && return 0; sleep 0.1; done; return 1; }
# The settings of our server with $1 reactors.
write_settings()
{
    printf '[Version]\r\nServeur=1\r\nServeur98=1\r\n\r\n[Serveur]\r\nIP=127.0.0.1\r\nPort=%s\r\nPages=Pages\r\nScripts=Etudes\r\nUtilisateur1=u\r\nMotDePasse1=%s\r\nR\xe9acteurs=%s\r\n' \
        "$ours_port" "$hash" "$1" > "$root/config/Quorin/Talvek.ini"
}
start_ours()
{
    # $1: the cores to run on ("" for all)
    if [ -n "$1" ]; then
        XDG_CONFIG_HOME="$root/config" TALVEK_SERVER_ROOT="$root" taskset -c "$1" "$build/apps/talvek/talvek" 2> "$root/talvek.log" &
    else
        XDG_CONFIG_HOME="$root/config" TALVEK_SERVER_ROOT="$root" "$build/apps/talvek/talvek" 2> "$root/talvek.log" &
    fi
    ours_pid=$!
    pids+=("$ours_pid")
    wait_port "$ours_port"
}
stop_ours() { kill "$ours_pid"; wait "$ours_pid" 2> /dev/null || true; }
rate() { awk '/Requests\/sec/ { print int($2) }'; }
load_now() { cut -d' ' -f1 /proc/loadavg; }
errors() { awk '/Non-2xx|Socket errors/ { sub(/^ +/, ""); printf "%s; ", $0 }'; }
# Uploads wrk saw answered with a 2xx: its completed requests less the others.
answered() { awk '/requests in/ { n = $1 } /Non-2xx/ { bad = $NF } END { print n - bad }'; }
# Files kept in a folder whose names start with $2 (unfinished temporaries aside).
kept() { find "$1" -maxdepth 1 -type f -name "$2*" | wc -l; }
# "answered N, files kept M": a file more than answered is one whose answer
# was still on its way when wrk stopped (at most one per connection).
tally()
{
    local a k
    a=$(answered <<< "$1")
    k=$(kept "$2" "$3")
    printf 'answered %d, files kept %d' "$a" "$k"
    if [ "$a" -gt "$k" ]; then printf ' (%d ANSWERED UPLOADS WITHOUT A FILE)' $((a - k))
    elif [ "$k" -gt "$a" ]; then printf ' (%d written after the run ended)' $((k - a)); fi
}

# The disk that holds the site, and what it did: "writes sectors flushes busy-ms" so far.
disk=$(basename "$(df --output=source "$root" | tail -1)")
disk_stat() { awk '{ print $5, $7, ($16 == "" ? 0 : $16), $10 }' "/sys/class/block/$disk/stat" 2> /dev/null || echo "0 0 0 0"; }
dirty_mb() { awk '/^(Dirty|Writeback):/ { k += $2 } END { printf "%d", k / 1024 }' /proc/meminfo; }
# Processor seconds a process has used so far.
cpu_seconds() { awk -v t="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.2f", ($12 + $13) / t }' "/proc/$1/stat" 2> /dev/null || echo 0; }
written_mb() { awk '/^write_bytes:/ { printf "%d", $2 / 1048576 }' "/proc/$1/io" 2> /dev/null || echo 0; }

# Side by side, the same workers and cores on both sides, wrk on the client
# cores, rounds in alternating order, the ratio per round and its median
# against a target; $1 kept or closed connections, $2 workers, $3 target.
side_report=""
side_missed=0
IFS=, read -r -a server_core_list <<< "$server_cores"
side_by_side()
{
    local mode=$1 workers=$2 target=$3 cores header=() ratios=() round order side url out ratio median
    cores=$(IFS=,; echo "${server_core_list[*]:0:$workers}")
    [ "$mode" = closed ] && header=(-H "Connection: close")
    write_settings "$workers"
    sed -e "s|^worker_processes .*|worker_processes $workers;|" "$root/nginx.conf" > "$root/nginx-$workers.conf"
    start_ours "$cores"
    taskset -c "$cores" "$nginx_bin" -p "$root" -c "$root/nginx-$workers.conf" 2> /dev/null &
    nginx_pid=$!
    pids+=("$nginx_pid")
    wait_port "$nginx_port"
    for url in "$url_ours_keep" "$url_nginx_keep"; do # warm-up of both sides
        taskset -c "$client_cores" wrk -t2 -c"$connections" -d2s "${header[@]}" "$url" > /dev/null 2>&1 || true
    done
    for round in $(seq "$rounds"); do
        if [ $((round % 2)) -eq 1 ]; then order="ours nginx"; else order="nginx ours"; fi
        for side in $order; do
            if [ "$side" = ours ]; then url="$url_ours_keep"; else url="$url_nginx_keep"; fi
            out=$(taskset -c "$client_cores" wrk -t2 -c"$connections" -d"${seconds}s" "${header[@]}" "$url")
            printf -v "rate_$side" '%s' "$(rate <<< "$out")"
            printf -v "errors_$side" '%s' "$(errors <<< "$out")"
        done
        ratio=$(awk -v a="$rate_ours" -v b="$rate_nginx" 'BEGIN { printf "%.2f", b ? a / b : 0 }')
        ratios+=("$ratio")
        side_report+=$(printf '  %s, %d worker(s) on cores %s, round %d (%s first), load %s: ours %8d req/s, nginx %8d req/s, ratio %s %s%s\n' \
            "$mode" "$workers" "$cores" "$round" "${order%% *}" "$(load_now)" "$rate_ours" "$rate_nginx" "$ratio" "$errors_ours" "$errors_nginx")
        side_report+=$'\n'
    done
    median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    side_report+="  $mode, ${workers} worker(s): median ratio $median (target >= $target)"$'\n'
    awk -v m="$median" -v t="$target" 'BEGIN { exit !(m < t) }' && side_missed=1
    stop_ours
    kill "$nginx_pid"; wait "$nginx_pid" 2> /dev/null || true
}

# One series of uploads ($1 "PUT" or "form POST") on our server: a run after
# the other on the same server, each with what the disk did meanwhile, so that
# the spread between runs can be read beside the disk's work.
upload_report=""
upload_missed=0
upload_series()
{
    local kind=$1 prefix=p form=0 run out before after dirty mine load_at
    [ "$kind" = "form POST" ] && { prefix=f; form=1; }
    for run in $(seq "$upload_runs"); do
        read -r -a before <<< "$(disk_stat)"
        dirty=$(dirty_mb)
        mine=$(written_mb "$ours_pid")
        local cpu_before
        cpu_before=$(cpu_seconds "$ours_pid")
        local kept_before
        kept_before=$(kept "$root/Pages/u" "$prefix")
        out=$(UPLOAD_FORM=$form taskset -c "$client_cores" wrk -t2 -c"$connections" -d"${seconds}s" -s "$repo/bench/web_upload.lua" "http://127.0.0.1:$ours_port/")
        load_at=$(load_now)
        read -r -a after <<< "$(disk_stat)"
        local r a k writes flushes mb own busy used
        used=$(awk -v a="$(cpu_seconds "$ours_pid")" -v b="$cpu_before" -v s="$seconds" 'BEGIN { printf "%.2f", (a - b) / s }')
        r=$(rate <<< "$out")
        a=$(answered <<< "$out")
        k=$(( $(kept "$root/Pages/u" "$prefix") - kept_before ))
        writes=$(( after[0] - before[0] ))
        flushes=$(( after[2] - before[2] ))
        mb=$(( (after[1] - before[1]) / 2048 ))
        own=$(( $(written_mb "$ours_pid") - mine ))
        busy=$(( (after[3] - before[3]) / (seconds * 10) ))
        upload_report+=$(printf '  %-9s run %d: %6d req/s  load %s  answered %d, files kept %d%s\n' "$kind" "$run" "$r" "$load_at" "$a" "$k" \
            "$([ "$a" -gt "$k" ] && printf ' (%d ANSWERED UPLOADS WITHOUT A FILE)' $((a - k)))")
        upload_report+=$'\n'
        upload_report+=$(printf '      server used %s of its %d cores; disk %s during the run: %d writes, %d flushes (%.2f per upload), %d MB written of which %d MB by our server, busy %d %%; dirty or in write-back at the start %d MB\n' \
            "$used" "${#server_core_list[@]}" "$disk" "$writes" "$flushes" "$(awk -v f="$flushes" -v a="$a" 'BEGIN { print a ? f / a : 0 }')" "$mb" "$own" "$busy" "$dirty")
        upload_report+=$'\n'
        [ "$r" -ge 2000 ] || upload_missed=1
        [ "$a" -le "$k" ] || upload_lost=1
    done
}

# Kept connections with 1 and 2 workers, then closed connections with the server's cores' workers.
for workers in 1 2; do side_by_side kept "$workers" 1.20; done
side_by_side closed "${#server_core_list[@]}" 0.50

write_settings 4
start_ours "$server_cores"
upload_lost=0
upload_series PUT
upload_series "form POST"
# nginx's PUT beside them, on all cores as it runs by default.
"$nginx_bin" -p "$root" -c "$root/nginx.conf" 2> /dev/null &
nginx_pid=$!
pids+=("$nginx_pid")
wait_port "$nginx_port"
nginx_put_out=$(UPLOAD_PATH=/up/ taskset -c "$client_cores" wrk -t2 -c"$connections" -d"${seconds}s" -s "$repo/bench/web_upload.lua" "http://127.0.0.1:$nginx_port/")
nginx_put_tally=$(tally "$nginx_put_out" "$root/Pages/up" p)
nginx_put_rate=$(rate <<< "$nginx_put_out")
kill_status=0
kill_out=$(python3 "$repo/bench/web_kill_check.py" "$ours_port" "$ours_pid" "$root/Pages") || kill_status=1
wait "$ours_pid" 2> /dev/null || true

echo "Static GET of a 2 KB page, $connections connections, ${seconds} s each, both sides pinned to the same cores"
echo "(nginx as in production: sendfile, open_file_cache), wrk on cores $client_cores, rounds in alternating order:"
printf '%s' "$side_report"
echo "Durable uploads of 1 KB, server on cores $server_cores, $upload_runs runs of each kind one after the other (target >= 2000/s every run):"
printf '%s' "$upload_report"
echo "  (a server that uses less than its cores while the disk is busy waits for the disk's flushes: the rate of such a"
echo "   run follows the disk, whose other writers (MB written less ours) and dirty memory are shown beside it)"
printf '  nginx PUT  %8d req/s   %s%s\n' "$nginx_put_rate" "$(errors <<< "$nginx_put_out")" "$nginx_put_tally"
echo "  (nginx's PUT is NOT durable: it writes the body and renames it into place without fsync, on all cores;"
echo "   it is an anchor for the request handling, not for the durable write)"
echo "  $kill_out"
[ "$upload_lost" -eq 0 ] && [ "$kill_status" -eq 0 ] || { echo "uploads lost: see above" >&2; exit 1; }
[ "$upload_missed" -eq 0 ] || echo "durable uploads: a run missed 2000/s (see the disk's figures beside it)" >&2
[ "$side_missed" -eq 0 ] || { echo "static pages: a median ratio missed its target" >&2; exit 1; }
