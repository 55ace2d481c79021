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
    SetDlgItemString(dialog, id, FormatDecimalText(false, RegressionDecimals(), value));
}

void TwoCritDimensionsInit(HWND dialog, int kind)
{
    const RegressionDisplay& d = RegressionDisplaySettings();
    SetDlgItemNumber(dialog, TwoCritWidthEdit, 4 * d.pointScale);
    SetDlgItemNumber(dialog, TwoCritHeightEdit, d.criteriaScale);
    SetDlgItemNumber(dialog, TwoCritMarkerEdit, d.criteriaMarkerSize);
    for (int id : {static_cast<int>(TwoCritHeightEdit), 8})
        (void)ShowDlgItemIf(dialog, id, kind == RegressionResultKind);
}

void TwoCritDimensionsAccept(HWND dialog, int kind)
{
    RegressionDisplay& d = RegressionDisplaySettings();
    d.pointScale = TwoCritReadNonNegative(dialog, TwoCritWidthEdit) / 4;
    if (kind == RegressionResultKind)
        d.criteriaScale = TwoCritReadNonNegative(dialog, TwoCritHeightEdit);
    d.criteriaMarkerSize = TwoCritReadNonNegative(dialog, TwoCritMarkerEdit);
}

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
    const RegressionDisplay& d = RegressionDisplaySettings();
    const int o = d.twoCriteriaOptions;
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
    SetDlgItemString(dialog, TwoCritTitleEdit, d.subtitle);
    (void)CheckDlgItem(dialog, TwoCritTitleCheck, d.showTitle ? 1 : 0);
    (void)CheckDlgItem(dialog, TwoCritFrameCheck, d.showFrame ? 1 : 0);
    TwoCritEnableEdits(dialog);
}

void TwoCritOptionsAccept(HWND dialog)
{
    RegressionDisplay& d = RegressionDisplaySettings();
    const std::pair<int, int> bits[] = {{TwoCritAlternateCheck, TwoCritAlternate}, {TwoCritCoordinatesCheck, TwoCritShowCoordinates},
                                        {TwoCritDeviationCheck, TwoCritByDeviation}, {TwoCritLinkCheck, TwoCritLinkCorrelated},
                                        {TwoCritIgnoreSignCheck, TwoCritIgnoreSign},       {TwoCritFixedLimitsRadio, TwoCritFixedLimits},
                                        {TwoCritFixedOriginsRadio, TwoCritFixedOrigins}};
    int options = 0;
    for (const auto& [id, bit] : bits)
        options |= IsDlgItemChecked(dialog, id) != 0 ? bit : 0;
    d.twoCriteriaOptions = options;
    d.xMin = GetDlgItemDouble(dialog, TwoCritXMinEdit);
    d.xMax = GetDlgItemDouble(dialog, TwoCritXMaxEdit);
    d.yMin = GetDlgItemDouble(dialog, TwoCritYMinEdit);
    d.yMax = GetDlgItemDouble(dialog, TwoCritYMaxEdit);
    d.x0 = GetDlgItemDouble(dialog, TwoCritX0Edit);
    d.y0 = GetDlgItemDouble(dialog, TwoCritY0Edit);
    std::string title;
    (void)GetDlgItemString(dialog, TwoCritTitleEdit, &title, TwoCritTitleLength + 1);
    d.subtitle = title;
    d.showTitle = IsDlgItemChecked(dialog, TwoCritTitleCheck) != 0;
    d.showFrame = IsDlgItemChecked(dialog, TwoCritFrameCheck) != 0;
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
    else if (id == TwoCritExtremeRadio || id == TwoCritFixedLimitsRadio || id == TwoCritMiddleRadio || id == TwoCritFixedOriginsRadio)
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
            SetDlgItemNumber(d, ScatterSizeEdit, RegressionDisplaySettings().plotScale);
            (void)CheckDlgItem(d, ScatterSameScaleCheck, RegressionDisplaySettings().sameScale ? 1 : 0);
        },
        [](HWND d, int) {
            RegressionDisplaySettings().plotScale = TwoCritReadNonNegative(d, ScatterSizeEdit);
            RegressionDisplaySettings().sameScale = IsDlgItemChecked(d, ScatterSameScaleCheck) != 0;
        });
}

int RunTwoCriteriaDimensionsDialog(int kind) { return TwoCritRunDialog("IDD_212_DIMREGMUL", TwoCriteriaDimensionsProc, kind); }
int RunTwoCriteriaOptionsDialog(int kind) { return TwoCritRunDialog("IDD_212_OPTREGMUL", TwoCriteriaOptionsProc, kind); }
int RunTwoVariableOptionsDialog() { return TwoCritRunDialog("IDD_190_OPT2CRIT", TwoVariableOptionsProc, CorrelationResultKind); }

} // namespace quorin
