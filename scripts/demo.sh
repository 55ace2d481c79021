#!/usr/bin/env bash
# `make demo`: the sample study as a survey researcher meets it. Its questionnaire, its tables as the analysis
# program counts them, its result cards as a page with their pictures, the command lines of both programs on it,
# then the study server on 127.0.0.1:8080 serving its web form (Ctrl+C stops it).
# The port is DEMO_PORT (`make demo PORT=8090`); when another program holds it, the script says so and stops
# before it prints anything else.
# Everything runs on copies in the build folder; data/samples is only read.
#   demo.sh [build folder] [work folder, <build>/demo by default]
#   DEMO_DESKTOP=1  also opens the sample in both programs when a display is there
#   DEMO_SERVER=0   prints the server's addresses without starting it (the tests' run)
set -euo pipefail
build=${1:-build}
repo=$(cd "$(dirname "$0")/.." && pwd)
case "$build" in /*) ;; *) build="$repo/$build" ;; esac
work=${2:-$build/demo}
case "$work" in /*) ;; *) work="$PWD/$work" ;; esac
root="$build/demo-server"
port=${DEMO_PORT:-8080}
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "make demo : le port « $port » n'est pas un numéro de port (1 à 65535)" >&2
    exit 2
fi
# Something answers on the port: the server could not take it.
if [ "${DEMO_SERVER:-1}" != 0 ] && (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "make demo : le port $port de 127.0.0.1 est déjà pris par un autre programme ;" >&2
    echo "  arrêtez-le, ou choisissez un autre port : make demo PORT=8090" >&2
    exit 1
fi

# Paths as the user types them: from the checkout when they lie in it.
shown() { case "$1" in "$repo"/*) printf '%s' "${1#"$repo"/}" ;; *) printf '%s' "$1" ;; esac; }

# The copy of the sample that the demonstration opens (opening writes a lock beside a survey).
sample="$work/enquete"
rm -rf "$sample" "$work/cartes"
mkdir -p "$sample"
cp "$repo"/data/samples/enquete.{hyp,que,rep,ouv} "$sample/"

echo "Démonstration de la suite d'enquêtes : l'enquête exemple, vue par ses deux programmes"
echo "(une copie de data/samples dans $(shown "$sample"))"
echo
"$build/tools/demo/suite_demo" "$sample/enquete.que"
"$build/tools/demo/quorin_demo" "$sample/enquete.que"
echo
"$build/tools/demo/cards_demo" "$sample/enquete.que" "$work/cartes"
echo "  page à ouvrir dans un navigateur : $(shown "$work/cartes/cartes.html")"
echo

talvek=("$build/apps/talvek/talvek" "$sample/enquete.hyp")
quorin=("$build/apps/quorin/quorin" "$sample/enquete.que")
echo "Les deux programmes, ouverts sur l'enquête :"
echo "  application d'études : $(shown "${talvek[0]}") $(shown "${talvek[1]}")"
echo "  programme d'analyse :  $(shown "${quorin[0]}") $(shown "${quorin[1]}")"
if [ "${DEMO_DESKTOP:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
    "${talvek[@]}" >/dev/null 2>&1 &
    "${quorin[@]}" >/dev/null 2>&1 &
    echo "  (démarrés sur l'écran $DISPLAY)"
else
    echo "  (DEMO_DESKTOP=1 make demo les démarre quand un écran est là)"
fi
echo

server=http://127.0.0.1:$port
echo "Serveur d'études sur 127.0.0.1:$port (Ctrl+C pour l'arrêter), l'enquête y est publiée :"
echo "  questionnaire en ligne : $server/enquete.hyp?query=input&form=Questionnaire"
echo "  observations :           $server/enquete.hyp?query=table&table=1&frames=no"
echo "  résumé :                 $server/enquete.hyp?query=table&table=3&frames=no"
if [ "${DEMO_SERVER:-1}" = 0 ]; then
    exit 0
fi

# --- The study server's files in the build tree, then the server itself. ---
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
LC_ALL=C sed -i "s/^Port=[0-9]*/Port=$port/" "$build/demo-settings/Quorin/Talvek.ini"
XDG_CONFIG_HOME="$build/demo-settings" TALVEK_SERVER_ROOT="$root" exec "$build/apps/talvek/talvek"
