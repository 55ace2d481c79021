/*
 * Drives the regrouping and transform dialogs step by step and checks the variables they leave
 * behind. Regrouping opens further dialogs, one for a group's label and one for where the result
 * goes, so the order of the queued steps must match the order in which these appear. The first
 * test keeps the regrouping dialog's handle, as later steps cannot rely on the active window.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "analysis/tools/categories/CategoryRegroup.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/transform/Derivations.h"
#include "analysis/tools/transform/TransformVariable.h"
#include "core/que/QuestionnaireRecords.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

class CategoryRegroupDialogTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        // A single, a numeric and an ordered question, one for each set of buttons the transform
        // dialog enables. Only the first gets answers, one observation per category.
        AddQuestion({.type = 1, .name = "S", .categories = "A ; B ; C ; D ;", .categoryCount = 4});
        AddQuestion({.type = 4, .name = "N"});
        AddQuestion({.type = 3, .name = "O", .maxAnswers = 2, .categories = "a ; b ; c ;", .categoryCount = 3});
        Open();
        for (unsigned char a : {1, 2, 3, 4})
            AppendObservation(RecordBuilder(doc).Codes(0, {a}).Fields());
        PrepareObservations(doc);
        Pipeline().nameGiven = true;
        Display().SetStallLimit(5000);
    }
    // Answers the group label dialog with the text.
    void Label(const std::string& text)
    {
        // The text is copied into the step, which runs after Label has returned.
        Step([text](platform::HWND dialog) {
            SetDlgItemString(dialog, 3, text);
            Click(dialog, platform::IDOK);
        });

    }
};

TEST_F(CategoryRegroupDialogTest, TheDialogMergesMovesAndRecodesInPlace)
{
    std::string renamed;
    std::string message;
    platform::HWND regroup = nullptr;
    // Marks rows 1 and 3, B and D, and merges them. The click is posted, so the label dialog opens
    // after this step and the step queued by Label answers it.
    Step([&regroup](platform::HWND dialog) {
        regroup = dialog;
        (void)SelectListItems(dialog, 8, 1, true);
        (void)SelectListItems(dialog, 8, 3, true);
        Click(dialog, 9);
    });
    Label("BD");
    // The merged row takes B's place, giving A, BD, C. Selecting -1 addresses all rows at once:
    // clearing them first leaves BD alone to be moved up.
    Step([&](platform::HWND) {
        const platform::HWND dialog = regroup;
        EXPECT_EQ(GetListCount(dialog, 8), 3);
        GetListItemText(dialog, 8, 1, &renamed);
        (void)SelectListItems(dialog, 8, -1, false);
        (void)SelectListItems(dialog, 8, 1, true);
        Click(dialog, 15); // "Monter"
    });
    // The label dialog leaves no window active: the steps act on the regrouping dialog.
    Step([&](platform::HWND) {
        (void)SelectListItems(regroup, 8, -1, true);
        Click(regroup, 10); // deleting every row is refused
    });
    // A step of its own, since the posted deletion has not been handled when the step before ends.
    Step([&](platform::HWND) {
        (void)GetDlgItemString(regroup, 7, &message, 512);
        Click(regroup, platform::IDOK);
    });
    // Turning item 4 off and item 5 on selects recoding in place, so no variable is added.
    Step([](platform::HWND dialog) {
        (void)CheckDlgItem(dialog, 4, 0);
        (void)CheckDlgItem(dialog, 5, 1);
        Click(dialog, platform::IDOK);
    });
    EXPECT_EQ(RegroupCategories(doc, 0), 0);
    // The 2 counts the answers of the merged row, one from B and one from D.
    EXPECT_EQ(renamed, "2    BD");
    EXPECT_NE(message.find("au moins deux"), std::string::npos) << message;
    EXPECT_EQ(doc.QuestionCount(), 3) << "recoded in place";
    EXPECT_EQ(std::string(doc.Question(0).Modalites.Get()), "BD ; A ; C ;");
    // In the new order BD, A, C, old A becomes 2, B and D become 1, and C stays 3.
    const unsigned char expected[] = {2, 1, 3, 1};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(Record(i)[static_cast<std::size_t>(doc.Question(0).fieldOffset)], expected[i]) << i;
}

// The count column lines up in the fixed font; the list scrolls sideways.
TEST_F(CategoryRegroupDialogTest, TheListShowsItsCountsInTheFixedFont)
{
    // Decides who cleans up: fonts that were there before the test are left alone.
    const bool fontsMadeHere = GetSharedFont(SharedFont::Fixed) == nullptr;
    CreateInterfaceFonts();
    CreateDocumentFonts();
    ASSERT_NE(GetSharedFont(SharedFont::Fixed), nullptr);
    bool fixed = false;
    platform::LRESULT extent = 0;
    Step([&](platform::HWND dialog) {
        fixed = GetDlgItemFont(dialog, 8) == GetSharedFont(SharedFont::Fixed);
        extent = platform::SendDlgItemMessage(dialog, 8, platform::LB_GETHORIZONTALEXTENT, 0, 0);
        Click(dialog, platform::IDCANCEL);
    });
    // Cancelling gives -1, distinct from the 0 of the regrouping done above.
    EXPECT_EQ(RegroupCategories(doc, 0), -1);
    if (fontsMadeHere)
        DeleteSharedGdi(); // the other tests run without the shared fonts
    EXPECT_TRUE(fixed);
    EXPECT_EQ(extent, 800);
    EXPECT_EQ(std::string(doc.Question(0).Modalites.Get()), "A ; B ; C ; D ;") << "cancelled: unchanged";
}

TEST_F(CategoryRegroupDialogTest, TheTransformDialogEnablesWhatTheTypeAllows)
{
    // The order of the fields must match the order of the item numbers in look, which fills them
    // by position.
    struct Seen
    {
        bool regroup, dichotomy, scale, positions, count, changeType;
    };
    std::vector<Seen> seen;
    auto look = [&seen](platform::HWND dialog) {
        seen.push_back({IsDlgItemEnabled(dialog, 3) != 0, IsDlgItemEnabled(dialog, 7) != 0,
                        IsDlgItemEnabled(dialog, 4) != 0, IsDlgItemEnabled(dialog, 14) != 0,
                        IsDlgItemEnabled(dialog, 13) != 0, IsDlgItemEnabled(dialog, 5) != 0});
    };
    // One step per variable, with q copied because the step runs after the loop has moved on.
    // Setting a combo box selection from code sends no notification, so CBN_SELCHANGE is sent by
    // hand; it is handled before look reads the buttons.
    for (int q : {0, 1, 2})
        Step([look, q](platform::HWND dialog) {
            (void)SetComboSelection(dialog, 6, q);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(6, platform::CBN_SELCHANGE), 0);
            look(dialog);
        });
    // The last step left O selected, so the button acts on it.
    Step([](platform::HWND dialog) {
        Click(dialog, 4); // "---> n variables fermées échelles" of O
        Click(dialog, platform::IDOK);
    });
    EXPECT_EQ(TransformVariable(doc), 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].regroup && seen[0].dichotomy && !seen[0].scale && !seen[0].count);
    EXPECT_FALSE(seen[1].regroup || seen[1].dichotomy || seen[1].scale || seen[1].positions || seen[1].count)
        << "a numeric variable allows nothing";
    EXPECT_TRUE(seen[2].scale && seen[2].positions && seen[2].count && seen[2].regroup);
    EXPECT_FALSE(seen[0].changeType) << "without the recoding companion";
    // Three questions plus one for each of a, b and c make six; the first new one has index 3.
    EXPECT_EQ(doc.QuestionCount(), 6) << "one scale variable per category of O";
    EXPECT_EQ(std::string(doc.Question(3).Variable.Get()), "a_O");
}

} // namespace
