#include "tests/analysis/tabulation/generalised/GeneralisedFixture.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;

class GeneralisedWindowTest : public GeneralisedFixture
{
protected:
    void SetUp() override
    {
        GeneralisedFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
    }
    void TearDown() override
    {
        CloseGeneralisedWindow();
        Handlers().analysis.commands = savedCommands;
        Handlers().survey = savedSurvey;
        GeneralisedFixture::TearDown();
    }
    std::map<int, CommandHandler> savedCommands = Handlers().analysis.commands;
    SurveyOperations savedSurvey = Handlers().survey;
};

TEST_F(GeneralisedWindowTest, CommandOpensTheTableOfTheFirstQuestionOfItsType)
{
    (void)AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 4});
    (void)AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    for (unsigned char code : {2, 1, 2, 0})
        Append({Number(1), {code}});
    InstallAnalysisStageCommands();
    ASSERT_EQ(Handlers().analysis.commands.count(GeneralisedAnyCommand), 1u);
    ASSERT_EQ(Handlers().analysis.commands.count(GeneralisedCodesCommand), 1u);
    EXPECT_EQ(Handlers().analysis.commands[GeneralisedCodesCommand](GeneralisedCodesCommand), 0);
    EXPECT_EQ(GeneralisedWindow(), nullptr);
    EXPECT_EQ(Handlers().analysis.commands[GeneralisedAnyCommand](GeneralisedAnyCommand), 1);
    platform::HWND window = GeneralisedWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Handlers().survey.getActiveView(), window);
    // The numeric question N: one value "1,00" or "1.00" and TOTAL.
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(CountListViewColumns(list), 3);
    std::string title;
    (void)GetDlgItemString(window, 5, &title, 256);
    // The title lines with their line breaks as " - ".
    EXPECT_EQ(title, "N - Libelle N -   - ");
    (void)platform::SendMessage(window, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(GeneralisedWindow(), nullptr);
    EXPECT_FALSE(GeneralisedTableData().built);
}

TEST_F(GeneralisedWindowTest, OpensOnAClosedQuestionWithItsValuesAndComment)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    for (unsigned char code : {2, 1, 2, 2, 0})
        Append({{code}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    // y, x, the unanswered "-" (the dash is a word character by default) and TOTAL.
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 4);
    std::string comment;
    (void)GetDlgItemString(window, 4, &comment, 1024);
    EXPECT_EQ(Utf8(comment), "Nombre de valeurs différentes : 3\r\n'y' est le plus cité : 3 observations.\r\n");
    EXPECT_EQ(GeneralisedTableData().values[static_cast<std::size_t>(Find("y"))].citations, 3);
    EXPECT_EQ(OpenGeneralisedTable(-1, 255), nullptr);
}
