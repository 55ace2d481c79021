// The survey finder's dialog.
#include "analysis/document/opening/SurveyFinderDialog.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyFinder.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/dialogs/OptionsDialog.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <memory>

namespace quorin
{

namespace
{

using platform::HWND;

// Runs the survey finder dialog and hands the chosen survey to OpenSurvey. ShowSurveyFinder runs
// the dialog in a loop, because moving to or from the search mode needs another dialog template,
// and the control ids of the mode buttons double as the results that ask for it.
// SurveyFinderDialogProc keeps one FinderDialogState per window and passes commands and
// notifications on to helpers that fill the finder's list, then the list view, then the summary.
// List items carry the index of their entry, so a sort changes the view and leaves the finder's
// list as it is. The path chosen travels back through SurveyFinderChoice, a static shared by the
// procedure and the loop.
constexpr int FinderSearchButton = 1;
constexpr int FinderFolderEdit = 3;
constexpr int FinderOpenButton = 4;
constexpr int FinderBrowseButton = 5;
constexpr int FinderList = 6;
constexpr int FinderSummary = 7;
constexpr int FinderCountLine = 8;
constexpr int FinderSearchedFolder = 9;
constexpr int FinderSortHint = 10;
constexpr int FinderEscapeHint = 11;
constexpr int FinderFileText = 12;
constexpr int FinderWordText = 14;
constexpr int FinderCancelButton = 20;
constexpr int FinderClearHistoryButton = 21;
constexpr int FinderSearchMode = 100;
constexpr int FinderExamplesMode = 101;
constexpr int FinderHistoryMode = 102;
constexpr int FinderTextLimit = 256;

// Allocated at WM_INITDIALOG and deleted at WM_DESTROY; in between the window holds its pointer
// under DWL_USER.
struct FinderDialogState
{
    SurveyFinder finder;
    int shown = -1; // the entry whose summary control 7 shows
};

// Gives null before WM_INITDIALOG has stored the state and after WM_DESTROY has cleared it, so
// callers must test it.
FinderDialogState* FinderStateOf(HWND dialog)
{
    return reinterpret_cast<FinderDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

HWND FinderItem(HWND dialog, int id) { return platform::GetDlgItem(dialog, id); }

void FinderShow(HWND dialog, int id, bool shown)
{
    if (HWND item = FinderItem(dialog, id))
        platform::ShowWindow(item, shown ? platform::SW_SHOW : platform::SW_HIDE);
}

void FinderEnable(HWND dialog, int id, bool enabled)
{
    if (HWND item = FinderItem(dialog, id))
        platform::EnableWindow(item, enabled);
}

// State 1 gives "*" in every mode. Other states are told apart in the history alone: there -1
// gives "?" and 0 gives "-", while a search or the examples show a blank.
std::string FinderStateMark(const SurveyFinder& finder, int state)
{
    if (state == 1)
        return "*";
    if (finder.mode != FinderMode::History)
        return " ";
    return state < 0 ? "?" : "-";
}

void FinderSetCell(HWND list, int item, int column, const std::string& text)
{
    platform::LVITEM cell;
    cell.iSubItem = column;
    // LVITEM wants a writable pointer because the same structure also serves for reading text
    // back; setting a cell just reads it.
    cell.pszText = const_cast<char*>(text.c_str());
    (void)platform::SendMessage(list, platform::LVM_SETITEMTEXT, static_cast<platform::WPARAM>(item),
                                reinterpret_cast<platform::LPARAM>(&cell));
}

// The list view in the order of the column; each item carries its entry's index.
void FinderFillList(HWND dialog, const FinderDialogState& s, int column)
{
    HWND list = FinderItem(dialog, FinderList);
    ClearListView(list);
    // The loop walks positions in sorted order, but index stays the place in finder.list. Storing
    // it as item data keeps a selection pointing at the right entry after each sort.
    for (int index : SortedSurveyOrder(s.finder, column))
    {
        const SurveyListEntry& e = s.finder.list[static_cast<std::size_t>(index)];
        const int item = AppendListViewItemText(list, e.name);
        FinderSetCell(list, item, 1, FinderStateMark(s.finder, e.state));
        FinderSetCell(list, item, 2, e.dateText);
        FinderSetCell(list, item, 3, e.folder);
        SetListViewItemData(list, item, index);
    }
}

int FinderSelectedEntry(HWND dialog)
{
    HWND list = FinderItem(dialog, FinderList);
    const int item = GetListViewSelection(list);
    // Turns the selected row into an index of finder.list, or -1 when no row is selected. The row
    // number itself must not be used as an index, since rows follow the sort.
    return item < 0 ? -1 : static_cast<int>(GetListViewItemData(list, item));
}

void FinderShowSummary(HWND dialog, FinderDialogState& s, int index)
{
    // Recorded before the range test, so that -1 is remembered too and FinderNotify does not clear
    // the summary again for the same empty selection.
    s.shown = index;
    if (index < 0 || index >= static_cast<int>(s.finder.list.size()))
    {
        SetDlgItemString(dialog, FinderSummary, "");
        return;
    }
    const std::string text = SurveySummaryText(s.finder, index);
    if (!text.empty())
        SetDlgItemString(dialog, FinderSummary, text);
}

void FinderSelectFirst(HWND dialog, FinderDialogState& s)
{
    HWND list = FinderItem(dialog, FinderList);
    if (s.finder.list.empty())
    {
        // An empty list has no item 0 to read data from, so the summary is emptied and the focus
        // stays where it was.
        FinderShowSummary(dialog, s, -1);
        return;
    }
    SelectListViewItemOnly(list, 0);
    FinderShowSummary(dialog, s, static_cast<int>(GetListViewItemData(list, 0)));
    platform::SetFocus(list);
}

void FinderColumns(HWND dialog)
{
    HWND list = FinderItem(dialog, FinderList);
    platform::Rect r;
    platform::GetClientRect(list, &r);
    const int w = r.right - r.left;
    // The four shares add up to the whole client width: 10/40, 3/40, 7/40 and 20/40. A list 400
    // wide gets 100, 30, 70 and 200. The titles are the consecutive texts 13557 to 13560, in
    // column order.
    const int widths[] = {w / 4, 3 * w / 40, 7 * w / 40, w / 2};
    for (int c = 0; c < 4; c++)
    {
        (void)InsertListViewColumn(list, LoadScreenString(13557 + c), 0, c);
        (void)platform::SendMessage(list, platform::LVM_SETCOLUMNWIDTH, c, widths[c]);
    }
}

// Common end of loading the history and the examples. titleButton is the button of the mode now
// shown: it is disabled, the other modes are enabled, and its caption becomes the dialog's title.
void FinderAfterRefill(HWND dialog, FinderDialogState& s, int column, int titleButton)
{
    FinderFillList(dialog, s, column);
    FinderSelectFirst(dialog, s);
    FinderEnable(dialog, FinderSearchMode, true);
    FinderEnable(dialog, FinderExamplesMode, titleButton != FinderExamplesMode);
    FinderEnable(dialog, FinderHistoryMode, titleButton != FinderHistoryMode);
    std::string title;
    (void)GetDlgItemString(dialog, titleButton, &title, FinderTextLimit);
    platform::SetWindowText(dialog, title.c_str());
    FinderShow(dialog, FinderClearHistoryButton, titleButton == FinderHistoryMode);
}

void FinderLoadHistory(HWND dialog, FinderDialogState& s)
{
    LoadSurveyHistory(s.finder, QuorinIni());
    // Column 2 is the date column, so the history opens sorted by date; the examples use column 0,
    // the name.
    FinderAfterRefill(dialog, s, 2, FinderHistoryMode);
}

void FinderListExamples(HWND dialog, FinderDialogState& s)
{
    // Set afresh before each listing, so that a change in the settings since the last one is taken
    // into account.
    s.finder.modelsFolder = CurrentSettings().modelsFolder;
    ListExampleSurveys(s.finder, Paths().programFolder);
    FinderAfterRefill(dialog, s, 0, FinderExamplesMode);
}

// Runs the whole search inside the button's command. Everything the search reads, the texts, the
// mode and the models folder, must be in s.finder before SearchSurveyFolder is called, and the
// list is emptied first so that no entry of an earlier search remains.
void FinderSearch(HWND dialog, FinderDialogState& s)
{
    SetDlgItemString(dialog, FinderSummary, "");
    SetDlgItemString(dialog, FinderCountLine, "");
    std::string folder;
    (void)GetDlgItemString(dialog, FinderFolderEdit, &folder, FinderTextLimit);
    (void)GetDlgItemString(dialog, FinderFileText, &s.finder.fileText, FinderTextLimit);
    (void)GetDlgItemString(dialog, FinderWordText, &s.finder.wordText, FinderTextLimit);
    // Cuts trailing dots and separators but keeps at least one character: "C:\Surveys\" becomes
    // "C:\Surveys", and "." stays ".".
    while (folder.size() > 1 && (folder.back() == '.' || folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    ClearListView(FinderItem(dialog, FinderList));
    s.finder.list.clear();
    // Reset before the run, since the test after it must tell about this search and not about an
    // earlier one that was stopped.
    s.finder.stopped = false;
    s.finder.mode = FinderMode::Search;
    s.finder.modelsFolder = CurrentSettings().modelsFolder;
    // The folder line and the Escape hint take the place of the sort hint while the search runs;
    // the three are switched back as soon as it returns.
    FinderShow(dialog, FinderSearchedFolder, true);
    FinderShow(dialog, FinderEscapeHint, true);
    FinderShow(dialog, FinderSortHint, false);
    SetDlgItemString(dialog, FinderSearchedFolder, folder);
    SearchSurveyFolder(s.finder, folder);
    FinderShow(dialog, FinderSearchedFolder, false);
    FinderShow(dialog, FinderEscapeHint, false);
    FinderShow(dialog, FinderSortHint, true);
    if (!s.finder.stopped)
        SortClickCount() = 0;
    FinderFillList(dialog, s, 2);
    const std::size_t count = s.finder.list.size();
    SetDlgItemString(dialog, FinderCountLine,
                     count == 0 ? LoadScreenString(13266)
                                : FillPlaceholders(LoadScreenString(13265), {std::to_string(count)}));
    FinderSelectFirst(dialog, s);
}

void FinderBrowse(HWND dialog)
{
    std::string folder;
    (void)GetDlgItemString(dialog, FinderFolderEdit, &folder, FinderTextLimit);
    // The folder edit changes only when ChooseFolder reports a choice; otherwise the text typed
    // there stays.
    if (ChooseFolder(LoadScreenString(13264), folder))
        SetDlgItemString(dialog, FinderFolderEdit, folder);
}

// Asks with the button's own caption followed by " ?", so the question follows the wording of the
// dialog. Without a prompt service nobody can agree, and nothing is cleared.
void FinderClearHistory(HWND dialog)
{
    std::string text;
    (void)GetDlgItemString(dialog, FinderClearHistoryButton, &text, FinderTextLimit);
    DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
    if (!prompts || !prompts->AskYesNo(0, (text + " ?").c_str()))
        return;
    (void)WriteIniString("HISTORIQUE", nullptr, nullptr, QuorinIni());
    Settings& settings = CurrentSettings();
    settings.recentFiles.clear();
    SaveSettings();
    AddRecentFile();
    // Result 1 is neither a mode button nor FinderOpenButton, so ShowSurveyFinder ends with 0
    // instead of running the dialog again.
    platform::EndDialog(dialog, 1);
}

void FinderInit(HWND dialog, FinderDialogState& s, int mode)
{
    // The search runs without returning to the dialog's message loop, so Escape is polled from the
    // keyboard, and the progress callbacks call UpdateWindow to have their line painted at once.
    s.finder.escapeDown = [] { return IsKeyDown(platform::VK_ESCAPE); };
    // A long search shows how far it went: the count so far, the folder just walked.
    s.finder.found = [dialog](std::size_t count) {
        SetDlgItemString(dialog, FinderCountLine, FillPlaceholders(LoadScreenString(13267), {std::to_string(count)}));
        (void)platform::UpdateWindow(FinderItem(dialog, FinderCountLine));
    };
    s.finder.folderSearched = [dialog](const std::string& folder) {
        SetDlgItemString(dialog, FinderSearchedFolder, folder);
        (void)platform::UpdateWindow(FinderItem(dialog, FinderSearchedFolder));
    };
    std::string folder = CurrentSettings().surveysFolder;
    // Keeps the drive root as the place to search from: in "C:\Data\Surveys" the colon is at 1, so
    // three characters remain, "C:\". A folder without a colon, such as a network path, is kept
    // whole.
    if (const std::size_t colon = folder.find(':'); colon != std::string::npos)
        folder = folder.substr(0, colon + 2);
    SetDlgItemString(dialog, FinderFolderEdit, folder);
    SetDlgItemString(dialog, FinderCountLine, "");
    SetDlgItemString(dialog, FinderSearchedFolder, "");
    FinderColumns(dialog);
    // The history and the examples are listed at once. The search has nothing to list until its
    // button is pressed, so its hints are hidden and the button of its own mode is disabled.
    if (mode == 2)
        FinderLoadHistory(dialog, s);
    else if (mode == 3)
        FinderListExamples(dialog, s);
    else
    {
        for (int id : {FinderSearchedFolder, FinderSortHint, FinderEscapeHint})
            FinderShow(dialog, id, false);
        FinderEnable(dialog, FinderSearchMode, false);
    }
}

void FinderNotify(HWND dialog, FinderDialogState& s, const platform::NMHDR& header, platform::LPARAM lParam)
{
    if (header.idFrom != FinderList)
        return;
    // A double click is posted as the open button's command, so both take the same path in
    // FinderCommand, and the dialog is not ended while the list is still sending its notification.
    if (header.code == static_cast<platform::UINT>(platform::NM_DBLCLK))
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, FinderOpenButton, 0);
    else if (header.code == static_cast<platform::UINT>(platform::LVN_ITEMCHANGED))
    {
        const int selected = FinderSelectedEntry(dialog);
        // One selection change raises several of these notifications, for the item left and the
        // item entered; the summary is rebuilt just when the entry differs from the one shown.
        if (selected != s.shown)
            FinderShowSummary(dialog, s, selected);
    }
    else if (header.code == static_cast<platform::UINT>(platform::LVN_COLUMNCLICK))
    {
        const auto* click = reinterpret_cast<const platform::NMLISTVIEW*>(lParam);
        // Counted before the refill, so the new order is worked out with this click included.
        SortClickCount()++;
        FinderFillList(dialog, s, click->iSubItem);
        FinderSelectFirst(dialog, s);
    }
}

void FinderCommand(HWND dialog, FinderDialogState& s, int id)
{
    const bool search = s.finder.mode == FinderMode::Search;
    switch (id)
    {
    // Id 1 is also IDOK, which Windows sends for Enter in a dialog without a default button.
    case FinderSearchButton: FinderSearch(dialog, s); break;
    case FinderOpenButton:
        // An empty path leaves the dialog open. Otherwise the choice is stored before EndDialog,
        // because ShowSurveyFinder reads it once the dialog has returned.
        if (std::string path = SurveyToOpen(s.finder, FinderSelectedEntry(dialog)); !path.empty())
        {
            SurveyFinderChoice() = path;
            platform::EndDialog(dialog, FinderOpenButton);
        }
        break;
    case FinderBrowseButton: FinderBrowse(dialog); break;
    case FinderClearHistoryButton: FinderClearHistory(dialog); break;
    case FinderSearchMode: platform::EndDialog(dialog, FinderSearchMode); break;
    case FinderExamplesMode:
    case FinderHistoryMode:
        // The search has its own template, so leaving it ends the dialog and lets ShowSurveyFinder
        // start the other one. The history and the examples share a template and swap their lists
        // in place.
        if (search)
            platform::EndDialog(dialog, id);
        else if (id == FinderExamplesMode)
            FinderListExamples(dialog, s);
        else
            FinderLoadHistory(dialog, s);
        break;
    case FinderCancelButton:
    case platform::IDCANCEL: platform::EndDialog(dialog, FinderCancelButton); break;
    default: break;
    }
}

} // namespace

std::string& SurveyFinderChoice()
{
    static std::string path;
    return path;
}

platform::INT_PTR SurveyFinderDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        auto* s = new FinderDialogState;
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, reinterpret_cast<platform::LONG_PTR>(s));
        FinderInit(dialog, *s, static_cast<int>(lParam));
        return 1;
    }
    // Some messages, WM_SETFONT for one, arrive before WM_INITDIALOG, when there is no state yet.
    FinderDialogState* s = FinderStateOf(dialog);
    if (s == nullptr)
        return 0;
    switch (message)
    {
    case platform::WM_COMMAND: FinderCommand(dialog, *s, platform::LOWORD(wParam)); return 1;
    case platform::WM_NOTIFY:
        FinderNotify(dialog, *s, *reinterpret_cast<const platform::NMHDR*>(lParam), lParam);
        return 1;
    case platform::WM_DESTROY:
        // Cleared before the delete, so that messages still to come, such as WM_NCDESTROY, find
        // null and not a freed state.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, 0);
        delete s;
        return 0;
    default: return 0;
    }
}

int ShowSurveyFinder(SurveyDocument& doc, int mode)
{
    for (;;)
    {
        // Emptied before each run, so that a path chosen in an earlier one cannot be opened by
        // mistake.
        SurveyFinderChoice().clear();
        const char* name = mode == 1 ? "IDD_300_CHERCHERENQUETE" : "IDD_300_CHERCHERENQUETE1";
        const platform::INT_PTR result = RunModalDialog(name, SurveyFinderDialogProc, mode);
        switch (result)
        {
        case FinderSearchMode: mode = 1; continue;
        case FinderExamplesMode: mode = 3; continue;
        case FinderHistoryMode: mode = 2; continue;
        default: break;
        }
        // Cancelling, clearing the history and a dialog that failed to run all end here with 0.
        if (result != FinderOpenButton || SurveyFinderChoice().empty())
            return 0;
        doc.surveyFileName = SurveyFinderChoice();
        OpenSurvey(doc, OpenNamed);
        return doc.surveyOpen ? 1 : 0;
    }
}

} // namespace quorin
