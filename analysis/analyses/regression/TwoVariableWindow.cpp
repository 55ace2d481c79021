/*
 * Runs the modeless correlation window and lends its plot to the shared factor map window. Opening
 * prepares the data, creates the dialog and installs this window's callbacks as the map's owner;
 * closing undoes all of it. Commands and keys change shared display settings or the map block and
 * then redraw through ScatterRefresh, while a change of variables or selection recomputes the data
 * first. One static state holds the handles, so a single such window is supported at a time.
 */
#include "analysis/analyses/regression/TwoVariableWindow.h"

#include "analysis/analyses/factor/Factor3DExport.h"
#include "analysis/analyses/factor/FactorDialogs.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/factor/FactorWindowFrame.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/typology/TypologyDialog.h"
#include "analysis/analyses/regression/RegressionChartDialogs.h"
#include "analysis/analyses/regression/RegressionDialogs.h"
#include "analysis/analyses/regression/RegressionDisplays.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionTexts.h"
#include "analysis/analyses/regression/RegressionVariableDialog.h"
#include "analysis/analyses/regression/RegressionWindow.h"
#include "analysis/analyses/regression/TwoVariableCorrelation.h"
#include "analysis/analyses/regression/TwoVariablePlot.h"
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
#include <string>

namespace quorin
{

namespace
{

using platform::HWND;

// The same numbers as the buttons and the check box of the window's control enumeration, handed to
// the resizing; a control added there at the side belongs here too.
constexpr int ScatterRightControls[] = {6, 9, 11, 13, 18, 19, 20, 24};

// A null window means that the correlation window is closed, which the callbacks test before they
// refresh. The base caption is the dialog's own text, kept so that each new caption is built from
// it and not from the previous one.
struct TwoVariableWindowState
{
    HWND window = nullptr;
    HWND view = nullptr;
    platform::Rect client;
    std::string baseCaption;
};

TwoVariableWindowState& ScatterWindowState()
{
    static TwoVariableWindowState state;
    return state;
}

// Titles are updated before the table's title is copied to the dialog, otherwise the old text
// would be shown.
void ScatterRefresh(HWND dialog)
{
    UpdateRegressionTitles();
    if (const ResultTable* t = CurrentResult())
        SetDlgItemString(dialog, ScatterTitleText, t->Title);
    if (HWND view = ScatterWindowState().view)
    {
        (void)platform::InvalidateRect(view, nullptr, true);
        // Drawing records the rectangle the map scrolls by, so the scroll range is set after it.
        RenderFactorMapBitmap(view);
        UpdateMapScrollRange(view);
    }
}

// Repeats the whole preparation, since other variables or another selection change the points as
// well as the line. The caption is rebuilt because it is given the selected count.
void ScatterRecompute(HWND dialog)
{
    if (PrepareTwoVariableData() == 1)
    {
        SetFactorWindowCaption(dialog, ScatterWindowState().baseCaption, CorrelationResultKind, Regression().selectedCount);
        ScatterRefresh(dialog);
    }
}

// The focus comes back to the window even after a cancelled dialog; only an accepted one costs a
// redraw.
void ScatterAfterDialog(HWND dialog, bool accepted)
{
    (void)platform::SetFocus(dialog);
    if (accepted)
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
        // The shared flag decides and the box is then set from it, so the two agree whatever state
        // the click left the box in.
        RegressionLineShown() = !RegressionLineShown();
        (void)CheckDlgItem(dialog, ScatterLineCheck, RegressionLineShown() ? 1 : 0);
        ScatterRefresh(dialog);
        break;
    case ScatterVariablesButton: (void)RunRegressionVariableDialog(); break;
    case ScatterExportButton: (void)ExportEmpty3D(); break;
    case ScatterScalesButton: ScatterAfterDialog(dialog, RunTwoVariableOptionsDialog() == 1); break;
    case ScatterLegendButton: ScatterAfterDialog(dialog, EditResultLegend() != 0); break;
    // The class centres are placed again at the next drawing when the
    // dialog made or removed classes.
    case ScatterTypologyButton: ScatterAfterDialog(dialog, EditTypology()); break;
    case ScatterPresentationButton: ScatterAfterDialog(dialog, EditObservationPresentation(true)); break;
    // Posted, not sent, so the window is destroyed only after this command handler has returned.
    case platform::IDCANCEL: (void)platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// The function keys of the plot: F12 points or grid, F5 and F6 the plot's
// half-size by a grid cell, F7 the point size (1 to 10), F8 the size of the
// class shapes.
bool OnCorrelationMapKey(int command, bool)
{
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return false;
    switch (command)
    {
    // Flipping both bits swaps the two modes, provided that exactly one of them was set before.
    case 1: b->observationDisplay ^= OnePointEach | RegroupOnGrid; break;
    case 2: case 4:
        // A half-size of 0 or less would make the next drawing fit the plot to the window again.
        // With cells of 30, 60 may shrink to 30, but 30 stays as it is.
        if (b->pointScale - b->gridSize <= 0)
            return false;
        b->pointScale -= b->gridSize;
        break;
    case 3: case 5: b->pointScale += b->gridSize; break;
    case 6: b->pointSize = std::max(1, b->pointSize - 1); break;
    case 7: b->pointSize = std::min(10, b->pointSize + 1); break;
    case 8: b->squareSize = std::max(1, b->squareSize - 1); break;
    case 9: b->squareSize++; break;
    default: return false;
    }
    if (HWND dialog = ScatterWindowState().window)
        ScatterRefresh(dialog);
    // Reached only after a change to the block; the early returns report false and redraw nothing.
    return true;
}

// The returned rectangle can be dropped because the plot also leaves it in the last drawing's
// record.
void DrawScatterIntoMap(platform::DeviceContext& dc, int clientWidth, int clientHeight)
{
    (void)DrawTwoVariablePlot(dc, platform::Point{0, 0}, platform::Size{clientWidth, clientHeight});
    DrawCommentStrip(dc);
}

// The plot is the map window's: it draws, refreshes and describes the
// points under the mouse; it has no label of its own to drag.
void InstallScatterMapOwner()
{
    // The callbacks look up the window state when they are called instead of capturing the dialog,
    // so they hold no handle that closing would leave stale.
    FactorMapOwner& owner = MapOwner();
    owner.draw = DrawScatterIntoMap;
    owner.refresh = [] {
        if (HWND dialog = ScatterWindowState().window)
            ScatterRefresh(dialog);
    };
    owner.active = [] { return ScatterWindowState().window != nullptr; };
    owner.hitLabel = [](platform::Point, int&, int&) { return false; };
    owner.label = [](int, int) -> LabelBox* { return nullptr; };
    // In grid mode the plot keeps no marker rectangles, so there is nothing to match a click
    // against.
    owner.pointsClickable = [] {
        const MapBlock* b = CurrentMapBlock();
        return b != nullptr && (b->observationDisplay & OnePointEach) != 0;
    };
    owner.pointInfo = TwoVariablePointInfo;
}

// The window handle and the map owner are set before the map window is created, because that
// window draws and refreshes through them. The first refresh then needs the view's handle, and the
// dialog is shown once it has its contents.
void ScatterInit(HWND dialog)
{
    TwoVariableWindowState& w = ScatterWindowState();
    w.window = dialog;
    (void)platform::GetClientRect(dialog, &w.client);
    char caption[256] = {};
    (void)platform::GetWindowText(dialog, caption, static_cast<int>(sizeof caption));
    // Read before the first caption change, which would otherwise become part of the base text.
    w.baseCaption = caption;
    SetFactorWindowCaption(dialog, w.baseCaption, CorrelationResultKind, Regression().selectedCount);
    InstallScatterMapOwner();
    (void)HideDlgItem(dialog, ScatterViewPlace);
    w.view = CreateFactorMapWindow(dialog, ScatterViewPlace);
    (void)CheckDlgItem(dialog, ScatterLineCheck, RegressionLineShown() ? 1 : 0);
    ScatterRefresh(dialog);
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
    FitWindowToMainArea(dialog);
}

// The scroll range depends on the view's size, so it is updated only when the layout reports a
// change and the view exists.
void ScatterResize(HWND dialog)
{
    TwoVariableWindowState& w = ScatterWindowState();
    if (FollowViewDialogResize(dialog, w.client, ScatterViewPlace, ScatterTitleText, ScatterRightControls, w.view) &&
        w.view != nullptr)
        UpdateMapScrollRange(w.view);
}

// The dialog goes first, while the data its drawing reads still exists. The state, the map owner
// and the last drawing are then reset before the work is freed, so that no callback or marker
// outlives the arrays.
void ScatterClose(HWND dialog)
{
    TwoVariableWindowState& w = ScatterWindowState();
    (void)platform::DestroyWindow(dialog);
    w = TwoVariableWindowState{};
    MapOwner() = FactorMapOwner{};
    LastFactorDrawing() = FactorMapDrawing{};
    FreeTwoVariableWork();
    // Balances the push made by OpenTwoVariableWindow.
    PopHelpContext();
}

} // namespace

HWND TwoVariableWindow() { return ScatterWindowState().window; }
HWND TwoVariableView() { return ScatterWindowState().view; }

HWND OpenTwoVariableWindow()
{
    // Open windows are closed before the preparation, not after: closing this one frees the work
    // block, which would take the new data with it.
    CloseActiveView();
    CloseTwoVariableWindow();
    CloseRegressionWindow();
    if (PrepareTwoVariableData() != 1)
    {
        // A preparation can fail after its allocation, for instance when no observation is valid,
        // so the work is freed here as well.
        FreeTwoVariableWork();
        return nullptr;
    }
    // Pushed before the dialog exists; when creation fails, the pop below takes the place of the
    // one in ScatterClose.
    PushHelpContext(TwoVariableWindowTemplate);
    HWND window = CreateModelessDialog(TwoVariableWindowTemplate, TwoVariableWindowProc, 0, MainWindow());
    if (window == nullptr)
    {
        PopHelpContext();
        FreeTwoVariableWork();
    }
    return window;
}

// Does nothing when the window is closed, so OpenTwoVariableWindow can call it without a test.
void CloseTwoVariableWindow()
{
    if (ScatterWindowState().window != nullptr)
        ScatterClose(ScatterWindowState().window);
}

platform::INT_PTR TwoVariableWindowProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The entries are matched by position: start, activation, refresh, resize, keys, commands,
    // close and change of selection. Swapping two of the same signature would still compile.
    static const FactorWindowHandlers handlers{
        ScatterInit,
        [](bool active) { CorrelationWindowActive() = active; },
        [] {
            if (HWND window = ScatterWindowState().window)
                ScatterRefresh(window);
        },
        ScatterResize,
        OnCorrelationMapKey,
        ScatterCommand,
        ScatterClose,
        // After a change of the selection a failed preparation leaves the window as it was.
        ScatterRecompute,
    };
    return FactorWindowMessage(dialog, message, wParam, lParam, handlers);
}

} // namespace quorin
