#include "analysis/analyses/regression/RegressionChartDialogs.h"

#include "analysis/analyses/regression/ChartDrawing.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/util/NumberFormat.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int TwoCritTitleLength = 255;

struct TwoCritDialogState
{
    int kind = 0;
};

int TwoCritKindOf(HWND dialog)
{
    const auto* s = reinterpret_cast<const TwoCritDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    return s ? s->kind : 0;
}

// A negative entry reads as 0.
int TwoCritReadNonNegative(HWND dialog, int id)
{
    int value = 0;
    (void)ReadDlgItemInt(dialog, id, &value);
    return std::max(0, value);
}

void TwoCritShowNumber(HWND dialog, int id, double value)
{
    SetDlgItemString(dialog, id, FormatDecimalText(false, CurrentDecimals(), value));
}

void TwoCritDimensionsInit(HWND dialog, int kind)
{
    const RegressionDisplay& d = RegressionDisplaySettings();
    SetDlgItemNumber(dialog, DimWidthEdit, 4 * d.pointScale);
    SetDlgItemNumber(dialog, DimHeightEdit, d.criteriaScale);
    SetDlgItemNumber(dialog, DimMarkerEdit, d.criteriaMarkerSize);
    for (int id : {static_cast<int>(DimHeightEdit), 8})
        (void)ShowDlgItemIf(dialog, id, kind == RegressionResultKind);
}

void TwoCritDimensionsAccept(HWND dialog, int kind)
{
    RegressionDisplay& d = RegressionDisplaySettings();
    d.pointScale = TwoCritReadNonNegative(dialog, DimWidthEdit) / 4;
    if (kind == RegressionResultKind)
        d.criteriaScale = TwoCritReadNonNegative(dialog, DimHeightEdit);
    d.criteriaMarkerSize = TwoCritReadNonNegative(dialog, DimMarkerEdit);
}

void TwoCritEnableEdits(HWND dialog)
{
    const bool limits = IsDlgItemChecked(dialog, OptFixedLimitsRadio) != 0;
    const bool origins = IsDlgItemChecked(dialog, OptFixedOriginsRadio) != 0;
    for (int id : {static_cast<int>(OptXMinEdit), static_cast<int>(OptXMaxEdit), static_cast<int>(OptYMinEdit),
                   static_cast<int>(OptYMaxEdit)})
        (void)EnableDlgItemIf(dialog, id, limits);
    for (int id : {static_cast<int>(OptX0Edit), static_cast<int>(OptY0Edit)})
        (void)EnableDlgItemIf(dialog, id, origins);
}

void TwoCritOptionsInit(HWND dialog, int kind)
{
    const RegressionDisplay& d = RegressionDisplaySettings();
    const int o = d.twoCriteriaOptions;
    (void)ShowDlgItemIf(dialog, OptAlternateCheck, kind == 13);
    (void)ShowDlgItemIf(dialog, OptDeviationCheck, kind != 23);
    (void)ShowDlgItemIf(dialog, OptLinkCheck, kind == RegressionResultKind);
    (void)ShowDlgItemIf(dialog, OptIgnoreSignCheck, kind == RegressionResultKind);
    (void)CheckDlgItem(dialog, OptAlternateCheck, (o & AlternateCriteria) != 0);
    (void)CheckDlgItem(dialog, OptCoordinatesCheck, (o & ShowCoordinates) != 0);
    (void)CheckDlgItem(dialog, OptDeviationCheck, (o & MarkerByDeviation) != 0);
    (void)CheckDlgItem(dialog, OptLinkCheck, (o & LinkCorrelated) != 0);
    (void)CheckDlgItem(dialog, OptIgnoreSignCheck, (o & IgnoreSign) != 0);
    (void)CheckDlgItem(dialog, OptExtremeRadio, (o & FixedLimits) == 0);
    (void)CheckDlgItem(dialog, OptFixedLimitsRadio, (o & FixedLimits) != 0);
    (void)CheckDlgItem(dialog, OptMiddleRadio, (o & FixedOrigins) == 0);
    (void)CheckDlgItem(dialog, OptFixedOriginsRadio, (o & FixedOrigins) != 0);
    const std::pair<int, double> edits[] = {{OptXMinEdit, d.xMin}, {OptXMaxEdit, d.xMax}, {OptYMinEdit, d.yMin},
                                            {OptYMaxEdit, d.yMax}, {OptX0Edit, d.x0},     {OptY0Edit, d.y0}};
    for (const auto& [id, value] : edits)
        TwoCritShowNumber(dialog, id, value);
    (void)SetEditLimit(dialog, OptTitleEdit, TwoCritTitleLength);
    SetDlgItemString(dialog, OptTitleEdit, d.subtitle);
    (void)CheckDlgItem(dialog, OptTitleCheck, d.showTitle ? 1 : 0);
    (void)CheckDlgItem(dialog, OptFrameCheck, d.showFrame ? 1 : 0);
    TwoCritEnableEdits(dialog);
}

void TwoCritOptionsAccept(HWND dialog)
{
    RegressionDisplay& d = RegressionDisplaySettings();
    const std::pair<int, int> bits[] = {{OptAlternateCheck, AlternateCriteria}, {OptCoordinatesCheck, ShowCoordinates},
                                        {OptDeviationCheck, MarkerByDeviation}, {OptLinkCheck, LinkCorrelated},
                                        {OptIgnoreSignCheck, IgnoreSign},       {OptFixedLimitsRadio, FixedLimits},
                                        {OptFixedOriginsRadio, FixedOrigins}};
    int options = 0;
    for (const auto& [id, bit] : bits)
        options |= IsDlgItemChecked(dialog, id) != 0 ? bit : 0;
    d.twoCriteriaOptions = options;
    d.xMin = GetDlgItemDouble(dialog, OptXMinEdit);
    d.xMax = GetDlgItemDouble(dialog, OptXMaxEdit);
    d.yMin = GetDlgItemDouble(dialog, OptYMinEdit);
    d.yMax = GetDlgItemDouble(dialog, OptYMaxEdit);
    d.x0 = GetDlgItemDouble(dialog, OptX0Edit);
    d.y0 = GetDlgItemDouble(dialog, OptY0Edit);
    std::string title;
    (void)GetDlgItemString(dialog, OptTitleEdit, &title, TwoCritTitleLength + 1);
    d.subtitle = title;
    d.showTitle = IsDlgItemChecked(dialog, OptTitleCheck) != 0;
    d.showFrame = IsDlgItemChecked(dialog, OptFrameCheck) != 0;
}

template <typename Init, typename Accept>
platform::INT_PTR TwoCritDialogMessage(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                                     Init init, Accept accept)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        init(dialog, TwoCritKindOf(dialog));
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        accept(dialog, TwoCritKindOf(dialog));
        (void)platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    else if (id == OptExtremeRadio || id == OptFixedLimitsRadio || id == OptMiddleRadio || id == OptFixedOriginsRadio)
        TwoCritEnableEdits(dialog);
    return 1;
}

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
    return TwoCritDialogMessage(dialog, message, wParam, lParam, TwoCritOptionsInit, [](HWND d, int) { TwoCritOptionsAccept(d); });
}

platform::INT_PTR TwoVariableOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    return TwoCritDialogMessage(
        dialog, message, wParam, lParam,
        [](HWND d, int) {
            SetDlgItemNumber(d, PlotSizeEdit, RegressionDisplaySettings().plotScale);
            (void)CheckDlgItem(d, PlotSameScaleCheck, RegressionDisplaySettings().sameScale ? 1 : 0);
        },
        [](HWND d, int) {
            RegressionDisplaySettings().plotScale = TwoCritReadNonNegative(d, PlotSizeEdit);
            RegressionDisplaySettings().sameScale = IsDlgItemChecked(d, PlotSameScaleCheck) != 0;
        });
}

int RunTwoCriteriaDimensionsDialog(int kind) { return TwoCritRunDialog("IDD_212_DIMREGMUL", TwoCriteriaDimensionsProc, kind); }
int RunTwoCriteriaOptionsDialog(int kind) { return TwoCritRunDialog("IDD_212_OPTREGMUL", TwoCriteriaOptionsProc, kind); }
int RunTwoVariableOptionsDialog() { return TwoCritRunDialog("IDD_190_OPT2CRIT", TwoVariableOptionsProc, CorrelationResultKind); }

} // namespace quorin
