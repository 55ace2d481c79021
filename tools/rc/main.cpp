// suite_rc: compiles resource scripts into C++ tables.
//   suite_rc --bundle NAME --header OUT.h --source OUT.cpp SCRIPT...
// A bad script gives "file:line: message" on standard error, exit code 1, and
// no output file is changed.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/rc/CppWriter.h"
#include "tools/rc/ResourceScript.h"

namespace {

// True means the file already holds this text or has just been replaced by it. A missing or
// unreadable old file counts as different and goes on to the write.
bool WriteIfChanged(const std::string& path, const std::string& text)
{
    {
        std::ifstream in(path, std::ios::binary);
        if (in)
        {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == text)
                return true; // unchanged: keep the time stamp, so nothing rebuilds
        }
    }
    // Writing beside the target keeps the old output whole when the write fails. The block below
    // closes the stream before the rename.
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Buffered text may fail only when it is flushed, so the flush is tested as well.
        if (!out || !(out << text) || !out.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Accepts _main2 and refuses 2main, my-rc and the empty name. The casts matter because isalpha and
// isalnum are undefined for negative char values.
bool ValidBundleName(const std::string& name)
{
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string bundle, header, source;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        // An option in last place has no value to take and is kept as a script path; a repeated
        // option keeps its last value.
        if ((a == "--bundle" || a == "--header" || a == "--source") && i + 1 < argc)
            (a == "--bundle" ? bundle : a == "--header" ? header : source) = argv[++i];
        else
            scripts.push_back(a);
    }
    if (!ValidBundleName(bundle) || header.empty() || source.empty() || scripts.empty())
    {
        std::fprintf(stderr, "usage: suite_rc --bundle NAME --header OUT.h --source OUT.cpp SCRIPT...\n");
        return 2;
    }
    // One script object goes through every parse, and nothing is written until the last parse has
    // succeeded.
    rc::Script script;
    for (const std::string& path : scripts)
    {
        std::string error;
        if (!rc::ParseScriptFile(path, script, error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole name is kept;
    // gen/Res.h gives Res.h.
    std::string headerName = header.substr(header.find_last_of('/') + 1);
    if (!WriteIfChanged(header, rc::WriteHeader(bundle)) ||
        !WriteIfChanged(source, rc::WriteSource(script, bundle, headerName)))
    {
        std::fprintf(stderr, "suite_rc: cannot write %s or %s\n", header.c_str(), source.c_str());
        return 1;
    }
    return 0;
}
