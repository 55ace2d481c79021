#!/usr/bin/env bash
# Fails when a folder includes a header of a folder above it, or when a library
# or program links a library of a folder above it (scripts/layers.txt).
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

# Whether folder key $1 may use folder key $2: the table names $2 or a folder
# that holds it (allowing "ui" allows "ui/texts").
may_use() {
  local to=$2
  while :; do
    [[ "${allowed[$1]}" == *" $to "* ]] && return 0
    [[ "$to" == */* ]] || return 1
    to=${to%/*}
  done
}

bad=0
while IFS= read -r file; do
  from=$(key_of "$file")
  [[ -z "$from" ]] && continue
  while IFS= read -r inc; do
    [[ "$inc" == */* ]] || continue
    to=$(key_of "$inc")
    [[ -z "$to" ]] && continue
    if ! may_use "$from" "$to"; then
      echo "layering: $file includes \"$inc\" ($from may not use $to)"
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' '*.hpp' '*.c' | grep -v -E '^(tests|bench|build)/')

# The link graph: every target defined in a CMakeLists.txt belongs to its
# folder; each library it links that is one of ours must be allowed too.
# Libraries of other projects (PkgConfig::..., GTest::..., ${VAR}) are not ours.
links=$(git ls-files --cached --others --exclude-standard -- 'CMakeLists.txt' '*/CMakeLists.txt' \
        | grep -v -E '^(tests|bench|build)/' \
        | while IFS= read -r list; do awk -v DIR="$(dirname "$list")" -f scripts/cmake_links.awk "$list"; done)
declare -A folder_of
while read -r kind target where; do
  [[ "$kind" == def ]] && folder_of[$target]=$where
done <<< "$links"
while read -r kind target lib; do
  [[ "$kind" == link && -n "${folder_of[$lib]:-}" && -n "${folder_of[$target]:-}" ]] || continue
  from=$(key_of "${folder_of[$target]}/")
  to=$(key_of "${folder_of[$lib]}/")
  [[ -z "$from" || -z "$to" ]] && continue
  if ! may_use "$from" "$to"; then
    echo "layering: ${folder_of[$target]}/CMakeLists.txt links $target to $lib ($from may not use $to)"
    bad=1
  fi
done <<< "$links"

if [[ $bad -eq 0 ]]; then echo "layering: ok"; fi
exit $bad
