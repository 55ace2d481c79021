#!/usr/bin/env bash
# Side-by-side throughput of the embedded server (talvek in server mode) and
# nginx on 127.0.0.1: the same 2 KB page under the same wrk load (64
# connections), both closing the connection after each answer; then the same
# page on kept connections with 1 and 2 workers on each side (our reactors,
# nginx's worker processes), both pinned to the same cores and wrk to others,
# in rounds whose order alternates, the ratio per round; then durable
# uploads (PUT and form POST) with the server on 2 cores, each answered upload
# counted against the files kept, nginx's PUT (WebDAV) beside them as an anchor
# that is not durable, then a SIGKILL in the middle of uploads. Installs nginx
# and wrk from Debian's packages when missing.
# Usage: bench/web_vs_nginx.sh [build folder] [seconds per run]
# BENCH_SERVER_CORES (default 0,1) and BENCH_CLIENT_CORES (default 2-5) choose
# the cores; the exit status is 1 when a kept-connection ratio misses 1.0.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$repo/$build" ;; esac
seconds=${2:-10}
connections=64
server_cores=${BENCH_SERVER_CORES:-0,1}
client_cores=${BENCH_CLIENT_CORES:-2-5}
rounds=${BENCH_ROUNDS:-3}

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
load() { wrk -t4 -c"$connections" -d"${seconds}s" "$@"; }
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

# Kept connections, the same workers and cores on both sides, rounds in alternating order.
keep_report=""
keep_missed=0
IFS=, read -r -a server_core_list <<< "$server_cores"
for workers in 1 2; do
    cores=$(IFS=,; echo "${server_core_list[*]:0:$workers}")
    write_settings "$workers"
    sed -e "s|^worker_processes .*|worker_processes $workers;|" "$root/nginx.conf" > "$root/nginx-$workers.conf"
    start_ours "$cores"
    taskset -c "$cores" "$nginx_bin" -p "$root" -c "$root/nginx-$workers.conf" 2> /dev/null &
    nginx_pid=$!
    pids+=("$nginx_pid")
    wait_port "$nginx_port"
    taskset -c "$client_cores" wrk -t2 -c"$connections" -d2s "$url_ours_keep" > /dev/null 2>&1 || true # warm-up
    ratios=()
    for round in $(seq "$rounds"); do
        if [ $((round % 2)) -eq 1 ]; then order="ours nginx"; else order="nginx ours"; fi
        for side in $order; do
            if [ "$side" = ours ]; then url="$url_ours_keep"; else url="$url_nginx_keep"; fi
            out=$(taskset -c "$client_cores" wrk -t2 -c"$connections" -d"${seconds}s" "$url")
            printf -v "rate_$side" '%s' "$(rate <<< "$out")"
            printf -v "errors_$side" '%s' "$(errors <<< "$out")"
        done
        ratio=$(awk -v a="$rate_ours" -v b="$rate_nginx" 'BEGIN { printf "%.2f", b ? a / b : 0 }')
        ratios+=("$ratio")
        keep_report+=$(printf '  %d worker(s) on cores %s, round %d (%s first), load %s: ours %8d req/s, nginx %8d req/s, ratio %s %s%s\n' \
            "$workers" "$cores" "$round" "${order%% *}" "$(load_now)" "$rate_ours" "$rate_nginx" "$ratio" "$errors_ours" "$errors_nginx")
        keep_report+=$'\n'
    done
    median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    keep_report+="  ${workers} worker(s): median ratio $median (target >= 1.00)"$'\n'
    awk -v m="$median" 'BEGIN { exit !(m < 1.0) }' && keep_missed=1
    stop_ours
    kill "$nginx_pid"; wait "$nginx_pid" 2> /dev/null || true
done

write_settings 4
start_ours ""
"$nginx_bin" -p "$root" -c "$root/nginx.conf" 2> /dev/null &
pids+=($!)
wait_port "$nginx_port"

url_ours="http://127.0.0.1:$ours_port/page.htm"
url_nginx="http://127.0.0.1:$nginx_port/page.htm"
load "$url_ours" > /dev/null 2>&1 || true # warm-up
ours_out=$(load -H "Connection: close" "$url_ours")
nginx_out=$(load -H "Connection: close" "$url_nginx")
nginx_keep_out=$(load "$url_nginx")
ours_static=$(rate <<< "$ours_out")
nginx_static=$(rate <<< "$nginx_out")
nginx_keep=$(rate <<< "$nginx_keep_out")
stop_ours

start_ours "$server_cores"
put_out=$(load -s "$repo/bench/web_upload.lua" "http://127.0.0.1:$ours_port/")
put_load=$(load_now)
put_tally=$(tally "$put_out" "$root/Pages/u" p)
post_out=$(UPLOAD_FORM=1 load -s "$repo/bench/web_upload.lua" "http://127.0.0.1:$ours_port/")
post_load=$(load_now)
post_tally=$(tally "$post_out" "$root/Pages/u" f)
put_rate=$(rate <<< "$put_out")
post_rate=$(rate <<< "$post_out")
nginx_put_out=$(UPLOAD_PATH=/up/ load -s "$repo/bench/web_upload.lua" "http://127.0.0.1:$nginx_port/")
nginx_put_tally=$(tally "$nginx_put_out" "$root/Pages/up" p)
nginx_put_rate=$(rate <<< "$nginx_put_out")
kill_status=0
kill_out=$(python3 "$repo/bench/web_kill_check.py" "$ours_port" "$ours_pid" "$root/Pages") || kill_status=1
wait "$ours_pid" 2> /dev/null || true

echo "Static GET of a 2 KB page, $connections connections, ${seconds} s each, connection closed after each answer:"
printf '  ours   %8d req/s   %s\n' "$ours_static" "$(errors <<< "$ours_out")"
printf '  nginx  %8d req/s   %s\n' "$nginx_static" "$(errors <<< "$nginx_out")"
printf '  ratio  %8s        (target >= 0.50)\n' "$(awk -v a="$ours_static" -v b="$nginx_static" 'BEGIN { printf "%.2f", b ? a / b : 0 }')"
printf '  nginx with keep-alive, for reference: %d req/s\n' "$nginx_keep"
echo "Static GET of the same page on kept connections, $connections connections, wrk on cores $client_cores:"
printf '%s' "$keep_report"
echo "Durable uploads of 1 KB, server on cores $server_cores (target >= 2000/s each):"
printf '  PUT        %8d req/s   load %s   %s%s\n' "$put_rate" "$put_load" "$(errors <<< "$put_out")" "$put_tally"
printf '  form POST  %8d req/s   load %s   %s%s\n' "$post_rate" "$post_load" "$(errors <<< "$post_out")" "$post_tally"
printf '  nginx PUT  %8d req/s   %s%s\n' "$nginx_put_rate" "$(errors <<< "$nginx_put_out")" "$nginx_put_tally"
echo "  (nginx's PUT is NOT durable: it writes the body and renames it into place without fsync, on all cores;"
echo "   it is an anchor for the request handling, not for the durable write)"
echo "  $kill_out"
[[ "$put_tally$post_tally" != *WITHOUT* ]] && [ "$kill_status" -eq 0 ] || { echo "uploads lost: see above" >&2; exit 1; }
[ "$keep_missed" -eq 0 ] || { echo "kept connections: a median ratio missed its target" >&2; exit 1; }
