/*
 * Checks which ini files the program settles on at start, and what it copies between the program
 * folder and the user's settings folder. SelectSettingsFiles() looks at the files in both places
 * and records its choice in Paths(), from which QuorinIni() and the other readers work. For
 * Quorin.ini the choice depends on the argument, on whether a user copy exists and on which file
 * is newer, so the tests set modification times themselves. Each test therefore has to arrange its
 * files before the call.
 */
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/settings/StartupSettings.h"

#include "ShellTestSupport.h"

#include "core/text/Variant.h"
#include "platform/win/MessageBox.h"
#include "ui/sys/SettingsFiles.h"

#include <filesystem>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace quorin;

namespace
{

class StartupSettingsTest : public ShellFixture
{
protected:
    std::string Installed() const { return programFolder + "/Quorin.ini"; }
    std::string User() const { return settingsFolder + "/Quorin.ini"; }
    // Makes the installed file newer than the user's by an hour.
    void AgeUserFile()
    {
        // The two entries are the access and the modification time. Both go 7200 seconds back, far
        // enough for the comparison not to depend on how finely the file system keeps time.
        timeval times[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
        ASSERT_EQ(utimes(User().c_str(), times), 0);
    }
    // Reads the user's file directly and not through QuorinIni(), so the result does not depend on
    // which file was selected.
    std::string Key(const char* section, const char* key)
    {
        return ReadIniString(section, key, "<absent>", User(), 4096);
    }
};

TEST_F(StartupSettingsTest, AFirstStartCopiesTheInstalledSettings)
{
    WriteFile("program/Quorin.ini", "[OPTIONS]\r\nNBDECPOURC=3\r\n");
    SelectSettingsFiles(true);
    EXPECT_EQ(Paths().programFolder, programFolder);
    EXPECT_EQ(Paths().appDataFolder, settingsFolder);
    EXPECT_EQ(QuorinIni(), User());
    EXPECT_EQ(ReadFile(User()), "[OPTIONS]\r\nNBDECPOURC=3\r\n");
    struct stat info{};
    ASSERT_EQ(::stat(User().c_str(), &info), 0);
    // The copy may be read and written by its owner alone. The mask removes the file type bits,
    // which st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// In debug mode the refresh of the user's copy says so.
TEST_F(StartupSettingsTest, InDebugModeTheRefreshSaysSo)
{
    WriteFile("program/Quorin.ini", "[OPTIONS]\r\nNBDECPOURC=3\r\n");
    // The plain shell fixture does not clear this log, so boxes from earlier tests could otherwise
    // be counted.
    platform::ClearMessageBoxLog();
    Messages().debugMode = true;
    SelectSettingsFiles(true);
    SelectSettingsFiles(true); // the copy is up to date: nothing to say
    // Switched back before the checks, because a failing ASSERT leaves the test at once and the
    // flag would stay on for later tests.
    Messages().debugMode = false;
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(platform::GetMessageBoxLog()[0].text, "recopie du point ini");
    EXPECT_EQ(platform::GetMessageBoxLog()[0].caption, "debug");
}

TEST_F(StartupSettingsTest, WithoutMigrationOrUserCopyTheInstalledFileIsUsed)
{
    WriteFile("program/Quorin.ini", "[OPTIONS]\r\nNBDECPOURC=3\r\n");
    SelectSettingsFiles(false);
    // With false and no user copy, the installed file is used where it stands and nothing is
    // created in the settings folder.
    EXPECT_EQ(QuorinIni(), Installed());
    EXPECT_FALSE(std::filesystem::exists(User()));
}

TEST_F(StartupSettingsTest, ANewerInstalledFileKeepsTheUsersListsWhole)
{
    struct Case
    {
        int recent;
        int history;
    };
    // A full list of six, a shorter one and an empty one, so that neither a fixed count nor the
    // presence of entries can be taken for granted.
    for (const Case& c : {Case{6, 12}, Case{3, 8}, Case{0, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.recent << " recent, " << c.history << " in the history");
        // Removes the user file left by the previous round, whose lists may be longer.
        std::filesystem::remove_all(settingsFolder);
        std::string user = "[FICHIERS]\r\nREPERTOIRECOURANT=/ancien\r\n";
        for (int n = 1; n <= c.recent; n++)
            user += "FIC" + std::to_string(n) + "=/e/s" + std::to_string(n) + ".que\r\n";
        user += "[HISTORIQUE]\r\n";
        for (int n = 1; n <= c.history; n++)
            user += "FICHISTORIQUE" + std::to_string(n) + "=/e/h" + std::to_string(n) + ".que*01/02/09 10:00\r\n";
        WriteFile("config/Quorin/Quorin.ini", user);
        // Must follow the write, which sets the modification time to now. The installed file is
        // written afterwards and is therefore the newer one.
        AgeUserFile();
        WriteFile("program/Quorin.ini", "[FICHIERS]\r\nREPERTOIRECOURANT=/nouveau\r\n[OPTIONS]\r\nNBDECPOURC=3\r\n");

        SelectSettingsFiles(true);
        EXPECT_EQ(QuorinIni(), User());
        EXPECT_EQ(Key("OPTIONS", "NBDECPOURC"), "3");
        // Outside the two lists the installed value wins, even in the section that holds the
        // recent files: "/ancien" gives way to "/nouveau".
        EXPECT_EQ(Key("FICHIERS", "REPERTOIRECOURANT"), "/nouveau");
        for (int n = 1; n <= 6; n++)
            EXPECT_EQ(Key("FICHIERS", ("FIC" + std::to_string(n)).c_str()),
                      n <= c.recent ? "/e/s" + std::to_string(n) + ".que" : "<absent>");
        // Goes one past the end, so a history of 12 is read up to 13 to show that no extra entry
        // appears.
        for (int n = 1; n <= c.history + 1; n++)
            EXPECT_EQ(Key("HISTORIQUE", ("FICHISTORIQUE" + std::to_string(n)).c_str()),
                      n <= c.history ? "/e/h" + std::to_string(n) + ".que*01/02/09 10:00" : "<absent>");
    }
}

TEST_F(StartupSettingsTest, AnOlderInstalledFileLeavesTheUserCopy)
{
    WriteFile("program/Quorin.ini", "[OPTIONS]\r\nNBDECPOURC=3\r\n");
    timeval old[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
    // Ages the installed file this time; the user's, written next, is newer and keeps its 0
    // against the installed 3.
    ASSERT_EQ(utimes(Installed().c_str(), old), 0);
    WriteFile("config/Quorin/Quorin.ini", "[OPTIONS]\r\nNBDECPOURC=0\r\n");
    SelectSettingsFiles(true);
    EXPECT_EQ(Key("OPTIONS", "NBDECPOURC"), "0");
    EXPECT_EQ(QuorinIni(), User());
}

TEST_F(StartupSettingsTest, BothProgramsReadOneTalvekIni)
{
    WriteFile("program/Talvek.ini", "[Langue]\r\nRessources=FR\r\n");
    SelectSettingsFiles(true);
    EXPECT_EQ(Paths().talvekIniPath, programFolder + "/Talvek.ini");

    // Once the user has a copy, the main program reads that one, and so do we.
    WriteFile("config/Quorin/Talvek.ini", "[Langue]\r\nRessources=FR\r\n");
    SelectSettingsFiles(true);
    EXPECT_EQ(Paths().talvekIniPath, settingsFolder + "/Talvek.ini");
    EXPECT_EQ(std::string(LocateSettingsFile("Talvek.ini").GetText()), Paths().talvekIniPath);

    // ReadSetting() and WriteSetting() name no file and work on the one pushed here, so it has to
    // be popped at the end. Each side then reads what the other wrote: "EN" goes in by path and
    // comes out through the setting, the version goes the other way.
    PushSettingsFile(LocateSettingsFile("Talvek.ini"));
    WriteProfileString("Langue", "Ressources", "EN", Paths().talvekIniPath);
    EXPECT_EQ(std::string(ReadSetting("Langue", "Ressources", Variant("")).GetString().GetText()), "EN");
    EXPECT_TRUE(WriteSetting("Version", "Version", Variant("6.1.0.0")));
    EXPECT_EQ(ReadProfileString("Version", "Version", "", Paths().talvekIniPath), "6.1.0.0");
    PopSettingsFile();
}

TEST_F(StartupSettingsTest, AReadOnlyProgramFolderSendsTalvekIniToTheSettingsFolder)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    WriteFile("program/Talvek.ini", "[Langue]\r\nRessources=FR\r\n");
    // Takes away the right to write in the program folder during the selection only. It is given
    // back before the check, so the folder can be removed later.
    ASSERT_EQ(::chmod(programFolder.c_str(), 0555), 0);
    SelectSettingsFiles(true);
    ::chmod(programFolder.c_str(), 0755);
    // The path moves to the settings folder although the test placed a Talvek.ini only in the
    // program folder.
    EXPECT_EQ(Paths().talvekIniPath, settingsFolder + "/Talvek.ini");
}

} // namespace
