/*
 * Drives the survey structure viewer through its modal dialog. A test hands its work to Step()
 * before calling ShowStructure: the step runs while the dialog is open, copies what the controls
 * show into locals and clicks button 2 to end it, and the expectations follow once the call has
 * returned. The fixture supplies one closed and one numeric question. The work stage must be
 * active beforehand, since the viewer answers 0 while it is -1.
 */
#include "analysis/document/SurveyStructure.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tools/varlist/VariableListTools.h"
#include "platform/controls/lists/ListView.h"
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
        // The questions are added before Open(), so the survey opens with them; their order fixes
        // the rows read below, SEXE being row 0 and AGE row 1.
        ToolsDialogFixture::SetUp();
        AddQuestion({.type = 1, .name = "SEXE", .categories = "H ; F ;", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "AGE", .numberKind = 2});
        Open();
    }
    void TearDown() override
    {
        // WorkStage() is a reference to state outside the fixture, so a stage left at 2 would
        // reach the next test.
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
    // Visibility and text are read before controls 5 and 7 change, because the WM_COMMAND for 7
    // switches the dialog to its detail view.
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

// Reads one cell with LVM_GETITEMTEXT: the row travels in wParam, the column in iSubItem. The
// buffer starts empty, so a message that writes nothing gives "", and the size passed bounds the
// copy to 256 bytes.
std::string ListCell(HWND list, int item, int column)
{
    char buffer[256] = "";
    platform::LVITEM cell;
    cell.iSubItem = column;
    cell.pszText = buffer;
    cell.cchTextMax = static_cast<int>(sizeof buffer);
    (void)platform::SendMessage(list, platform::LVM_GETITEMTEXT, static_cast<platform::WPARAM>(item),
                                reinterpret_cast<platform::LPARAM>(&cell));
    return buffer;
}

TEST_F(StructureViewerTest, AnOpenQuestionsFormatStaysInItsOwnColumn)
{
    WorkStage() = 2;
    int rows = 0;
    std::string firstVariable;
    std::string openVariable;
    std::string openCategories;
    std::string openFormat;
    std::string closedCategories;
    Step([&](HWND dialog) {
        const HWND list = platform::GetDlgItem(dialog, 4);
        rows = static_cast<int>(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0));
        // Column 2 holds the variable, 4 the categories and 5 the format. The fixture's "H ; F ;"
        // is expected without its last separator.
        firstVariable = ListCell(list, 0, 2);
        closedCategories = ListCell(list, 0, 4);
        openVariable = ListCell(list, 1, 2);
        openCategories = ListCell(list, 1, 4);
        openFormat = ListCell(list, 1, 5);
        Click(dialog, 2);
    });
    EXPECT_EQ(ShowStructure(doc), 1);
    EXPECT_EQ(rows, 2) << "every question is a row under the titles";
    EXPECT_EQ(firstVariable, "SEXE");
    EXPECT_EQ(closedCategories, "H ; F");
    EXPECT_EQ(openVariable, "AGE");
    EXPECT_EQ(openCategories, " ") << "the empty categories cell keeps its column";
    const std::string line = BuildQuestionListingLine(doc, 1);
    // The format is what follows the line's last TAB; without a TAB, npos + 1 wraps to 0 and the
    // whole line would be compared.
    EXPECT_EQ(openFormat, line.substr(line.rfind('\t') + 1));
    EXPECT_FALSE(openFormat.empty());
}

} // namespace
