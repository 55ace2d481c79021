/*
 * Runs the modeless questionnaire window: it mirrors the row model held by Designer() in an
 * owner-drawn list and turns clicks, menu choices and buttons into commands. ViewProc receives the
 * messages; double clicks and popup choices are sent back to it as WM_COMMAND, so they too pass
 * ViewCommandGuard before RunViewCommand. Selection flows both ways: OnItemChanged writes the
 * user's changes into the model, and ShowSelection writes the model into the list. One static
 * ViewState holds the handles and the layout; a null window in it means closed, and CloseView
 * resets it before the window is destroyed.
 */
#include "analysis/design/view/QuestionnaireView.h"

#include "analysis/design/commands/StageCommands.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/model/QuestionRows.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/design/rules/SkipRulesDialog.h"
#include "analysis/design/view/QuestionLine.h"
#include "analysis/design/view/ViewDrawing.h"
#include "analysis/design/view/ViewParts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/LanguageCombos.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <array>
#include <string>

namespace quorin
{

namespace
{

using platform::HWND;

enum ViewControls : int
{
    HeaderTitle = 110,
    HeaderComment = 111,
    HeaderPeriod = 112,
    HeaderOrganisation = 113,
    PartsCombo = 114,
    LanguageCombo = 115,
    SelectionStatus = 117,
    HeaderButton = 25,
};

// These two ids belong to the search bar's own dialog. The view's question list also has id 3, so
// they are meaningful only together with the bar's window.
constexpr int SearchEdit = 3;
constexpr int SearchButton = 1;
constexpr int MinimumWidth = 630;
constexpr int MinimumHeight = 415;

// A default-constructed state stands for a closed view. CloseView assigns one, and functions such
// as ShowSelection and RefreshViewAfterLanguage test the handles for null and then do nothing.
struct ViewState
{
    HWND window = nullptr;
    HWND list = nullptr;
    HWND search = nullptr;
    ViewLook look;
    // Positive height used for the row height in WM_MEASUREITEM; 16 serves until MakeFonts has
    // read the font setting.
    int fontHeight = 16;
    // True while ShowSelection writes to the list, so that OnItemChanged does not take the
    // resulting notifications for the user's clicks.
    bool syncing = false;
    bool reopening = false;
    // The client width the header fields are placed for (the template's at first).
    int laidWidth = 0;
};

ViewState& View()
{
    static ViewState state;
    return state;
}

HWND List() { return View().list; }

void SetItemSelected(int row, bool selected)
{
    platform::LVITEM item;
    // Only the selected bit is in the mask, so the focus and the other states of the item stay as
    // they are.
    item.stateMask = platform::LVIS_SELECTED;
    item.state = selected ? platform::LVIS_SELECTED : 0;
    (void)platform::SendMessage(List(), platform::LVM_SETITEMSTATE, static_cast<platform::WPARAM>(row),
                                reinterpret_cast<platform::LPARAM>(&item));
}

// The text holds singular and plural separated by a bar, with '#' for the number. One selected row
// takes the part before the bar and three rows the part after it, with '#' replaced by 3. With
// nothing selected the field is emptied.
void ShowStatus()
{
    const int n = CountSelectedRows(3);
    std::string text;
    if (n > 0)
    {
        const std::string both = TranslateScreenText(FrenchText("# élément sélectionné|# éléments sélectionnés"));
        const std::size_t bar = both.find('|');
        text = n == 1 ? both.substr(0, bar) : both.substr(bar + 1);
        text.replace(text.find('#'), 1, std::to_string(n));
    }
    SetDlgItemString(View().window, SelectionStatus, text);
}

// The model's selection shown in the list.
void ShowSelection()
{
    ViewState& v = View();
    if (v.list == nullptr)
        return;
    // The list sends LVN_ITEMCHANGED while each state is being set. Without the flag OnItemChanged
    // would write these changes back into the model and move the current row during the loop.
    v.syncing = true;
    for (int r = 0; r < RowCount(); r++)
        SetItemSelected(r, IsRowSelected(r));
    v.syncing = false;
    ShowStatus();
    (void)platform::InvalidateRect(v.list, nullptr, true);
}

// The longest (in characters) name, label and column-2 text of all questions.
std::array<std::string, 3> LongestColumnTexts(const SurveyDocument& doc)
{
    std::array<std::string, 3> longest;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& r = doc.Question(q);
        const std::array<std::string, 3> texts = {"variable" + std::to_string(q + 1) + "." + r.Variable.Get(),
                                                  r.Libelle.Get(), ControlsColumnText(doc, q)};
        // The length of the text is compared, not its drawn width, and on a tie the text of the
        // earlier question stays.
        for (std::size_t c = 0; c < texts.size(); c++)
            if (texts[c].size() > longest[c].size())
                longest[c] = texts[c];
    }
    return longest;
}

// The rows are drawn by the view; the first item carries the longest texts
// only so that the list's automatic column widths fit the widest content.
void FillListItems(const SurveyDocument& doc)
{
    HWND list = List();
    if (list == nullptr)
        return;
    // Redrawing is off while the items are removed and added again, and must be switched back on
    // at the end for the list to paint.
    SetRedraw(list, false);
    // The items only: the columns stay.
    (void)platform::SendMessage(list, platform::LVM_DELETEALLITEMS, 0, 0);
    for (int r = 0; r < RowCount(); r++)
        (void)AppendListViewItemData(list, static_cast<platform::LPARAM>(r));
    if (RowCount() > 0)
    {
        // The three texts may come from three different questions. They all go on item 0, which
        // exists because there is at least one row.
        const std::array<std::string, 3> longest = LongestColumnTexts(doc);
        for (std::size_t c = 0; c < longest.size(); c++)
        {
            // The item structure wants a writable pointer, so the text is copied into a local that
            // lives until SendMessage returns.
            std::string text = longest[c];
            platform::LVITEM cell;
            cell.iSubItem = static_cast<int>(c);
            cell.pszText = text.data();
            (void)platform::SendMessage(list, platform::LVM_SETITEMTEXT, 0, reinterpret_cast<platform::LPARAM>(&cell));
        }
    }
    SetRedraw(list, true);
}

// The drawing follows the widths the user gave the list's columns.
void ReadColumnWidths()
{
    ViewState& v = View();
    if (v.list == nullptr)
        return;
    // WM_DRAWITEM calls this before each row is drawn, so a column border moved by the user takes
    // effect with the next paint and needs no notification of its own.
    for (std::size_t c = 0; c < v.look.columns.size(); c++)
        v.look.columns[c] =
            static_cast<int>(platform::SendMessage(v.list, platform::LVM_GETCOLUMNWIDTH, static_cast<platform::WPARAM>(c), 0));
}

void FillPartsCombo(const SurveyDocument& doc)
{
    HWND view = View().window;
    ClearCombo(view, PartsCombo);
    for (const titrerec& part : doc.questionnaire.parts)
        AddComboString(view, PartsCombo, part.Libelle.Get());
    (void)EnableDlgItemIf(view, PartsCombo, !doc.questionnaire.parts.empty());
    // The combo starts on the part of the first row, or on no entry when there are no rows. The
    // rows must therefore be rebuilt before this is called.
    const auto& rows = Designer().rows;
    (void)SetComboSelection(view, PartsCombo, rows.empty() ? -1 : rows.front().part);
}

void ShowHeaderFields(const SurveyDocument& doc)
{
    HWND view = View().window;
    SetDlgItemString(view, HeaderTitle, doc.questionnaire.Titre.Get());
    SetDlgItemString(view, HeaderComment, doc.questionnaire.Commentaire.Get());
    SetDlgItemString(view, HeaderOrganisation, doc.questionnaire.Organisme.Get());
    SetDlgItemString(view, HeaderPeriod, doc.questionnaire.Periode.Get());
}

// The sizes passed here are one more than the limits InitView gives the edits: 512 for 511
// characters, 51 for 50. Change both together, or the end of a text could be lost. Needs an open
// view, since the texts are read from its controls.
void SaveHeaderFields(SurveyDocument& doc)
{
    HWND view = View().window;
    std::string text;
    (void)GetDlgItemString(view, HeaderTitle, &text, 512);
    doc.questionnaire.Titre.Set(text.c_str());
    (void)GetDlgItemString(view, HeaderComment, &text, 512);
    doc.questionnaire.Commentaire.Set(text.c_str());
    (void)GetDlgItemString(view, HeaderOrganisation, &text, 51);
    doc.questionnaire.Organisme.Set(text.c_str());
    (void)GetDlgItemString(view, HeaderPeriod, &text, 51);
    doc.questionnaire.Periode.Set(text.c_str());
}

void MakeFonts()
{
    ViewLook& look = View().look;
    const FontSetting& font = CurrentSettings().questionnaireFont;
    const int height = FontHeightFromPoints(font.size);
    look.normal = CreateStyledFont(font.face, height, 0, 0);
    look.bold = CreateStyledFont(font.face, height, FontBold, 0);
    look.italic = CreateStyledFont(font.face, height, FontItalic, 0);
    // A font height can be negative, so the sign is dropped here: -16 and 16 both give 16.
    View().fontHeight = height < 0 ? -height : height;
}

// The row of the parts combo, "En-tête...", the status and the language, at
// the top when the header is hidden, under the header fields otherwise.
void PlaceControlRow(HWND view)
{
    static const int Header[] = {20, 21, 22, 23, HeaderTitle, HeaderComment, HeaderPeriod, HeaderOrganisation};
    for (int id : Header)
        (void)ShowDlgItemIf(view, id, HeaderShown());
    platform::Rect anchor{};
    GetDlgItemRect(view, PartsCombo, &anchor);
    platform::Rect title{};
    GetDlgItemRect(view, HeaderComment, &title);
    // With the header shown and the comment field ending at 60, the row goes to 64; with the
    // header hidden it goes to 5.
    const int top = HeaderShown() ? title.bottom + 4 : 5;
    // The shift is measured from where the combo is now, so a second call with the same header
    // state finds 0 and moves nothing.
    const int shift = top - anchor.top;
    if (shift == 0)
        return;
    // All controls of the row move by the same amount, which keeps their positions relative to
    // each other.
    for (int id : {24, static_cast<int>(PartsCombo), static_cast<int>(HeaderButton), static_cast<int>(SelectionStatus),
                   116, static_cast<int>(LanguageCombo)})
    {
        platform::Rect r{};
        GetDlgItemRect(view, id, &r);
        MoveDlgItem(view, id, platform::Rect{r.left, r.top + shift, r.right, r.bottom + shift});
    }
}

void ShiftDlgItem(HWND view, int id, int move, int widen)
{
    platform::Rect r{};
    GetDlgItemRect(view, id, &r);
    MoveDlgItem(view, id, platform::Rect{r.left + move, r.top, r.right + move + widen, r.bottom});
}

// A change of width moves the period and organisation to the right and
// widens the title and comment by as much.
void FollowWidth(HWND view, int width)
{
    ViewState& v = View();
    // Before a first width is known there is nothing to compare with, so the change counts as 0.
    // Later the difference to the last width is applied: from 700 to 740 moves or widens the
    // fields by 40.
    const int change = v.laidWidth > 0 ? width - v.laidWidth : 0;
    v.laidWidth = width;
    if (change == 0)
        return;
    for (int id : {22, 23, static_cast<int>(HeaderPeriod), static_cast<int>(HeaderOrganisation)})
        ShiftDlgItem(view, id, change, 0);
    for (int id : {HeaderTitle, HeaderComment})
        ShiftDlgItem(view, id, 0, change);
}

// The search bar 20 pixels right of the selection status, at its height,
// shown only while it fits inside the view.
void PlaceSearchBar(HWND view, int width)
{
    const HWND bar = View().search;
    if (bar == nullptr)
        return;
    platform::Rect status{};
    GetDlgItemRect(view, SelectionStatus, &status);
    platform::Rect own{};
    platform::GetWindowRect(bar, &own);
    // With the status ending at 400 and a bar 200 wide, the bar covers 420 to 620 and is shown
    // once the view is at least 620 wide.
    const int left = status.right + 20;
    const int barWidth = own.right - own.left;
    platform::MoveWindow(bar, left, status.top, barWidth, own.bottom - own.top, true);
    (void)platform::ShowWindow(bar, left + barWidth <= width ? platform::SW_SHOW : platform::SW_HIDE);
}

// The steps build on each other: the header fields follow the width, the control row is placed
// below them or at the top, and the search bar and the list take their height from the status
// field in that row. Placing the list earlier would use the row's old position.
void LayOut(HWND view)
{
    platform::Rect client;
    platform::GetClientRect(view, &client);
    FollowWidth(view, client.right);
    PlaceControlRow(view);
    PlaceSearchBar(view, client.right);
    platform::Rect status;
    GetDlgItemRect(view, SelectionStatus, &status);
    const int top = status.bottom + 4;
    MoveDlgItem(view, QuestionListControl, platform::Rect{0, top, client.right, client.bottom});
}

void InitView(HWND view)
{
    ViewState& v = View();
    // The handles are stored first because the helpers called below, such as ShowHeaderFields and
    // FillListItems, read them from View() instead of taking them as arguments.
    v.window = view;
    v.list = platform::GetDlgItem(view, QuestionListControl);
    TranslateDialog(view);
    MakeFonts();
    static const char* const Titles[] = {"Variable", "Libellé", "Modalités de réponse / Contrôles"};
    for (int c = 0; c < 3; c++)
    {
        (void)InsertListViewColumn(v.list, TranslateScreenText(FrenchText(Titles[c])), 0, c);
        (void)platform::SendMessage(v.list, platform::LVM_SETCOLUMNWIDTH, static_cast<platform::WPARAM>(c),
                                    v.look.columns[static_cast<std::size_t>(c)]);
    }
    SurveyDocument& doc = TheSurvey();
    for (int id : {HeaderTitle, HeaderComment})
        (void)SetEditLimit(view, id, 511);
    for (int id : {HeaderPeriod, HeaderOrganisation})
        (void)SetEditLimit(view, id, 50);
    ShowHeaderFields(doc);
    for (int id : {HeaderTitle, HeaderComment, HeaderPeriod, HeaderOrganisation})
    {
        (void)SetEditReadOnly(view, id, true);
        SubclassLinkEdit(view, id);
    }
    FillQuestionnaireLanguageCombo(doc, view, LanguageCombo, false);
    platform::Rect laid{};
    platform::GetClientRect(view, &laid);
    // The width of the template is noted before the window is fitted to the main area, so that
    // FollowWidth can work out how far the fields must move for the new size.
    v.laidWidth = laid.right;
    if (MainWindow() != nullptr)
        FitWindowToMainArea(view);
    // This runs after the columns exist, since it also puts the longest texts into the cells of
    // the first item.
    RebuildQuestionnaireRows(doc);
    SubclassQuestionList(v.list);
    // The bar is created before the final LayOut, which places it; an earlier layout finds no bar
    // and skips that step.
    v.search = CreateModelessDialog("IDD_128_CHERCHERQUES", SearchBarProc, 0, view);
    LayOut(view);
    if (doc.QuestionCount() > 0)
        (void)platform::SetFocus(v.list);
}

void OnItemChanged(const platform::NMLISTVIEW& change)
{
    DesignerState& d = Designer();
    // Changes made by ShowSelection, notifications for no particular item, rows beyond the model
    // and changes other than of state are left out.
    if (View().syncing || change.iItem < 0 || change.iItem >= RowCount() || (change.uChanged & platform::LVIF_STATE) == 0)
        return;
    const bool selected = (change.uNewState & platform::LVIS_SELECTED) != 0;
    // The flags are brought to the number of rows before one is written, so the index checked
    // above is also valid here.
    d.selected.resize(d.rows.size(), 0);
    d.selected[static_cast<std::size_t>(change.iItem)] = selected ? 1 : 0;
    // A newly selected row becomes the current one and the combo follows its part. When the
    // current row itself is deselected, another selected row takes its place if
    // GetSelectedRowIndex finds one; deselecting a different row leaves it unchanged.
    if (selected)
    {
        d.currentRow = change.iItem;
        (void)SetComboSelection(View().window, PartsCombo, d.rows[static_cast<std::size_t>(change.iItem)].part);
    }
    else if (d.currentRow == change.iItem)
        d.currentRow = GetSelectedRowIndex(3);
    ShowStatus();
}

void AddPopupItem(platform::HMENU menu, int id, const char* french, bool enabled)
{
    (void)platform::AppendMenu(menu, platform::MF_STRING | (enabled ? platform::MF_ENABLED : platform::MF_GRAYED),
                               static_cast<platform::UINT_PTR>(id), TranslateScreenText(FrenchText(french)).c_str());
}

} // namespace

// Builds the menu for a click on a row or on the empty area; the caller must destroy it. The ids
// are the commands of RunViewCommand. Entries that depend on a function in DesignerNeighbours are
// grey while that function is not set, and some also depend on how many rows are selected or on
// whether a part title comes first.
platform::HMENU BuildViewPopupMenu(const SurveyDocument& doc, bool onRow)
{
    const DesignerNeighbours& n = Designer().neighbours;
    platform::HMENU menu = platform::CreatePopupMenu();
    const int selected = CountSelectedRows(3);
    const bool partFirst = IsPartTitleRow(GetSelectedRowIndex(3));
    if (onRow)
    {
        AddPopupItem(menu, 33, partFirst ? "Modifier le titre de partie" : "M&odifier une question...",
                     partFirst || static_cast<bool>(n.openQuestionDialog));
        AddPopupItem(menu, 394, "&Insérer une question...", static_cast<bool>(n.openQuestionDialog));
        AddPopupItem(menu, 395, "&Insérer un titre de partie...", true);
        AddPopupItem(menu, 35, "&Dupliquer les questions...", true);
        (void)platform::AppendMenu(menu, platform::MF_SEPARATOR, 0, nullptr);
        AddPopupItem(menu, 396, "Définir des conditions...", !partFirst && static_cast<bool>(n.editConditionsOfSelection));
        // A skip can be set up from one or two selected rows; with none or with three the entry is
        // grey.
        AddPopupItem(menu, 12121, "Etablir un renvoi", selected == 1 || selected == 2);
        AddPopupItem(menu, 401, "Formules de calcul...", static_cast<bool>(n.openFormulasDialog));
        AddPopupItem(menu, 398, "Copier les caractéristiques.", selected >= 2 && static_cast<bool>(n.copyCharacteristics));
        AddPopupItem(menu, 393, "Nouveau &groupe de questions...", selected >= 2 && static_cast<bool>(n.groupSelection));
        const int q = GetSelectedRowIndex(1);
        // The entry needs a question that lies in a group: a negative group index leaves it grey.
        AddPopupItem(menu, 39, "Modifier le groupe",
                     !partFirst && GetGroupIndex(doc, q) >= 0 && static_cast<bool>(n.editGroupLoop));
        (void)platform::AppendMenu(menu, platform::MF_SEPARATOR, 0, nullptr);
        AddPopupItem(menu, 36, "&Supprimer...", true);
    }
    else
    {
        AddPopupItem(menu, 32, "&Nouvelle question...", static_cast<bool>(n.openQuestionDialog));
        AddPopupItem(menu, 392, "&Nouveau titre de partie...", true);
        AddPopupItem(menu, 393, "Nouveau &groupe de questions...", static_cast<bool>(n.editGroupLoop));
    }
    return menu;
}

namespace
{

void ShowPopupMenu(SurveyDocument& doc, platform::Point at, bool onRow)
{
    platform::HMENU menu = BuildViewPopupMenu(doc, onRow);
    // With TPM_RETURNCMD the menu returns the chosen id, or 0 when dismissed, and sends no command
    // itself. The menu can thus be destroyed before the command runs.
    const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD, at.x, at.y, 0, View().window, nullptr);
    platform::DestroyMenu(menu);
    if (chosen > 0)
        (void)platform::SendMessage(View().window, platform::WM_COMMAND, static_cast<platform::WPARAM>(chosen), 0);
}

void OnListNotify(SurveyDocument& doc, const platform::NMHDR& header, platform::LPARAM lParam)
{
    const int code = static_cast<int>(header.code);
    // A double click edits the current row, or starts a new question when there is none. Both go
    // through WM_COMMAND, like the popup choices.
    if (code == platform::LVN_ITEMCHANGED)
        OnItemChanged(*reinterpret_cast<const platform::NMLISTVIEW*>(lParam));
    else if (code == platform::NM_DBLCLK)
        (void)platform::SendMessage(View().window, platform::WM_COMMAND, Designer().currentRow < 0 ? 32 : 33, 0);
    else if (code == platform::NM_RCLICK)
    {
        // The click position is relative to the list, whereas the popup menu wants screen
        // coordinates. An item index below 0 means the empty area and selects the shorter menu.
        const auto& click = *reinterpret_cast<const platform::NMITEMACTIVATE*>(lParam);
        platform::Point at = click.ptAction;
        (void)platform::ClientToScreen(View().list, &at);
        ShowPopupMenu(doc, at, click.iItem >= 0);
    }
    else if (code == platform::LVN_COLUMNCLICK)
        (void)platform::InvalidateRect(View().list, nullptr, true);
}

void ChoosePart(const SurveyDocument& doc)
{
    const int p = GetComboSelection(View().window, PartsCombo);
    // The combo index is used directly as the part number, because FillPartsCombo adds the parts
    // in their order. An index of -1 for no choice is ignored.
    if (p >= 0 && p < static_cast<int>(doc.questionnaire.parts.size()))
    {
        SelectRow(p, PartRowKind, 0);
        ShowSelection();
    }
}

// Does nothing when the view is already closed. Otherwise it saves the header, releases the
// windows and then either opens a new view or shows the side panel if a handler is set.
void CloseView(bool reopen)
{
    ViewState& v = View();
    if (v.window == nullptr)
        return;
    // The texts are read from the controls, so this must come before the window handle is cleared
    // and the window destroyed.
    SaveHeaderFields(TheSurvey());
    if (v.search != nullptr)
        platform::DestroyWindow(v.search);
    const HWND window = v.window;
    ForgetQuestionList(v.list);
    // The state is cleared before the window goes, so anything called during the destruction sees
    // a closed view. OpenQuestionnaireView also relies on it: with the old handle still there it
    // would only set the focus.
    v = ViewState{};
    platform::DestroyWindow(window);
    if (reopen)
        OpenQuestionnaireView();
    else if (Handlers().survey.showSidePanel)
        Handlers().survey.showSidePanel();
}

platform::INT_PTR ViewProc(HWND view, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    SurveyDocument& doc = TheSurvey();
    switch (message)
    {
    case platform::WM_INITDIALOG: InitView(view); return 1;
    case platform::WM_MEASUREITEM:
        if (auto* m = reinterpret_cast<platform::MEASUREITEMSTRUCT*>(lParam))
            m->itemHeight = static_cast<platform::UINT>(RowHeight(View().fontHeight));
        return 1;
    case platform::WM_DRAWITEM:
        if (auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam); item && item->hDC)
        {
            // The widths are read first because DrawQuestionRow places its texts by the columns in
            // the look.
            ReadColumnWidths();
            DrawQuestionRow(doc, *item->hDC, static_cast<int>(item->itemID), item->rcItem,
                            (item->itemState & platform::ODS_SELECTED) != 0, View().look);
        }
        return 1;
    case platform::WM_NOTIFY:
        if (lParam != 0)
            OnListNotify(doc, *reinterpret_cast<const platform::NMHDR*>(lParam), lParam);
        return 0;
    case platform::WM_SIZE: LayOut(view); return 0;
    case platform::WM_COMMAND: {
        const int id = platform::LOWORD(wParam);
        const int code = platform::HIWORD(wParam);
        if (id == PartsCombo)
        {
            if (code == static_cast<int>(platform::CBN_SELCHANGE))
                ChoosePart(doc);
            return 1;
        }
        if (id == platform::IDCANCEL)
        {
            CloseView(false);
            return 1;
        }
        if (id == LanguageCombo)
        {
            if (code == static_cast<int>(platform::CBN_SELCHANGE))
            {
                // The change is applied to the document first; the refresh then reads the header
                // texts and part labels from it again.
                OnQuestionnaireLanguageChange(doc, view, LanguageCombo);
                RefreshViewAfterLanguage();
            }
            return 1;
        }
        // The notification code is not looked at here, only the id. Ids that RunViewCommand does
        // not know, such as those of the header edits, have no effect there.
        if (ViewCommandGuard(doc, id) == 1)
            (void)RunViewCommand(doc, id);
        return 1;
    }
    case platform::WM_CLOSE: CloseView(View().reopening); return 1;
    default: return 0;
    }
}

} // namespace

// Handles the search bar's messages. The text is read again for each command, so the button state
// and the search use what the edit holds at that moment.
platform::INT_PTR SearchBarProc(HWND bar, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        TranslateDialog(bar);
        // The edit starts without text, so the button stays off until typing makes the text
        // non-empty.
        DisableDlgItem(bar, SearchButton);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    std::string text;
    (void)GetDlgItemString(bar, SearchEdit, &text, 256);
    if (id == SearchEdit)
        (void)EnableDlgItemIf(bar, SearchButton, !text.empty());
    else if (id == SearchButton)
    {
        // Holding Ctrl while the search starts asks for the extending search. The search changes
        // the model only, so the list must be brought up to date afterwards.
        SearchQuestionnaire(TheSurvey(), text, platform::GetKeyState(platform::VK_CONTROL) < 0);
        ShowSelection();
    }
    return 1;
}

void OpenQuestionnaireView()
{
    ViewState& v = View();
    if (v.window != nullptr)
    {
        (void)platform::SetFocus(v.list);
        return;
    }
    DesignerState& d = Designer();
    // The model calls these two functions without knowing the window. They stay set after the view
    // closes, which is why both look up the list again at each call and tolerate a null one.
    d.refreshView = [] {
        // The items are refilled only when their number differs from the model's. Otherwise the
        // selection and a repaint suffice, because the rows are drawn from the model and not from
        // item texts.
        if (View().list != nullptr && platform::SendMessage(View().list, platform::LVM_GETITEMCOUNT, 0, 0) != RowCount())
            FillListItems(TheSurvey());
        ShowSelection();
    };
    d.showRow = [](int row) {
        if (View().list != nullptr)
            (void)platform::SendMessage(View().list, platform::LVM_ENSUREVISIBLE, static_cast<platform::WPARAM>(row), 0);
    };
    const HWND view = CreateModelessDialog(QuestionnaireViewTemplate, ViewProc, 0, MainWindow());
    if (view != nullptr)
        (void)platform::ShowWindow(view, platform::SW_SHOW);
}

void CloseQuestionnaireView() { CloseView(false); }

// Only stores the values for the next drawing; the caller has to invalidate the list to make the
// line appear or vanish.
void SetDropIndicator(int row, int indicator)
{
    View().look.dropRow = row;
    View().look.dropIndicator = indicator;
}

void CloseViewForReopen() { CloseView(true); }

HWND QuestionnaireViewWindow() { return View().window; }

// The row order is rebuilt even while the view is closed, since the model outlives the window. The
// list, combo and selection come after it because they read the new rows.
void RebuildQuestionnaireRows(SurveyDocument& doc)
{
    RebuildRowOrder(doc);
    if (View().window == nullptr)
        return;
    FillListItems(doc);
    FillPartsCombo(doc);
    ShowSelection();
}

void RefreshViewAfterLanguage()
{
    if (View().window == nullptr)
        return;
    ShowHeaderFields(TheSurvey());
    FillPartsCombo(TheSurvey());
    (void)platform::InvalidateRect(View().window, nullptr, true);
}

// Part titles have no number, so they give an empty text, as does a row outside the list. The row
// is translated to its question index, as part titles make the two differ.
std::string RowNumberText(const SurveyDocument& doc, int row)
{
    if (row < 0 || row >= RowCount() || IsPartTitleRow(row))
        return "";
    return QuestionNumberText(doc, Designer().rows[static_cast<std::size_t>(row)].index);
}

// Cases that break go on to the repaint and the state refresh at the end; those that return, such
// as editing the current row or an unknown id, skip both.
int RunViewCommand(SurveyDocument& doc, int id)
{
    const DesignerNeighbours& n = Designer().neighbours;
    const bool wasModified = doc.modified;
    switch (id)
    {
    case 1: case 33: EditCurrentRow(doc); return 1;
    case 25:
        if (RunHeaderDialog(doc) == 1 && View().window != nullptr)
            LayOut(View().window); // the header shown or hidden as just chosen
        RefreshViewAfterLanguage();
        return 1;
    case 32: RunViewEditLoop(doc, NewQuestionAtEnd); break;
    case 392: RunViewEditLoop(doc, NewPartAtEnd); break;
    case 394: RunViewEditLoop(doc, NewQuestionBefore); break;
    case 395: RunViewEditLoop(doc, NewPartBefore); break;
    case 393: if (n.groupSelection) n.groupSelection(); break;
    case 35: DuplicateSelectedRows(doc); break;
    case 36: DeleteSelectedRows(doc, true); break;
    case 34: (void)ShowHelpTopic("DEPLACERQUESTIONS"); break;
    case 39:
        // A negative group index, for a question in no group, is passed on as 0.
        if (n.editGroupLoop)
            n.editGroupLoop(std::max(0, GetGroupIndex(doc, GetSelectedRowIndex(1))));
        break;
    case 396: if (n.editConditionsOfSelection) n.editConditionsOfSelection(); break;
    case 398: if (n.copyCharacteristics) n.copyCharacteristics(); break;
    case 401: if (n.openFormulasDialog) n.openFormulasDialog(GetSelectedRowIndex(1)); break;
    case 12121: (void)OpenSkipRulesDialog(doc); break;
    case 3: case 11: return 1;
    default: return 0;
    }
    // The list is looked up after the command, as it is null if the view was closed in the
    // meantime.
    if (View().list != nullptr)
        (void)platform::InvalidateRect(View().list, nullptr, true);
    // The flag from before the command counts as well, so the state is refreshed if the document
    // was modified on either side of it, but only when there are observations.
    if ((doc.modified || wasModified) && doc.observationCount > 0)
        RefreshSurveyState(doc);
    return 1;
}

void StoreHeaderFields(SurveyDocument& doc)
{
    if (View().window != nullptr)
        SaveHeaderFields(doc);
}

} // namespace quorin
