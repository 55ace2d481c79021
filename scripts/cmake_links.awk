# Reads one CMakeLists.txt (DIR set to its folder) and prints
#   def <target> <folder>   for every library or program it defines
#   link <target> <library> for every library a target links
{ sub(/#.*/, ""); text = text " " $0 }
END {
    while (match(text, /(suite_library|suite_test|add_library|add_executable|target_link_libraries)[ \t]*\([^)]*\)/)) {
        call = substr(text, RSTART, RLENGTH)
        text = substr(text, RSTART + RLENGTH)
        cmd = call; sub(/[ \t]*\(.*/, "", cmd)
        args = call; sub(/^[^(]*\(/, "", args); sub(/\)$/, "", args)
        n = split(args, a, /[ \t]+/)
        first = 1
        while (first <= n && a[first] == "") first++
        name = a[first]
        if (name == "" || name ~ /^\$/) continue
        if (cmd != "target_link_libraries") print "def", name, DIR
        if (cmd == "add_library" || cmd == "add_executable") continue
        deps = (cmd != "suite_test")
        for (i = first + 1; i <= n; i++) {
            w = a[i]
            if (w == "DEPS") { deps = 1; continue }
            if (w == "" || w ~ /^(PUBLIC|PRIVATE|INTERFACE)$/ || !deps) continue
            print "link", name, w
        }
    }
}
