/*
 * Drives the compound table dialog on a headless display and checks what it leaves in the shared
 * CompoundTables(). A dialog test appends a table, queues user actions with Step, then calls
 * RunCompoundTableDialog, which plays them in order. The steps must be queued before that call,
 * and the last one must close the dialog. The duplication rule and the parsing of fixed values are
 * tested by direct calls.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/multi/CompoundTableDialog.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;
using platform::HWND;

class CompoundTableDialogTest : public TabulationFixture
{
protected:
    // The questions take the indices 0 (A, two categories), 1 (N, numeric) and 2 (B, three
    // categories). The duplication cases write 0 and 2 as plain numbers, so a question added
    // before these would shift them.
    void SetUp() override
    {
        TabulationFixture::SetUp();
        CompoundTables() = CompoundTableSet{};
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "N", .categoryCount = 1});
        b = AddQuestion({.type = 2, .name = "B", .categories = "b1;b2;b3", .categoryCount = 3, .maxAnswers = 2});
        Open();
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        CompoundTables() = CompoundTableSet{};
        TabulationFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // The active window is looked up when the step runs, because no dialog exists yet when it is
    // queued. The act changes or reads controls first, then WM_COMMAND tells the dialog about it.
    // Code 0 stands for a button click, while a combo or edit change needs its own notification
    // code.
    void Step(std::function<void(HWND)> act, int command, unsigned code = 0)
    {
        Display().QueueStep([act, command, code] {
            HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(command, code), 0);
        });
    }
    std::function<void(HWND)> Choose(int combo, int index)
    {
        return [combo, index](HWND dialog) { (void)SetComboSelection(dialog, combo, index); };
    }

    int a = -1, b = -1;
};

TEST_F(CompoundTableDialogTest, DuplicatingALineTakesTheNextCategory)
{
    struct Case
    {
        const char* what;
        std::uint32_t kind;
        int question, category;
        int copiedQuestion, copiedCategory;
    };
    // A has two categories, so a copy of its category 2 has to move on: N is numeric and is
    // skipped, which gives B, category 1. After B's category 3 no closed question follows, so the
    // copy stays on B and restarts at 1. A cumulated line keeps question -1 and only its category
    // goes from 2 to 3.
    const Case cases[] = {
        {"the next category", LineCategory, 0, 1, 0, 2},
        {"past the last, the next closed question", LineCategory, 0, 2, 2, 1},
        {"the last closed question starts again", LineCategory, 2, 3, 2, 1},
        {"a cumulated category", LineCumulated, -1, 2, -1, 3},
    };
    for (const Case& c : cases)
    {
        CompoundLine line;
        line.kind = c.kind;
        line.question = c.question;
        line.category = c.category;
        const CompoundLine copy = DuplicatedLine(doc, line);
        EXPECT_EQ(copy.question, c.copiedQuestion) << c.what;
        EXPECT_EQ(copy.category, c.copiedCategory) << c.what;
    }
    // Spaces, semicolons and tabs all separate values, and the empty pieces between or after them
    // add nothing.
    EXPECT_EQ(ParseFixedValues(" 1 2;3\t-4;;"), (std::vector<int>{1, 2, 3, -4}));
    std::string many;
    for (int i = 0; i < 300; i++)
        many += "7 ";
    // 300 values are given and the list stops at 256.
    EXPECT_EQ(ParseFixedValues(many).size(), 256u);
}

TEST_F(CompoundTableDialogTest, OkWaitsForEveryLineToBeComplete)
{
    ASSERT_NE(AppendCompoundTable(a), nullptr);
    bool shownFirst = false;
    bool hiddenAfter = true;
    std::string warning;
    // The appended line is still incomplete, so this OK must leave the dialog open; the next step
    // then finds the warning on display.
    Step(nullptr, platform::IDOK);
    Step([&](HWND dialog) {
        shownFirst = platform::IsWindowVisible(platform::GetDlgItem(dialog, CtIncomplete)) != 0;
        (void)GetDlgItemString(dialog, CtIncomplete, &warning, 256);
        (void)SetComboSelection(dialog, CtQuestionCombo, 0);
    }, CtQuestionCombo, platform::CBN_SELCHANGE);
    // Choosing the question was enough to hide the warning. Entry 2 of the category combo is
    // stored as category 2, A's last, which makes the duplicate in the next step move to B.
    Step([&](HWND dialog) {
        hiddenAfter = platform::IsWindowVisible(platform::GetDlgItem(dialog, CtIncomplete)) == 0;
        (void)SetComboSelection(dialog, CtCategoryCombo, 2);
    }, CtCategoryCombo, platform::CBN_SELCHANGE);
    Step(nullptr, CtDuplicateLine);
    Step(nullptr, platform::IDOK);
    EXPECT_EQ(RunCompoundTableDialog(), platform::IDOK);
    EXPECT_TRUE(shownFirst);
    EXPECT_EQ(Utf8(warning), "Compléter la définition de la ligne.");
    EXPECT_TRUE(hiddenAfter);
    const CompoundTable& t = CompoundTables().tables[0];
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_EQ(t.lines[0].question, a);
    EXPECT_EQ(t.lines[0].category, 2);
    EXPECT_EQ(t.lines[1].question, b) << "past A's last category: category 1 of the next closed question";
    EXPECT_EQ(t.lines[1].category, 1);
    EXPECT_EQ(t.columnQuestion, a);
}

TEST_F(CompoundTableDialogTest, LinesAreAddedMovedAndRemovedAndCancelKeepsThemInMemory)
{
    ASSERT_NE(AppendCompoundTable(-1), nullptr);
    std::vector<bool> removable;
    std::vector<std::string> listed;
    // A new table has one line, and Delete is disabled while that is so. The state is read before
    // CtAddLine goes out, hence false here and true at the later reading with two lines.
    Step([&](HWND dialog) { removable.push_back(IsDlgItemEnabled(dialog, CtDeleteLine) != 0); }, CtAddLine);
    Step(Choose(CtKindCombo, LineSubtitle), CtKindCombo, platform::CBN_SELCHANGE);
    Step([](HWND dialog) { SetDlgItemString(dialog, CtTitle, "Partie"); }, CtTitle, platform::EN_CHANGE);
    Step([&](HWND dialog) { removable.push_back(IsDlgItemEnabled(dialog, CtDeleteLine) != 0); }, CtLineUp);
    // The subtitle was moved up by the previous step, so it must be listed first, its kind and
    // text separated by a tab.
    Step([&](HWND dialog) {
        for (int i = 0; i < GetListCount(dialog, CtLineList); i++)
        {
            std::string line;
            GetListItemText(dialog, CtLineList, i, &line);
            listed.push_back(Utf8(line));
        }
    }, CtAddLine);
    Step(nullptr, CtDeleteLine);
    Step(nullptr, platform::IDCANCEL);
    EXPECT_EQ(RunCompoundTableDialog(), platform::IDCANCEL);
    EXPECT_EQ(removable, (std::vector<bool>{false, true}));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], "<Sous-titre>\tPartie");
    // The edits went straight to the shared set, so they are there although the dialog returned
    // IDCANCEL.
    const CompoundTable& t = CompoundTables().tables[0];
    ASSERT_EQ(t.lines.size(), 2u) << "added twice, removed once";
    EXPECT_EQ(t.lines[0].kind, LineSubtitle);
    EXPECT_EQ(t.lines[0].title, "Partie");
    EXPECT_EQ(t.lines[1].kind, LineCategory);
}
