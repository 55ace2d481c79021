/*
 * Runs the window of the spreadsheet entry grid: a list of rows, a header list and a row number
 * list that this code draws, and one edit holding the current cell. The grid list stores only
 * observation numbers, and the text of a row is built from the answers each time it is drawn.
 * Input comes in by two ways, commands through GridProc and keys or mouse through GridKeyFilter,
 * which sees messages first. Both change the state shared through TheGrid, refill the page when
 * rows or widths are affected, then reload the edit and the controls. The entry point at the end
 * sets up navigation and state before the window opens and resets the navigation after it closes.
 */
#include "analysis/tools/grid/GridWindow.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/EntryWindow.h"
#include "analysis/document/entry/viewer/GoToDialog.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/questionnaire/ComputedVariables.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "platform/win/SystemMetrics.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/tools/entry/ControlGrowth.h"
#include "analysis/tools/grid/GridModel.h"
#include "analysis/tools/replace/ReplaceValues.h"
#include "analysis/tools/varlist/VariableListTools.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Static.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace quorin::tools
{

namespace
{

using platform::HWND;

// These numbers must match the dialog resource. FormButton and CloseButton are also the results
// passed to EndDialog, and 2 is the number Windows gives to cancelling, which Escape sends.
enum GridControl : int
{
    CloseButton = 2,
    StatusLine = 9,
    QuestionText = 10,
    OneVariableRadio = 11,
    AllVariablesRadio = 12,
    PreviousPage = 13,
    NextPage = 14,
    GoToButton = 15,
    TransferButton = 17,
    StructureButton = 18,
    ModeCombo = 19,
    FormButton = 21,
    QuestionCombo = 22,
    GridList = 26,
    HeaderList = 28,
    RowList = 29,
    CellEdit = 30,
    CancelButton = 41,
    ReplaceButton = 101,
    ValidateButton = 111,
    NarrowButton = 120,
    WidenButton = 121,
    DisplayCombo = 122,
};

// Given to the grid and the row number list alike, since their rows must stay level.
constexpr int RowHeight = 24;
constexpr platform::UINT_PTR DragTimer = 1;
constexpr platform::UINT DragTickMs = 100;
// How far inside its edges a drag scrolls the grid.
constexpr int DragMargin = 15;

// State of one open window. It lives on the stack of RunSpreadsheetEntry, and the dialog and the
// key filter refer to it, so it must outlive both. What should survive the window belongs in
// GridState.
struct GridWindowData
{
    explicit GridWindowData(SurveyDocument& d) : doc(d) {}
    SurveyDocument& doc;
    HWND dialog = nullptr;
    GridPage page;
    // True while the code itself fills the edit; Command then ignores the change notice, which
    // would otherwise pass for typing.
    bool filling = false;
    // A starting value, replaced by the font's real width at each draw. Clicks, scroll steps and
    // the scroll extent are computed from it.
    int charWidth = 8;
    // The grid's horizontal scroll when the header was last drawn: the header follows it.
    int headerOrigin = 0;
    // A drag past the grid's left (-1) or right (1) edge scrolls a column at each tick.
    int dragDirection = 0;
    // The client size the controls are laid out for (-1: not yet).
    platform::Size laidOut{-1, -1};
    // The fixed-pitch grid font: cells are character offsets times its width.
    platform::FontHandle font = CreateStyledFont("Courier New", FontHeightFromPoints(10), 0, 0);
};

// The high bit tells that the key is down; the low bit only gives the toggle state.
bool KeyHeld(int key) { return (platform::GetKeyState(key) & 0x8000) != 0; }

// Undoes the TAB joining of a row. Empty cells are kept so that an index is still a column, and an
// empty row gives one empty cell.
std::vector<std::string> SplitCells(const std::string& row)
{
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t tab = row.find('\t', at);
        cells.push_back(row.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos)
            return cells;
        at = tab + 1;
    }
}

// With one variable the row has a single cell, so the highlight is at 0 whatever the question's
// number.
int CurrentColumn(const GridState& grid) { return grid.allVariables ? grid.currentQuestion : 0; }

// Brings buttons, radios, combo and question text in line with the grid state, the page and the
// edit's modified mark. Call it after changing any of these; it does not reload the cell.
void UpdateControls(GridWindowData& w)
{
    GridState& grid = TheGrid();
    const HWND d = w.dialog;
    // Open text is shown but not edited in a cell, in keeping with ApplyCellValue, which refuses
    // type 6.
    const bool text = w.doc.Question(grid.currentQuestion).Type == 6;
    const bool modify = !grid.consultationOnly;
    (void)EnableDlgItemIf(d, ReplaceButton, modify);
    (void)EnableDlgItemIf(d, CellEdit, modify && !text);
    (void)EnableDlgItemIf(d, ValidateButton, modify && IsEditModified(d, CellEdit));
    (void)EnableDlgItemIf(d, CancelButton, modify && IsEditModified(d, CellEdit));
    platform::CheckRadioButton(d, OneVariableRadio, AllVariablesRadio, grid.allVariables ? AllVariablesRadio : OneVariableRadio);
    (void)ShowDlgItemIf(d, QuestionCombo, !grid.allVariables);
    (void)ShowDlgItemIf(d, QuestionText, !grid.allVariables);
    if (!grid.allVariables)
    {
        const QuestionRecord& r = w.doc.Question(grid.currentQuestion);
        std::string text = std::string(r.Libelle.Get()) + "\r\n\r\n";
        if (r.Type == 1 || r.Type == 2 || r.Type == 3 || r.Type == 5)
        {
            text += FrenchText("MODALITES : ") + "\r\n";
            // From 30 categories on they run together with semicolons instead of taking a line
            // each.
            for (int k = 1; k <= r.NbModalites; k++)
                text += " " + std::to_string(k) + "." + GetCategoryLabel(w.doc, grid.currentQuestion, k) +
                        (r.NbModalites >= 30 ? " ; " : "\r\n");
        }
        SetDlgItemString(d, QuestionText, text);
    }
    (void)ShowDlgItemIf(d, PreviousPage, w.page.pagesShown);
    (void)ShowDlgItemIf(d, NextPage, w.page.pagesShown);
    (void)EnableDlgItemIf(d, PreviousPage, w.page.previousEnabled);
    (void)EnableDlgItemIf(d, NextPage, w.page.nextEnabled);
}

// The page's first row stands for all of them, as cells are padded to their column widths.
// Building it overwrites currentCellText, so the edit must be reloaded from a row built after this
// call.
void SetGridExtent(GridWindowData& w)
{
    GridState& grid = TheGrid();
    const std::string row = w.page.observations.empty() ? std::string()
                                                        : BuildGridRow(w.doc, grid, w.page.observations.front());
    // A row of 59 characters drawn 8 pixels wide gives (59 + 1) * 8 = 480 pixels. On an empty page
    // the live column width is used instead.
    const int chars = std::max(static_cast<int>(row.size()), grid.LiveWidth()) + 1;
    (void)platform::SendDlgItemMessage(w.dialog, GridList, platform::LB_SETHORIZONTALEXTENT,
                                       static_cast<platform::WPARAM>(chars * w.charWidth), 0);
}

// Takes the current observation from the list's selection. With reload, the edit gets the stored
// value again and whatever was typed there is lost.
void SelectGridRow(GridWindowData& w, bool reload)
{
    GridState& grid = TheGrid();
    const int item = GetListSelection(w.dialog, GridList);
    // With no row selected the current observation stays as it was.
    if (item >= 0 && item < static_cast<int>(w.page.observations.size()))
        grid.currentObservation = w.page.observations[static_cast<std::size_t>(item)];
    (void)platform::InvalidateRect(platform::GetDlgItem(w.dialog, GridList), nullptr, false);
    if (!reload)
        return;
    (void)BuildGridRow(w.doc, grid, grid.currentObservation);
    // Copied at once, because any row drawn later puts its own text in currentCellText.
    std::string value = grid.currentCellText;
    // Removes the blanks that align numbers; a cell of blanks alone becomes empty.
    value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
    // Must be set before the text changes, since filling an edit sends EN_CHANGE to the dialog.
    w.filling = true;
    // A non-response leaves the edit empty, so that its wording is not stored back as a value.
    SetDlgItemString(w.dialog, CellEdit, value == NonResponseText() ? std::string() : value);
    (void)SetEditModified(w.dialog, CellEdit, false);
    w.filling = false;
    std::string status = FrenchText("Observation n°") + std::to_string(grid.currentObservation + 1) + "/" +
                         std::to_string(w.doc.observationCount);
    if (grid.allVariables)
        status += "\r\n" + GetQuestionListLabel(w.doc, grid.currentQuestion);
    SetDlgItemString(w.dialog, StatusLine, status);
}

// Leaving a cell whose typed text was not validated sounds the alert, then drops that text. The
// controls come last because they depend on the modified mark that the reload has just cleared.
void RefreshCurrentCell(GridWindowData& w)
{
    if (IsEditModified(w.dialog, CellEdit))
        PlayAlertSound(0);
    SelectGridRow(w, true);
    UpdateControls(w);
}

// Rebuilds the lists after a change of page, mode, width, display or answers. It sets the row
// selection but leaves the edit alone, so callers add RefreshCurrentCell when the current cell may
// have changed.
void FillPage(GridWindowData& w)
{
    GridState& grid = TheGrid();
    // This may also lower grid.page when fewer pages are left.
    w.page = FillGridPage(w.doc, grid);
    const HWND d = w.dialog;
    (void)SetDlgItemRedraw(d, GridList, false);
    (void)ClearList(d, GridList);
    (void)ClearList(d, RowList);
    int selected = 0;
    for (std::size_t i = 0; i < w.page.observations.size(); i++)
    {
        (void)AddListString(d, GridList, std::to_string(w.page.observations[i]));
        // Observations are in rising order, so the last match wins: the current one, or the
        // nearest shown before it. With rows 3, 8 and 12 and current 10, row 8 is selected; with
        // current 1, the first row is.
        if (w.page.observations[i] <= grid.currentObservation)
            selected = static_cast<int>(i);
    }
    for (const std::string& label : GridRowLabels(w.doc, w.page.observations))
        (void)AddListString(d, RowList, label);
    (void)SetListSelection(d, GridList, selected);
    (void)SetDlgItemRedraw(d, GridList, true);
    (void)ClearList(d, HeaderList);
    (void)AddListString(d, HeaderList, BuildGridHeader(w.doc, grid));
    SetGridExtent(w);
    UpdateControls(w);
}

// The cells of a row, framed; the highlighted one in the system's highlight
// colours, the others white with their text in the given colour.
void DrawCells(GridWindowData& w, const platform::DRAWITEMSTRUCT& item, const std::string& row, bool highlight,
               int highlighted, platform::ColorRef text = 0x000000)
{
    platform::DeviceContext& dc = *item.hDC;
    (void)dc.SelectFont(w.font);
    // Kept at 1 or more, as the mouse code divides by it.
    w.charWidth = std::max(1, dc.GetTextMetrics().aveCharWidth);
    (void)dc.SetBkMode(platform::TRANSPARENT);
    // Counted in characters, each cell taking its length plus one as in GridColumnAt. With widths
    // 4 and 6 at 8 pixels, the second cell starts at (4 + 1) * 8 = 40.
    int at = 0;
    const std::vector<std::string> cells = SplitCells(row);
    for (std::size_t c = 0; c < cells.size(); c++)
    {
        const int left = item.rcItem.left + at * w.charWidth;
        const int right = left + (static_cast<int>(cells[c].size()) + 1) * w.charWidth;
        const platform::Rect box{left, item.rcItem.top, right, item.rcItem.bottom};
        // Only the current question's cell stands out, and only in the selected row.
        const bool on = highlight && static_cast<int>(c) == highlighted;
        dc.FillRect(box, on ? platform::GetSysColor(platform::COLOR_HIGHLIGHT) : 0xFFFFFF);
        dc.FrameRect(box, platform::Brush(platform::LogBrush{0, GetPaletteColor(-12), 0}));
        (void)dc.SetTextColor(on ? platform::GetSysColor(platform::COLOR_HIGHLIGHTTEXT) : text);
        dc.TextOut(left + 4, item.rcItem.top + 4, cells[c]);
        at += static_cast<int>(cells[c].size()) + 1;
    }
}

// The header's captions at their columns, in the caption colour, a line
// between two columns.
void DrawCaptions(GridWindowData& w, const platform::DRAWITEMSTRUCT& item, const std::string& header)
{
    platform::DeviceContext& dc = *item.hDC;
    (void)dc.SelectFont(w.font);
    w.charWidth = std::max(1, dc.GetTextMetrics().aveCharWidth);
    (void)dc.SetBkMode(platform::TRANSPARENT);
    dc.FillRect(item.rcItem, 0xFFFFFF);
    (void)dc.SelectPen(std::make_shared<const platform::Pen>(platform::LogPen{0, 1, GetPaletteColor(-12)}));
    (void)dc.SetTextColor(GetPaletteColor(-5));
    int at = 0;
    const std::vector<std::string> captions = SplitCells(header);
    for (std::size_t c = 0; c < captions.size(); c++)
    {
        // The rectangle has already been moved left by the scroll in DrawItem, so captions are
        // placed just like cells.
        const int left = item.rcItem.left + at * w.charWidth;
        if (c > 0)
        {
            dc.MoveTo(left, item.rcItem.top);
            dc.LineTo(left, item.rcItem.bottom);
        }
        dc.TextOut(left + 4, item.rcItem.top + 4, captions[c]);
        at += static_cast<int>(captions[c].size()) + 1;
    }
}

void DrawItem(GridWindowData& w, const platform::DRAWITEMSTRUCT& item)
{
    // Windows sends item -1 for an empty list that has the focus; there is no row to draw then.
    if (item.hDC == nullptr || item.itemID == static_cast<platform::UINT>(-1))
        return;
    GridState& grid = TheGrid();
    std::string text;
    GetListItemText(w.dialog, static_cast<int>(item.CtlID), static_cast<int>(item.itemID), &text);
    if (item.CtlID == GridList)
    {
        // The item text is the observation's number from 0, put there by FillPage; it is not its
        // place on the page.
        const int observation = std::atoi(text.c_str());
        const std::string row = BuildGridRow(w.doc, grid, observation);
        DrawCells(w, item, row, (item.itemState & platform::ODS_SELECTED) != 0, CurrentColumn(grid));
        // The header follows the grid's horizontal scrolling.
        const int origin = platform::GetScrollPos(platform::GetDlgItem(w.dialog, GridList), platform::SB_HORZ);
        // Comparing first means the header is redrawn once per scroll move, not once for each row.
        if (origin != w.headerOrigin)
        {
            w.headerOrigin = origin;
            (void)platform::InvalidateRect(platform::GetDlgItem(w.dialog, HeaderList), nullptr, true);
        }
        // The row numbers follow the grid's scrolling.
        const auto top = platform::SendDlgItemMessage(w.dialog, GridList, platform::LB_GETTOPINDEX, 0, 0);
        (void)platform::SendDlgItemMessage(w.dialog, RowList, platform::LB_SETTOPINDEX, static_cast<platform::WPARAM>(top), 0);
        return;
    }
    if (item.CtlID == HeaderList)
    {
        platform::DRAWITEMSTRUCT shifted = item;
        // Moving the left edge carries all captions along: with the grid scrolled by 40 pixels
        // they start 40 pixels further left.
        shifted.rcItem.left -= w.headerOrigin;
        DrawCaptions(w, shifted, text);
        return;
    }
    // What remains is the row number list, drawn without highlight even on its selected row.
    DrawCells(w, item, text, false, -1, GetPaletteColor(-5));
}

// A refused value stays in the edit, selected for retyping and still marked as modified. The Enter
// key relies on that mark to know that nothing was stored.
void StoreCell(GridWindowData& w)
{
    GridState& grid = TheGrid();
    std::string text;
    (void)GetDlgItemString(w.dialog, CellEdit, &text, 256);
    if (ApplyCellValue(w.doc, grid, grid.currentQuestion, grid.currentObservation, text) == 1)
    {
        (void)SetEditModified(w.dialog, CellEdit, false);
        SelectGridRow(w, true);
    }
    else
    {
        (void)FocusDlgItem(w.dialog, CellEdit);
        SelectEditText(w.dialog, CellEdit, 0, -1);
    }
    UpdateControls(w);
}

// The temporary file is removed at the end even when writing it failed, so the text must be fully
// handed over before TransferTextFile returns.
void Transfer(GridWindowData& w)
{
    std::string path;
    if (MakeTempFileName(&path) == 0)
        return;
    // Lasts until the function returns, so the grid's key handling is suspended for the whole
    // transfer.
    const KeyFilterSuspension suspended;
    if (WriteGridTransfer(w.doc, TheGrid(), path, 640000))
        (void)TransferTextFile(path, 0);
    std::remove(path.c_str());
}

// Where the rows change, FillPage comes before RefreshCurrentCell: it sets the list selection from
// which the refresh takes the current observation.
void Command(GridWindowData& w, int id, unsigned code)
{
    if (w.filling)
        return;
    GridState& grid = TheGrid();
    switch (id)
    {
    case OneVariableRadio:
    case AllVariablesRadio:
        grid.allVariables = id == AllVariablesRadio;
        FillPage(w);
        RefreshCurrentCell(w);
        break;
    case PreviousPage:
    case NextPage:
        // Only the lower end is held here; FillGridPage clamps the upper one.
        grid.page = std::max(0, grid.page + (id == NextPage ? 1 : -1));
        // The current observation lies outside the new page, so FillPage selects the first row
        // after a step forward and the last row after a step back.
        FillPage(w);
        RefreshCurrentCell(w);
        break;
    case GoToButton: {
        int chosen = 0;
        {
            // The inner block ends the suspension as soon as the dialog has closed, before the
            // page is refilled.
            const KeyFilterSuspension suspended;
            chosen = RunGoToDialog(w.doc, grid.currentObservation, 1);
        }
        if (chosen == 1 && TheGoToChoices().target >= 0 && TheGoToChoices().target < w.doc.observationCount)
        {
            grid.currentObservation = TheGoToChoices().target;
            grid.page = 0;
            // The page follows from the number of shown observations before the target: 12000 of
            // them give 12000 / 5000 = 2, the third page.
            for (int i = 0, rank = 0; i < grid.currentObservation; i++)
                rank += NavigationShows(w.doc, i) ? 1 : 0, grid.page = rank / GridPageSize;
            FillPage(w);
            RefreshCurrentCell(w);
        }
        break;
    }
    case TransferButton: Transfer(w); break;
    case StructureButton: {
        const KeyFilterSuspension suspended;
        (void)ShowStructure(w.doc);
        break;
    }
    case ReplaceButton: {
        int replaced = 0;
        {
            const KeyFilterSuspension suspended;
            replaced = ReplaceValues(w.doc);
        }
        // When nothing was replaced, the page and any text being typed are left as they are.
        if (replaced > 0)
        {
            FillPage(w);
            RefreshCurrentCell(w);
        }
        break;
    }
    case ModeCombo:
        if (code == platform::CBN_SELCHANGE)
        {
            // Index 1 is Consultation, by the order in which Init adds the entries.
            grid.consultationOnly = GetComboSelection(w.dialog, ModeCombo) == 1;
            UpdateControls(w);
        }
        break;
    case QuestionCombo:
        if (code == platform::CBN_SELCHANGE)
        {
            grid.currentQuestion = std::max(0, GetComboSelection(w.dialog, QuestionCombo));
            FillPage(w);
            RefreshCurrentCell(w);
        }
        break;
    case DisplayCombo:
        if (code == platform::CBN_SELCHANGE)
        {
            // The combo's index is used directly as closedDisplay, so the entries added in Init
            // must keep the order numbers, labels, numbered labels.
            grid.closedDisplay = std::max(0, GetComboSelection(w.dialog, DisplayCombo));
            FillPage(w);
            RefreshCurrentCell(w);
        }
        break;
    case CellEdit:
        if (code == platform::EN_CHANGE)
            UpdateControls(w);
        break;
    case CancelButton: SelectGridRow(w, true); UpdateControls(w); break;
    case ValidateButton: StoreCell(w); break;
    case NarrowButton:
    case WidenButton:
        // Only widths change, so the edit is not reloaded and text being typed survives.
        WidenColumns(grid, id == WidenButton ? 1 : -1);
        FillPage(w);
        break;
    case GridList:
        if (code == platform::LBN_SELCHANGE)
            RefreshCurrentCell(w);
        else if (code == platform::LBN_DBLCLK && grid.consultationOnly)
        {
            // A double click in consultation mode switches to modification; the combo has to be
            // set by hand to agree.
            grid.consultationOnly = false;
            (void)SetComboSelection(w.dialog, ModeCombo, 0);
            UpdateControls(w);
            (void)FocusDlgItem(w.dialog, CellEdit);
            SelectEditText(w.dialog, CellEdit, 0, -1);
        }
        break;
    case FormButton: platform::EndDialog(w.dialog, FormButton); break;
    case CloseButton: platform::EndDialog(w.dialog, CloseButton); break;
    default: break;
    }
}

// Fills the combos from the remembered state, then the page, and loads the current cell last, once
// a row is selected.
void Init(GridWindowData& w)
{
    GridState& grid = TheGrid();
    const HWND d = w.dialog;
    platform::Rect laid;
    platform::GetClientRect(d, &laid);
    // Noted before PlaceOverMainClientArea can change the size, because the growth of the controls
    // is measured from it.
    w.laidOut = {laid.Width(), laid.Height()};
    for (const char* text : {"Modification", "Consultation"})
        AddComboString(d, ModeCombo, FrenchText(text));
    (void)SetComboSelection(d, ModeCombo, grid.consultationOnly ? 1 : 0);
    for (int id : {HeaderList, RowList, CellEdit, GridList})
        SetDlgItemFont(d, id, w.font.get());
    (void)MakeQuestionCombo(w.doc, d, QuestionCombo);
    (void)SetComboSelection(d, QuestionCombo, grid.currentQuestion);
    for (const char* text : {"Numéro des modalités", "Nom des modalités", "Modalités numérotées"})
        AddComboString(d, DisplayCombo, FrenchText(text));
    (void)SetComboSelection(d, DisplayCombo, grid.closedDisplay);
    // Reopens on the page that holds the current observation, by the same count as the Go To
    // command.
    grid.page = 0;
    for (int i = 0, rank = 0; i < grid.currentObservation; i++)
        rank += NavigationShows(w.doc, i) ? 1 : 0, grid.page = rank / GridPageSize;
    FillPage(w);
    PlaceOverMainClientArea(d);
    RefreshCurrentCell(w);
}

// Null until WM_INITDIALOG has stored the pointer; GridProc leaves earlier messages to the default
// handling.
GridWindowData* DataOf(HWND dialog)
{
    return reinterpret_cast<GridWindowData*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

void DragTick(GridWindowData& w);

// Returns 1 for messages it has dealt with and 0 to let the dialog's default handling go on.
platform::INT_PTR GridProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before Init runs, as filling the controls sends messages back to this procedure,
        // which need the pointer.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto* w = reinterpret_cast<GridWindowData*>(lParam);
        w->dialog = dialog;
        Init(*w);
        // Zero tells Windows not to give the focus to the default control.
        return 0;
    }
    GridWindowData* w = DataOf(dialog);
    if (w == nullptr)
        return 0;
    switch (message)
    {
    case platform::WM_MEASUREITEM:
        if (auto* m = reinterpret_cast<platform::MEASUREITEMSTRUCT*>(lParam); m && m->CtlID != HeaderList)
            m->itemHeight = RowHeight;
        return 1;
    case platform::WM_DRAWITEM:
        if (lParam != 0)
            DrawItem(*w, *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam));
        return 1;
    case platform::WM_COMMAND: Command(*w, platform::LOWORD(wParam), platform::HIWORD(wParam)); return 1;
    case platform::WM_CTLCOLORSTATIC: return platform::ColourStaticsText(wParam, lParam, {StatusLine}, GetPaletteColor(-1));
    case platform::WM_SIZE:
        // The extent is set again only when the controls really followed a new size.
        if (FollowClientGrowth(dialog, w->laidOut, GridControlGrowthOf))
            SetGridExtent(*w);
        return 1;
    case platform::WM_TIMER:
        if (wParam == DragTimer)
            DragTick(*w);
        return 1;
    default: return 0;
    }
}

// Stricter than IsGridCharAccepted: these characters may open a new value while the grid has the
// focus. A letter or a minus sign does not.
bool StartsValue(const SurveyDocument& doc, int question, unsigned char c)
{
    const QuestionRecord& r = doc.Question(question);
    if ((c >= '0' && c <= '9') || c == 0x08)
        return true;
    // A decimal mark may come first only for number types 3 and up, which keep decimals.
    if (r.Type == 4 && r.TypeNombre >= 3 && (c == ',' || c == '.'))
        return true;
    return (r.Type == 2 || r.Type == 3) && (c == ';' || c == ' ');
}

// Stops at the first and last rows of the page without turning it. A selection set by code sends
// no LBN_SELCHANGE, so the refresh is called here.
void MoveSelection(GridWindowData& w, int step)
{
    const int count = GetListCount(w.dialog, GridList);
    const int now = GetListSelection(w.dialog, GridList);
    (void)SetListSelection(w.dialog, GridList, std::clamp(now + step, 0, std::max(count - 1, 0)));
    RefreshCurrentCell(w);
}

// Questions outside the range are held at the first or last one, so callers may pass the current
// number plus or minus one. The combo is moved along to match.
void ChangeQuestion(GridWindowData& w, int question)
{
    GridState& grid = TheGrid();
    grid.currentQuestion = std::clamp(question, 0, w.doc.QuestionCount() - 1);
    (void)SetComboSelection(w.dialog, QuestionCombo, grid.currentQuestion);
    RefreshCurrentCell(w);
}

// One column step sideways: the width of the column at the grid's left edge, or of the first one.
void ScrollGridOneColumn(GridWindowData& w, int direction)
{
    const HWND grid = platform::GetDlgItem(w.dialog, GridList);
    const int origin = platform::GetScrollPos(grid, platform::SB_HORZ);
    const int charWidth = std::max(1, w.charWidth);
    // Going left, the column just before the edge is measured. With widths 4 and 6 at 8 pixels and
    // the origin at 40, character 4 falls in the first column, the step is 5 * 8 = 40 and the
    // target is 0. A lookup of -1 falls back to the first column.
    const int edge = GridColumnAt(w.doc, TheGrid(), origin / charWidth + (direction < 0 ? -1 : 0));
    const GridHeaderSettings header = GridHeaderOf(TheGrid());
    const int step = (GridColumnWidthOf(w.doc, std::max(edge, 0), header) + 1) * charWidth;
    const int target = std::max(0, origin + (direction < 0 ? -step : step));
    (void)platform::SendMessage(grid, platform::WM_HSCROLL,
                                platform::MAKEWPARAM(platform::SB_THUMBPOSITION, static_cast<platform::WORD>(target)), 0);
}

// While the left button drags past an edge, one step now and one at each tick.
void FollowDrag(GridWindowData& w, int x, bool buttonDown)
{
    platform::Rect client;
    platform::GetClientRect(platform::GetDlgItem(w.dialog, GridList), &client);
    // The margins count as past the edge: in a list 600 pixels wide, x = 10 gives -1, x = 590
    // gives 1 and x = 300 gives 0.
    const int direction = !buttonDown ? 0 : x < client.left + DragMargin ? -1 : x > client.right - DragMargin ? 1 : 0;
    // Steps and starts the timer only on entering a margin. Doing so at each mouse move would
    // scroll with every movement and keep restarting the timer.
    if (direction != 0 && w.dragDirection == 0)
    {
        ScrollGridOneColumn(w, direction);
        (void)platform::SetTimer(w.dialog, DragTimer, DragTickMs, nullptr);
    }
    else if (direction == 0 && w.dragDirection != 0)
        (void)platform::KillTimer(w.dialog, DragTimer);
    // Stored last, as the tests above compare with the direction held before.
    w.dragDirection = direction;
}

// The button is looked at again on each tick, because it may be released outside the grid, where
// FollowDrag is not told; the scrolling would then go on.
void DragTick(GridWindowData& w)
{
    if (w.dragDirection == 0 || !KeyHeld(platform::VK_LBUTTON))
    {
        w.dragDirection = 0;
        (void)platform::KillTimer(w.dialog, DragTimer);
        return;
    }
    ScrollGridOneColumn(w, w.dragDirection);
}

// Sees messages before the dialog does: true swallows the message, false lets it go on to its
// window. Characters, mouse and key presses are handled in that order, each with its own rules.
bool GridKeyFilter(GridWindowData& w, platform::MSG& msg)
{
    GridState& grid = TheGrid();
    const HWND gridList = platform::GetDlgItem(w.dialog, GridList);
    const HWND edit = platform::GetDlgItem(w.dialog, CellEdit);
    if (msg.message == platform::WM_CHAR)
    {
        const auto c = static_cast<unsigned char>(msg.wParam);
        // Enter is handled below as a key press and Escape is left to the dialog, so their
        // characters pass unfiltered.
        if (c == '\r' || c == 0x1B)
            return false;
        // Typing on the grid opens the edit only in modification mode and while the edit is
        // enabled, which rules out open text.
        if (msg.hwnd == gridList && !grid.consultationOnly && StartsValue(w.doc, grid.currentQuestion, c) &&
            platform::IsWindowEnabled(edit))
        {
            // The character starts the value: it replaces the cell's text in edit 30.
            if (platform::GetFocus() != edit)
            {
                (void)FocusDlgItem(w.dialog, CellEdit);
                SelectEditText(w.dialog, CellEdit, 0, -1);
            }
            (void)platform::SendMessage(edit, platform::WM_CHAR, msg.wParam, msg.lParam);
            // The edit already has the character; passing it on would give it to the list as well.
            return true;
        }
        return !IsGridCharAccepted(w.doc, grid.currentQuestion, c);
    }
    if (msg.message == platform::WM_LBUTTONDOWN && msg.hwnd == gridList)
    {
        // The question whose column lies under the pointer; the list then selects the row.
        const int x = static_cast<short>(platform::LOWORD(static_cast<platform::DWORD>(msg.lParam))) +
                      platform::GetScrollPos(gridList, platform::SB_HORZ);
        // x includes the horizontal scroll: a click 30 pixels in with the grid scrolled by 50
        // gives 80 / 8 = character 10. In one-variable mode the lookup is -1 and the question
        // stays.
        const int question = GridColumnAt(w.doc, grid, x / std::max(1, w.charWidth));
        if (question >= 0 && question != grid.currentQuestion)
            ChangeQuestion(w, question);
        return false;
    }
    if ((msg.message == platform::WM_MOUSEMOVE || msg.message == platform::WM_LBUTTONUP) && msg.hwnd == gridList)
    {
        FollowDrag(w, static_cast<short>(platform::LOWORD(static_cast<platform::DWORD>(msg.lParam))),
                   msg.message == platform::WM_MOUSEMOVE && (msg.wParam & platform::MK_LBUTTON) != 0);
        return false;
    }
    if (msg.message != platform::WM_KEYDOWN)
        return false;
    const auto key = static_cast<unsigned>(msg.wParam);
    const bool shift = KeyHeld(platform::VK_SHIFT);
    const bool ctrl = KeyHeld(platform::VK_CONTROL);
    switch (key)
    {
    case platform::VK_RETURN:
        if (IsEditModified(w.dialog, CellEdit))
        {
            StoreCell(w);
            // Still modified after StoreCell means the value was refused, so the selection stays
            // on this cell.
            if (IsEditModified(w.dialog, CellEdit))
                return true;
        }
        // Enter goes down a row and Shift+Enter up. The focus then returns to the grid, where the
        // next digit typed starts a new value.
        MoveSelection(w, shift ? -1 : 1);
        (void)platform::SetFocus(gridList);
        return true;
    case platform::VK_F5:
        // As with the width buttons, the edit is not reloaded, so text being typed is kept.
        WidenColumns(grid, shift ? -1 : 1);
        FillPage(w);
        return true;
    case platform::VK_F11:
        // Does the same as the two radio buttons, which UpdateControls sets to match during
        // FillPage.
        grid.allVariables = !grid.allVariables;
        FillPage(w);
        RefreshCurrentCell(w);
        return true;
    default: break;
    }
    // The keys below belong to the grid; in the edit, arrows, Home and End must go on moving the
    // caret.
    if (msg.hwnd != gridList)
        return false;
    if (key == platform::VK_LEFT || key == platform::VK_RIGHT)
    {
        ChangeQuestion(w, grid.currentQuestion + (key == platform::VK_RIGHT ? 1 : -1));
        return true;
    }
    // Without Ctrl, Home and End go to the list and change the row instead of the question.
    if (ctrl && (key == platform::VK_HOME || key == platform::VK_END))
    {
        ChangeQuestion(w, key == platform::VK_HOME ? 0 : w.doc.QuestionCount() - 1);
        return true;
    }
    const bool listKey = key == platform::VK_UP || key == platform::VK_DOWN || key == platform::VK_PRIOR ||
                         key == platform::VK_NEXT || key == platform::VK_HOME || key == platform::VK_END;
    // These key presses must pass, because the character message that opens the edit is made from
    // them. The list of keys goes with StartsValue.
    const bool startsValue = (key >= '0' && key <= '9') || key == platform::VK_BACK || key == platform::VK_SPACE ||
                             key == platform::VK_OEM_1 || key == platform::VK_OEM_COMMA || key == platform::VK_OEM_PERIOD;
    // In modification mode the remaining keys are swallowed here; in consultation mode they reach
    // the list.
    return !listKey && !startsValue && !grid.consultationOnly && key != platform::VK_TAB &&
           key != platform::VK_ESCAPE && key != platform::VK_SHIFT && key != platform::VK_CONTROL;
}

} // namespace

// Tells how each control follows the window as it grows. The header shares the grid's third flag
// and the row numbers its fourth, so each keeps pace with the grid along the side they have in
// common.
EntryControlGrowth GridControlGrowthOf(int id)
{
    switch (id)
    {
    case GridList: return {false, false, true, true};
    case HeaderList: return {false, false, true, false};
    case RowList: return {false, false, false, true};
    case QuestionCombo:
    // 10 is QuestionText, which follows the question combo above it.
    case 10: return {true, false, false, false};
    case CloseButton:
    case OneVariableRadio:
    case AllVariablesRadio:
    case StructureButton: return {true, true, false, false};
    // 9 is StatusLine.
    case 9:
    case PreviousPage:
    case NextPage:
    case GoToButton:
    case TransferButton:
    case ModeCombo:
    case FormButton:
    case CellEdit:
    case CancelButton:
    case ValidateButton:
    case ReplaceButton:
    case NarrowButton:
    case WidenButton:
    case DisplayCombo: return {false, true, false, false};
    // A control added to the dialog gets default values until it is listed above.
    default: return {};
    }
}

// Returns 0 when there is nothing to show or the dialog could not be created, and 1 once the
// window has been run, whether or not a cell was stored.
int RunSpreadsheetEntry(SurveyDocument& doc)
{
    // With a stratum chosen, an empty selection is also nothing to enter; stratum 0 looks only at
    // the total count.
    if (doc.observationCount == 0 || (doc.selection.currentStratum != 0 && doc.selection.selectedCount == 0))
        return 0;
    // Set before the search for the first observation and before any page is filled, as these
    // depend on the navigation limits.
    TheNavigation().restrictToStratum = true;
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    GridState& grid = TheGrid();
    if (grid.currentQuestion < 0 || grid.currentQuestion >= doc.QuestionCount() - 1)
        grid.currentQuestion = 0;
    // The remembered observation may lie beyond the end of the present document, so it is brought
    // back into range first.
    const int from = std::clamp(grid.currentObservation, 0, doc.observationCount - 1);
    // Starting one before lets the search return the remembered observation itself if it is still
    // allowed.
    const int found = FindNextObservation(doc, from - 1, 0, NavigateForward);
    grid.currentObservation = found >= 0 && found < doc.observationCount ? found : 0;
    // Cleared so that only cells stored during this run count at closing.
    grid.answersWritten = false;
    GridWindowData w(doc);
    PushHelpContext("IDD_130_REPTABLEUR");
    const HWND dialog = CreateModelessDialog("IDD_130_REPTABLEUR", GridProc, reinterpret_cast<platform::LPARAM>(&w));
    platform::INT_PTR result = 0;
    if (dialog != nullptr)
    {
        // The filter holds a reference to w, so it is removed as soon as the modal loop ends,
        // while w still exists.
        PushKeyFilter(dialog, [&w](platform::MSG& msg) { return GridKeyFilter(w, msg); });
        result = platform::RunModalDialog(dialog, GetDialogOwner(), RunKeyFilters);
        PopKeyFilter();
    }
    PopHelpContext();
    // Puts the navigation back to its defaults, also when the dialog could not be created, so the
    // stratum restriction does not reach other windows.
    TheNavigation() = NavigationState();
    if (dialog == nullptr)
        return 0;
    // The form button goes on to the entry window. Otherwise computed variables are updated, but
    // only if a cell was stored.
    if (result == FormButton)
        (void)RunEntryWindow(doc, 1);
    else if (grid.answersWritten)
        (void)UpdateComputedVariables(doc, true);
    return 1;
}

} // namespace quorin::tools
