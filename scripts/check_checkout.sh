#!/usr/bin/env bash
# `make test` must leave the checkout as it found it (it may be read-only):
#   check_checkout.sh snapshot <file>   notes what git sees changed now
#   check_checkout.sh compare <file>    fails if the build or the tests changed more
# Outside a git checkout there is nothing to compare with, and nothing is checked.
set -uo pipefail
cd "$(dirname "$0")/.."
mode=$1 state=$2
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || exit 0
changes() { git status --porcelain --ignored 2>/dev/null | sort; }
case "$mode" in
  snapshot) changes > "$state" ;;
  compare)
    [[ -f "$state" ]] || exit 0
    written=$(comm -13 "$state" <(changes))
    if [[ -n "$written" ]]; then
      echo "checkout: the build or the tests wrote into the source tree:"
      echo "$written"
      exit 1
    fi ;;
  *) echo "usage: $0 snapshot|compare <file>" >&2; exit 2 ;;
esac
