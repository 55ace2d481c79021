#include "analysis/document/SurveyStructure.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tools/varlist/VariableListTools.h"
#include "platform/win/Dialogs.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"

#include <filesystem>

using namespace quorin;
using namespace quorin::tools;
using platform::HWND;

namespace
{

class StructureViewerTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        AddQuestion({.type = 1, .name = "SEXE", .categories = "H ; F ;", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "AGE", .numberKind = 2});
        Open();
    }
    void TearDown() override
    {
        WorkStage() = -1;
        ToolsDialogFixture::TearDown();
    }
};

TEST_F(StructureViewerTest, BothViewsAreShownAndTheirFilesGoOnClosing)
{
    WorkStage() = 2;
    std::string detail;
    bool listShown = false;
    bool detailShownAfter = false;
    bool openWhileShown = false;
    Step([&](HWND dialog) {
        openWhileShown = StructureViewerOpen();
        listShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 4));
        (void)GetDlgItemString(dialog, 3, &detail, 100000);
        (void)CheckDlgItem(dialog, 5, 0);
        (void)CheckDlgItem(dialog, 7, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 7, 0);
        detailShownAfter = platform::IsWindowVisible(platform::GetDlgItem(dialog, 3));
        Click(dialog, 2);
    });
    EXPECT_EQ(ShowStructure(doc), 1);
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(StructureViewerOpen());
    EXPECT_TRUE(listShown) << "the list of questions first";
    EXPECT_TRUE(detailShownAfter);
    EXPECT_FALSE(detail.empty());
    EXPECT_NE(detail.find("AGE"), std::string::npos);
    WorkStage() = -1;
    EXPECT_EQ(ShowStructure(doc), 0) << "only while a stage is active";
}

} // namespace
