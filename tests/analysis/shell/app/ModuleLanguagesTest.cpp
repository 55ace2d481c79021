/*
 * Checks that the screen language reaches the ini files of the installed modules, using real files
 * in the fixture's folders. Each test writes module files, calls PropagateLanguageToModules and
 * then looks at the values or the file times it left behind. The screen language is process-wide
 * state, so the test that changes it puts it back to 0.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/ModuleLanguages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"

#include <chrono>
#include <filesystem>

namespace
{

using ModuleLanguagesTest = AppFixture;

TEST_F(ModuleLanguagesTest, EachInstalledModuleGetsItsValue)
{
    const std::string quessor = WriteFile("program/Quessor.ini", "[Langue]\r\nRessources=FR\r\n");
    const std::string list = WriteFile("program/QvnList.ini", "[Langue]\r\nRessources=QvnListFR\r\n");
    // An installed but empty file still counts: section and key have to be created, and this
    // module's value carries a .txt ending that the other two lack.
    const std::string print = WriteFile("program/QvnPrSc.ini", "");
    quorin::Languages().screenLanguage = 1; // EN
    quorin::PropagateLanguageToModules();
    EXPECT_EQ(quorin::ReadProfileString("Langue", "Ressources", "", quessor), "EN");
    EXPECT_EQ(quorin::ReadProfileString("Langue", "Ressources", "", list), "QvnListEN");
    EXPECT_EQ(quorin::ReadProfileString("Langue", "Ressources", "", print), "QvnPrScEN.txt");
    // Modules not installed are skipped: nothing is created for them.
    EXPECT_FALSE(std::filesystem::exists(programFolder + "/Orbast.ini"));
    quorin::Languages().screenLanguage = 0;
}

TEST_F(ModuleLanguagesTest, AValueAlreadyThereIsNotRewritten)
{
    const std::string quessor = WriteFile("program/Quessor.ini", "[Langue]\r\nRessources=FR\r\n");
    // One hour back, so a rewrite, which would stamp the present time, shows up whatever the
    // precision of the file system's clock.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(quessor, old);
    quorin::PropagateLanguageToModules();
    EXPECT_EQ(std::filesystem::last_write_time(quessor), old);
}

TEST_F(ModuleLanguagesTest, ANewerUserReportFileIsKept)
{
    const std::string installed = WriteFile("program/QvnRPT.ini", "[Langue]\r\nRessources=QvnRPTFR\r\n[Installed]\r\nx=1\r\n");
    // The installed file is two hours old and the user's is written just now, so the user's is
    // newer. Setting it back three hours further down makes it the older one.
    std::filesystem::last_write_time(installed, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    std::filesystem::create_directories(settingsFolder);
    quorin::Paths().appDataFolder = settingsFolder;
    const std::string user = WriteFile("config/Quorin/QvnRPT.ini", "[Mine]\r\ny=2\r\n");
    quorin::PropagateLanguageToModules();
    EXPECT_EQ(quorin::ReadProfileString("Mine", "y", "", user), "2");
    EXPECT_EQ(quorin::ReadProfileString("Langue", "Ressources", "", user), "QvnRPTFR");
    EXPECT_EQ(quorin::ReadProfileString("Installed", "x", "", user), "");
    // An older user copy is replaced by the installed one.
    std::filesystem::last_write_time(user, std::filesystem::file_time_type::clock::now() - std::chrono::hours(3));
    quorin::PropagateLanguageToModules();
    EXPECT_EQ(quorin::ReadProfileString("Installed", "x", "", user), "1");
}

} // namespace
