/*
 * Runs the principal components window from the choice of criteria to its closing. StartAcp and
 * OpenAcp prepare and compute the analysis before the dialog exists; FactorWindowMessage then
 * sends the dialog's events to the handlers listed in AcpWindowProc. Buttons and function keys
 * change the current map block, and RefreshAcpWindow rebuilds the texts and the bitmap from it, so
 * the block must be changed before the refresh. The dialog handle lives in Acp() and the window's
 * other data in one static state, so a single window can be open at a time; AcpClose resets both.
 */
#include "analysis/analyses/factor/AcpWindow.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/analyses/factor/AcpTexts.h"
#include "analysis/analyses/factor/Factor3DExport.h"
#include "analysis/analyses/factor/listings/ResultsViewer.h"
#include "analysis/analyses/factor/FactorDialogs.h"
#include "analysis/analyses/factor/FactorMapModel.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/factor/FactorWindowFrame.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/FactorVariables.h"
#include "analysis/analyses/factor/typology/TypologyDialog.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultDialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>

namespace quorin
{

namespace
{

// The axes dialog's "Calculer".
constexpr int ComputeAxesCode = 22;

// One state for the whole program, created on first use and put back to its defaults by AcpClose.
FactorWindowState& AcpWindowData()
{
    static FactorWindowState state;
    return state;
}

// Starts from the caption saved by AcpInit, not from the one on screen, so calling it again after
// a recomputation does not build on its own result.
void AcpCaption(platform::HWND dialog)
{
    SetFactorWindowCaption(dialog, AcpWindowData().baseCaption, AcpResultKind);
}

// The block is changed first because both the controls and the refresh read the mode back from it.
void AcpSetMode(platform::HWND dialog, int mode)
{
    if (MapBlock* b = CurrentMapBlock())
        b->displayMode = mode;
    SetAcpControlStates(dialog);
    RefreshAcpWindow();
}

void AcpToggleBit(platform::HWND dialog, int bit)
{
    if (MapBlock* b = CurrentMapBlock())
        b->displayFlags ^= bit;
    SetAcpControlStates(dialog);
    RefreshAcpWindow();
}

// Sets one form's bit and clears the other's in one step, so exactly one remains. Clicking the
// form already shown changes nothing, where a toggle would have switched it off.
void AcpSetCorrelationForm(platform::HWND dialog, int set, int cleared)
{
    if (MapBlock* b = CurrentMapBlock())
        b->displayFlags = (b->displayFlags | set) & ~cleared;
    SetAcpControlStates(dialog);
    RefreshAcpWindow();
}

// The focus returns to the window whatever the answer; the controls and the map are rebuilt only
// when something was accepted.
void AcpAfterDialog(platform::HWND dialog, bool accepted)
{
    (void)platform::SetFocus(dialog);
    if (accepted)
    {
        SetAcpControlStates(dialog);
        RefreshAcpWindow();
    }
}

// Each axis is advanced with the other one and the number of factors given to NextAxis.
void AcpNextAxis(bool horizontal)
{
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return;
    if (horizontal)
        b->horizontalAxis = NextAxis(b->horizontalAxis, b->verticalAxis, b->factorCount);
    else
        b->verticalAxis = NextAxis(b->verticalAxis, b->horizontalAxis, b->factorCount);
    // The projection threshold depends on the plane of the two axes, so the far observations are
    // marked again before the refresh, whose commentary counts the hidden ones.
    MarkFarObservations();
    RefreshAcpWindow();
}

void AcpCommand(platform::HWND dialog, int id)
{
    switch (id)
    {
    case AcpObservations: AcpToggleBit(dialog, ShowObservations); break;
    case AcpCriteriaBox: AcpToggleBit(dialog, ShowCriteria); break;
    case AcpMatrix: AcpSetCorrelationForm(dialog, ShowCorrelationMatrix, ShowCorrelationDiagram); break;
    case AcpDiagram: AcpSetCorrelationForm(dialog, ShowCorrelationDiagram, ShowCorrelationMatrix); break;
    case AcpOptions: AcpAfterDialog(dialog, EditAcpOptions()); break;
    case AcpComponents:
    {
        // Any non-zero code is an acceptance. The code 22 compared below is the axes dialog's
        // answer; it has nothing to do with AcpContributions, which has the same value among this
        // window's controls.
        const int chosen = ChooseComponentAxes();
        AcpAfterDialog(dialog, chosen != 0);
        // "Calculer" shows the listing of the computation it made.
        if (chosen == ComputeAxesCode)
            (void)WriteFactorListing();
        break;
    }
    case AcpListing: (void)WriteFactorListing(); break;
    case AcpDimensions: AcpAfterDialog(dialog, EditAcpDimensions()); break;
    case AcpTypology: AcpAfterDialog(dialog, EditTypology()); break;
    case AcpVariables:
        (void)CreateVariableFromFactors();
        // The window is refreshed whether or not a variable was created, since the result is not
        // looked at.
        AcpAfterDialog(dialog, true);
        break;
    case AcpPresentation: AcpAfterDialog(dialog, EditObservationPresentation()); break;
    case AcpLegend: AcpAfterDialog(dialog, EditResultLegend() != 0); break;
    case AcpNextHorizontal: AcpNextAxis(true); break;
    case AcpNextVertical: AcpNextAxis(false); break;
    case Acp3D: ExportFactorCoordinates3D(); break;
    case AcpCorrelations: AcpSetMode(dialog, 1); break;
    case AcpContributions: AcpSetMode(dialog, 2); break;
    case AcpMaps: AcpSetMode(dialog, 3); break;
    // Posted, not called, so this command is finished before the dialog is destroyed.
    case platform::IDCANCEL: (void)platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// The map is placed before its scroll range is computed, since the range is taken for the map at
// its new size. The map may be null, and then only the controls move.
void AcpLayout(platform::HWND dialog)
{
    FactorWindowState& s = AcpWindowData();
    // Every control keeps its distance to the right edge; the map grows.
    LayoutFactorWindow(dialog, s.map, AcpMapPlace, s.client, [](int) { return true; });
    if (s.map != nullptr)
        UpdateMapScrollRange(s.map);
}

// The order matters. The dialog handle is stored first because RefreshAcpWindow writes the title
// strip through it; the client size and the caption are read before FitWindowToMainArea and
// AcpCaption change them; the window is shown last, when its contents are ready.
void AcpInit(platform::HWND dialog)
{
    FactorWindowState& s = AcpWindowData();
    Acp().dialog = dialog;
    (void)platform::GetClientRect(dialog, &s.client);
    char caption[256] = {};
    (void)platform::GetWindowText(dialog, caption, static_cast<int>(sizeof caption));
    s.baseCaption = caption;
    (void)HideDlgItem(dialog, AcpMapPlace);
    // The control AcpMapPlace only marks a place in the template: it is hidden and the map window
    // is created over it.
    s.map = CreateFactorMapWindow(dialog, AcpMapPlace);
    SetAcpControlStates(dialog);
    AcpCaption(dialog);
    FitWindowToMainArea(dialog);
    AcpLayout(dialog);
    RefreshAcpWindow();
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
}

// The state and the handle are cleared before DestroyWindow, so a refresh triggered while the
// window goes down finds neither dialog nor map. The analysis is freed after the window that draws
// it. The final PopHelpContext answers the push made in OpenAcp.
void AcpClose(platform::HWND dialog)
{
    AcpWindowData() = FactorWindowState{};
    Acp().dialog = nullptr;
    (void)platform::DestroyWindow(dialog);
    FreeAcp();
    // Nothing else reads the observations' arrays yet: their memory goes with the window.
    FreeObservationArrays();
    PopHelpContext();
}

// ComputeAcp runs only when PrepareAcp succeeded. If either gives 0, for instance when the new
// selection leaves nothing to analyse, the window closes, as there is no result left to show.
void AcpRecompute(platform::HWND dialog)
{
    if (PrepareAcp() == 0 || ComputeAcp() == 0)
    {
        AcpClose(dialog);
        return;
    }
    SetAcpControlStates(dialog);
    AcpCaption(dialog);
    RefreshAcpWindow();
}

} // namespace

platform::HWND AcpWindow() { return Acp().dialog; }

// Gives 0 when the criteria dialog is cancelled, before anything is recorded. The analysis is
// recorded before it is computed, so it is in the history even if OpenAcp then fails.
int StartAcp()
{
    if (!ChooseAcpCriteria())
        return 0;
    (void)RecordCriteriaAnalysis(PrincipalComponentsType, Acp().nonResponseRule);
    return OpenAcp() != nullptr ? 1 : 0;
}

platform::HWND OpenAcp()
{
    // The handler is optional, hence the test before the call; its answer is not used.
    SurveyOperations& survey = Handlers().survey;
    if (survey.closeActiveView)
        (void)survey.closeActiveView(false);
    // An earlier window must go before the preparation: closing it frees the analysis and the
    // observation arrays, which would otherwise be those just computed.
    CloseAcpWindow();
    if (PrepareAcp() == 0 || ComputeAcp() == 0)
    {
        FreeAcp();
        return nullptr;
    }
    // Pushed before the dialog is created and popped here only if the creation fails; otherwise
    // AcpClose pops it.
    PushHelpContext(AcpWindowTemplate);
    platform::HWND dialog = CreateModelessDialog(AcpWindowTemplate, AcpWindowProc, 0, MainWindow());
    if (dialog == nullptr)
    {
        PopHelpContext();
        FreeAcp();
    }
    return dialog;
}

// Does nothing when no window is open, so callers need not check.
void CloseAcpWindow()
{
    if (Acp().dialog != nullptr)
        AcpClose(Acp().dialog);
}

// The texts come first because the title strip shows the notes they produce. Dialog and map are
// tested separately: without a map the texts and the strip are still brought up to date.
void RefreshAcpWindow()
{
    UpdateAcpTexts();
    platform::HWND dialog = Acp().dialog;
    platform::HWND map = AcpWindowData().map;
    if (dialog != nullptr)
    {
        std::string strip = Acp().notesText;
        SetDlgItemString(dialog, AcpTitleStrip, strip);
    }
    if (map == nullptr)
        return;
    RenderFactorMapBitmap(map);
    (void)platform::InvalidateRect(map, nullptr, false);
    UpdateMapScrollRange(map);
}

// Derives each button's check mark and visibility from the map block, so it must follow any change
// of the block's mode or flags.
void SetAcpControlStates(platform::HWND dialog)
{
    const MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return;
    const int mode = b->displayMode;
    (void)CheckDlgItem(dialog, AcpCorrelations, mode == 1);
    (void)CheckDlgItem(dialog, AcpContributions, mode == 2);
    (void)CheckDlgItem(dialog, AcpMaps, mode == 3);
    // AcpComponents is in this list, but the call just after the loop decides it again so that it
    // also shows with the contributions; that call must stay after the loop.
    const int shownInMaps[] = {AcpPresentation, AcpObservations, AcpCriteriaBox, AcpTypology, AcpComponents,
                               AcpNextHorizontal, AcpNextVertical};
    for (int id : shownInMaps)
        (void)ShowDlgItemIf(dialog, id, mode == 3);
    (void)ShowDlgItemIf(dialog, AcpComponents, mode == 2 || mode == 3);
    (void)ShowDlgItemIf(dialog, AcpMatrix, mode == 1);
    (void)ShowDlgItemIf(dialog, AcpDiagram, mode == 1);
    (void)HideDlgItem(dialog, Acp3D);
    (void)CheckDlgItem(dialog, AcpMatrix, (b->displayFlags & ShowCorrelationMatrix) != 0);
    (void)CheckDlgItem(dialog, AcpDiagram, (b->displayFlags & ShowCorrelationDiagram) != 0);
    (void)CheckDlgItem(dialog, AcpObservations, (b->displayFlags & ShowObservations) != 0);
    (void)CheckDlgItem(dialog, AcpCriteriaBox, (b->displayFlags & ShowCriteria) != 0);
}

// False means the key has no meaning in the present display, and nothing was changed. Cases that
// leave the switch by break have handled the key and share the refresh at the end.
bool OnAcpMapKey(int command, bool ctrl)
{
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return false;
    // Ctrl gives the fine step: 1 instead of 5.
    const int s = ctrl ? 1 : 5;
    const bool maps = b->displayMode == 3;
    const bool observations = (b->displayFlags & ShowObservations) != 0;
    const bool criteria = (b->displayFlags & ShowCriteria) != 0;
    // Refuses a step that would reach zero or less, instead of cutting it short: with a step of
    // 25, a value of 30 becomes 5, and then 5 stays 5.
    auto lower = [](std::int32_t& value, int step) {
        if (value - step > 0)
            value -= step;
    };
    switch (command)
    {
    case 1:
        // Flipping both bits swaps the two forms as long as exactly one of them is set. When a map
        // shows both layers, the observations take the key and the correlation circle is not
        // touched.
        if (maps && observations)
            b->observationDisplay ^= OnePointEach | RegroupOnGrid;
        else if (maps && criteria)
            b->correlationCircle = !b->correlationCircle;
        else if (b->displayMode == 1)
            b->displayFlags ^= ShowCorrelationMatrix | ShowCorrelationDiagram;
        else
            return false;
        break;
    case 2: case 4: case 3: case 5:
    {
        // 2 and 4 reduce, 3 and 5 enlarge. On a map with both layers one key changes both scales:
        // the criteria by 25, or 5 with Ctrl, the points by one grid size whether Ctrl is held or
        // not.
        const bool down = command == 2 || command == 4;
        if (maps)
        {
            if (criteria)
                down ? lower(b->criteriaScale, 5 * s) : (void)(b->criteriaScale += 5 * s);
            if (observations)
                down ? lower(b->pointScale, b->gridSize) : (void)(b->pointScale += b->gridSize);
        }
        else if (b->displayMode == 1 && (b->displayFlags & ShowCorrelationMatrix))
            down ? lower(b->columnWidth, s) : (void)(b->columnWidth += s);
        else
            return false;
        break;
    }
    case 6: case 7:
        if (!maps || !observations)
            return false;
        if (command == 6)
            lower(b->pointSize, 1);
        else
            b->pointSize++;
        break;
    case 8: case 9:
        if (!maps || !criteria)
            return false;
        // The marker and the square move together, but each stops at its own lower limit, so their
        // difference can change.
        if (command == 8)
        {
            lower(b->criteriaMarkerSize, 1);
            lower(b->squareSize, 1);
        }
        else
        {
            b->criteriaMarkerSize++;
            b->squareSize++;
        }
        break;
    // AcpNextAxis refreshes the window itself, so these cases return at once and avoid drawing
    // twice.
    case 10: AcpNextAxis(true); return true;
    case 11: AcpNextAxis(false); return true;
    case 14: ExportFactorCoordinates3D(); return true;
    default: return false;
    }
    RefreshAcpWindow();
    return true;
}

// The handlers are matched by position with the fields of FactorWindowHandlers. Several have the
// same signature, so exchanging two of them would still compile. The second one keeps
// Acp().active, which the 3D export requires.
platform::INT_PTR AcpWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam)
{
    static const FactorWindowHandlers handlers{
        AcpInit,
        [](bool active) { Acp().active = active; },
        RefreshAcpWindow,
        AcpLayout,
        OnAcpMapKey,
        AcpCommand,
        AcpClose,
        AcpRecompute,
    };
    return FactorWindowMessage(dialog, message, wParam, lParam, handlers);
}

} // namespace quorin
