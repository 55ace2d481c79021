#!/usr/bin/env bash
# `make demo PORT=...`: the addresses printed name the port asked for, and a
# port another program holds stops the script at once with a message naming
# it (and how to choose another), before anything else is printed.
#   demo_port.sh <checkout> <build folder> <work folder>
set -uo pipefail
repo=$1 build=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "$*"; exit 1; }

DEMO_PORT=8090 DEMO_SERVER=0 DEMO_DESKTOP=0 bash "$repo/scripts/demo.sh" "$build" "$work/chosen" > "$work/chosen.txt" 2>&1 ||
    fail "make demo PORT=8090 without its server failed: $(cat "$work/chosen.txt")"
grep -q "^Serveur d'études sur 127.0.0.1:8090 " "$work/chosen.txt" || fail "no server line on port 8090: $(cat "$work/chosen.txt")"
grep -q "http://127.0.0.1:8090/enquete.hyp?query=input" "$work/chosen.txt" || fail "the form's address is not on port 8090"

# A listener of our own on a free port, held while the demo tries it.
node -e '
const server = require("net").createServer(() => {});
server.listen(0, "127.0.0.1", () => { console.log(server.address().port); });
setTimeout(() => process.exit(0), 60000);' > "$work/port.txt" &
holder=$!
trap 'kill $holder 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$work/port.txt" ] && break; sleep 0.1; done
port=$(cat "$work/port.txt")
[ -n "$port" ] || fail "no port held for the test"
DEMO_PORT=$port DEMO_DESKTOP=0 timeout 60 bash "$repo/scripts/demo.sh" "$build" "$work/taken" > "$work/taken.txt" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "a taken port ends the demo with $rc, not 1: $(cat "$work/taken.txt")"
grep -q "le port $port de 127.0.0.1 est déjà pris" "$work/taken.txt" || fail "no message naming the port: $(cat "$work/taken.txt")"
grep -q "make demo PORT=8090" "$work/taken.txt" || fail "the message does not say how to choose another port"
[ "$(wc -l < "$work/taken.txt")" -eq 2 ] || fail "the demo printed more than its message: $(cat "$work/taken.txt")"

DEMO_PORT=http DEMO_SERVER=0 bash "$repo/scripts/demo.sh" "$build" "$work/word" > "$work/word.txt" 2>&1
[ $? -eq 2 ] || fail "a port that is no number is taken: $(cat "$work/word.txt")"
echo "demo port: chosen, taken and invalid ports behave"
