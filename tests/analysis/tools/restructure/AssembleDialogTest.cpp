#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/tools/restructure/Append.h"
#include "core/Service.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"

#include <gtest/gtest.h>

using namespace quorin;
using namespace quorin::tools;

namespace
{

// The open dialog's question, answered "Annuler": what it asked for.
class RefusedOpenDialog : public FileDialogRunner
{
public:
    bool Run(const FileDialogRequest& request, std::string*, int*) override
    {
        titles.push_back(request.title);
        return false;
    }
    std::vector<std::string> titles;
};

class AssembleDialogTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        AddQuestion({.type = 1, .name = "Q", .categories = "a ; b ;", .categoryCount = 2});
        Open();
        keptMode = AssembleMode();
    }
    void TearDown() override
    {
        AssembleMode() = keptMode;
        ToolsDialogFixture::TearDown();
    }
    int keptMode = 0;
};

} // namespace

// "Fusionner deux enquêtes" confirmed with Ctrl held documents the open
// survey from another one: its questionnaire is asked ("Ouvrir une
// enquête"); without Ctrl the merge program's road is taken instead.
TEST_F(AssembleDialogTest, CtrlOnOkOfTheMergeDocumentsTheSurveyFromAPanel)
{
    RefusedOpenDialog files;
    ScopedService<FileDialogRunner> installed(&files);
    Step([](platform::HWND dialog) {
        Click(dialog, 5);
        platform::InjectKey(platform::VK_CONTROL, true);
        Click(dialog, platform::IDOK);
    });
    EXPECT_EQ(ShowAssembleDialog(doc), 0) << "the file question was cancelled";
    platform::InjectKey(platform::VK_CONTROL, false);
    EXPECT_EQ(Display().PendingSteps(), 0u);
    EXPECT_EQ(AssembleMode(), 2);
    ASSERT_EQ(files.titles.size(), 1u) << "the survey to document from is asked";
    EXPECT_NE(files.titles[0].find("enqu"), std::string::npos) << files.titles[0];

    files.titles.clear();
    Step([](platform::HWND dialog) { Click(dialog, platform::IDOK); });
    (void)ShowAssembleDialog(doc);
    EXPECT_TRUE(files.titles.empty()) << "without Ctrl no survey file is asked here";
}
