/*
 * Runs the find-and-replace as a two-page wizard: choose variables and options, then look over the
 * changes before they are written. The pages share one FindReplaceState. Next on the first page
 * fills its questions and rows, the second page shows them each time it becomes active, and Finish
 * writes them into the answers. Run then saves or refreshes the study, so leaving the wizard
 * earlier changes no answer.
 */
#include "dialogs/study/FindReplaceWizard.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/dialogs/HideVariablesDialog.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/hooks/ProgressDialogs.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// Id 3 is used on both pages: the variables list on the first, the table of changes on the second.
enum FindReplaceControl
{
    FindReplaceList = 3,
    FindReplaceFilter = 4,
    FindReplaceCount = 5,
    FindReplaceNone = 6,
    FindReplaceEvery = 7,
    FindReplaceSearchText = 8,
    FindReplaceReplacement = 9,
    FindReplaceMode = 10,
    FindReplaceCase = 11,
    FindReplaceWords = 12,
};

const char* const FindReplaceCaption = "Rechercher et remplacer";
// Display text alone; the rows keep the unchanged mark, which is what the writing step tests.
const char* const FindReplaceUnchangedText = "(non modifiée)";

// What the two pages share while the wizard is open.
struct FindReplaceState
{
    // The study, samples and setup are borrowed from the caller of the wizard. Piece i of each row
    // belongs to questions[i], so the two vectors must be replaced together.
    Study& study;
    const Samples& samples;
    const Setup& setup;
    std::vector<Question*> questions;
    std::vector<FindReplaceRow> rows;
};

bool FindReplaceNumbered(const Setup& setup) { return setup.GetFlagSetting("Configuration", "NumérotationVariables"); }

class FindReplaceVariablesPage : public PropPage
{
public:
    explicit FindReplaceVariablesPage(FindReplaceState& state)
        : PropPage("IDD_FIND_REPLACE_VARIABLES"), state(state), list(state.setup)
    {
        MapControl(FindReplaceList, ExplorerVariablesList::SelectionChanged, [this] { ShowCount(); });
        MapControl(FindReplaceFilter, platform::CBN_SELCHANGE, [this] { OnFilterChanged(); });
        MapCommand(FindReplaceNone, [this] { SelectAll(false); });
        MapCommand(FindReplaceEvery, [this] { SelectAll(true); });
    }

protected:
    bool OnInitDialog() override
    {
        PropPage::OnInitDialog();
        if (list.Bind(GetItem(FindReplaceList).GetHandle()))
            list.Refresh(state.study.GetSurvey(), nullptr, GetItem(FindReplaceFilter).GetHandle());
        Strings modes;
        modes.Add(InterfaceText("Noms des modalités").GetText());
        modes.Add(InterfaceText("Numéros des modalités").GetText());
        FillComboBox(GetItem(FindReplaceMode).GetHandle(), modes);
        const FindReplaceWizard::Remembered& kept = FindReplaceWizard::Options();
        // The mode is the combo index, so it depends on the order above: 0 searches labels, 1
        // searches numbers.
        SetComboSelection(FindReplaceMode, kept.categoryMode);
        CheckItem(FindReplaceCase, kept.matchCase);
        CheckItem(FindReplaceWords, kept.wholeWords);
        ShowCount();
        return true;
    }

    bool OnSetActive() override
    {
        GetSheet()->SetWizardButtons(platform::PSWIZB_NEXT);
        return true;
    }

    // In a property sheet 0 moves on and -1 stays on the page. The user therefore stays here when
    // no variable is chosen or the count is stopped.
    int OnWizardNext() override { return BuildRows() ? 0 : -1; }

private:
    std::vector<Question*> Chosen() const
    {
        std::vector<Question*> chosen;
        (void)list.GetSelectedQuestions(chosen);
        return chosen;
    }

    void ShowCount()
    {
        const std::size_t count = Chosen().size();
        // The count is hidden at zero rather than shown as an empty selection.
        ShowItem(FindReplaceCount, count > 0);
        SetItemText(FindReplaceCount, VariablesCountText(count));
    }

    void SelectAll(bool select)
    {
        list.SelectQuestions(select ? EveryQuestion(state.study.GetSurvey()) : std::vector<Question*>());
        ShowCount();
        // The click left the focus on the button; it goes back to the list.
        FocusItem(FindReplaceList);
    }

    // The last entry, "Sous-ensemble...", first lets the user choose the shown variables.
    void OnFilterChanged()
    {
        const platform::HWND filter = GetItem(FindReplaceFilter).GetHandle();
        const int chosen = GetComboSelection(FindReplaceFilter);
        const int count = static_cast<int>(platform::SendMessage(filter, platform::CB_GETCOUNT, 0, 0));
        Survey* survey = state.study.GetSurvey();
        // With an empty combo, chosen and count - 1 are both -1, so the test for chosen >= 0 keeps
        // the dialog from opening then.
        if (survey && chosen >= 0 && chosen == count - 1)
        {
            HideVariablesDialog hide(*survey, state.setup);
            (void)hide.DoModal(Window::GetHandle());
        }
        // Runs however the dialog was closed, and for ordinary filter entries too; the count
        // follows because the refreshed list may hold another selection.
        list.Refresh(survey, nullptr, filter);
        ShowCount();
    }

    bool BuildRows()
    {
        // Rows from an earlier visit go first, so they can't be paired with a new choice of
        // questions if this method returns early.
        state.rows.clear();
        state.questions = Chosen();
        if (state.questions.empty())
        {
            (void)ShowError(InterfaceText("Sélectionner une variable."));
            return false;
        }
        FindReplaceOptions options;
        options.search = GetItemText(FindReplaceSearchText);
        options.replacement = GetItemText(FindReplaceReplacement);
        options.categoryNumbers = GetComboSelection(FindReplaceMode) == 1;
        options.matchCase = IsItemChecked(FindReplaceCase);
        options.wholeWords = IsItemChecked(FindReplaceWords);
        // Stored before the count starts, so the options are remembered even if the user stops it.
        // The search and replacement texts are not kept.
        FindReplaceWizard::Options() = {options.categoryNumbers ? 1 : 0, options.matchCase, options.wholeWords};
        const Survey* survey = state.study.GetSurvey();
        // Counted without a window where the program installs no wait dialog.
        ProgressDialogs* dialogs = Service<ProgressDialogs>::Find();
        std::unique_ptr<ProgressSteps> wait =
            dialogs ? dialogs->Open(InterfaceText(FindReplaceCaption), survey ? survey->GetRecordCount() : 0, true)
                    : nullptr;
        // Without a wait dialog this answers false each time, and the build runs to its end. It
        // captures the pointer by reference, which holds because the build finishes before this
        // method returns.
        const auto step = [&wait] { return wait && wait->Step(); };
        // False after a stop leaves incomplete rows in the state, but the page doesn't advance,
        // and the next attempt clears them.
        return BuildFindReplaceRows(state.study, state.samples, state.questions, options, state.rows, step);
    }

    FindReplaceState& state;
    ExplorerVariablesList list;
};

class FindReplaceChangesPage : public PropPage
{
public:
    explicit FindReplaceChangesPage(FindReplaceState& state) : PropPage("IDD_FIND_REPLACE_CHANGES"), state(state) {}

protected:
    bool OnSetActive() override
    {
        GetSheet()->SetWizardButtons(platform::PSWIZB_BACK | platform::PSWIZB_FINISH);
        // Filled on each activation, not once at creation, because Back lets the user change the
        // variables or the search.
        FillList();
        return true;
    }

    bool OnWizardFinish() override
    {
        ApplyFindReplaceRows(state.questions, state.rows);
        // Tells Run that the answers were really written, beyond what the sheet's own result says.
        finished = true;
        return true;
    }

public:
    bool finished = false;

private:
    void FillList()
    {
        const platform::HWND list = GetItem(FindReplaceList).GetHandle();
        (void)platform::SendMessage(list, platform::LVM_DELETEALLITEMS, 0, 0);
        // Removes the first column until the message answers 0, meaning none is left. The number
        // of columns varies with the questions, so an earlier visit may have left more than are
        // needed now.
        while (platform::SendMessage(list, platform::LVM_DELETECOLUMN, 0, 0) != 0)
        {
        }
        AddColumn(list, 0, InterfaceText("Observation"), 75, false);
        platform::Rect client;
        (void)platform::GetClientRect(list, &client);
        const int count = static_cast<int>(state.questions.size());
        // Shares out what remains beside the observation column (75) and 21 held back: a client
        // width of 500 with three questions gives 404 / 3 = 134 each. The test on count avoids
        // dividing by zero.
        const int share = count > 0 ? (client.Width() - 21 - 75) / count : 0;
        const String unchanged = InterfaceText(FindReplaceUnchangedText);
        const bool numbered = FindReplaceNumbered(state.setup);
        for (int i = 0; i < count; ++i)
        {
            const String name = state.questions[static_cast<std::size_t>(i)]->GetName(numbered);
            // The share is a minimum. A long name, or the unchanged text, widens the column, so
            // the columns together can exceed the list's width.
            const int width = std::max({share, TextWidth(list, name) + 12, TextWidth(list, unchanged) + 12});
            AddColumn(list, i + 1, name, width, true);
        }
        for (std::size_t r = 0; r < state.rows.size(); ++r)
        {
            const FindReplaceRow& row = state.rows[r];
            const int item = static_cast<int>(r);
            // Observations are stored from 0 and shown from 1. The string is a writable buffer for
            // pszText and has to live until the message has been sent.
            std::string number(IntegerText(row.observation + 1).GetText());
            platform::LVITEM lv;
            lv.mask = platform::LVIF_TEXT;
            lv.iItem = item;
            lv.pszText = number.data();
            (void)platform::SendMessage(list, platform::LVM_INSERTITEM, 0, reinterpret_cast<platform::LPARAM>(&lv));
            for (std::size_t p = 0; p < row.pieces.size(); ++p)
            {
                // An empty piece is shown as an empty cell, which tells the user that the answer
                // will be cleared. Columns are shifted by one because column 0 holds the
                // observation number.
                const bool same = row.pieces[p] == String(FindReplaceUnchanged, 1);
                (void)SetListViewItem(list, item, static_cast<int>(p) + 1, same ? unchanged : row.pieces[p], -1);
            }
        }
    }

    static int TextWidth(platform::HWND list, const String& text)
    {
        platform::controls::ClientDC dc{list};
        // Without a device context the width is 0, and the caller falls back on its other widths.
        return dc ? dc->GetTextExtent(text.GetText()).cx : 0;
    }

    static void AddColumn(platform::HWND list, int index, const String& caption, int width, bool centred)
    {
        // A copy, since pszText needs a writable buffer; it outlives the SendMessage call below.
        std::string text(caption.GetText());
        platform::LVCOLUMN column;
        column.mask = platform::LVCF_TEXT | platform::LVCF_WIDTH | platform::LVCF_SUBITEM | platform::LVCF_FMT;
        column.fmt = centred ? platform::LVCFMT_CENTER : platform::LVCFMT_LEFT;
        column.cx = width;
        column.iSubItem = index;
        column.pszText = text.data();
        (void)platform::SendMessage(list, platform::LVM_INSERTCOLUMN, static_cast<platform::WPARAM>(index),
                                    reinterpret_cast<platform::LPARAM>(&column));
    }

    FindReplaceState& state;
};

} // namespace

FindReplaceWizard::FindReplaceWizard(Study& study, const Samples& samples, const Setup& setup)
    : study(study), samples(samples), setup(setup)
{
}

FindReplaceWizard::Remembered& FindReplaceWizard::Options()
{
    // One instance for the whole program run, so a wizard opened later starts with the last
    // options used.
    static Remembered options;
    return options;
}

int FindReplaceWizard::RunWizard(PropSheet& wizard) { return static_cast<int>(wizard.DoModal(nullptr)); }

bool FindReplaceWizard::Run()
{
    // Declared before the pages, which hold references to it, and so destroyed after them.
    FindReplaceState state{study, samples, setup, {}, {}};
    FindReplaceVariablesPage variables(state);
    FindReplaceChangesPage changes(state);
    PropSheet wizard(InterfaceText(FindReplaceCaption).GetText(), 0);
    wizard.SetWizardMode();
    wizard.AddPage(&variables);
    wizard.AddPage(&changes);
    // Both signs are required: the sheet must report Finish and the page must have written the
    // rows. Otherwise there is nothing to save or recompute.
    if (RunWizard(wizard) != static_cast<int>(platform::ID_WIZFINISH) || !changes.finished)
        return false;
    // The changed answers are written with the study, then what derives from
    // them is computed again; a study without a file only refreshes (saving
    // would choose a file name for the user).
    if (study.path.IsEmpty())
    {
        study.Refresh();
        return true;
    }
    return study.SaveAndRefresh();
}
