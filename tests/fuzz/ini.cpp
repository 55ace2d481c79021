// The settings (ini) files.
#include "platform/sys/IniFile.h"
#include "tests/fuzz/FuzzDriver.h"

// The names the reader lists drive the lookups: sections, then their keys, then each value. The
// fixed-name write comes last so that the reads see the input unchanged, and the next input
// overwrites its effect.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::ScratchFolder() + "/fuzz.ini";
    fuzz::WriteFile(path, data, size);
    for (const std::string& section : platform::IniFile::ReadSectionNames(path))
        for (const std::string& key : platform::IniFile::ReadKeyNames(path, section))
            (void)platform::IniFile::ReadString(path, section, key, "");
    (void)platform::IniFile::ReadString(path, "MiseAuPoint", "TamponEcriture", "1048576");
    (void)platform::IniFile::WriteString(path, "Serveur", "Port", "8080");
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    // A file of its own, filled through WriteString, so that the seed has the layout the writer
    // produces.
    std::string path = fuzz::ScratchFolder() + "/seed.ini";
    fuzz::WriteFile(path, "; r\xE9glages\r\n", 11);
    (void)platform::IniFile::WriteString(path, "MiseAuPoint", "TamponEcriture", "65536");
    (void)platform::IniFile::WriteString(path, "Serveur", "Port", "8080");
    (void)platform::IniFile::WriteString(path, "\xC9tude", "Cl\xE9", "valeur \xE0 accents");
    return {fuzz::ReadFile(path)};
}
