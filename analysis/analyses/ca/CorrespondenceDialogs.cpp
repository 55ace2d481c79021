/*
 * Runs the dialogs of the correspondence map and writes their answers to the table's option bits
 * or to the map block. Each Edit function puts a small state struct on its stack and passes it
 * through Run to the dialog procedure, which keeps the pointer with the window and stores the
 * fields only on OK. Choosing the axes goes through the shared factor dialog instead, with the
 * analysis handed over as a callback.
 */
#include "analysis/analyses/ca/CorrespondenceDialogs.h"

#include "analysis/analyses/ca/CorrespondenceAnalysis.h"
#include "analysis/analyses/ca/CorrespondenceMap.h"
#include "analysis/analyses/factor/FactorDialogs.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/listings/ResultsViewer.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{
namespace
{

// This box is the inverse of its bit: checked means that CaFixedSquares is clear. That is why it
// stays out of the BitBoxes table.
constexpr int ProportionalBox = 12;
constexpr int ColouredNamesBox = 21;
constexpr int ScaleField = 7;
constexpr int SquareField = 9;

// The boxes that set their bit when checked.
struct BitBox
{
    int id;
    int bit;
};
constexpr BitBox BitBoxes[] = {{11, CaSeparateLegend},  {13, CaHideRows}, {14, CaHideColumns},
                               {15, CaScaledByInertia}, {17, CaJoinRows}, {18, CaJoinColumns},
                               {16, CaPercentOnAxes}};

// The pointer arrives only with WM_INITDIALOG and is read back from the window for later messages.
// A message that comes earlier can find null, hence the tests in the procedures. State must be the
// type that was given to Run, as nothing checks the cast.
template <class State>
State* DialogState(platform::HWND dialog, platform::UINT message, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    return reinterpret_cast<State*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// The state may live on the caller's stack because the call returns only once the dialog is
// closed. The help context is pushed and popped in pairs around it, and the outcome is also left
// in LastDialogOk.
bool Run(const char* name, platform::DLGPROC proc, void* state)
{
    PushHelpContext(name);
    const platform::INT_PTR result = RunModalDialog(name, proc, reinterpret_cast<platform::LPARAM>(state));
    PopHelpContext();
    LastDialogOk() = result == platform::IDOK;
    return result == platform::IDOK;
}

void OptionsInit(platform::HWND dialog, const ResultTable& t)
{
    const int flags = t.Profile[20];
    (void)CheckDlgItem(dialog, ProportionalBox, (flags & CaFixedSquares) ? 0 : 1);
    for (const BitBox& b : BitBoxes)
        (void)CheckDlgItem(dialog, b.id, (flags & b.bit) ? 1 : 0);
    (void)CheckDlgItem(dialog, ColouredNamesBox, ColouredMapNamesSwitch() ? 1 : 0);
}

void OptionsStore(platform::HWND dialog, ResultTable& t)
{
    // Only the bits that this dialog edits are cleared, so others in the same word survive. The
    // coloured names are not among them: they are one switch for the whole program, not a property
    // of the table.
    int flags = t.Profile[20] & ~(CaFixedSquares | CaSeparateLegend | CaHideRows | CaHideColumns | CaScaledByInertia |
                                  CaJoinRows | CaJoinColumns | CaPercentOnAxes);
    if (!IsDlgItemChecked(dialog, ProportionalBox))
        flags |= CaFixedSquares;
    for (const BitBox& b : BitBoxes)
        if (IsDlgItemChecked(dialog, b.id))
            flags |= b.bit;
    t.Profile[20] = flags;
    ColouredMapNamesSwitch() = IsDlgItemChecked(dialog, ColouredNamesBox) != 0;
}

// Text that is not a number and negative numbers both become 0: "-5" gives max(0, -5) = 0.
int NonNegative(platform::HWND dialog, int id)
{
    bool translated = false;
    const int value = platform::GetDlgItemInt(dialog, id, &translated, true);
    return translated ? std::max(0, value) : 0;
}

} // namespace

platform::INT_PTR CaOptionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam)
{
    CaOptionsState* s = DialogState<CaOptionsState>(dialog, message, lParam);
    if (message == platform::WM_INITDIALOG)
    {
        if (s != nullptr && s->table != nullptr)
            OptionsInit(dialog, *s->table);
        return 1;
    }
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    // The low 16 bits of wParam hold the control's number; the high ones carry the notification
    // code.
    const int id = static_cast<int>(wParam & 0xFFFF);
    // Stored before EndDialog, while the controls can still be read; Cancel passes by and changes
    // nothing.
    if (id == platform::IDOK && s->table != nullptr)
        OptionsStore(dialog, *s->table);
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, id);
        return 1;
    }
    return 0;
}

platform::INT_PTR CaDimensionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    CaDimensionsState* s = DialogState<CaDimensionsState>(dialog, message, lParam);
    if (message == platform::WM_INITDIALOG)
    {
        if (s != nullptr && s->block != nullptr)
        {
            (void)platform::SetDlgItemInt(dialog, ScaleField, s->block->pointScale, true);
            (void)platform::SetDlgItemInt(dialog, SquareField, s->block->squareSize, true);
        }
        return 1;
    }
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK && s->block != nullptr)
    {
        // Both fields are read on OK alone, so the block keeps its former sizes on Cancel.
        s->block->pointScale = NonNegative(dialog, ScaleField);
        s->block->squareSize = NonNegative(dialog, SquareField);
    }
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, id);
        return 1;
    }
    return 0;
}

bool EditCorrespondenceOptions(ResultTable& table)
{
    CaOptionsState state{&table};
    return Run("IDD_161_OPTAFC", CaOptionsProc, &state);
}

bool EditCorrespondenceDimensions(ResultTable& table)
{
    MapBlock* block = CurrentMapBlock();
    // The block is made before the dialog opens, so it stays even if the user cancels.
    if (block == nullptr)
        block = &NewMapBlock(table.Kind, 0);
    CaDimensionsState state{block};
    return Run("IDD_161_DIMAFC", CaDimensionsProc, &state);
}

int ChooseCorrespondenceAxes(ResultTable& table)
{
    MapBlock* block = CurrentMapBlock();
    if (block == nullptr)
        block = &NewMapBlock(table.Kind, 0);
    // A table of R rows and C columns has min(R, C) - 1 axes of inertia.
    const int available = std::min(ResultTableDataRows(table), ResultTableDataColumns(table)) - 1;
    // The callback ignores its argument, because one analysis fills all the factors of the block.
    // It captures the pointer by value and the table by reference, so both must outlive the call.
    const int code = ChooseFactorAxes(available, [&table, block](int)
                                      { (void)ComputeCorrespondenceAnalysis(table, *block); });
    // Listed only after the dialog has returned, when its callback has had its chance to fill the
    // block.
    if (code == CaComputeAndList)
        (void)WriteFactorListing();
    return code;
}

} // namespace quorin
