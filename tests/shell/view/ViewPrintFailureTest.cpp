#include "tests/shell/view/ViewTestSupport.h"

#include "platform/win/MessageBox.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/ViewPrint.h"

#include <filesystem>
#include <string>

using namespace viewtest;

namespace
{

class ViewPrintFailureTest : public ViewTest
{
protected:
    void TearDown() override
    {
        SetDirectPrintFile("");
        CloseSheetView(&sheet);
        ViewTest::TearDown();
    }
};

// "Imprimer directement" asks nothing; when its print cannot be made (here
// its file's folder does not exist) the user is told why in an error box,
// and nothing is written.
TEST_F(ViewPrintFailureTest, ADirectPrintThatCannotBeMadeSaysWhy)
{
    ASSERT_TRUE(sheet.Recalculate(false));
    const auto missing = std::filesystem::path(SUITE_OUTPUT_DIR) / "viewprint-failure" / "no-such-folder";
    std::filesystem::remove_all(missing.parent_path());
    SetDirectPrintFile((missing / "page.pdf").string());
    platform::ClearMessageBoxLog();
    platform::SetMessageBoxEcho(false);
    EXPECT_FALSE(PrintSheet(&sheet, -1, 0, true));
    platform::SetMessageBoxEcho(true);
    const std::vector<platform::MessageBoxRecord> boxes = platform::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u) << "the failed print said nothing";
    EXPECT_NE(boxes[0].text.find("fichier d'impression ne peut pas"), std::string::npos) << boxes[0].text;
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
