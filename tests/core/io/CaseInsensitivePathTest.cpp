#include "core/io/FileSystem.h"
#include "core/text/String.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

// A name written in another case is found whichever folder of the path holds
// the difference, and a name found nowhere comes back as written.
TEST(CaseInsensitivePath, FindsTheEntryWhateverFolderDiffers)
{
    const fs::path root = fs::path(SUITE_OUTPUT_DIR) / "case-insensitive-path";
    fs::remove_all(root);
    fs::create_directories(root / "Modules" / "QvnTools");
    std::ofstream(root / "Modules" / "QvnTools" / "Oem.ini") << "x";
    std::ofstream(root / "Top.ini") << "x";
    const std::string r = root.string();
    struct Case
    {
        std::string asked;
        std::string found;
    };
    const Case cases[] = {
        {r + "/Top.ini", r + "/Top.ini"},                                         // as written
        {r + "/TOP.INI", r + "/Top.ini"},                                         // last name only
        {r + "/modules/qvntools/oem.ini", r + "/Modules/QvnTools/Oem.ini"},       // every level
        {r + "/Modules/QvnTools/OEM.ini", r + "/Modules/QvnTools/Oem.ini"},       // folder as written
        {r + "/Modules/QvnTools/absent.ini", r + "/Modules/QvnTools/absent.ini"}, // nowhere
        {r + "/modules/absent/oem.ini", r + "/Modules/absent/oem.ini"},           // missing folder
        {r + "/Top.ini/x", r + "/Top.ini/x"},                                     // a file as folder
        {r + "/modules/", r + "/Modules/"},                                       // trailing separator
        {r + "//Top.INI", r + "//Top.ini"},                                       // doubled separator kept
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(ToNativePath(String(c.asked.c_str())), c.found);
    }
    fs::remove_all(root);
}

} // namespace
