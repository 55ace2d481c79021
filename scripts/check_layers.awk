# Reads scripts/layers.txt, then records on standard input:
#   inc <file> <included path>     an #include "..." of a source file
#   def <target> <folder>          a target a CMakeLists.txt defines
#   link <target> <library>        a library that target links
# and prints every use that goes against the table. Exit status 1 when any does.
FNR == NR {
    if ($0 == "" || $0 ~ /^#/) next
    key = $0; sub(/:.*/, "", key)
    rest = $0; sub(/^[^:]*:/, "", rest)
    allowed[key] = " " key " " rest " "
    keys[++nkeys] = key
    next
}
$1 == "inc" { incs[++ninc] = $2 " " $3; next }
$1 == "def" { folder[$2] = $3; next }
$1 == "link" { links[++nlink] = $2 " " $3; next }

function key_of(path,    i, best) {
    best = ""
    for (i = 1; i <= nkeys; i++)
        if (index(path, keys[i] "/") == 1 && length(keys[i]) > length(best)) best = keys[i]
    return best
}
# Whether folder key `from` may use `to`: the table names `to` or a folder holding it.
function may_use(from, to) {
    while (1) {
        if (index(allowed[from], " " to " ") > 0) return 1
        if (to !~ /\//) return 0
        sub(/\/[^\/]*$/, "", to)
    }
}
END {
    bad = 0
    for (i = 1; i <= ninc; i++) {
        split(incs[i], p, " ")
        if (p[2] !~ /\//) continue
        if (!(p[1] in fromkey)) fromkey[p[1]] = key_of(p[1])
        from = fromkey[p[1]]
        if (from == "") continue
        if (!(p[2] in tokey)) tokey[p[2]] = key_of(p[2])
        to = tokey[p[2]]
        if (to == "") continue
        if (!may_use(from, to)) {
            printf "layering: %s includes \"%s\" (%s may not use %s)\n", p[1], p[2], from, to
            bad = 1
        }
    }
    for (i = 1; i <= nlink; i++) {
        split(links[i], p, " ")
        if (!(p[1] in folder) || !(p[2] in folder)) continue
        from = key_of(folder[p[1]] "/"); to = key_of(folder[p[2]] "/")
        if (from == "" || to == "") continue
        if (!may_use(from, to)) {
            printf "layering: %s/CMakeLists.txt links %s to %s (%s may not use %s)\n", folder[p[1]], p[1], p[2], from, to
            bad = 1
        }
    }
    if (!bad) print "layering: ok"
    exit bad
}
