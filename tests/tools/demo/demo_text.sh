#!/usr/bin/env bash
# Runs `make demo`'s script without its server and compares what it prints
# with the stored text; the folders of this run are written <build> and <work>.
#   demo_text.sh <checkout> <build folder> <work folder> <expected text>
set -euo pipefail
repo=$1 build=$2 work=$3 expected=$4
shown() { case "$1" in "$repo"/*) printf '%s' "${1#"$repo"/}" ;; *) printf '%s' "$1" ;; esac; }
rm -rf "$work"
actual="$work.txt"
mkdir -p "$(dirname "$work")"
DEMO_SERVER=0 DEMO_DESKTOP=0 bash "$repo/scripts/demo.sh" "$build" "$work" > "$actual.raw"
sed -e "s|$(shown "$work")|<work>|g" -e "s|$(shown "$build")|<build>|g" "$actual.raw" > "$actual"
if ! diff -u "$expected" "$actual"; then
    echo "make demo prints another text than $expected (this run's text: $actual)"
    exit 1
fi
