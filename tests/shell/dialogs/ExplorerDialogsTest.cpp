/*
 * Runs the toolbar and hidden-variable dialogs for real, but without a user. A StepDialog wraps
 * the dialog under test and, during its start-up, calls the test's step, which reads and works the
 * controls by their numbers; it then sends the closing message, so DoModal returns by itself. The
 * results are checked after that, in the bar doubles, the settings or the survey's question
 * records. The fixtures build on ExplorerTest, whose host window, setup and survey the tests
 * share.
 */
#include "shell/dialogs/HideVariablesDialog.h"
#include "shell/dialogs/ToolbarsDialog.h"
#include "tests/support/StaticColour.h"

#include "../explorer/ExplorerTestSupport.h"

#include "platform/controls/lists/TickListBox.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "shell/bars/ToolBar.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "ui/window/ControlFunctions.h"

#include <array>
#include <functional>

namespace
{

using namespace explorertest;

// A bar without a window: shown or hidden as it is told.
class ShownBarDouble : public ToolBar
{
public:
    bool IsVisible() const override { return shown; }
    void SetVisible(bool visible) override { shown = visible; }
    bool shown = true;
};

// Runs the step once the dialog is up, then sends the command unless the step ended it.
template <class Base> class StepDialog : public Base
{
public:
    using Base::Base;
    std::function<void(Window&)> step;
    // Used only when finishMessage is WM_COMMAND; other messages, such as WM_CLOSE, go out with a
    // zero parameter.
    unsigned finish = platform::IDOK;
    unsigned finishMessage = platform::WM_COMMAND;

protected:
    bool OnInitDialog() override
    {
        // The base start-up has to come first, since it fills the lists and ticks that the step
        // looks at.
        const bool result = Base::OnInitDialog();
        Window self(this->Window::GetHandle());
        if (step)
            step(self);
        // A step may itself have closed the dialog, and a second closing command must not follow.
        if (!platform::IsDialogEnded(self.GetHandle()))
            (void)platform::SendMessage(self.GetHandle(), finishMessage, finishMessage == platform::WM_COMMAND ? finish : 0, 0);
        return result;
    }
};

// Shown by the control's own style: the dialog is not on screen during its start-up.
bool ExplorerDialogsShown(const Window& dialog, int id)
{
    return (platform::GetWindowLong(dialog.GetItem(id).GetHandle(), platform::GWL_STYLE) & platform::WS_VISIBLE) != 0;
}

void ExplorerDialogsClick(Window& dialog, int id)
{
    (void)platform::SendMessage(dialog.GetItem(id).GetHandle(), platform::BM_CLICK, 0, 0);
}

class ToolbarsDialogTest : public ExplorerTest
{
protected:
    // The dialog receives pointers into the fixture's own array, so what it does to a bar shows
    // directly in bars.
    std::array<ToolBar*, ToolbarsDialog::BarCount> Bars()
    {
        std::array<ToolBar*, ToolbarsDialog::BarCount> list{};
        for (std::size_t i = 0; i < bars.size(); ++i)
            list[i] = &bars[i];
        return list;
    }
    std::array<ShownBarDouble, ToolbarsDialog::BarCount> bars;
    ShownBarDouble status;
};

TEST_F(ToolbarsDialogTest, ChoicesApplyHoweverTheDialogCloses)
{
    struct Case
    {
        const char* name;
        unsigned message;
    };
    // The button and the close box must both apply the ticks: this dialog has no way of leaving
    // that drops the changes.
    const Case cases[] = {{"Fermer", platform::WM_COMMAND}, {"close box", platform::WM_CLOSE}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first pass leaves bar 5 hidden; without this the second would start from its result
        // and fail on the tick.
        for (auto& bar : bars)
            bar.shown = true;
        StepDialog<ToolbarsDialog> dialog(Bars(), status, setup);
        dialog.finishMessage = c.message;
        dialog.step = [](Window& w) {
            // "Image" is the sixth bar of the list.
            const platform::HWND list = w.GetItem(3).GetHandle();
            EXPECT_EQ(GetListBoxText(list, 5), String("Image"));
            EXPECT_TRUE(platform::GetTickListCheck(list, 5));
            platform::SetTickListCheck(list, 5, false);
        };
        (void)dialog.DoModal(host.GetHandle());
        EXPECT_FALSE(bars[5].shown);
        // The neighbouring bar 6 and the first bar show that one tick moves one bar and that the
        // list index matches the array index.
        EXPECT_TRUE(bars[0].shown);
        EXPECT_TRUE(bars[6].shown);
    }
}

TEST_F(ToolbarsDialogTest, StatusBarAndStatusText)
{
    // Stored in lower case on purpose: the list holds "Heure".
    setup.SetSetting("BarresOutils", "TexteEtat", "heure");
    StepDialog<ToolbarsDialog> dialog(Bars(), status, setup);
    dialog.step = [](Window& w) {
        // Found without regard to case.
        EXPECT_EQ(GetComboBoxText(w.GetItem(5).GetHandle(), w.GetComboSelection(5)), String("Heure"));
        EXPECT_TRUE(w.IsItemChecked(4));
        // Unticking the status bar disables the choice of its text at once. The selection is then
        // cleared, which is stored as an empty setting.
        ExplorerDialogsClick(w, 4);
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(5).GetHandle()));
        w.SetComboSelection(5, -1);
    };
    (void)dialog.DoModal(host.GetHandle());
    EXPECT_FALSE(status.shown);
    EXPECT_TRUE(setup.GetSetting("BarresOutils", "TexteEtat").IsEmpty());

    // An unknown text selects nothing; a chosen one is stored.
    setup.SetSetting("BarresOutils", "TexteEtat", "<#study>");
    // The status bar is still hidden from the first dialog, so the text list starts disabled here.
    // Its selection is stored on closing all the same.
    StepDialog<ToolbarsDialog> again(Bars(), status, setup);
    again.step = [](Window& w) {
        EXPECT_EQ(w.GetComboSelection(5), -1);
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(5).GetHandle()));
        w.SetComboSelection(5, 0);
        EXPECT_EQ(w.GetComboSelection(5), 0);
    };
    (void)again.DoModal(host.GetHandle());
    EXPECT_EQ(setup.GetSetting("BarresOutils", "TexteEtat"), String("Date"));
}

class HideVariablesDialogTest : public ExplorerTest
{
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        AddQuestions(5);
        // One question starts out hidden, so the tests can tell a flag that was left alone from
        // one that was set.
        survey.GetQuestion(3)->GetRecord().Cachee = 1;
    }
    // Gives the flags in survey order, 1 for hidden, so a whole survey can be compared in one go.
    std::vector<int> Hidden() const
    {
        std::vector<int> flags;
        for (int i = 0; i < survey.GetQuestionCount(); ++i)
            flags.push_back(survey.GetQuestion(i)->GetRecord().Cachee);
        return flags;
    }
};

TEST_F(HideVariablesDialogTest, SelectionCountAndTicks)
{
    StepDialog<HideVariablesDialog> dialog(survey, setup);
    // Ends with Cancel, so that the ticks changed in the step can be shown to leave the records
    // untouched.
    dialog.finish = platform::IDCANCEL;
    dialog.step = [](Window& w) {
        const platform::HWND list = w.GetItem(3).GetHandle();
        // A tick means shown, the reverse of the Cachee flag: question 3 is hidden and has no
        // tick.
        EXPECT_FALSE(platform::GetTickListCheck(list, 3));
        EXPECT_TRUE(platform::GetTickListCheck(list, 0));
        EXPECT_FALSE(ExplorerDialogsShown(w, 6));
        for (int i : {0, 2, 4})
            (void)platform::SendMessage(list, platform::LB_SETSEL, 1, i);
        (void)platform::SendMessage(w.GetHandle(), platform::WM_COMMAND, platform::MAKEWPARAM(3, platform::LBN_SELCHANGE),
                                    reinterpret_cast<platform::LPARAM>(list));
        EXPECT_EQ(w.GetItemText(6), String("3 variable(s)"));
        EXPECT_TRUE(ExplorerDialogsShown(w, 6));
        // The count and the explanation in blue.
        for (int id : {6, 7})
            EXPECT_EQ(StaticTextColour(w.GetHandle(), w.GetItem(id).GetHandle()), platform::ColorRef(0xFF0000)) << id;
        // "Cacher" unticks the selected ones; "0" deselects and hides the count.
        ExplorerDialogsClick(w, 9);
        EXPECT_FALSE(platform::GetTickListCheck(list, 2));
        // Item 1 was not among the selected 0, 2 and 4, and keeps its tick.
        EXPECT_TRUE(platform::GetTickListCheck(list, 1));
        ExplorerDialogsClick(w, 4);
        EXPECT_FALSE(ExplorerDialogsShown(w, 6));
    };
    (void)dialog.DoModal(host.GetHandle());
    // Cancel: no flag changed.
    EXPECT_EQ(Hidden(), (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST_F(HideVariablesDialogTest, HidingEverythingEmptiesTheSubsetFilter)
{
    StepDialog<HideVariablesDialog> dialog(survey, setup);
    dialog.step = [](Window& w) {
        // This button selects the whole list and updates the count itself, with no notification
        // sent by the test. Hiding then covers question 3 as well, which was hidden already.
        ExplorerDialogsClick(w, 5);
        EXPECT_EQ(w.GetItemText(6), String("5 variable(s)"));
        ExplorerDialogsClick(w, 9);
    };
    (void)dialog.DoModal(host.GetHandle());
    EXPECT_EQ(Hidden(), (std::vector<int>{1, 1, 1, 1, 1}));

    ExplorerVariablesList list{setup};
    const platform::HWND listWindow = platform::CreateWindowEx(
        0, "SysListView32", "", platform::WS_CHILD | 0x0001, 0, 0, 200, 100, host.GetHandle(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(list.Bind(listWindow));
    // The filter is remembered outside the list object and is reached by reference, so it has to
    // be set before Refresh reads it.
    ExplorerVariablesList::RememberedFilter() = 2; // "Sous-ensemble..." without parts
    list.Refresh(&survey, nullptr, nullptr);
    // The subset has no parts, and with all five questions hidden no row may be left.
    EXPECT_EQ(platform::SendMessage(listWindow, 0x1004 /* LVM_GETITEMCOUNT */, 0, 0), 0);

    // "Afficher" on a selection shows them again.
    StepDialog<HideVariablesDialog> again(survey, setup);
    // No selection change is sent this time: the button has to work from the list's real
    // selection, not from the count shown. Question 1 alone loses its flag.
    again.step = [](Window& w) {
        (void)platform::SendMessage(w.GetItem(3).GetHandle(), platform::LB_SETSEL, 1, 1);
        ExplorerDialogsClick(w, 8);
    };
    (void)again.DoModal(host.GetHandle());
    EXPECT_EQ(Hidden(), (std::vector<int>{1, 0, 1, 1, 1}));
}

} // namespace
