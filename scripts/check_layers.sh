#!/usr/bin/env bash
# Fails when a folder includes a header of a folder above it (scripts/layers.txt).
set -uo pipefail
cd "$(dirname "$0")/.."
declare -A allowed
keys=()
while IFS= read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  key=${line%%:*}
  allowed[$key]=" $key ${line#*:} "
  keys+=("$key")
done < scripts/layers.txt

# The table key of a path: the longest key that is a prefix of it.
key_of() {
  local path=$1 best=""
  for k in "${keys[@]}"; do
    if [[ "$path" == "$k/"* && ${#k} -gt ${#best} ]]; then best=$k; fi
  done
  echo "$best"
}

bad=0
while IFS= read -r file; do
  from=$(key_of "$file")
  [[ -z "$from" ]] && continue
  while IFS= read -r inc; do
    [[ "$inc" == */* ]] || continue
    to=$(key_of "$inc")
    [[ -z "$to" ]] && continue
    if [[ "${allowed[$from]}" != *" $to "* ]]; then
      echo "layering: $file includes \"$inc\" ($from may not use $to)"
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' '*.hpp' '*.c' | grep -v -E '^(tests|bench|build)/')
if [[ $bad -eq 0 ]]; then echo "layering: ok"; fi
exit $bad
