/*
 * Drives the category dialogs through their controls and checks what reaches the questionnaire and
 * the answers file. The steps are queued before the editing call, and what they read is kept in
 * locals that are checked after it returns. One observation per category makes a renumbering
 * visible as a permutation of the stored codes.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/tools/categories/CategoryEditor.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"

using namespace quorin;
using namespace quorin::tools;
using platform::HWND;

namespace
{

class CategoryEditorDialogTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        AddQuestion({.type = 1, .name = "Q", .categories = "a ; b ; c ; d ;", .categoryCount = 4});
        Open();
        // Observation i holds code i + 1, which the expected codes below rely on.
        for (unsigned char code : {1, 2, 3, 4})
            AppendObservation({code});
        PrepareObservations(doc);
    }
};

TEST_F(CategoryEditorDialogTest, MovingTheThirdCategoryToTheTopThroughTheDialog)
{
    std::string caption;
    std::string shownLabel;
    std::string count;
    // The commands inside are sent, so each is handled before the next line; only the closing OK
    // is posted. Row 2 needs two moves to reach the top, and the third move leaves the order as it
    // is.
    Step([&](HWND dialog) {
        char text[128] = {};
        (void)platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        (void)GetDlgItemString(dialog, 9, &count, 8);
        (void)SetListSelection(dialog, 8, 2);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 8, 0);
        (void)GetDlgItemString(dialog, 5, &shownLabel, 64);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 11, 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 11, 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 11, 0);
        Click(dialog, platform::IDOK);
    });
    ASSERT_TRUE(EditQuestionCategories(doc, 0));
    EXPECT_TRUE(Pipeline().nameConfirmed);
    EXPECT_EQ(caption, "Modalit\xE9s de r\xE9ponse de 'Q'");
    EXPECT_EQ(count, "1");
    EXPECT_EQ(shownLabel, "c");
    EXPECT_STREQ(doc.Question(0).Modalites.Get(), "c ; a ; b ; d ;");
    // "c" is now first, so old 3 becomes 1, 1 becomes 2, 2 becomes 3, and 4 stays.
    const unsigned char expected[] = {2, 3, 1, 4};
    for (int i = 0; i < 4; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        ASSERT_FALSE(record.empty());
        // The offset counts from the start of the record, header included, just as Record returns
        // it.
        EXPECT_EQ(record[static_cast<std::size_t>(doc.Question(0).fieldOffset)], expected[i]) << i;
    }
}

// Both category dialogs show their list in the fixed font, scrolling sideways.
TEST_F(CategoryEditorDialogTest, BothListsAreInTheFixedFont)
{
    // The shared fonts outlast a test, so it deletes them at the end only if they were absent at
    // its start.
    const bool fontsMadeHere = GetSharedFont(SharedFont::Fixed) == nullptr;
    CreateInterfaceFonts();
    CreateDocumentFonts();
    ASSERT_NE(GetSharedFont(SharedFont::Fixed), nullptr);
    std::vector<bool> fixed;
    std::vector<platform::LRESULT> extents;
    // One step serves both dialogs, since each has its list as item 8. It cancels at once, so both
    // calls must return false.
    const auto look = [&](HWND dialog) {
        fixed.push_back(GetDlgItemFont(dialog, 8) == GetSharedFont(SharedFont::Fixed));
        extents.push_back(platform::SendDlgItemMessage(dialog, 8, platform::LB_GETHORIZONTALEXTENT, 0, 0));
        Click(dialog, platform::IDCANCEL);
    };
    Step(look);
    EXPECT_FALSE(EditQuestionCategories(doc, 0));
    Step(look);
    std::string text = "x ; y ;";
    EXPECT_FALSE(EditCategoryList(text));
    if (fontsMadeHere)
        DeleteSharedGdi(); // the other tests run without the shared fonts
    // Two entries also prove that both dialogs really opened.
    EXPECT_EQ(fixed, (std::vector<bool>{true, true}));
    EXPECT_EQ(extents, (std::vector<platform::LRESULT>{800, 800}));
    EXPECT_EQ(text, "x ; y ;");
}

TEST_F(CategoryEditorDialogTest, CancelChangesNothing)
{
    // The whole file is kept, so one changed byte anywhere would show.
    const std::string before = ReadFile(doc.answersFileName);
    Step([](HWND dialog) {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 10, 0);
        Click(dialog, platform::IDCANCEL);
    });
    EXPECT_FALSE(EditQuestionCategories(doc, 0));
    // Still unset, so a caller can tell the cancelled edit from an accepted one.
    EXPECT_FALSE(Pipeline().nameConfirmed);
    EXPECT_EQ(doc.Question(0).NbModalites, 4);
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
}

} // namespace
