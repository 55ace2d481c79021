/*
 * Runs the modeless window of the multiple correspondence analysis, from the question dialog to
 * the release of its data. StartMcaAnalysis leads to OpenMcaWindow, which prepares and computes
 * before it creates the dialog; McaWindowProc then hands messages to the shared factor window code
 * with this window's handlers. Buttons and keys change the current map block, and RefreshMcaWindow
 * turns that into new texts and a new bitmap. The state in Mca(), the window data and the map
 * owner's hooks are shared, so they are set up and taken down in a fixed order.
 */
#include "analysis/analyses/mca/McaWindow.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorDialogs.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/FactorMapModel.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/factor/FactorWindowFrame.h"
#include "analysis/analyses/factor/listings/ResultsViewer.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/typology/FactorVariables.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/factor/typology/TypologyDialog.h"
#include "analysis/analyses/mca/Mca3DExport.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/analyses/mca/McaDialogs.h"
#include "analysis/analyses/mca/McaDisplays.h"
#include "analysis/analyses/mca/McaTexts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/windows/ResultDialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

constexpr int MwMcaLabelKind = 3;

// One instance serves the single window of this kind. MwMcaClose puts a fresh value in it, so the
// handles and the base caption do not outlive the dialog.
FactorWindowState& MwMcaWindowData()
{
    static FactorWindowState state;
    return state;
}

// The two flags must change together; opening, closing and failed starts all go through here.
void MwSetActive(bool active)
{
    Mca().active = active;
    McaListingActive() = active;
}

void MwMcaCaption(platform::HWND dialog)
{
    SetFactorWindowCaption(dialog, MwMcaWindowData().baseCaption, McaResultKind);
}

// Takes the 1-based index that MwMcaHitLabel gives, so index 1 is entries[0], and answers null for
// another kind or an index out of range. The pointer leads into the entries vector and is good
// only until that vector is rebuilt.
LabelBox* MwMcaLabel(int kind, int index)
{
    std::vector<McaEntry>& entries = Mca().entries;
    if (kind != MwMcaLabelKind || index < 1 || index > static_cast<int>(entries.size()))
        return nullptr;
    return &entries[static_cast<std::size_t>(index - 1)].label;
}

bool MwMcaHitLabel(platform::Point p, int& kind, int& index)
{
    const MapBlock* b = CurrentMapBlock();
    if (b == nullptr || b->displayMode != 3 || !(b->displayFlags & ShowCategories))
        return false;
    // The rectangles are rebuilt with the line height of the last drawing, so the test matches
    // what is on screen. Where labels overlap, the first entry in the list wins.
    const int lh = LastFactorDrawing().lineHeight;
    const std::vector<McaEntry>& entries = Mca().entries;
    for (int i = 0; i < static_cast<int>(entries.size()); i++)
        if (LabelRect(entries[static_cast<std::size_t>(i)].label, lh).Contains(p))
        {
            kind = MwMcaLabelKind;
            index = i + 1;
            return true;
        }
    return false;
}

// Points the shared map window at this analysis. It has to run before that window is created and
// used, and MwMcaClose clears it again.
void MwInstallMapOwner()
{
    FactorMapOwner& owner = MapOwner();
    owner.draw = DrawMcaResult;
    owner.refresh = RefreshMcaWindow;
    owner.active = [] { return Mca().dialog != nullptr; };
    owner.hitLabel = MwMcaHitLabel;
    owner.label = MwMcaLabel;
}

// Gives the focus back to the window even after a cancelled dialog, but updates the buttons and
// redraws only when something was accepted.
void MwAfterDialog(platform::HWND dialog, bool accepted)
{
    (void)platform::SetFocus(dialog);
    if (accepted)
    {
        UpdateMcaModeControls(dialog);
        RefreshMcaWindow();
    }
}

void MwSetMode(platform::HWND dialog, int mode)
{
    if (MapBlock* b = CurrentMapBlock())
        b->displayMode = mode;
    UpdateMcaModeControls(dialog);
    RefreshMcaWindow();
}

// The check box is the source here: its present state is copied into the flag bit, and the other
// display flags are left alone.
void MwFollowCheck(platform::HWND dialog, int id, int bit)
{
    if (MapBlock* b = CurrentMapBlock())
        b->displayFlags = IsDlgItemChecked(dialog, id) ? (b->displayFlags | bit) : (b->displayFlags & ~bit);
    RefreshMcaWindow();
}

void MwMcaCommand(platform::HWND dialog, int id)
{
    switch (id)
    {
    case McaObservations: MwFollowCheck(dialog, McaObservations, ShowObservations); break;
    case McaCategories: MwFollowCheck(dialog, McaCategories, ShowCategories); break;
    case McaOptions: MwAfterDialog(dialog, EditMcaOptions()); break;
    // With 12 entries the dialog is given 11 as its limit.
    case McaFactorsButton:
        // As many axes as the categories less one; more factors are computed on demand.
        MwAfterDialog(dialog, ChooseFactorAxes(static_cast<int>(Mca().entries.size()) - 1,
                                               [](int factors) { (void)RecomputeMcaFactors(factors); }) != 0);
        break;
    // The result is not looked at: the window is refreshed whether or not a variable was made.
    case McaVariables: (void)CreateVariableFromFactors(); MwAfterDialog(dialog, true); break;
    case McaDimensions: MwAfterDialog(dialog, EditMcaDimensions()); break;
    case McaListing: (void)WriteFactorListing(); break;
    case McaNextHorizontal: McaNextAxis(true); break;
    case McaNextVertical: McaNextAxis(false); break;
    case Mca3D: ExportMcaCoordinates3D(); break;
    case McaTypology: MwAfterDialog(dialog, EditTypology()); break;
    case McaBurt: MwSetMode(dialog, 1); break;
    case McaContributions: MwSetMode(dialog, 2); break;
    case McaMaps: MwSetMode(dialog, 3); break;
    case McaPresentation: MwAfterDialog(dialog, EditObservationPresentation()); break;
    case McaLegend: MwAfterDialog(dialog, EditResultLegend() != 0); break;
    // Posted rather than closed on the spot, so this command returns before the dialog is
    // destroyed.
    case platform::IDCANCEL: (void)platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// The callback names the controls that follow the right edge. The title strip (13) is not among
// them, nor is the map's place (14), which is passed on its own.
void MwMcaLayout(platform::HWND dialog)
{
    FactorWindowState& s = MwMcaWindowData();
    // The buttons keep their distance to the right edge; the map grows.
    LayoutFactorWindow(dialog, s.map, McaMapPlace, s.client, [](int id) {
        return id == 4 || id == 5 || id == 9 || id == 10 || id == 11 || (id >= 15 && id <= 25);
    });
    if (s.map != nullptr)
        UpdateMapScrollRange(s.map);
}

// The order matters. The client size is taken before the window is fitted to the main area, as the
// layout measures from it; the caption is read after the translation and before MwMcaCaption needs
// it; the map's hooks are in place before the map window exists. The dialog is shown once the
// first refresh is done.
void MwMcaInit(platform::HWND dialog)
{
    FactorWindowState& s = MwMcaWindowData();
    Mca().dialog = dialog;
    TranslateDialog(dialog);
    (void)platform::GetClientRect(dialog, &s.client);
    char caption[256] = {};
    (void)platform::GetWindowText(dialog, caption, static_cast<int>(sizeof caption));
    s.baseCaption = caption;
    MwInstallMapOwner();
    (void)HideDlgItem(dialog, McaMapPlace);
    s.map = CreateFactorMapWindow(dialog, McaMapPlace);
    MwMcaCaption(dialog);
    UpdateMcaModeControls(dialog);
    FitWindowToMainArea(dialog);
    MwMcaLayout(dialog);
    RefreshMcaWindow();
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
    MwSetActive(true);
}

// Clears the handles before DestroyWindow, so code reached during the destruction finds no window
// to refresh. The hooks go after the map window, a child of the dialog, and the data last. The
// help context popped here is the one OpenMcaWindow pushed.
void MwMcaClose(platform::HWND dialog)
{
    MwMcaWindowData() = FactorWindowState{};
    Mca().dialog = nullptr;
    (void)platform::DestroyWindow(dialog);
    MapOwner() = FactorMapOwner{};
    MwSetActive(false);
    FreeMca();
    PopHelpContext();
}

// Computes again in the open window. When the data can no longer be prepared or computed the
// window closes itself, so the caller must not use the dialog handle afterwards.
void MwMcaRecompute(platform::HWND dialog)
{
    if (PrepareMca() == 0)
    {
        MwMcaClose(dialog);
        return;
    }
    if (ComputeMca() == 0)
    {
        MwMcaClose(dialog);
        return;
    }
    Typology().placeAll = true;
    Typology().shown = false;
    UpdateMcaModeControls(dialog);
    RefreshMcaWindow();
    MwMcaCaption(dialog);
}

} // namespace

platform::HWND McaWindow() { return Mca().dialog; }

// Gives 0 when the question dialog is declined or no window opens. The analysis is recorded in the
// history before the window is tried, so the record is made in the second case too.
int StartMcaAnalysis()
{
    if (!ChooseMcaQuestions())
        return 0;
    (void)RecordCriteriaAnalysis(CorrespondencesType, Mca().nonResponseOption);
    return OpenMcaWindow() != nullptr ? 1 : 0;
}

platform::HWND OpenMcaWindow()
{
    SurveyOperations& survey = Handlers().survey;
    if (survey.closeActiveView)
        (void)survey.closeActiveView(false);
    // The old window must go before PrepareMca, because closing it calls FreeMca on the same
    // shared state.
    CloseMcaWindow();
    if (PrepareMca() == 0)
        return nullptr;
    if (ComputeMca() == 0)
    {
        MwSetActive(false);
        FreeMca();
        return nullptr;
    }
    // Pushed before the creation, so a failure has to pop it here; after a success MwMcaClose does
    // it.
    PushHelpContext(McaWindowTemplate);
    platform::HWND dialog = CreateModelessDialog(McaWindowTemplate, McaWindowProc, 0, MainWindow());
    if (dialog == nullptr)
    {
        PopHelpContext();
        MwSetActive(false);
        FreeMca();
    }
    return dialog;
}

void CloseMcaWindow()
{
    if (Mca().dialog != nullptr)
        MwMcaClose(Mca().dialog);
}

// Texts come first, since the strip shows the notes they produce. Either handle may be null:
// without the dialog the texts are still rebuilt, and without the map the work stops after the
// strip.
void RefreshMcaWindow()
{
    UpdateMcaTexts();
    platform::HWND dialog = Mca().dialog;
    platform::HWND map = MwMcaWindowData().map;
    if (dialog != nullptr)
        SetDlgItemString(dialog, McaTitleStrip, Mca().notesText);
    if (map == nullptr)
        return;
    RenderFactorMapBitmap(map);
    (void)platform::InvalidateRect(map, nullptr, false);
    UpdateMapScrollRange(map);
}

void UpdateMcaModeControls(platform::HWND dialog)
{
    const MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return;
    const int mode = b->displayMode;
    (void)CheckDlgItem(dialog, McaBurt, mode == 1);
    (void)CheckDlgItem(dialog, McaContributions, mode == 2);
    (void)CheckDlgItem(dialog, McaMaps, mode == 3);
    // These controls act on the map alone and are hidden for the two tables.
    for (int id : {McaObservations, McaCategories, McaPresentation, McaNextHorizontal, McaNextVertical, McaTypology, Mca3D})
        (void)ShowDlgItemIf(dialog, id, mode == 3);
    (void)CheckDlgItem(dialog, McaObservations, (b->displayFlags & ShowObservations) != 0);
    (void)CheckDlgItem(dialog, McaCategories, (b->displayFlags & ShowCategories) != 0);
}

void McaNextAxis(bool horizontal)
{
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return;
    if (horizontal)
        b->horizontalAxis = NextAxis(b->horizontalAxis, b->verticalAxis, b->factorCount);
    else
        b->verticalAxis = NextAxis(b->verticalAxis, b->horizontalAxis, b->factorCount);
    // Which observations lie far from the plane depends on both axes, and the refresh counts them
    // for the commentary, so they are marked first.
    MarkFarObservations();
    RefreshMcaWindow();
}

bool OnMcaMapKey(int command, bool ctrl)
{
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return false;
    const int step = ctrl ? 1 : 5;
    const bool maps = b->displayMode == 3;
    const bool observations = maps && (b->displayFlags & ShowObservations) != 0;
    // Keeps the value above 0 by refusing a step that would reach it: a width of 6 less 5 becomes
    // 1, while a width of 5 stays 5.
    auto lower = [](std::int32_t& value, int by) {
        if (value - by > 0)
            value -= by;
    };
    switch (command)
    {
    case 1:
        if (!observations)
            return false;
        // Flips both bits at once, which swaps single points and the grid as long as exactly one
        // of them was set.
        b->observationDisplay ^= OnePointEach | RegroupOnGrid;
        break;
    // F5 and F6 alike: the map's scale by a grid cell, the table's columns by the step.
    case 2: case 3: case 4: case 5:
    {
        // Commands 2 and 4 shrink, 3 and 5 enlarge. The step of 5, or 1 with Ctrl, is for the Burt
        // columns only; the contributions table does not take these keys.
        const bool down = command == 2 || command == 4;
        if (maps)
            down ? lower(b->pointScale, b->gridSize) : (void)(b->pointScale += b->gridSize);
        else if (b->displayMode == 1)
            down ? lower(b->columnWidth, step) : (void)(b->columnWidth += step);
        else
            return false;
        break;
    }
    case 6: case 7:
        if (!observations)
            return false;
        command == 6 ? lower(b->pointSize, 1) : (void)b->pointSize++;
        break;
    case 8: case 9:
        if (!maps)
            return false;
        command == 8 ? lower(b->squareSize, 1) : (void)b->squareSize++;
        break;
    // Returns at once, as the export changes nothing that needs a redraw.
    case 14: ExportMcaCoordinates3D(); return true;
    default: return false;
    }
    RefreshMcaWindow();
    return true;
}

platform::INT_PTR McaWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam)
{
    // The handlers are matched by position, so their order must stay that of the members of
    // FactorWindowHandlers.
    static const FactorWindowHandlers handlers{
        MwMcaInit, MwSetActive, RefreshMcaWindow, MwMcaLayout, OnMcaMapKey, MwMcaCommand, MwMcaClose, MwMcaRecompute,
    };
    return FactorWindowMessage(dialog, message, wParam, lParam, handlers);
}

} // namespace quorin
