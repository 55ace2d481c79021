#!/usr/bin/env bash
# Fails when a folder includes a header of a folder above it, or when a library
# or program links a library of a folder above it (scripts/layers.txt).
# One grep and one awk over the whole tree: no process per file or include.
set -uo pipefail
cd "$(dirname "$0")/.."
{
  git ls-files -z --cached --others --exclude-standard -- '*.h' '*.cpp' '*.hpp' '*.c' \
    | grep -z -v -E '^(tests|bench|build)/' \
    | xargs -0 -r grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' \
    | sed -n 's/^\([^:]*\):[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/inc \1 \2/p'
  # The link graph: every target defined in a CMakeLists.txt belongs to its
  # folder; each library it links that is one of ours must be allowed too.
  # Libraries of other projects (PkgConfig::..., GTest::..., ${VAR}) are not ours.
  git ls-files --cached --others --exclude-standard -- 'CMakeLists.txt' '*/CMakeLists.txt' \
    | grep -v -E '^(tests|bench|build)/' \
    | while IFS= read -r list; do awk -v DIR="$(dirname "$list")" -f scripts/cmake_links.awk "$list"; done
} | awk -f scripts/check_layers.awk scripts/layers.txt -
