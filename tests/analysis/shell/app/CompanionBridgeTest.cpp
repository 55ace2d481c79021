/*
 * Checks how the shell loads the companion library, passes calls to it and unloads it. A test
 * library is copied into the program folder's Modules directory, LoadCompanionBridge binds the
 * entries it finds there, and the library logs the calls it receives to the file named in
 * TEST_BRIDGE_LOG. The tests compare that log and the returned numbers. TearDown unloads the
 * bridge, so no library stays bound for the next test.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "platform/sys/KnownFolders.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

class CompanionBridgeTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        log = Path("bridge.txt");
        setenv("TEST_BRIDGE_LOG", log.c_str(), 1);
        std::filesystem::create_directories(programFolder + "/Modules");
    }
    void TearDown() override
    {
        quorin::UnloadCompanionBridge();
        unsetenv("TEST_BRIDGE_LOG");
        AppFixture::TearDown();
    }
    void InstallLibrary(const char* library = TEST_BRIDGE_LIBRARY)
    {
        // Overwriting is allowed because one test installs a second library over the first; it
        // unloads the first one before doing so.
        std::filesystem::copy_file(library, programFolder + "/Modules/talvek.so",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static std::string TalvekLanguageKey(const char* key)
    {
        return quorin::ReadIniString("Langue", key, "", quorin::Paths().talvekIniPath);
    }
    // How many mappings of the installed library the process has.
    int Mappings()
    {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        // One loaded library can fill several lines of the map, so the tests ask only for more
        // than zero or exactly zero.
        int count = 0;
        while (std::getline(maps, line))
            count += line.find(programFolder + "/Modules/talvek.so") != std::string::npos ? 1 : 0;
        return count;
    }
    std::string log;
};

TEST_F(CompanionBridgeTest, WithoutALibraryEveryEntryAnswersZero)
{
    EXPECT_EQ(quorin::LoadCompanionBridge(), 0);
    EXPECT_EQ(quorin::IsCompanionBridgeLoaded(), 0);
    EXPECT_EQ(quorin::Quorin2TalvekGetWindow(), nullptr);
    EXPECT_EQ(quorin::Quorin2TalvekSetTitle("Le Quorin"), 0);
    std::string slot = "a.que";
    EXPECT_EQ(quorin::Quorin2TalvekStages("a.que", "235", 1, nullptr, slot, 1), 0);
    EXPECT_EQ(quorin::Quorin2TalvekImport(), "");
    // A name read from elsewhere never loads a library from another folder.
    std::filesystem::copy_file(TEST_BRIDGE_LIBRARY, programFolder + "/talvek.so");
    EXPECT_EQ(quorin::LoadCompanionBridge(), 0);
}

TEST_F(CompanionBridgeTest, BoundEntriesGetTheirArgumentsAndTheOthersAnswerZero)
{
    InstallLibrary();
    quorin::Languages().paperLanguage = 1; // EN
    ASSERT_EQ(quorin::LoadCompanionBridge(), 1);
    // The three bound entries are the ones that answer 11, 22 and 33 below. The calls after them
    // have no counterpart in this library and yield 0 or null.
    EXPECT_EQ(quorin::CountBoundEntryPoints(), 3);
    EXPECT_EQ(quorin::Quorin2TalvekSetTitle("Le Quorin"), 11);
    EXPECT_EQ(quorin::Quorin2TalvekBasic("/s/a.que", 2, 8), 22);
    EXPECT_EQ(quorin::Quorin2TalvekTables("/s/a.que", 4), 33);
    EXPECT_EQ(quorin::Quorin2TalvekExit(), 0);
    EXPECT_EQ(quorin::Quorin2TalvekConvert("a.que", "a.hyp"), 0);
    EXPECT_EQ(quorin::Quorin2TalvekGetWindow(), nullptr);
    std::string login = "x", password = "y";
    EXPECT_EQ(quorin::Quorin2TalvekGetPublishInfos(&login, &password), 0);
    // The bridge adds to what the caller gave: EN comes from paperLanguage, and the 110 in the
    // Tables line is no argument of the call above.
    EXPECT_EQ(ReadFile(log), "SetTitle Le Quorin\nBasic /s/a.que 2 8 EN\nTables /s/a.que 110 4 EN\n");
    quorin::Languages().paperLanguage = 0;
}

TEST_F(CompanionBridgeTest, TwoLoadsLeaveOneLibraryAndUnloadingSilencesIt)
{
    InstallLibrary();
    ASSERT_EQ(quorin::LoadCompanionBridge(), 1);
    // If the second load left a handle of the first one open, the single unload below would not
    // bring the mappings down to zero.
    ASSERT_EQ(quorin::LoadCompanionBridge(), 1);
    EXPECT_GT(Mappings(), 0);
    quorin::UnloadCompanionBridge();
    EXPECT_EQ(Mappings(), 0);
    EXPECT_EQ(quorin::IsCompanionBridgeLoaded(), 0);
    EXPECT_EQ(quorin::Quorin2TalvekSetTitle("after"), 0);
    quorin::Languages().screenLanguage = 1;
    // The language keys are written even with no library loaded; the 0 only says that nobody was
    // told.
    EXPECT_EQ(quorin::PublishLanguages(), 0);
    EXPECT_EQ(TalvekLanguageKey("Ressources"), "EN");
    EXPECT_EQ(TalvekLanguageKey("Impression"), "FR");
    EXPECT_EQ(ReadFile(log), "");
    quorin::Languages().screenLanguage = 0;
}

TEST_F(CompanionBridgeTest, PublishingTheLanguagesTellsALoadedLibraryAfterTheKeys)
{
    InstallLibrary(TEST_BRIDGE_LANGUAGE_LIBRARY);
    ASSERT_EQ(quorin::LoadCompanionBridge(), 1);
    EXPECT_EQ(quorin::CountBoundEntryPoints(), 4);
    quorin::Languages().paperLanguage = 2;
    // The 44 is the library's own answer, handed back by PublishLanguages.
    EXPECT_EQ(quorin::PublishLanguages(), 44);
    EXPECT_EQ(TalvekLanguageKey("Impression"), "DE");
    EXPECT_EQ(ReadFile(log), "UpdateLanguage\n");
    // The library without that entry is not told.
    quorin::UnloadCompanionBridge();
    InstallLibrary();
    ASSERT_EQ(quorin::LoadCompanionBridge(), 1);
    EXPECT_EQ(quorin::PublishLanguages(), 0);
    EXPECT_EQ(ReadFile(log), "UpdateLanguage\n");
    quorin::Languages().paperLanguage = 0;
}

} // namespace
