/*
 * Runs the modal dialogs that edit how the two-criteria chart and the scatter plot are drawn. A
 * Run function puts the result kind in a small state on its stack, and the shared message handler
 * keeps the address of that state in the window's user slot, fills the controls at the start and
 * stores them at OK. The two-criteria dialogs work on a TwoCritValues copy read from the current
 * result and its map block, then written back as a whole, so fields a dialog does not show keep
 * their values. The fixed limits, the origins and the same-scale flag go to the process-wide
 * display settings instead. Cancel stores none of the controls.
 */
#include "analysis/analyses/regression/RegressionChartDialogs.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/regression/ChartDrawing.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

// The edit field is limited to this length, and the read at OK passes one more as its size, so the
// two must change together.
constexpr int TwoCritTitleLength = 255;

// Lives on the stack of TwoCritRunDialog; the window's pointer to it holds as long as the modal
// call runs.
struct TwoCritDialogState
{
    int kind = 0;
};

// A slot that was never filled reads as null and gives kind 0.
int TwoCritKindOf(HWND dialog)
{
    const auto* s = reinterpret_cast<const TwoCritDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    return s ? s->kind : 0;
}

// A negative entry reads as 0.
int TwoCritReadNonNegative(HWND dialog, int id)
{
    // The result of the read is ignored, so 0 is what remains if the read stores nothing.
    int value = 0;
    (void)ReadDlgItemInt(dialog, id, &value);
    return std::max(0, value);
}

void TwoCritShowNumber(HWND dialog, int id, double value)
{
    SetDlgItemString(dialog, id, FormatDecimalText(false, RegressionDecimals(), value));
}

// What the two dialogs edit: the map block and the chart fields of the
// table that shows the chart.
struct TwoCritValues
{
    int pointScale = 0;
    int criteriaScale = 0;
    int markerSize = 0;
    int options = 0;
    std::string subtitle;
    bool showTitle = true;
    bool showFrame = true;
};

// Without a current result the defaults of the struct come back. A result that has no map block
// gets a new one of the table's kind, so the values have a block to come from.
TwoCritValues ReadTwoCritValues()
{
    TwoCritValues v;
    ResultTable* t = CurrentResult();
    if (t == nullptr)
        return v;
    const MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        b = &NewMapBlock(t->Kind, 0);
    v = {b->pointScale, b->criteriaScale, b->criteriaMarkerSize, b->twoCriteriaOptions, t->subtitle, t->ShowTitle() != 0,
         t->ShowFrame() != 0};
    return v;
}

// Needs both the result and its map block; if either is missing, nothing is written, not even the
// title.
void WriteTwoCritValues(const TwoCritValues& v)
{
    ResultTable* t = CurrentResult();
    MapBlock* b = CurrentMapBlock();
    if (t == nullptr || b == nullptr)
        return;
    b->pointScale = v.pointScale;
    b->criteriaScale = v.criteriaScale;
    b->criteriaMarkerSize = v.markerSize;
    b->twoCriteriaOptions = v.options;
    t->subtitle = v.subtitle;
    t->ShowTitle() = v.showTitle ? 1 : 0;
    t->ShowFrame() = v.showFrame ? 1 : 0;
}

// The width is shown as four times the stored point scale: a scale of 25 reads as 100.
void TwoCritDimensionsInit(HWND dialog, int kind)
{
    const TwoCritValues d = ReadTwoCritValues();
    SetDlgItemNumber(dialog, TwoCritWidthEdit, 4 * d.pointScale);
    SetDlgItemNumber(dialog, TwoCritHeightEdit, d.criteriaScale);
    SetDlgItemNumber(dialog, TwoCritMarkerEdit, d.markerSize);
    // Control 8 goes with the height field here. ScatterSizeEdit has the same number but serves
    // another dialog template; identifiers need to be distinct only within one dialog.
    for (int id : {static_cast<int>(TwoCritHeightEdit), 8})
        (void)ShowDlgItemIf(dialog, id, kind == RegressionResultKind);
}

void TwoCritDimensionsAccept(HWND dialog, int kind)
{
    TwoCritValues d = ReadTwoCritValues();
    // The integer division undoes the factor of the init and drops the remainder: 103 is stored as
    // 25 and would be shown again as 100.
    d.pointScale = TwoCritReadNonNegative(dialog, TwoCritWidthEdit) / 4;
    // The height is hidden for the other kinds, so their stored value stays as ReadTwoCritValues
    // found it.
    if (kind == RegressionResultKind)
        d.criteriaScale = TwoCritReadNonNegative(dialog, TwoCritHeightEdit);
    d.markerSize = TwoCritReadNonNegative(dialog, TwoCritMarkerEdit);
    WriteTwoCritValues(d);
}

// Reads the state of the radios, so it has to run after they are set: at the end of the init and
// again when one of the four is clicked.
void TwoCritEnableEdits(HWND dialog)
{
    const bool limits = IsDlgItemChecked(dialog, TwoCritFixedLimitsRadio) != 0;
    const bool origins = IsDlgItemChecked(dialog, TwoCritFixedOriginsRadio) != 0;
    for (int id : {static_cast<int>(TwoCritXMinEdit), static_cast<int>(TwoCritXMaxEdit), static_cast<int>(TwoCritYMinEdit),
                   static_cast<int>(TwoCritYMaxEdit)})
        (void)EnableDlgItemIf(dialog, id, limits);
    for (int id : {static_cast<int>(TwoCritX0Edit), static_cast<int>(TwoCritY0Edit)})
        (void)EnableDlgItemIf(dialog, id, origins);
}

void TwoCritOptionsInit(HWND dialog, int kind)
{
    // The fixed limits and origins are the process's, whichever chart.
    const RegressionDisplay& d = RegressionDisplaySettings();
    const TwoCritValues v = ReadTwoCritValues();
    // Boxes hidden for this kind are still checked from their bits. The accept rebuilds the
    // options from the controls, hidden ones included, so a box left unset here would lose its bit
    // at OK.
    const int o = v.options;
    (void)ShowDlgItemIf(dialog, TwoCritAlternateCheck, kind == 13);
    (void)ShowDlgItemIf(dialog, TwoCritDeviationCheck, kind != 23);
    (void)ShowDlgItemIf(dialog, TwoCritLinkCheck, kind == RegressionResultKind);
    (void)ShowDlgItemIf(dialog, TwoCritIgnoreSignCheck, kind == RegressionResultKind);
    (void)CheckDlgItem(dialog, TwoCritAlternateCheck, (o & TwoCritAlternate) != 0);
    (void)CheckDlgItem(dialog, TwoCritCoordinatesCheck, (o & TwoCritShowCoordinates) != 0);
    (void)CheckDlgItem(dialog, TwoCritDeviationCheck, (o & TwoCritByDeviation) != 0);
    (void)CheckDlgItem(dialog, TwoCritLinkCheck, (o & TwoCritLinkCorrelated) != 0);
    (void)CheckDlgItem(dialog, TwoCritIgnoreSignCheck, (o & TwoCritIgnoreSign) != 0);
    (void)CheckDlgItem(dialog, TwoCritExtremeRadio, (o & TwoCritFixedLimits) == 0);
    (void)CheckDlgItem(dialog, TwoCritFixedLimitsRadio, (o & TwoCritFixedLimits) != 0);
    (void)CheckDlgItem(dialog, TwoCritMiddleRadio, (o & TwoCritFixedOrigins) == 0);
    (void)CheckDlgItem(dialog, TwoCritFixedOriginsRadio, (o & TwoCritFixedOrigins) != 0);
    const std::pair<int, double> edits[] = {{TwoCritXMinEdit, d.xMin}, {TwoCritXMaxEdit, d.xMax}, {TwoCritYMinEdit, d.yMin},
                                            {TwoCritYMaxEdit, d.yMax}, {TwoCritX0Edit, d.x0},     {TwoCritY0Edit, d.y0}};
    for (const auto& [id, value] : edits)
        TwoCritShowNumber(dialog, id, value);
    (void)SetEditLimit(dialog, TwoCritTitleEdit, TwoCritTitleLength);
    SetDlgItemString(dialog, TwoCritTitleEdit, v.subtitle);
    (void)CheckDlgItem(dialog, TwoCritTitleCheck, v.showTitle ? 1 : 0);
    (void)CheckDlgItem(dialog, TwoCritFrameCheck, v.showFrame ? 1 : 0);
    // Comes last because it looks at the radios set above.
    TwoCritEnableEdits(dialog);
}

void TwoCritOptionsAccept(HWND dialog, int)
{
    RegressionDisplay& d = RegressionDisplaySettings();
    TwoCritValues v = ReadTwoCritValues();
    const std::pair<int, int> bits[] = {{TwoCritAlternateCheck, TwoCritAlternate}, {TwoCritCoordinatesCheck, TwoCritShowCoordinates},
                                        {TwoCritDeviationCheck, TwoCritByDeviation}, {TwoCritLinkCheck, TwoCritLinkCorrelated},
                                        {TwoCritIgnoreSignCheck, TwoCritIgnoreSign},       {TwoCritFixedLimitsRadio, TwoCritFixedLimits},
                                        {TwoCritFixedOriginsRadio, TwoCritFixedOrigins}};
    int options = 0;
    // Each checked control adds its bit. The extreme and middle radios have no entry: they stand
    // for the absence of the fixed-limits and fixed-origins bits.
    for (const auto& [id, bit] : bits)
        options |= IsDlgItemChecked(dialog, id) != 0 ? bit : 0;
    v.options = options;
    // These six go straight into the shared settings through the reference, whether or not the
    // fixed radios are checked; the option bits tell if they are in force. They are stored even
    // when WriteTwoCritValues finds no block to write to.
    d.xMin = GetDlgItemDouble(dialog, TwoCritXMinEdit);
    d.xMax = GetDlgItemDouble(dialog, TwoCritXMaxEdit);
    d.yMin = GetDlgItemDouble(dialog, TwoCritYMinEdit);
    d.yMax = GetDlgItemDouble(dialog, TwoCritYMaxEdit);
    d.x0 = GetDlgItemDouble(dialog, TwoCritX0Edit);
    d.y0 = GetDlgItemDouble(dialog, TwoCritY0Edit);
    std::string title;
    (void)GetDlgItemString(dialog, TwoCritTitleEdit, &title, TwoCritTitleLength + 1);
    v.subtitle = title;
    v.showTitle = IsDlgItemChecked(dialog, TwoCritTitleCheck) != 0;
    v.showFrame = IsDlgItemChecked(dialog, TwoCritFrameCheck) != 0;
    WriteTwoCritValues(v);
}

// The common procedure of the three dialogs, which differ in the init and accept functions they
// pass. Returning 0 leaves a message to the default handling.
template <typename Init, typename Accept>
platform::INT_PTR TwoCritDialogMessage(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                                     Init init, Accept accept)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Must come before the init, whose kind is read back from this slot.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        init(dialog, TwoCritKindOf(dialog));
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        // The controls are read before the dialog is ended.
        accept(dialog, TwoCritKindOf(dialog));
        (void)platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    else if (id == TwoCritExtremeRadio || id == TwoCritFixedLimitsRadio || id == TwoCritMiddleRadio || id == TwoCritFixedOriginsRadio)
        TwoCritEnableEdits(dialog);
    // Commands without an action of their own, such as the notifications of an edit field, also
    // count as handled.
    return 1;
}

// The result is 1 for OK alone; Cancel and whatever else the launcher returns give 0.
int TwoCritRunDialog(const char* name, platform::DLGPROC proc, int kind)
{
    TwoCritDialogState state{kind};
    return RunModalDialog(name, proc, reinterpret_cast<platform::LPARAM>(&state)) == platform::IDOK ? 1 : 0;
}

} // namespace

platform::INT_PTR TwoCriteriaDimensionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    return TwoCritDialogMessage(dialog, message, wParam, lParam, TwoCritDimensionsInit, TwoCritDimensionsAccept);
}

platform::INT_PTR TwoCriteriaOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    return TwoCritDialogMessage(dialog, message, wParam, lParam, TwoCritOptionsInit, TwoCritOptionsAccept);
}

// Works on the map block directly and leaves the kind unused. The point scale is shown here as
// stored, without the factor 4 of the dimensions dialog.
platform::INT_PTR TwoVariableOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    return TwoCritDialogMessage(
        dialog, message, wParam, lParam,
        [](HWND d, int) {
            const MapBlock* b = CurrentMapBlock();
            SetDlgItemNumber(d, ScatterSizeEdit, b != nullptr ? b->pointScale : 0);
            (void)CheckDlgItem(d, ScatterSameScaleCheck, RegressionDisplaySettings().sameScale ? 1 : 0);
        },
        [](HWND d, int) {
            // Without a map block the size is dropped, but the same-scale flag below is still
            // stored.
            if (MapBlock* b = CurrentMapBlock())
                b->pointScale = TwoCritReadNonNegative(d, ScatterSizeEdit);
            RegressionDisplaySettings().sameScale = IsDlgItemChecked(d, ScatterSameScaleCheck) != 0;
        });
}

int RunTwoCriteriaDimensionsDialog(int kind) { return TwoCritRunDialog("IDD_212_DIMREGMUL", TwoCriteriaDimensionsProc, kind); }
int RunTwoCriteriaOptionsDialog(int kind) { return TwoCritRunDialog("IDD_212_OPTREGMUL", TwoCriteriaOptionsProc, kind); }
int RunTwoVariableOptionsDialog() { return TwoCritRunDialog("IDD_190_OPT2CRIT", TwoVariableOptionsProc, CorrelationResultKind); }

} // namespace quorin
