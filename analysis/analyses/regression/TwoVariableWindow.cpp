#include "analysis/analyses/regression/TwoVariableWindow.h"

#include "analysis/analyses/regression/RegressionChartDialogs.h"
#include "analysis/analyses/regression/RegressionDialogs.h"
#include "analysis/analyses/regression/RegressionDisplays.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionTexts.h"
#include "analysis/analyses/regression/RegressionVariableDialog.h"
#include "analysis/analyses/regression/RegressionWindow.h"
#include "analysis/analyses/regression/TwoVariableCorrelation.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/win/Messages.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int PlotRightControls[] = {6, 9, 11, 13, 18, 19, 20, 24};

struct TwoVariableWindowState
{
    HWND window = nullptr;
    HWND view = nullptr;
    platform::Rect client;
};

TwoVariableWindowState& PlotWindow()
{
    static TwoVariableWindowState state;
    return state;
}

void PlotRefresh(HWND dialog)
{
    UpdateRegressionTitles();
    if (const ResultTable* t = CurrentResult())
        SetDlgItemString(dialog, PlotTitleText, t->Title);
    if (PlotWindow().view != nullptr)
    {
        (void)platform::InvalidateRect(PlotWindow().view, nullptr, true);
        (void)platform::UpdateWindow(PlotWindow().view);
        UpdateRegressionViewScrollRanges(PlotWindow().view);
    }
}

void PlotRecompute(HWND dialog)
{
    if (PrepareTwoVariableData() == 1)
        PlotRefresh(dialog);
}

void PlotCommand(HWND dialog, int id)
{
    switch (id)
    {
    case PlotCriteriaButton:
        if (RunVariablesDialog(TwoVariablesMode) == 1)
            PlotRecompute(dialog);
        break;
    case PlotLineCheck:
        RegressionLineShown() = !RegressionLineShown();
        (void)CheckDlgItem(dialog, PlotLineCheck, RegressionLineShown() ? 1 : 0);
        PlotRefresh(dialog);
        break;
    case PlotVariablesButton: (void)RunRegressionVariableDialog(); break;
    case PlotScalesButton:
        if (RunTwoVariableOptionsDialog() == 1)
            PlotRefresh(dialog);
        break;
    case platform::IDCANCEL: (void)platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0); break;
    default: break;
    }
}

void PlotInit(HWND dialog)
{
    TwoVariableWindowState& w = PlotWindow();
    w.window = dialog;
    (void)platform::GetClientRect(dialog, &w.client);
    platform::Rect place;
    GetDlgItemRect(dialog, PlotViewPlace, &place);
    (void)HideDlgItem(dialog, PlotViewPlace);
    // The scatter plot is drawn by the regression's drawing window, which
    // draws the current result by its kind.
    w.view = platform::CreateWindow(RegressionViewClass, "",
                                    platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::WS_HSCROLL |
                                        platform::WS_VSCROLL,
                                    place.left, place.top, std::max(1, place.Width()), std::max(1, place.Height()), dialog,
                                    nullptr, nullptr, nullptr);
    (void)CheckDlgItem(dialog, PlotLineCheck, RegressionLineShown() ? 1 : 0);
    // The 3D export, the legend, the typology and the point options belong
    // to the factor maps.
    for (int id : {static_cast<int>(PlotExportButton), static_cast<int>(PlotLegendButton),
                   static_cast<int>(PlotTypologyButton), static_cast<int>(PlotPresentationButton)})
        DisableDlgItem(dialog, id);
    PlotRefresh(dialog);
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
    FitWindowToMainArea(dialog);
}

void PlotResize(HWND dialog)
{
    TwoVariableWindowState& w = PlotWindow();
    platform::Rect client;
    (void)platform::GetClientRect(dialog, &client);
    const int dx = client.Width() - w.client.Width();
    const int dy = client.Height() - w.client.Height();
    if (dx == 0 && dy == 0)
        return;
    w.client = client;
    platform::Rect r;
    GetDlgItemRect(dialog, PlotViewPlace, &r);
    MoveDlgItem(dialog, PlotViewPlace, platform::Rect{r.left, r.top, r.right + dx, r.bottom + dy});
    GetDlgItemRect(dialog, PlotTitleText, &r);
    MoveDlgItem(dialog, PlotTitleText, platform::Rect{r.left, r.top, r.right + dx, r.bottom});
    for (int id : PlotRightControls)
    {
        GetDlgItemRect(dialog, id, &r);
        MoveDlgItem(dialog, id, platform::Rect{r.left + dx, r.top, r.right + dx, r.bottom});
    }
    if (w.view != nullptr)
    {
        GetDlgItemRect(dialog, PlotViewPlace, &r);
        (void)platform::MoveWindow(w.view, r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height()), true);
    }
}

void PlotClose(HWND dialog)
{
    TwoVariableWindowState& w = PlotWindow();
    (void)platform::DestroyWindow(dialog);
    w.window = nullptr;
    w.view = nullptr;
    FreeTwoVariableWork();
    PopHelpContext();
}

} // namespace

HWND TwoVariableWindow() { return PlotWindow().window; }
HWND TwoVariableView() { return PlotWindow().view; }

HWND OpenTwoVariableWindow()
{
    CloseActiveView();
    CloseTwoVariableWindow();
    CloseRegressionWindow();
    if (PrepareTwoVariableData() != 1)
    {
        FreeTwoVariableWork();
        return nullptr;
    }
    PushHelpContext(TwoVariableWindowTemplate);
    HWND window = CreateModelessDialog(TwoVariableWindowTemplate, TwoVariableWindowProc, 0, MainWindow());
    if (window == nullptr)
    {
        PopHelpContext();
        FreeTwoVariableWork();
    }
    return window;
}

void CloseTwoVariableWindow()
{
    if (PlotWindow().window != nullptr)
        PlotClose(PlotWindow().window);
}

platform::INT_PTR TwoVariableWindowProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    switch (message)
    {
    case platform::WM_INITDIALOG: PlotInit(dialog); return 1;
    // After a change of the selection a failed preparation leaves the window as it was.
    case SelectionChangedMessage: PlotRecompute(dialog); return 1;
    case platform::WM_COMMAND: PlotCommand(dialog, platform::LOWORD(wParam)); return 1;
    case platform::WM_KEYDOWN:
        if (wParam == platform::VK_ESCAPE)
            (void)platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0);
        return 1;
    case platform::WM_SIZE: PlotResize(dialog); return 1;
    case platform::WM_ACTIVATE:
        CorrelationWindowActive() = platform::LOWORD(wParam) == 1 || platform::LOWORD(wParam) == 2;
        return 1;
    case platform::WM_SYSCOLORCHANGE: PlotRefresh(dialog); return 1;
    case platform::WM_CLOSE: PlotClose(dialog); return 1;
    default: return 0;
    }
}

} // namespace quorin
