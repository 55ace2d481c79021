/*
 * Checks how the standard folders are derived from environment variables, the XDG user-dirs file
 * and the path of the executable. Tests set HOME and the XDG variables through scoped objects, so
 * the folders must be worked out anew on each call.
 */
#include "platform/sys/KnownFolders.h"

#include "tests/platform/sys/SysTestFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;

// An absolute XDG_CONFIG_HOME wins, without its trailing slash. Unset, empty or relative values
// fall back on .config in the home folder.
TEST(KnownFolders, ApplicationDataFollowsXdgConfigHome)
{
    struct Case
    {
        const char* configHome; // null: unset
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/conf", "/home/u", "/srv/conf"},
        {"/srv/conf/", "/home/u", "/srv/conf"},
        {nullptr, "/home/u", "/home/u/.config"},
        {"", "/home/u", "/home/u/.config"},
        {"relative/conf", "/home/u", "/home/u/.config"}, // a relative XDG path is ignored
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.configHome ? c.configHome : "(unset)");
        ScopedEnvironment config("XDG_CONFIG_HOME", c.configHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(GetApplicationDataFolder(), c.expected);
        EXPECT_EQ(GetSettingsFolder(), c.expected + "/Quorin");
    }
}

// Three sources are tried in order: the variable, user-dirs.dirs in the configuration folder, then
// the home folder itself.
TEST(KnownFolders, DocumentsFromVariableUserDirsOrHome)
{
    SysTestFolder home;
    const std::string docs = home.Path() + "/Mes documents";
    const std::string config = home.Path() + "/.config";
    ASSERT_EQ(::mkdir(docs.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
    ScopedEnvironment homeVar("HOME", home.Path().c_str());
    // Unset, so that the configuration folder is the .config created above.
    ScopedEnvironment configVar("XDG_CONFIG_HOME", nullptr);
    {
        ScopedEnvironment documents("XDG_DOCUMENTS_DIR", docs.c_str());
        EXPECT_EQ(GetDocumentsFolder(), docs);
    }
    {
        ScopedEnvironment documents("XDG_DOCUMENTS_DIR", nullptr);
        EXPECT_EQ(GetDocumentsFolder(), home.Path()); // no user-dirs.dirs yet
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next call reads it. $HOME in the value has to be expanded.
        std::ofstream(config + "/user-dirs.dirs") << "# made by a test\nXDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n";
        EXPECT_EQ(GetDocumentsFolder(), docs);
    }
    {
        // A folder that does not exist falls back on the home folder.
        ScopedEnvironment documents("XDG_DOCUMENTS_DIR", (home.Path() + "/absent").c_str());
        // The file must name an absent folder too; otherwise it could still supply the documents
        // folder after the variable has failed.
        std::ofstream(config + "/user-dirs.dirs", std::ios::trunc) << "XDG_DOCUMENTS_DIR=\"$HOME/absent\"\n";
        EXPECT_EQ(GetDocumentsFolder(), home.Path());
    }
}

TEST(KnownFolders, ProgramFolderIsTheExecutablesOrTheOverride)
{
    const std::string executable = GetExecutablePath();
    ASSERT_FALSE(executable.empty());
    const std::string folder = GetProgramFolder();
    // Comparing one character more than the folder's length proves that it ends exactly at a path
    // separator.
    EXPECT_EQ(executable.substr(0, folder.size() + 1), folder + "/");
    EXPECT_EQ(GetProgramDataFolder(), folder + "/data");
    SetProgramFolder("/opt/suite/");
    EXPECT_EQ(GetProgramFolder(), "/opt/suite");
    EXPECT_EQ(GetModulesFolder(), "/opt/suite/Modules");
    // An empty name removes the override. It applies to the whole process, so leaving it set would
    // affect later tests.
    SetProgramFolder("");
    EXPECT_EQ(GetProgramFolder(), folder);
}
