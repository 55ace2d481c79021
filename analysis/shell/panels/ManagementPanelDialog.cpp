/*
 * Shows the management list in a modal dialog and runs the chosen function once the dialog has
 * closed. ShowManagementPanel owns the state and passes its address through WM_INITDIALOG; the
 * dialog procedure keeps it in DWL_USER and hands it to each later message. Filling the list gives
 * each item the index of its entry, and both the drawing and the click use that index to get back
 * to the entry. A click on a function stores its code and ends the dialog with 1, the only result
 * after which something is run.
 */
#include "analysis/shell/panels/ManagementPanelDialog.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/dialogs/OptionsDialog.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/panels/ManagementPanel.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/Input.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <fstream>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int GestionList = 3;
constexpr int GestionText = 4;
// Must equal ManagementFirstColumn, which sets the column's width and the click limit; otherwise
// the hand would not match the clickable area.
constexpr int ManagementHandWidth = 200;
constexpr int GestionEditButton = 5;

// Lives in ShowManagementPanel's frame for the whole modal call, so the window only borrows it and
// never frees it.
struct GestionState
{
    std::vector<ManagementEntry> entries;
    // Meaningful only when the dialog ended with 1.
    int chosen = 0;
    platform::FontHandle detailFont;     // column 2, Arial 8
    platform::FontHandle headingFont;    // code 0, Arial 10
    platform::FontHandle subheadingFont; // code 1, Arial 12
    platform::FontHandle entryFont;      // the others, Arial 10
};

// Null until WM_INITDIALOG has stored the pointer, so callers must check it.
GestionState* GestionOf(HWND dialog)
{
    return reinterpret_cast<GestionState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

platform::FontHandle ArialOf(int points) { return CreateStyledFont("Arial", FontHeightFromPoints(points), 0, 0); }

// Runs when the dialog opens and again after each edit of the file, so it starts by clearing the
// list.
void FillManagementList(HWND dialog, GestionState& s)
{
    HWND list = platform::GetDlgItem(dialog, GestionList);
    platform::Rect frame;
    platform::GetWindowRect(list, &frame);
    // GetWindowRect gives screen coordinates while MoveWindow wants those of the parent's client
    // area, hence the conversion. Only the height changes, cut to whole rows; on a second fill it
    // is already a multiple of 46 and stays as it is.
    platform::Point origin{frame.left, frame.top};
    platform::ScreenToClient(dialog, &origin);
    platform::MoveWindow(list, origin.x, origin.y, RectWidth(frame), ManagementListHeight(RectHeight(frame)), true);
    ClearListView(list);
    s.entries = ReadManagementList();
    if (s.entries.empty())
        return; // no list file: the list stays empty until "Editer" makes one
    (void)InsertListViewColumn(list, "col1", 0, 0);
    (void)InsertListViewColumn(list, "col2", 0, 1);
    // The item data is the index in s.entries. It must be renewed whenever the entries are read
    // again, or rows would point at the wrong entry.
    for (std::size_t i = 0; i < s.entries.size(); i++)
        SetListViewItemData(list, AppendListViewItemText(list, s.entries[i].first), static_cast<platform::LPARAM>(i));
    // Measured after the rows are added, so that a vertical scroll bar is already left out of the
    // width. Column 2 takes what remains: a client width of 500 gives it 300.
    platform::Rect client;
    platform::GetClientRect(list, &client);
    (void)platform::SendMessage(list, platform::LVM_SETCOLUMNWIDTH, 0, ManagementFirstColumn);
    (void)platform::SendMessage(list, platform::LVM_SETCOLUMNWIDTH, 1, RectWidth(client) - ManagementFirstColumn);
}

void DrawManagementCell(platform::DeviceContext& dc, const platform::Rect& cell)
{
    dc.FillRect(cell, platform::MakeColorRef(238, 242, 253));
    // The temporary brush lasts until the end of the statement, long enough for the frame to be
    // drawn.
    dc.FrameRect(cell, *platform::CreateSolidBrush(platform::MakeColorRef(140, 173, 226)));
}

void DrawManagementRow(const GestionState& s, const platform::DRAWITEMSTRUCT& item)
{
    // The row comes from the item data, not from the item's position, and is checked against the
    // entries before any access.
    const std::size_t row = static_cast<std::size_t>(item.itemData);
    if (row >= s.entries.size())
        return;
    const ManagementEntry& entry = s.entries[row];
    platform::DeviceContext& dc = *item.hDC;
    const platform::Rect& r = item.rcItem;
    const platform::Rect first{r.left, r.top, r.left + ManagementFirstColumn, r.bottom};
    const platform::Rect second{first.right, r.top, r.right, r.bottom};
    DrawManagementCell(dc, first);
    DrawManagementCell(dc, second);
    (void)dc.SetBkMode(platform::TRANSPARENT);
    (void)dc.SelectFont(entry.code == 0 ? s.headingFont : entry.code == 1 ? s.subheadingFont : s.entryFont);
    (void)dc.SetTextColor(entry.code == 0   ? platform::MakeColorRef(0, 92, 0)
                          : entry.code == 1 ? platform::MakeColorRef(32, 32, 32)
                                            : ColorTable().currentTextColor);
    // The width is measured with the entry's own font, already selected above; measuring earlier
    // would give the wrong wrapping. A short text is centred vertically, which DrawText does only
    // for a single line, so a wrapped one starts at the top of its cell.
    platform::Rect text = first;
    if (!ManagementCellWraps(entry, dc.GetTextExtent(entry.first).cx))
        (void)dc.DrawText(entry.first, text, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    else
    {
        // Five pixels on each side keep wrapped lines off the frame, leaving 190 of the 200.
        text.left += 5;
        text.right -= 5;
        (void)dc.DrawText(ManagementCellText(entry.first), text, platform::DT_CENTER | platform::DT_WORDBREAK | platform::DT_NOPREFIX);
    }
    (void)dc.SelectFont(s.detailFont);
    (void)dc.SetTextColor(ColorTable().currentTextColor);
    // The two pixels keep the text inside the cell's frame.
    platform::Rect detail{second.left + 2, second.top + 2, second.right - 2, second.bottom - 2};
    (void)dc.DrawText(ManagementCellText(entry.second), detail, platform::DT_LEFT | platform::DT_WORDBREAK | platform::DT_NOPREFIX);
}

// The list file, created empty among the program's French files when missing.
void EditManagementList()
{
    std::string path;
    if (FindProgramFile("m_gestion", "txt", &path, false) != 1 || path.empty())
    {
        const std::filesystem::path folder = std::filesystem::path(Paths().programFolder) / "Fichiers" / "FR";
        std::error_code error;
        // With an error code a failure does not throw; it shows below, when the file cannot be
        // opened and the editor is not started.
        std::filesystem::create_directories(folder, error);
        path = (folder / "m_gestion.txt").string();
        // Append mode creates a missing file but leaves the content of an existing one alone. The
        // stream closes at the end of this block, before the editor opens the file.
        std::ofstream created(path, std::ios::binary | std::ios::app);
        if (!created)
            return;
    }
    (void)RunTextFileEditor(path);
}

// Over column 1 of a list of functions a click runs one: the hand says so.
bool ShowHandOverFunctions(HWND dialog, const GestionState& s)
{
    HWND list = platform::GetDlgItem(dialog, GestionList);
    platform::Point at{};
    (void)platform::GetCursorPos(&at);
    (void)platform::ScreenToClient(list, &at);
    // The first entry stands for the whole list, as in ManagementHandCursor: a list that begins
    // with a heading, code 0, shows no hand.
    if (list == nullptr || at.x >= ManagementHandWidth || s.entries.empty() || s.entries.front().code <= 100)
        return false;
    ShowLookHandCursor();
    // The list keeps the hand rather than its own arrow.
    (void)platform::SetWindowLongPtr(dialog, platform::DWL_MSGRESULT, 1);
    // A true result makes Windows return the value stored in DWL_MSGRESULT instead of passing the
    // message on.
    return true;
}

void OnGestionClick(HWND dialog, GestionState& s, const platform::NMITEMACTIVATE& click)
{
    HWND list = platform::GetDlgItem(dialog, GestionList);
    // A click below the last row has item -1. It is kept as -1, which ManagementClick answers with
    // 0, so the dialog stays open.
    const int row = click.iItem < 0 ? -1 : static_cast<int>(GetListViewItemData(list, click.iItem));
    const int code = ManagementClick(s.entries, click.ptAction.x, row);
    if (code == 0)
        return;
    // Only the code is kept here; the function runs after the dialog is gone, so its own windows
    // do not open over this one.
    s.chosen = code;
    platform::EndDialog(dialog, 1);
}

platform::INT_PTR OnGestionMessage(HWND dialog, GestionState& s, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_MEASUREITEM:
        if (auto* m = reinterpret_cast<platform::MEASUREITEMSTRUCT*>(lParam); m && m->CtlID == static_cast<platform::UINT>(GestionList))
            m->itemHeight = ManagementRowHeight;
        return 1;
    // Rows and owner-drawn buttons share this message; the control id tells them apart, and
    // whatever is not the list is painted as a text button.
    case platform::WM_DRAWITEM:
        if (auto* d = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam); d && d->CtlID == static_cast<platform::UINT>(GestionList) && d->hDC)
            DrawManagementRow(s, *d);
        else if (d != nullptr && d->hDC != nullptr)
            DrawTextButton(*d);
        return 1;
    case platform::WM_CTLCOLORBTN:
        // The hollow brush: the panel shows through the buttons.
        return reinterpret_cast<platform::INT_PTR>(platform::GetStockBrush(platform::NULL_BRUSH).get());
    case platform::WM_CTLCOLORSTATIC:
        return platform::ColourStaticsText(wParam, lParam, {GestionText}, LookColors().staticText);
    // The dialog gets this message only when the pointer is over its own surface, not over a
    // child, so no button is hovered any more.
    case platform::WM_MOUSEMOVE: ClearHoveredButton(); return 0;
    case platform::WM_SETCURSOR: return ShowHandOverFunctions(dialog, s) ? 1 : 0;
    case platform::WM_NOTIFY:
    {
        const auto* header = reinterpret_cast<const platform::NMHDR*>(lParam);
        // The cast to NMITEMACTIVATE is valid only once the list and the click code are confirmed,
        // since other notifications carry other structures behind the same header.
        if (header && header->idFrom == static_cast<platform::UINT_PTR>(GestionList) && header->code == static_cast<platform::UINT>(platform::NM_CLICK))
            OnGestionClick(dialog, s, *reinterpret_cast<const platform::NMITEMACTIVATE*>(header));
        return 0;
    }
    case platform::WM_COMMAND:
        // The result 2 differs from the 1 of a choice, so ShowManagementPanel runs nothing.
        if (platform::LOWORD(wParam) == platform::IDCANCEL)
            platform::EndDialog(dialog, 2);
        else if (platform::LOWORD(wParam) == GestionEditButton)
        {
            // The entries are read again after the editor call, so that the list follows the file.
            EditManagementList();
            FillManagementList(dialog, s);
        }
        return 1;
    default: return 0;
    }
}

} // namespace

// The table is created on the first call, so a tool can be installed at any moment, even during
// static initialisation. The reference lets callers add to it directly.
std::map<std::string, std::function<int(int action)>>& ManagementTools()
{
    static std::map<std::string, std::function<int(int action)>> tools;
    return tools;
}

platform::INT_PTR ManagementPanelProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before anything else, because the messages that follow find the state through it.
        // Messages that arrive before WM_INITDIALOG find null and get 0.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<GestionState*>(lParam);
        FillManagementList(dialog, s);
        (void)ShowDlgItemIf(dialog, GestionEditButton, Prefs().isvelturne != 0);
        SetDlgItemFont(dialog, GestionText, LookFont(8));
        for (const int button : {platform::IDOK, platform::IDCANCEL})
            (void)MakeLookButton(dialog, button, nullptr);
        return 1;
    }
    GestionState* s = GestionOf(dialog);
    return s == nullptr ? 0 : OnGestionMessage(dialog, *s, message, wParam, lParam);
}

int RunManagementEntry(int code)
{
    // An entry command goes first, then the two tools called directly, then the installed ones.
    // Code 1013 gives "RunMergeTool" with action 4 and so calls RunMergeTool(0, 4, false); code
    // 1012 looks for "DivideSurvey" in the table.
    const ManagementAction action = ManagementActionOf(code);
    if (action.entryCommand != 0)
        return RunStageCommand(Handlers().entry, action.entryCommand);
    if (action.tool == "RunMergeTool")
        return RunMergeTool(0, action.action, false);
    if (action.tool == "RunCompanionAction")
        return RunCompanionAction(action.action);
    const auto tool = ManagementTools().find(action.tool);
    // An installed but empty function counts as absent, since calling it would throw.
    return tool != ManagementTools().end() && tool->second ? tool->second(action.action) : 0;
}

void ShowManagementPanel()
{
    // The fonts must exist before the dialog opens, as its rows are drawn with them, and must last
    // until it has closed.
    GestionState state;
    state.detailFont = ArialOf(8);
    state.headingFont = ArialOf(10);
    state.subheadingFont = ArialOf(12);
    state.entryFont = ArialOf(10);
    if (RunModalDialog(ManagementPanelTemplate, ManagementPanelProc, reinterpret_cast<platform::LPARAM>(&state)) == 1)
        (void)RunManagementEntry(state.chosen);
}

} // namespace quorin
