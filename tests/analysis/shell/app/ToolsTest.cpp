/*
 * Follows a user-defined tool from its OUTILn value in the ini file to a menu item and a started
 * program. A value is split into menu keyword, label and command; the item's command number is
 * 20000 plus n, and choosing it reads the value again and runs the command. Programs run as
 * separate processes, so the tests wait for them before looking at the files they leave.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/Tools.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"

#include <filesystem>
#include <sys/stat.h>

namespace
{

using ToolsTest = AppFixture;

TEST_F(ToolsTest, ValuesSplitIntoThreeFields)
{
    struct Case
    {
        const char* value;
        const char* menu;
        const char* label;
        const char* command;
    };
    // A blank ends only the first field, which is why "Mon outil" stays whole. A ';' splits the
    // label from the command in a value whose first separator was ';', but after a first comma it
    // is part of the label, as OUTIL7 shows in the menu test below.
    const Case cases[] = {
        {"analyser,Mon outil,echo a", "analyser", "Mon outil", "echo a"},
        {"EDITION;Bloc;notes.sh", "EDITION", "Bloc", "notes.sh"},
        {"EDITION Bloc,notes.sh", "EDITION", "Bloc", "notes.sh"}, // a blank ends the first field
        {"EDITION,Bloc", "EDITION", "Bloc", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        const quorin::ToolValue tool = quorin::SplitToolValue(c.value);
        EXPECT_EQ(tool.menu, c.menu);
        EXPECT_EQ(tool.label, c.label);
        EXPECT_EQ(tool.command, c.command);
    }
}

TEST_F(ToolsTest, SystemRootIsReplacedInAnyCase)
{
    setenv("SystemRoot", "/opt/win", 1);
    EXPECT_EQ(quorin::ReplaceSystemRoot("%systemroot%/a %SystemRoot%"), "/opt/win/a /opt/win");
    unsetenv("SystemRoot");
    // With the variable unset the placeholder becomes empty text and does not stay in the path.
    EXPECT_EQ(quorin::ReplaceSystemRoot("%SYSTEMROOT%/a"), "/a");
}

TEST_F(ToolsTest, RunToolStartsTheProgramWithItsArgumentsWithoutAShell)
{
    const std::string out = Path("arguments.txt");
    // The script writes the argument count and then each argument, all followed by '|', so one
    // argument "a" gives "1|a|" and wrong splitting shows at once.
    const std::string script = WriteFile("tool.sh", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + out + "'\n");
    ::chmod(script.c_str(), 0700);
    ASSERT_EQ(quorin::RunTool("analyser,Mon outil," + script + " a"), 1);
    // The output file is complete only once the program has ended, so the wait has to come before
    // the read.
    EXPECT_GE(quorin::WaitForProgram(quorin::LastStartedProcessId()), 0);
    EXPECT_EQ(ReadFile(out), "1|a|");
    // Shell syntax is passed as it stands.
    ASSERT_EQ(quorin::RunTool("analyser,Mon outil," + script + " \"x y\" $(id)"), 1);
    EXPECT_GE(quorin::WaitForProgram(quorin::LastStartedProcessId()), 0);
    EXPECT_EQ(ReadFile(out), "2|x y|$(id)|");
    // Incomplete values start nothing.
    std::filesystem::remove(out);
    for (const char* value : {"", "analyser", "analyser,Mon outil", "analyser,,x", ",Mon outil,x"})
    {
        SCOPED_TRACE(value);
        EXPECT_EQ(quorin::RunTool(value), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ToolsTest, ToolCommandsReadTheirValue)
{
    const std::string out = Path("ran.txt");
    const std::string script = WriteFile("tool.sh", "#!/bin/sh\ntouch '" + out + "'\n");
    ::chmod(script.c_str(), 0700);
    WriteQuorinIni("MENUS", "OUTIL7", "EDITION,Outil," + script);
    // 20007 is 20000 + 7 and therefore reads OUTIL7.
    EXPECT_EQ(quorin::OnCommonCommand(20007), 1);
    EXPECT_GE(quorin::WaitForProgram(quorin::LastStartedProcessId()), 0);
    EXPECT_TRUE(std::filesystem::exists(out));
}

class ToolsMenusTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        for (auto& menu : menus)
            menu = platform::CreatePopupMenu();
    }
    void TearDown() override
    {
        for (auto& menu : menus)
            platform::DestroyMenu(menu);
        AppFixture::TearDown();
    }
    // "-" for a separator, else "text=command".
    std::vector<std::string> Items(int index)
    {
        std::vector<std::string> items;
        for (int i = 0; i < platform::GetMenuItemCount(menus[index]); ++i)
        {
            // The position is used to get the command number; a number of 0 marks a separator.
            const platform::UINT id = platform::GetMenuItemID(menus[index], i);
            char text[128] = {};
            platform::GetMenuString(menus[index], static_cast<platform::UINT>(i), text, sizeof text, platform::MF_BYPOSITION);
            items.push_back(id == 0 ? "-" : std::string(text) + "=" + std::to_string(id));
        }
        return items;
    }
    // One popup per stage menu, created empty for each test; the index is the one AddToolsMenus
    // uses to place a tool.
    std::array<platform::HMENU, quorin::StageMenuCount> menus{};
};

TEST_F(ToolsMenusTest, ToolsGoToTheirMenus)
{
    const std::string mark = quorin::FrenchText("¤ ");
    WriteQuorinIni("MENUS", "OUTIL1", "EDITION,Un,a");
    WriteQuorinIni("MENUS", "OUTIL3", "edition,Deux,b"); // OUTIL2 missing: the scan goes on
    WriteQuorinIni("MENUS", "OUTIL4", "QUESTIONNAIRE,Trois,c");
    WriteQuorinIni("MENUS", "OUTIL5", "analyser,Mon outil,cmd");
    WriteQuorinIni("MENUS", "OUTIL6", "INCONNU,Quatre,d");
    WriteQuorinIni("MENUS", "OUTIL7", "APPROFONDIR,Lexique; mots,f");  // a ';' belongs to the label
    WriteQuorinIni("MENUS", "OUTIL8", "REPONSES,,d");
    WriteQuorinIni("MENUS", "OUTIL9", "ANALYSER X,Cinq,g"); // the keyword is the whole first field
    WriteQuorinIni("MENUS", "OUTIL99", "?,Dernier,e");
    quorin::AddToolsMenus(menus);
    // Command numbers follow the OUTIL number and not the position, so the gap at OUTIL2 gives
    // 20001 and then 20003. The keyword matches in either case. All menus start empty, so the
    // leading separator here and its absence in menus 3 and 9 depend on the menu, not on items
    // already there.
    EXPECT_EQ(Items(1), (std::vector<std::string>{"-", mark + "Un=20001", mark + "Deux=20003"}));
    EXPECT_EQ(Items(3), (std::vector<std::string>{mark + "Trois=20004"}));
    EXPECT_EQ(Items(9), (std::vector<std::string>{mark + "Mon outil=20005"}));
    EXPECT_EQ(Items(11), (std::vector<std::string>{"-", mark + "Dernier=20099"}));
    EXPECT_EQ(Items(10), (std::vector<std::string>{"-", mark + "Lexique; mots=20007"}));
    // The entry with an empty label, the one with an unknown keyword and "ANALYSER X" appear in
    // none of the menus checked.
    EXPECT_TRUE(Items(5).empty());
    EXPECT_TRUE(Items(0).empty());
}

} // namespace
