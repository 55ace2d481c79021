/*
 * Runs the window of the multiple regression: a modeless dialog with its controls and a child
 * window that shows the drawing. OpenRegressionWindow runs the regression before it creates the
 * dialog, since the initialisation already reads the results. User commands change the map block
 * or the model and end in RegRefresh, which renews the texts, repaints and then fits the scroll
 * bars. Drawing records its extent in the shared RegressionGraphRect, on which the scroll ranges
 * and the exported picture depend. Closing frees the work block, and the window's state exists
 * once for the process.
 */
#include "analysis/analyses/regression/RegressionWindow.h"

#include "analysis/analyses/factor/FactorWindowFrame.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/regression/ChartDrawing.h"
#include "analysis/analyses/regression/RegressionChartDialogs.h"
#include "analysis/analyses/regression/RegressionDialogs.h"
#include "analysis/analyses/regression/RegressionDisplays.h"
#include "analysis/analyses/regression/RegressionRun.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionTexts.h"
#include "analysis/analyses/regression/RegressionVariableDialog.h"
#include "analysis/analyses/regression/TwoVariableWindow.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/ScrollSteps.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultDialogs.h"
#include "platform/image/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

namespace quorin
{

namespace
{

using platform::HWND;

// Scroll positions count steps of this many pixels.
constexpr int RegViewStep = 10;
// The controls right of the drawing, moved with the window's right edge.
constexpr int RegRightControls[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 17, 18, 19, 20, 21, 22};

// One instance serves the process, shared by the dialog procedure and the procedure of the drawing
// window, so only one such window can be open at a time.
struct RegressionWindowState
{
    HWND window = nullptr;
    HWND view = nullptr;
    // The dialog's client area at the last layout; a resize moves the controls by the difference
    // from it.
    platform::Rect client;
    // The caption as the dialog template gives it, kept so that the caption can be built afresh
    // when the number of selected observations changes.
    std::string baseTitle;
    // In steps, not pixels: 3 means the drawing is shifted by 30 pixels.
    int scrollX = 0;
    int scrollY = 0;
    // The label being dragged (its entry, -1 none) and the last mouse point.
    int dragged = -1;
    platform::Point last;
};

RegressionWindowState& RegWindow()
{
    static RegressionWindowState state;
    return state;
}

void RegFillList(HWND dialog)
{
    const RegressionState& s = Regression();
    (void)ClearList(dialog, RegModelList);
    // Row i - 1 of the list is variable i, because entry 0, the variable to explain, is not
    // listed. The other methods rely on this shift. A leading "#" marks the variables that are in
    // the model.
    for (int i = 1; i < static_cast<int>(s.questions.size()) && i < static_cast<int>(s.model.variables.size()); i++)
        (void)AddListString(dialog, RegModelList,
                            std::string(s.model.variables[static_cast<std::size_t>(i)].inModel == 1 ? "#" : " ") +
                                GetQuestionListLabel(EngineSurvey(), s.questions[static_cast<std::size_t>(i)]));
}

void RegUpdatePutTakeOut(HWND dialog)
{
    const RegressionState& s = Regression();
    // A mixed selection turns on both buttons. Only a result above zero counts as selected, so a
    // negative error result for a row that does not exist is ignored.
    bool outside = false, inside = false;
    for (int i = 1; i < static_cast<int>(s.model.variables.size()); i++)
        if (IsListItemSelected(dialog, RegModelList, i - 1) > 0)
            (s.model.variables[static_cast<std::size_t>(i)].inModel == 1 ? inside : outside) = true;
    (void)EnableDlgItemIf(dialog, RegPutButton, outside);
    (void)EnableDlgItemIf(dialog, RegTakeOutButton, inside);
}

void RegUpdateScrollRanges()
{
    UpdateRegressionViewScrollRanges(RegWindow().view);
}

} // namespace

// The scroll position comes from RegWindow(), not from `view`, so `view` must be the window whose
// scrolling is kept there. It has to be called after a drawing, as it relies on the extent which
// that drawing recorded.
void UpdateRegressionViewScrollRanges(HWND view)
{
    RegressionWindowState& w = RegWindow();
    if (view == nullptr)
        return;
    platform::Rect client;
    (void)platform::GetClientRect(view, &client);
    const platform::Rect& drawn = RegressionGraphRect();
    // The recorded extent is in window coordinates, already shifted by the scrolling; adding the
    // shift back gives the full size. With a right edge of 1000 and a client width of 600, the
    // range ends at 400 / 10 + 1 = 41 steps. A drawing much smaller than the window would give a
    // negative number, which becomes 0.
    const int right = drawn.right + w.scrollX * RegViewStep + RegressionMargin;
    const int bottom = drawn.bottom + w.scrollY * RegViewStep + RegressionMargin;
    (void)platform::SetScrollRange(view, platform::SB_HORZ, 0, std::max(0, (right - client.Width()) / RegViewStep + 1), true);
    (void)platform::SetScrollRange(view, platform::SB_VERT, 0, std::max(0, (bottom - client.Height()) / RegViewStep + 1), true);
}

namespace
{

// The order matters: the texts are renewed first because both the title control and the drawn
// comment use them, and the scroll ranges come last because they need the new extent.
void RegRefresh(HWND dialog)
{
    UpdateRegressionTitles();
    if (const ResultTable* t = CurrentResult())
        SetDlgItemString(dialog, RegTitleText, t->Title);
    RegressionWindowState& w = RegWindow();
    // UpdateWindow paints at once instead of waiting for the message loop, so the extent is
    // current when the ranges are computed below.
    if (w.view != nullptr)
    {
        (void)platform::InvalidateRect(w.view, nullptr, true);
        (void)platform::UpdateWindow(w.view);
    }
    RegUpdateScrollRanges();
}

// The controls of the display mode; the chart-kind radios read and check by mode.
void RegLayOut(HWND dialog)
{
    MapBlock& d = RegressionMap();
    const int mode = d.displayMode;
    if (mode == RegressionCorrelationsMode)
    {
        SetDlgItemString(dialog, RegFirstKindRadio, LoadScreenString(6006));
        SetDlgItemString(dialog, RegSecondKindRadio, LoadScreenString(6007));
        (void)CheckDlgItem(dialog, RegFirstKindRadio, (d.displayFlags & RegressionMatrixBit) != 0);
        (void)CheckDlgItem(dialog, RegSecondKindRadio, (d.displayFlags & RegressionDiagramBit) != 0);
    }
    else if (mode == RegressionProfilesMode)
    {
        // The profiles mode needs one of its two charts; with neither bit set the profile is
        // chosen, or both radios would stay unchecked and nothing would tell which chart to draw.
        if ((d.displayFlags & (RegressionProfileBit | RegressionTwoCriteriaBit)) == 0)
            d.displayFlags |= RegressionProfileBit;
        SetDlgItemString(dialog, RegFirstKindRadio, LoadScreenString(6008));
        SetDlgItemString(dialog, RegSecondKindRadio, LoadScreenString(6009));
        (void)CheckDlgItem(dialog, RegFirstKindRadio, (d.displayFlags & RegressionProfileBit) != 0);
        (void)CheckDlgItem(dialog, RegSecondKindRadio, (d.displayFlags & RegressionTwoCriteriaBit) != 0);
    }
    // The model controls and the chart-kind radios exclude each other: the equation mode shows the
    // list and its buttons, the two other modes show the radios.
    const bool model = mode == RegressionEquationMode;
    for (int id : {static_cast<int>(RegStepwiseCheck), static_cast<int>(RegPutButton), static_cast<int>(RegTakeOutButton),
                   static_cast<int>(RegModelLabel), static_cast<int>(RegModelList), static_cast<int>(RegVariablesButton)})
        (void)ShowDlgItemIf(dialog, id, model);
    (void)ShowDlgItemIf(dialog, RegFirstKindRadio, !model);
    (void)ShowDlgItemIf(dialog, RegSecondKindRadio, !model);
    // The options and dimensions belong to the two-criteria chart alone, while the order button
    // serves both correlation displays and the profile.
    const bool twoCriteria = mode == RegressionProfilesMode && (d.displayFlags & RegressionTwoCriteriaBit) != 0;
    (void)ShowDlgItemIf(dialog, RegOptionsButton, twoCriteria);
    (void)ShowDlgItemIf(dialog, RegDimensionsButton, twoCriteria);
    (void)ShowDlgItemIf(dialog, RegOrderButton, mode == RegressionCorrelationsMode ||
                                                    (mode == RegressionProfilesMode && (d.displayFlags & RegressionProfileBit) != 0));
    RegressionWindowState& w = RegWindow();
    if (w.view != nullptr)
    {
        // The drawing window is put back on the rectangle of the hidden placeholder control, with
        // at least one pixel each way.
        platform::Rect place;
        GetDlgItemRect(dialog, RegViewPlace, &place);
        (void)platform::MoveWindow(w.view, place.left, place.top, std::max(1, place.Width()), std::max(1, place.Height()), true);
    }
    if (ResultTable* t = RegressionTable())
        t->subtitle.clear();
}

void RegCheckDisplay(HWND dialog)
{
    const int mode = RegressionMap().displayMode;
    (void)CheckDlgItem(dialog, RegCorrelationsRadio, mode == RegressionCorrelationsMode);
    (void)CheckDlgItem(dialog, RegRegressionRadio, mode == RegressionEquationMode);
    (void)CheckDlgItem(dialog, RegProfilesRadio, mode == RegressionProfilesMode);
}

// "Mettre" / "Oter": the model again; a refused model keeps the flags it had.
void RegSetInModel(HWND dialog, int inModel)
{
    RegressionState& s = Regression();
    // The flags are saved by index for all entries, so putting them back relies on the computation
    // leaving the number of variables unchanged.
    std::vector<int> before;
    for (const RegressionVariable& v : s.model.variables)
        before.push_back(v.inModel);
    for (int i = 1; i < static_cast<int>(s.model.variables.size()); i++)
        if (IsListItemSelected(dialog, RegModelList, i - 1) > 0)
            s.model.variables[static_cast<std::size_t>(i)].inModel = inModel;
    // A negative result means the model was refused. The list is refilled in either case, so that
    // its marks match the flags that are finally in force.
    if (ComputeRegressionModel() < 0)
        for (std::size_t i = 0; i < before.size(); i++)
            s.model.variables[i].inModel = before[i];
    // Refilling drops the selection, hence the buttons are updated after it and not before.
    RegFillList(dialog);
    RegUpdatePutTakeOut(dialog);
    RegRefresh(dialog);
}

void RegStepwise(HWND dialog)
{
    RegressionState& s = Regression();
    // The choice is written to the model before the computation, which is to run under it; on a
    // refusal both the flag and the check box go back to the former value.
    const bool before = s.model.stepwise;
    s.model.stepwise = IsDlgItemChecked(dialog, RegStepwiseCheck) != 0;
    if (ComputeRegressionModel() < 0)
    {
        s.model.stepwise = before;
        (void)CheckDlgItem(dialog, RegStepwiseCheck, before ? 1 : 0);
    }
    RegRefresh(dialog);
}

void RegChartKind(HWND dialog, int id)
{
    MapBlock& d = RegressionMap();
    const bool first = id == RegFirstKindRadio;
    // Only the two bits of the current mode are replaced. The bits of the other mode stay, so
    // returning to it finds the chart last chosen there.
    if (d.displayMode == RegressionCorrelationsMode)
        d.displayFlags = (d.displayFlags & ~(RegressionMatrixBit | RegressionDiagramBit)) | (first ? RegressionMatrixBit : RegressionDiagramBit);
    else
        d.displayFlags = (d.displayFlags & ~(RegressionProfileBit | RegressionTwoCriteriaBit)) |
                         (first ? RegressionProfileBit : RegressionTwoCriteriaBit);
    RegLayOut(dialog);
    RegRefresh(dialog);
}

void RegReorder(HWND dialog)
{
    if (RunOrderDialog() != 1)
        return;
    // The sort reads the correlations of the last pass, so it must come before the new run
    // replaces them.
    SortExplanatoryVariables(RegressionQuestionList(), RegressionOrderCriterion());
    // The list and its buttons follow the new order only if the run succeeded, since they are
    // filled from the results.
    if (RunRegression() == 1)
    {
        RegFillList(dialog);
        RegUpdatePutTakeOut(dialog);
    }
    RegRefresh(dialog);
}

void RegCommand(HWND dialog, int id, unsigned code)
{
    MapBlock& d = RegressionMap();
    switch (id)
    {
    case RegPutButton: RegSetInModel(dialog, 1); break;
    case RegTakeOutButton: RegSetInModel(dialog, 0); break;
    case RegModelList:
        // Other notifications of the list, such as a focus change, need no action.
        if (code == platform::LBN_SELCHANGE)
            RegUpdatePutTakeOut(dialog);
        break;
    case RegStepwiseCheck: RegStepwise(dialog); break;
    case RegCorrelationsRadio:
    case RegRegressionRadio:
    case RegProfilesRadio:
        // The mode is stored before the three calls below, as each of them reads it from the map
        // block.
        d.displayMode = id == RegCorrelationsRadio ? RegressionCorrelationsMode : id == RegRegressionRadio ? RegressionEquationMode : RegressionProfilesMode;
        RegCheckDisplay(dialog);
        RegLayOut(dialog);
        RegRefresh(dialog);
        break;
    case RegFirstKindRadio:
    case RegSecondKindRadio: RegChartKind(dialog, id); break;
    case RegVariablesButton: (void)RunRegressionVariableDialog(); break;
    case RegOptionsButton:
        if (RunTwoCriteriaOptionsDialog(RegressionResultKind) == 1)
            RegRefresh(dialog);
        break;
    case RegDimensionsButton:
        if (RunTwoCriteriaDimensionsDialog(RegressionResultKind) == 1)
            RegRefresh(dialog);
        break;
    case RegOrderButton: RegReorder(dialog); break;
    case RegLegendButton:
        if (EditResultLegend() != 0)
            RegRefresh(dialog);
        (void)platform::SetFocus(dialog);
        break;
    // Closing is posted rather than done here, so the dialog is destroyed only after this command
    // has returned.
    case platform::IDCANCEL: (void)platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// A size of the displays by a function key: a step of 1 with Ctrl, else 5.
void RegKey(HWND dialog, unsigned key)
{
    if (key == platform::VK_ESCAPE)
    {
        (void)platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0);
        return;
    }
    const int code = ReadFunctionKeyCommand();
    MapBlock& d = RegressionMap();
    const int step = platform::GetKeyState(platform::VK_CONTROL) < 0 ? 1 : 5;
    const bool matrix = d.displayMode == RegressionCorrelationsMode && (d.displayFlags & RegressionMatrixBit) != 0;
    const bool chart = d.displayMode == RegressionProfilesMode && (d.displayFlags & RegressionTwoCriteriaBit) != 0;
    // The size cannot fall below 1: from 4, a step of 5 downwards would give -1 and is held at 1.
    const auto adjust = [step](int& value, int sign) { value = std::max(1, value + sign * step); };
    // The same pair of codes serves two displays: the column width in the matrix, the point scale
    // in the two-criteria chart. The marker size further down applies to both charts of the
    // profiles mode, moves by 1 with or without Ctrl and may reach 0. A code that suits no display
    // returns without a redraw.
    if ((code == 2 || code == 3) && matrix)
        adjust(d.columnWidth, code == 2 ? -1 : 1);
    else if ((code == 2 || code == 3) && chart)
        adjust(d.pointScale, code == 2 ? -1 : 1);
    else if ((code == 4 || code == 5) && chart)
        adjust(d.criteriaScale, code == 4 ? -1 : 1);
    else if ((code == 6 || code == 8) && d.displayMode == RegressionProfilesMode)
        d.criteriaMarkerSize = std::max(0, d.criteriaMarkerSize - 1);
    else if ((code == 7 || code == 9) && d.displayMode == RegressionProfilesMode)
        d.criteriaMarkerSize++;
    else
        return;
    RegRefresh(dialog);
}

// Prepares the dialog while the results of the run are already there. The caption is read before
// it is changed, the drawing window is created before the layout and the refresh that use it, and
// the dialog is shown only when its contents are ready.
void RegInit(HWND dialog)
{
    RegressionWindowState& w = RegWindow();
    w.window = dialog;
    w.scrollX = w.scrollY = 0;
    (void)platform::GetClientRect(dialog, &w.client);
    char caption[256] = {};
    (void)platform::GetWindowText(dialog, caption, static_cast<int>(sizeof caption));
    w.baseTitle = caption;
    SetFactorWindowCaption(dialog, w.baseTitle, RegressionResultKind, Regression().selectedCount);
    platform::Rect place;
    GetDlgItemRect(dialog, RegViewPlace, &place);
    // Item 2 only gives the drawing window its place.
    (void)HideDlgItem(dialog, RegViewPlace);
    w.view = platform::CreateWindow(RegressionViewClass, "",
                                    platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::WS_HSCROLL |
                                        platform::WS_VSCROLL,
                                    place.left, place.top, std::max(1, place.Width()), std::max(1, place.Height()), dialog,
                                    nullptr, nullptr, nullptr);
    RegCheckDisplay(dialog);
    (void)CheckDlgItem(dialog, RegStepwiseCheck, Regression().model.stepwise ? 1 : 0);
    RegFillList(dialog);
    // Must follow the filling of the list, whose rows it examines.
    RegUpdatePutTakeOut(dialog);
    RegLayOut(dialog);
    RegRefresh(dialog);
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
    FitWindowToMainArea(dialog);
}

void RegResize(HWND dialog)
{
    RegressionWindowState& w = RegWindow();
    // False means the size has not changed, so the scroll ranges still hold.
    if (!FollowViewDialogResize(dialog, w.client, RegViewPlace, RegTitleText, RegRightControls, w.view))
        return;
    RegUpdateScrollRanges();
}

// Destroying the dialog also destroys its child, the drawing window, so both handles are cleared
// together. The work is freed after that, when no window is left to draw from it. The help context
// removed here is the one OpenRegressionWindow pushed, so each successful opening needs exactly
// one closing.
void RegClose(HWND dialog)
{
    RegressionWindowState& w = RegWindow();
    (void)platform::DestroyWindow(dialog);
    w.window = nullptr;
    w.view = nullptr;
    RegressionWindowActive() = false;
    FreeRegressionWork();
    PopHelpContext();
}

} // namespace

// Adapts a dialog that has a drawing area on the left and controls on the right. `client` is the
// size at the previous call and is updated here, so each call applies only the change since then:
// from 800 to 850 pixels wide, the right controls move by 50 and the drawing area and title grow
// by 50. The list `rightControls` must not name a control twice, or it would move twice.
bool FollowViewDialogResize(HWND dialog, platform::Rect& client, int viewPlace, int titleText,
                            std::span<const int> rightControls, HWND view)
{
    platform::Rect now;
    (void)platform::GetClientRect(dialog, &now);
    const int dx = now.Width() - client.Width();
    const int dy = now.Height() - client.Height();
    if (dx == 0 && dy == 0)
        return false;
    client = now;
    platform::Rect r;
    GetDlgItemRect(dialog, viewPlace, &r);
    MoveDlgItem(dialog, viewPlace, platform::Rect{r.left, r.top, r.right + dx, r.bottom + dy});
    GetDlgItemRect(dialog, titleText, &r);
    MoveDlgItem(dialog, titleText, platform::Rect{r.left, r.top, r.right + dx, r.bottom});
    for (int id : rightControls)
    {
        GetDlgItemRect(dialog, id, &r);
        // Only the horizontal position follows the edge; the size and the height in the dialog
        // stay.
        MoveDlgItem(dialog, id, platform::Rect{r.left + dx, r.top, r.right + dx, r.bottom});
    }
    if (view != nullptr)
    {
        // Read again because the placeholder has just been moved.
        GetDlgItemRect(dialog, viewPlace, &r);
        (void)platform::MoveWindow(view, r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height()), true);
    }
    return true;
}

namespace
{

// The current result at origin, with its comment below.
void DrawRegressionResult(platform::DeviceContext& dc, platform::Point origin)
{
    // `origin` is the scroll offset in pixels and is subtracted from the positions, so a larger
    // offset moves the drawing to the left and upwards.
    const ResultTable* t = CurrentResult();
    platform::Rect drawn = DrawRegressionDisplay(dc, origin);
    // The comment under the drawing: the equation and its statistics in the
    // display of the regression.
    if (t != nullptr && !t->Notes.empty())
    {
        RegressionCanvas canvas(dc);
        // The comment starts 10 pixels under the drawing and is 800 wide; its height is unknown
        // until the text has been wrapped.
        platform::Rect notes{RegressionMargin - origin.x, drawn.bottom + 10, RegressionMargin - origin.x + 800, drawn.bottom + 10};
        // The measuring call changes the rectangle it is given, so it works on a copy and only the
        // height is taken over.
        platform::Rect measure = notes;
        (void)dc.DrawText(t->Notes, measure, platform::DT_WORDBREAK | platform::DT_CALCRECT);
        notes.bottom = notes.top + measure.Height();
        canvas.Text(t->Notes, notes, platform::DT_WORDBREAK);
        // The extent is widened to take in the comment; otherwise neither the scroll bars nor the
        // exported picture would reach its end.
        RegressionGraphRect().bottom = std::max(RegressionGraphRect().bottom, notes.bottom);
        RegressionGraphRect().right = std::max(RegressionGraphRect().right, notes.right);
    }
}

} // namespace

void DrawRegressionView(platform::DeviceContext& dc, HWND window)
{
    (void)window;
    // The scroll position is turned from steps into pixels here.
    RegressionWindowState& w = RegWindow();
    DrawRegressionResult(dc, platform::Point{w.scrollX * RegViewStep, w.scrollY * RegViewStep});
}

// Gives null when there is no view, no result, or a drawing surface could not be created.
std::shared_ptr<platform::Bitmap> RegressionViewPicture(HWND view)
{
    if (view == nullptr || !Regression().allocated || CurrentResult() == nullptr)
        return nullptr;
    // Drawn once to learn its extent (with the comment), then into a picture
    // of that extent, unscrolled.
    auto measure = platform::DeviceContext::CreateCompatible();
    if (!measure)
        return nullptr;
    DrawRegressionResult(*measure, platform::Point{0, 0});
    // A reference to the shared extent, which the second drawing writes again; the picture's size
    // is therefore taken before it.
    const platform::Rect& drawn = RegressionGraphRect();
    auto picture = platform::Bitmap::Create(std::max(1, drawn.right + RegressionMargin), std::max(1, drawn.bottom + RegressionMargin));
    if (!picture)
        return nullptr;
    // The background is filled first, as the drawing does not cover the whole surface.
    picture->Fill(0xFFFFFFFF);
    auto dc = platform::DeviceContext::CreateForBitmap(picture);
    if (!dc)
        return nullptr;
    DrawRegressionResult(*dc, platform::Point{0, 0});
    dc->Flush();
    // The window's own extent again for its scroll bars.
    (void)platform::InvalidateRect(view, nullptr, true);
    return picture;
}

HWND RegressionWindow() { return RegWindow().window; }
HWND RegressionView() { return RegWindow().view; }

// Reorders the list from its second entry on; the variable to explain stays first. For
// correlations of 0.2, -0.9 and 0.5, the absolute order is -0.9, 0.5, 0.2 and the signed order
// 0.5, 0.2, -0.9.
void SortExplanatoryVariables(std::vector<int>& chosen, int criterion)
{
    // With fewer than three entries there is at most one explanatory variable, so there is nothing
    // to order.
    if (chosen.size() < 3)
        return;
    const RegressionState& s = Regression();
    // Keyed by question, because `chosen` may differ from the list of the last pass in order or
    // content. A question that was not in that pass counts as a correlation of 0.
    std::map<int, double> r;
    for (int i = 1; i < s.work.n && i < static_cast<int>(s.questions.size()); i++)
        r[s.questions[static_cast<std::size_t>(i)]] = s.work.R(0, i);
    const auto correlation = [&r](int q) {
        const auto found = r.find(q);
        return found == r.end() ? 0.0 : found->second;
    };
    // The sorts are stable, so variables with equal correlations keep their relative order. Any
    // other criterion sorts by ascending question index.
    const auto from = chosen.begin() + 1;
    if (criterion == RegOrderByAbsolute)
        std::stable_sort(from, chosen.end(), [&](int a, int b) { return std::fabs(correlation(a)) > std::fabs(correlation(b)); });
    else if (criterion == RegOrderBySigned)
        std::stable_sort(from, chosen.end(), [&](int a, int b) { return correlation(a) > correlation(b); });
    else
        std::stable_sort(from, chosen.end());
}

HWND OpenRegressionWindow()
{
    // The other windows are closed before the run: the regression and the two-variable correlation
    // share one state, and closing the regression window later would free the work that the run
    // has just built.
    CloseActiveView();
    CloseRegressionWindow();
    CloseTwoVariableWindow();
    if (RunRegression() != 1)
    {
        FreeRegressionWork();
        return nullptr;
    }
    // Pushed before the dialog is created and popped again if the creation fails; afterwards
    // RegClose takes care of it.
    PushHelpContext(RegressionWindowTemplate);
    HWND window = CreateModelessDialog(RegressionWindowTemplate, RegressionWindowProc, 0, MainWindow());
    if (window == nullptr)
    {
        PopHelpContext();
        FreeRegressionWork();
    }
    return window;
}

void CloseRegressionWindow()
{
    // Closes directly instead of posting a message, so the state is free for use as soon as this
    // returns.
    if (RegWindow().window != nullptr)
        RegClose(RegWindow().window);
}

platform::INT_PTR RegressionWindowProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    switch (message)
    {
    case platform::WM_INITDIALOG: RegInit(dialog); return 1;
    case SelectionChangedMessage:
        // The selection of observations has changed, so everything is counted again. When the run
        // fails, the controls are left as they are.
        if (RunRegression() == 1)
        {
            SetFactorWindowCaption(dialog, RegWindow().baseTitle, RegressionResultKind, Regression().selectedCount);
            RegFillList(dialog);
            RegUpdatePutTakeOut(dialog);
            RegRefresh(dialog);
        }
        return 1;
    case platform::WM_COMMAND: RegCommand(dialog, platform::LOWORD(wParam), platform::HIWORD(wParam)); return 1;
    case platform::WM_KEYDOWN: RegKey(dialog, static_cast<unsigned>(wParam)); return 1;
    case platform::WM_SIZE: RegResize(dialog); return 1;
    case platform::WM_ACTIVATE:
        // The low word tells how the window is activated: 1 and 2 are the two active cases
        // (otherwise and by a click), 0 is the loss of activation.
        RegressionWindowActive() = platform::LOWORD(wParam) == 1 || platform::LOWORD(wParam) == 2;
        return 1;
    case platform::WM_SYSCOLORCHANGE: RegRefresh(dialog); return 1;
    case platform::WM_CLOSE: RegClose(dialog); return 1;
    default: return 0;
    }
}

// Procedure of the drawing window: it paints, scrolls and lets the user drag labels. A drag adds
// to the label's stored offset, and the repaint that follows uses it, so the label stays where it
// was dropped.
platform::LRESULT RegressionViewProc(HWND window, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    RegressionWindowState& w = RegWindow();
    switch (message)
    {
    // One drawing window at a time: a new one starts unscrolled.
    case platform::WM_CREATE:
        w.scrollX = w.scrollY = 0;
        return 0;
    case platform::WM_PAINT:
    {
        platform::PAINTSTRUCT paint;
        platform::HDC dc = platform::BeginPaint(window, &paint);
        // Once the work has been released there is nothing to draw; the paint cycle is still
        // completed, or the window would go on asking to be painted.
        if (dc != nullptr && Regression().allocated)
            DrawRegressionView(*dc, window);
        (void)platform::EndPaint(window, &paint);
        return 0;
    }
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN:
    {
        const platform::Point at{platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam)};
        const std::vector<RegressionLabelPlace>& places = RegressionLabelPlaces();
        w.dragged = -1;
        // The first entry whose place contains the point wins. Places are half-open, so an empty
        // one, with equal edges, cannot be hit.
        for (std::size_t i = 0; i < places.size() && w.dragged < 0; i++)
            if (places[i].Contains(at.x, at.y))
                w.dragged = static_cast<int>(i);
        w.last = at;
        // With the mouse captured, the drag goes on outside the window and the release of the
        // button is not missed.
        if (w.dragged >= 0)
            (void)platform::SetCapture(window);
        return 0;
    }
    case platform::WM_MOUSEMOVE:
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONUP:
    case platform::WM_MBUTTONUP:
    {
        if (w.dragged < 0)
            return 0;
        // Moves and releases are handled alike, so the last stretch before the release counts too.
        const platform::Point at{platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam)};
        std::vector<RegressionLabelOffset>& offsets = RegressionLabelOffsets();
        if (static_cast<std::size_t>(w.dragged) < offsets.size())
        {
            // Only the distance since the previous message is added: from (100, 50) to (104, 47),
            // dx grows by 4 and dy falls by 3. `last` must therefore be updated each time, or the
            // same distance would be added again.
            offsets[static_cast<std::size_t>(w.dragged)].dx += at.x - w.last.x;
            offsets[static_cast<std::size_t>(w.dragged)].dy += at.y - w.last.y;
        }
        w.last = at;
        // The release of whichever button ends the drag, even if another one started it.
        if (message != platform::WM_MOUSEMOVE)
        {
            w.dragged = -1;
            (void)platform::ReleaseCapture();
        }
        (void)platform::InvalidateRect(window, nullptr, true);
        return 0;
    }
    case platform::WM_HSCROLL:
    case platform::WM_VSCROLL:
    {
        // One call serves both bars, with the position of the bar concerned; the high word is read
        // as signed 16 bits.
        const bool horizontal = message == platform::WM_HSCROLL;
        (void)ScrollWindowPosition(window, horizontal ? platform::SB_HORZ : platform::SB_VERT, horizontal ? w.scrollX : w.scrollY,
                                   platform::LOWORD(wParam), static_cast<std::int16_t>(platform::HIWORD(wParam)));
        return 0;
    }
    default: return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace quorin
