/*
 * Runs three modal dialogs and applies their answers to the concordance pane: the settings of the
 * relative lexicons, their sort order, and the choice of a word whose environment is shown. The
 * first two receive a pointer through lParam, keep it in the dialog's DWL_USER slot and write to
 * the RelativeLexicons only on OK. The command functions then recount or re-sort the workshop's
 * lexicons and switch the concordance mode. The word dialog works instead on one shared choice
 * that lasts for the run.
 */
#include "analysis/text/workshop/RelativeLexiconDialogs.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/text/concordance/RelativeLexicons.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdlib>

namespace quorin
{

namespace
{

using platform::HWND;

// Working state of the settings dialog. The layout picked with the radio buttons stays here until
// OK, so a cancel leaves the RelativeLexicons untouched.
struct SettingsState
{
    RelativeLexicons* relative = nullptr;
    int layout = 2;
    bool boundsChanged = false;
};

// The seven slots are divided among the layouts: 0 to 3 for four lists, 4 and 5 for two, 6 for
// one. Each layout thus keeps its own bounds, and any layout other than 4 or 2 is handled as a
// single list.
bool SlotOfLayout(int slot, int layout)
{
    return layout == 4 ? slot < 4 : layout == 2 ? (slot == 4 || slot == 5) : slot == 6;
}

void ShowLayoutBounds(HWND dialog, int layout)
{
    // Each slot k owns four controls, its two edits and the controls 40 + k and 50 + k, which must
    // be shown and hidden together.
    for (int k = 0; k < 7; k++)
        for (int id : {RelativeFromEdit + k, 40 + k, RelativeToEdit + k, 50 + k})
            (void)ShowDlgItemIf(dialog, id, SlotOfLayout(k, layout));
    (void)CheckDlgItem(dialog, RelativeOneList, layout == 1 ? 1 : 0);
    (void)CheckDlgItem(dialog, RelativeTwoLists, layout == 2 ? 1 : 0);
    (void)CheckDlgItem(dialog, RelativeFourLists, layout == 4 ? 1 : 0);
}

void InitSettings(HWND dialog, SettingsState& s)
{
    const RelativeLexicons& r = *s.relative;
    // All seven slots are filled, including the hidden ones, so that changing the layout only has
    // to show other controls.
    for (int k = 0; k < 7; k++)
    {
        // The modified flags are cleared after the numbers are written, so that a set flag at OK
        // stands for an edit by the user.
        SetDlgItemNumber(dialog, RelativeFromEdit + k, r.slots[static_cast<std::size_t>(k)].from);
        SetDlgItemNumber(dialog, RelativeToEdit + k, r.slots[static_cast<std::size_t>(k)].to);
        (void)SetEditModified(dialog, RelativeFromEdit + k, false);
        (void)SetEditModified(dialog, RelativeToEdit + k, false);
    }
    (void)CheckDlgItem(dialog, RelativeCountCheck, r.showCount ? 1 : 0);
    (void)CheckDlgItem(dialog, RelativePercentCheck, r.showPercent ? 1 : 0);
    (void)CheckDlgItem(dialog, RelativeTotalCheck, r.showTotal ? 1 : 0);
    ShowLayoutBounds(dialog, s.layout);
}

void StoreSettings(HWND dialog, SettingsState& s)
{
    RelativeLexicons& r = *s.relative;
    // The layout is stored before ActivateSlots is called and before the bounds are read.
    r.layout = s.layout;
    r.ActivateSlots();
    r.showCount = IsDlgItemChecked(dialog, RelativeCountCheck) != 0;
    r.showPercent = IsDlgItemChecked(dialog, RelativePercentCheck) != 0;
    r.showTotal = IsDlgItemChecked(dialog, RelativeTotalCheck) != 0;
    int largest = 0;
    for (int k = 0; k < 7; k++)
    {
        // Slots of the other layouts are skipped: bounds typed under a layout that was then left
        // are not stored and do not ask for a recount.
        if (!SlotOfLayout(k, s.layout))
            continue;
        RelativeSlot& slot = r.slots[static_cast<std::size_t>(k)];
        // The test is the edit's modified flag, not a comparison of values, so retyping the same
        // number also counts as a change.
        for (int id : {RelativeFromEdit + k, RelativeToEdit + k})
            s.boundsChanged = s.boundsChanged || IsEditModified(dialog, id) != 0;
        slot.from = ReadDlgItemClamped(dialog, RelativeFromEdit + k, -10, 10);
        slot.to = ReadDlgItemClamped(dialog, RelativeToEdit + k, -10, 10);
        // The largest absolute bound of the shown slots: -3..-1 and 1..5 give 5. It starts again
        // from 0 at each OK, so it can shrink as well as grow.
        largest = std::max({largest, std::abs(slot.from), std::abs(slot.to)});
    }
    r.maxDistance = largest;
}

platform::INT_PTR SettingsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The pointer is stored before the edits are filled, because their change notifications
        // already come back to this procedure as WM_COMMAND.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitSettings(dialog, *reinterpret_cast<SettingsState*>(lParam));
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {RelativeKeyNote}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    auto* s = reinterpret_cast<SettingsState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    switch (platform::LOWORD(wParam))
    {
    case RelativeOneList: s->layout = 1; ShowLayoutBounds(dialog, 1); return 1;
    case RelativeTwoLists: s->layout = 2; ShowLayoutBounds(dialog, 2); return 1;
    case RelativeFourLists: s->layout = 4; ShowLayoutBounds(dialog, 4); return 1;
    case platform::IDOK:
        // The controls are read before the dialog is ended; IDCANCEL skips this step and so stores
        // nothing.
        StoreSettings(dialog, *s);
        (void)platform::EndDialog(dialog, 1);
        return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 0); return 1;
    default: return 0;
    }
}

platform::INT_PTR OrderProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        // Order 1 is by count and 2 alphabetical; any other value ticks order of appearance, which
        // is stored as 0 on OK.
        const int order = reinterpret_cast<RelativeLexicons*>(lParam)->sortOrder;
        (void)CheckDlgItem(dialog, order == 1 ? RelativeOrderCount : order == 2 ? RelativeOrderAlphabet : RelativeOrderAppearance, 1);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {RelativeKeyNote}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    auto* r = reinterpret_cast<RelativeLexicons*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    switch (platform::LOWORD(wParam))
    {
    case platform::IDOK:
        // With neither of the first two buttons ticked the order becomes 0.
        r->sortOrder = IsDlgItemChecked(dialog, RelativeOrderCount) != 0      ? 1
                       : IsDlgItemChecked(dialog, RelativeOrderAlphabet) != 0 ? 2
                                                                              : 0;
        (void)platform::EndDialog(dialog, 1);
        return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 0); return 1;
    default: return 0;
    }
}

} // namespace

bool EditRelativeLexicons(RelativeLexicons& relative, bool* boundsChanged)
{
    // The state can live on the stack because RunModalDialog returns only once the dialog is
    // closed.
    SettingsState s;
    s.relative = &relative;
    s.layout = relative.layout;
    if (RunModalDialog(RelativeSettingsTemplate, SettingsProc, reinterpret_cast<platform::LPARAM>(&s)) != 1)
        return false;
    // Written on OK only: a caller that reads the flag after a cancel sees its own initial value.
    // A null pointer is accepted.
    if (boundsChanged != nullptr)
        *boundsChanged = s.boundsChanged;
    return true;
}

bool ChooseRelativeOrder(RelativeLexicons& relative)
{
    return RunModalDialog(RelativeOrderTemplate, OrderProc, reinterpret_cast<platform::LPARAM>(&relative)) == 1;
}

void RelativeSettingsCommand()
{
    WorkshopSession& w = Workshop();
    bool bounds = false;
    if (!EditRelativeLexicons(w.relative, &bounds))
        return;
    // New bounds need the occurrences counted again from the concordance and the lexicon. When
    // Compute returns false the lexicons stay marked as stale.
    if (bounds)
        w.relativeStale = !w.relative.Compute(w.concordance, w.lexicon);
    else
    {
        // With the bounds unchanged the counts are kept and only sorted again.
        w.relative.Sort();
        w.relativeStale = false;
    }
    SetConcordanceMode(1);
}

void RelativeOrderCommand()
{
    WorkshopSession& w = Workshop();
    if (!ChooseRelativeOrder(w.relative))
        return;
    // The order dialog changes only sortOrder, so a sort is enough and nothing is counted again.
    w.relative.Sort();
    SetConcordanceMode(1);
}

namespace
{

constexpr int EnvironmentWordEdit = 10;
constexpr int EnvironmentRelativeRadio = 4;
constexpr int EnvironmentConcordanceRadio = 5;

platform::INT_PTR WordEnvironmentProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    // The dialog reads and writes the shared choice directly, which is why it is run without an
    // lParam.
    WordEnvironmentChoice& choice = WordEnvironment();
    if (message == platform::WM_INITDIALOG)
    {
        SetDlgItemString(dialog, EnvironmentWordEdit, choice.word);
        (void)CheckDlgItem(dialog, choice.relative ? EnvironmentRelativeRadio : EnvironmentConcordanceRadio, 1);
        (void)FocusDlgItem(dialog, EnvironmentWordEdit);
        // Returning 0 keeps the focus just set on the word edit; a non-zero result would let
        // Windows move it to the default control.
        return 0;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    // The word and the mode are stored here only, so a cancel leaves the previous choice for the
    // next opening.
    case platform::IDOK:
        (void)GetDlgItemString(dialog, EnvironmentWordEdit, &choice.word, 256);
        choice.relative = IsDlgItemChecked(dialog, EnvironmentRelativeRadio) != 0;
        (void)platform::EndDialog(dialog, 1);
        return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 0); return 1;
    default: return 0;
    }
}

} // namespace

WordEnvironmentChoice& WordEnvironment()
{
    // A function static, built at the first call: every caller gets the same object, and the last
    // word is offered again.
    static WordEnvironmentChoice choice;
    return choice;
}

bool AskWordEnvironment()
{
    return RunModalDialog(WordEnvironmentTemplate, WordEnvironmentProc) == 1;
}

} // namespace quorin
