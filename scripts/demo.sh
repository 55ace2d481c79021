#!/usr/bin/env bash
# Shows the core work on the sample texts, then starts the study server on 127.0.0.1:8080 with a copy of the shipped
# settings (data/settings) and the small site of data/site; Ctrl+C stops it.
set -euo pipefail
build=${1:-build}
repo=$(cd "$(dirname "$0")/.." && pwd)
case "$build" in /*) ;; *) build="$repo/$build" ;; esac
root="$build/demo-server"
# What the libraries do that the server does not show yet: texts, numbers, survey files.
"$build/tools/demo/suite_demo"
# The analysis program's tables of the same survey, by its own counting pass.
"$build/tools/demo/quorin_demo"
# The result cards of the survey: a page and its pictures.
"$build/tools/demo/cards_demo" "$build/demo-cards"
echo
# The server root holds the pages and a writable Logs folder.
rm -rf "$root/Pages" "$root/Modules"
mkdir -p "$root/Logs" "$root/Etudes"
# The sample study with its three-page screen form; answers of an earlier run are kept.
cp -n "$repo"/data/samples/enquete.{hyp,que,rep,ouv} "$root/Etudes/"
cp -r "$repo/data/site/Pages" "$root/Pages"
cp -r "$repo/data/site/Modules" "$root/Modules"
# The server writes into its settings (its process id), so it runs on a copy in the build tree.
rm -rf "$build/demo-settings"
cp -r "$repo/data/settings" "$build/demo-settings"
echo "Serveur d'études : http://127.0.0.1:8080/  (Ctrl+C pour arrêter)"
XDG_CONFIG_HOME="$build/demo-settings" TALVEK_SERVER_ROOT="$root" exec "$build/apps/talvek/talvek"
