#include "analysis/analyses/regression/TwoVariableWindow.h"

#include "analysis/analyses/factor/Factor3DExport.h"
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
#include "analysis/tabulation/windows/ResultDialogs.h"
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

constexpr int ScatterRightControls[] = {6, 9, 11, 13, 18, 19, 20, 24};

struct TwoVariableWindowState
{
    HWND window = nullptr;
    HWND view = nullptr;
    platform::Rect client;
};

TwoVariableWindowState& ScatterWindowState()
{
    static TwoVariableWindowState state;
    return state;
}

void ScatterRefresh(HWND dialog)
{
    UpdateRegressionTitles();
    if (const ResultTable* t = CurrentResult())
        SetDlgItemString(dialog, ScatterTitleText, t->Title);
    if (ScatterWindowState().view != nullptr)
    {
        (void)platform::InvalidateRect(ScatterWindowState().view, nullptr, true);
        (void)platform::UpdateWindow(ScatterWindowState().view);
        UpdateRegressionViewScrollRanges(ScatterWindowState().view);
    }
}

void ScatterRecompute(HWND dialog)
{
    if (PrepareTwoVariableData() == 1)
        ScatterRefresh(dialog);
}

void ScatterCommand(HWND dialog, int id)
{
    switch (id)
    {
    case ScatterCriteriaButton:
        if (RunVariablesDialog(TwoVariablesMode) == 1)
            ScatterRecompute(dialog);
        break;
    case ScatterLineCheck:
        RegressionLineShown() = !RegressionLineShown();
        (void)CheckDlgItem(dialog, ScatterLineCheck, RegressionLineShown() ? 1 : 0);
        ScatterRefresh(dialog);
        break;
    case ScatterVariablesButton: (void)RunRegressionVariableDialog(); break;
    case ScatterExportButton: (void)ExportEmpty3D(); break;
    case ScatterScalesButton:
        if (RunTwoVariableOptionsDialog() == 1)
            ScatterRefresh(dialog);
        break;
    case ScatterLegendButton:
        if (EditResultLegend() != 0)
            ScatterRefresh(dialog);
        (void)platform::SetFocus(dialog);
        break;
    case platform::IDCANCEL: (void)platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0); break;
    default: break;
    }
}

void ScatterInit(HWND dialog)
{
    TwoVariableWindowState& w = ScatterWindowState();
    w.window = dialog;
    (void)platform::GetClientRect(dialog, &w.client);
    platform::Rect place;
    GetDlgItemRect(dialog, ScatterViewPlace, &place);
    (void)HideDlgItem(dialog, ScatterViewPlace);
    // The scatter plot is drawn by the regression's drawing window, which
    // draws the current result by its kind.
    w.view = platform::CreateWindow(RegressionViewClass, "",
                                    platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::WS_HSCROLL |
                                        platform::WS_VSCROLL,
                                    place.left, place.top, std::max(1, place.Width()), std::max(1, place.Height()), dialog,
                                    nullptr, nullptr, nullptr);
    (void)CheckDlgItem(dialog, ScatterLineCheck, RegressionLineShown() ? 1 : 0);
    // The typology and the point options belong to the factor maps.
    for (int id : {static_cast<int>(ScatterTypologyButton), static_cast<int>(ScatterPresentationButton)})
        DisableDlgItem(dialog, id);
    ScatterRefresh(dialog);
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
    FitWindowToMainArea(dialog);
}

void ScatterResize(HWND dialog)
{
    TwoVariableWindowState& w = ScatterWindowState();
    (void)FollowViewDialogResize(dialog, w.client, ScatterViewPlace, ScatterTitleText, ScatterRightControls, w.view);
}

void ScatterClose(HWND dialog)
{
    TwoVariableWindowState& w = ScatterWindowState();
    (void)platform::DestroyWindow(dialog);
    w.window = nullptr;
    w.view = nullptr;
    FreeTwoVariableWork();
    PopHelpContext();
}

} // namespace

HWND TwoVariableWindow() { return ScatterWindowState().window; }
HWND TwoVariableView() { return ScatterWindowState().view; }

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
    if (ScatterWindowState().window != nullptr)
        ScatterClose(ScatterWindowState().window);
}

platform::INT_PTR TwoVariableWindowProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    switch (message)
    {
    case platform::WM_INITDIALOG: ScatterInit(dialog); return 1;
    // After a change of the selection a failed preparation leaves the window as it was.
    case SelectionChangedMessage: ScatterRecompute(dialog); return 1;
    case platform::WM_COMMAND: ScatterCommand(dialog, platform::LOWORD(wParam)); return 1;
    case platform::WM_KEYDOWN:
        if (wParam == platform::VK_ESCAPE)
            (void)platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0);
        return 1;
    case platform::WM_SIZE: ScatterResize(dialog); return 1;
    case platform::WM_ACTIVATE:
        CorrelationWindowActive() = platform::LOWORD(wParam) == 1 || platform::LOWORD(wParam) == 2;
        return 1;
    case platform::WM_SYSCOLORCHANGE: ScatterRefresh(dialog); return 1;
    case platform::WM_CLOSE: ScatterClose(dialog); return 1;
    default: return 0;
    }
}

} // namespace quorin
