/*
 * Builds the explorer's task panel and keeps it in step with the active sheet. Create makes the
 * window, the panel, the link pictures and the four groups, in that order. After that, Refresh
 * runs on each idle pass and stores the sheet and study that every later click, tree notification
 * and language choice acts on. WindowProc receives this input and routes it to OnLinkClick,
 * OnTreeNotify or OnLanguageChosen. These change the study or call the trees' actions, and the
 * next Refresh brings the captions, links and heights up to date.
 */
#include "shell/explorer/ExplorerBar.h"

#include "core/text/Strings.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/Static.h"
#include "platform/controls/bars/TaskPanel.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/framework/WaitCursor.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/settings/Setup.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "study/document/Document.h"
#include "study/Study.h"
#include "ui/draw/Images.h"
#include "ui/texts/StringID.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <cstdint>

namespace
{

// The length is passed along, so the copy does not depend on finding a terminating zero.
std::string ExplorerBarBytes(const String& text) { return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength())); }

// Only a starting height: ShareHeights replaces it as soon as Refresh runs with a tree group open.
constexpr int ExplorerBarTreeHeight = 200;
// The height a combo box is created with takes in its dropped list, so this is far more than the
// 22 pixels the panel reserves for the closed box.
constexpr int ExplorerBarBoxHeight = 200;

} // namespace

// The result is in pixels for one tree, and the caller gives the same value to each.
int ShareExplorerHeight(int workTop, int parentTop, int workHeight, int h, int e, bool languagesVisible, int theme, int n)
{
    // Must come before the division below.
    if (n <= 0)
        return 0;
    // With workTop equal to parentTop, workHeight 900 and h 5, this gives 900 - 111 - 165 = 624.
    // Theme 2 with e 3 and the languages shown then takes 88 + 16, which leaves 520, so two open
    // trees get 260 each.
    int height = (workTop - parentTop) + workHeight - 111 - 33 * h;
    if (theme == 2)
        height -= 8 * (8 + e) + (languagesVisible ? 16 : 0);
    // A low pane can make the room negative, hence the floor at 0. The division drops the
    // remainder, so up to n - 1 pixels stay unused.
    return std::max(0, height / n);
}

// The bar keeps a reference to setup and hands it to the variables tree, so setup must outlive the
// bar.
ExplorerBar::ExplorerBar(Setup& setup) : setup(setup), variablesTree(setup)
{
    // The texts of the links, loaded once as the program's own.
    for (int id : {33563, 33559, 33589, 33912, 34229, 34483, 34491, 34592, 34629})
        (void)LoadStringID(id);
}

ExplorerBar::~ExplorerBar()
{
    // The bar owns the list it lent to the panel. It is null when Create failed before making it.
    if (linkImages)
        (void)platform::ImageList_Destroy(linkImages);
}

// Each step needs the one before: the class must be registered before the panel can be created,
// and the groups must exist before they are laid out.
bool ExplorerBar::Create(platform::HWND pane)
{
    if (!platform::RegisterTaskPanelClass())
        return false;
    platform::Rect area;
    (void)platform::GetClientRect(pane, &area);
    // WS_CLIPCHILDREN keeps the bar's own painting off the panel that fills it.
    if (!CreateEx(0, nullptr, "", platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_CLIPCHILDREN, area, pane))
        return false;
    panel = platform::CreateWindowEx(0, platform::TaskPanelClassName, "", platform::WS_CHILD | platform::WS_VISIBLE, 0, 0,
                                     area.Width(), area.Height(), hwnd, nullptr, nullptr, nullptr);
    platform::TaskPanel* tasks = platform::TaskPanelOf(panel);
    if (!tasks)
        return false;
    // The theme is read from the settings here only. ShareHeights later asks the panel for it,
    // because theme 2 leaves less room for the trees.
    tasks->SetTheme(setup.GetIntSetting("MiseAuPoint", "Thème2"));
    linkImages = platform::ImageList_Create(16, 16, platform::ILC_COLOR24 | platform::ILC_MASK, 8, 0);
    // The order of these ids sets the picture numbers used by the AddLink calls in CreateGroups.
    // With every picture loaded, 32940 is number 0, used by the delete links, and 32977 is number
    // 7, used by CollapseLink. White is the mask colour and shows as transparent.
    for (unsigned id : {32940u, 32946u, 32978u, 32984u, 33021u, 33022u, 32993u, 32977u})
        if (auto picture = LoadPngResource(id))
            (void)platform::ImageList_AddMasked(linkImages, picture.get(), platform::MakeColorRef(255, 255, 255));
    tasks->SetImageList(linkImages);
    if (!CreateGroups(*tasks, area))
        return false;
    tasks->Layout();
    return true;
}

// The groups must be added in the order of GroupIndex: this method uses the numbers AddGroup
// returns, but the rest of the class finds the groups by those constants. A new group in the
// middle needs a new constant at the same place.
bool ExplorerBar::CreateGroups(platform::TaskPanel& tasks, const platform::Rect& area)
{
    const platform::Rect treeRect{0, 0, area.Width(), ExplorerBarTreeHeight};
    const int variables = tasks.AddGroup(ExplorerBarBytes(StringID(34697)));
    // The last argument is the tag that comes back in a click message and selects the case in
    // OnLinkClick.
    tasks.AddLink(variables, ExplorerBarBytes(StringID(33563)), 3, AddQuestionLink);
    tasks.AddLink(variables, ExplorerBarBytes(StringID(34483)), 4, FindLink);
    tasks.AddLink(variables, ExplorerBarBytes(StringID(34629)), 1, DataBrowserLink);
    // Both this link and the next are added, but Refresh shows just one of the two at a time.
    tasks.AddLink(variables, ExplorerBarBytes(StringID(33912)), 6, ExpandLink);
    tasks.AddLink(variables, ExplorerBarBytes(StringID(34491)), 7, CollapseLink);
    if (!variablesTree.Create(panel, VariablesTreeId, treeRect))
        return false;
    tasks.AddControl(variables, variablesTree.GetHandle(), ExplorerBarTreeHeight);

    const int sheets = tasks.AddGroup(ExplorerBarBytes(StringID(34737)));
    tasks.AddLink(sheets, ExplorerBarBytes(StringID(33563)), 3, NewSheetLink);
    tasks.AddLink(sheets, ExplorerBarBytes(StringID(33559)), 5, ShowSheetLink);
    tasks.AddLink(sheets, ExplorerBarBytes(StringID(34229)), 2, ModifySheetLink);
    tasks.AddLink(sheets, ExplorerBarBytes(StringID(34592)), 0, DeleteSheetLink);
    if (!sheetsTree.Create(panel, SheetsTreeId, treeRect))
        return false;
    tasks.AddControl(sheets, sheetsTree.GetHandle(), ExplorerBarTreeHeight);
    // The online forms' link: the interface font underlined, drawn in blue.
    platform::LogFont description;
    // Without a stock font the description keeps its default values and only gains the underline.
    if (platform::FontHandle interfaceFont = platform::GetStockFont(platform::DEFAULT_GUI_FONT))
        description = interfaceFont->Description();
    description.underline = true;
    // The font is a member because WM_SETFONT does not pass ownership: the control goes on using
    // the handle, so the font must live as long as the link.
    linkFont = platform::CreateFontIndirect(description);
    // For a child window the menu argument carries the control's id, by which WindowProc picks out
    // this static to colour it.
    formsLink = platform::CreateWindowEx(0, "Static", ExplorerBarBytes(StringID(34001)).c_str(),
                                         platform::WS_CHILD | platform::SS_NOTIFY, 0, 0, area.Width(), 16, panel,
                                         reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(FormsLinkId)),
                                         nullptr, nullptr);
    if (!formsLink)
        return false;
    (void)platform::SendMessage(formsLink, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(linkFont.get()), 0);
    tasks.AddControl(sheets, formsLink, 16);
    // Hidden until Refresh meets a sheet of kind 4 or 5.
    tasks.SetControlVisible(formsLink, false);

    const int profiles = tasks.AddGroup(ExplorerBarBytes(StringID(34579)));
    tasks.AddLink(profiles, ExplorerBarBytes(StringID(33563)), 3, AddProfileLink);
    tasks.AddLink(profiles, ExplorerBarBytes(StringID(33589)), 5, ApplyProfileLink);
    tasks.AddLink(profiles, ExplorerBarBytes(StringID(34229)), 2, ModifyProfileLink);
    tasks.AddLink(profiles, ExplorerBarBytes(StringID(34592)), 0, DeleteProfileLink);
    if (!profilesTree.Create(panel, ProfilesTreeId, treeRect))
        return false;
    tasks.AddControl(profiles, profilesTree.GetHandle(), ExplorerBarTreeHeight);

    const int languages = tasks.AddGroup(ExplorerBarBytes(StringID(34084)));
    languagesBox = platform::CreateWindowEx(0, "ComboBox", "",
                                            platform::WS_CHILD | platform::WS_VSCROLL | platform::WS_TABSTOP | 0x0003, 0,
                                            0, area.Width(), ExplorerBarBoxHeight, panel,
                                            reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(LanguagesBoxId)),
                                            nullptr, nullptr);
    if (!languagesBox)
        return false;
    tasks.AddControl(languages, languagesBox, 22);
    // The group stays hidden until RefreshLanguages finds more than one language to choose from.
    tasks.GetGroup(languages).visible = false;
    return true;
}

void ExplorerBar::OnSize(platform::UINT, int cx, int cy)
{
    // A size message can arrive while CreateEx is still running, before the panel exists.
    if (panel)
        (void)platform::MoveWindow(panel, 0, 0, cx, cy, true);
}

// This runs at every idle pass, so it compares before it writes and lays the panel out again only
// when something visible has changed.
void ExplorerBar::Refresh(Sheet* active)
{
    platform::TaskPanel* tasks = platform::TaskPanelOf(panel);
    if (!active)
    {
        // The sheet of the last pass may be gone: nothing may act on it.
        sheet = nullptr;
        study = nullptr;
        variablesTree.ForgetSheet();
        // The panel keeps showing its last contents, but the handlers now find no sheet or study.
        return;
    }
    if (!tasks)
        return;
    // The pane is laid out by the frame: follow its size.
    platform::Rect pane, own;
    (void)platform::GetClientRect(platform::GetParent(hwnd), &pane);
    (void)platform::GetClientRect(hwnd, &own);
    // Moving the bar leads to OnSize, which stretches the panel to match. The test avoids a move
    // and a repaint on each pass.
    if (pane.Width() != own.Width() || pane.Height() != own.Height())
        (void)platform::MoveWindow(hwnd, 0, 0, pane.Width(), pane.Height(), true);
    sheet = active;
    study = active->GetStudy();
    const int kind = active->GetKind();
    // Kinds 4 and 5 change the captions of the first two groups, bring up the forms link and are
    // passed on to the sheets tree.
    const bool formMode = kind == 4 || kind == 5;
    platform::TaskPanelGroup& variables = tasks->GetGroup(VariablesGroup);
    platform::TaskPanelGroup& sheets = tasks->GetGroup(SheetsGroup);
    const std::string caption = ExplorerBarBytes(StringID(formMode ? 34458 : 34697));
    const std::string sheetsCaption = ExplorerBarBytes(StringID(formMode ? 34000 : 34737));
    // Has to be worked out before the captions are overwritten just below.
    bool changed = caption != variables.caption || sheetsCaption != sheets.caption;
    variables.caption = caption;
    sheets.caption = sheetsCaption;
    // A closed group's tree is not refreshed. It catches up on the first pass after the group is
    // opened.
    if (variables.expanded)
        variablesTree.Refresh(study ? study->GetSurvey() : nullptr, active);
    const bool expanded = variablesTree.AnyRowExpanded();
    // As soon as one row is open, CollapseLink shows and ExpandLink is hidden. With every row
    // closed it is the other way round.
    for (const auto& [tag, shown] : {std::pair{int(ExpandLink), !expanded}, std::pair{int(CollapseLink), expanded}})
        if (platform::TaskPanelLink* link = tasks->FindLink(tag); link && link->visible != shown)
        {
            link->visible = shown;
            changed = true;
        }
    if (sheets.expanded)
        sheetsTree.Refresh(active, formMode);
    if (tasks->GetGroup(ProfilesGroup).expanded)
        profilesTree.Refresh();
    // RefreshLanguages overwrites the member, so the old value is kept to notice a change.
    const bool languagesBefore = languagesVisible;
    RefreshLanguages();
    changed = changed || languagesBefore != languagesVisible;
    tasks->GetGroup(LanguagesGroup).visible = languagesVisible;
    if (tasks->IsControlVisible(formsLink) != formMode)
    {
        tasks->SetControlVisible(formsLink, formMode);
        changed = true;
    }
    // ShareHeights does not report whether it changed anything. Since it gives the three trees one
    // common height, comparing the sums before and after is enough.
    const int before = tasks->GetControlHeight(variablesTree.GetHandle()) + tasks->GetControlHeight(sheetsTree.GetHandle()) +
                       tasks->GetControlHeight(profilesTree.GetHandle());
    ShareHeights();
    const int after = tasks->GetControlHeight(variablesTree.GetHandle()) + tasks->GetControlHeight(sheetsTree.GetHandle()) +
                      tasks->GetControlHeight(profilesTree.GetHandle());
    if (changed || before != after)
        tasks->Layout();
}

void ExplorerBar::RefreshLanguages()
{
    // Set on every call, even when the box itself is not filled, because Refresh and ShareHeights
    // both read it.
    languagesVisible = study && setup.GetFlagSetting("MiseAuPoint", "MultiLangue") && study->languages.GetCount() > 1;
    platform::TaskPanel* tasks = platform::TaskPanelOf(panel);
    if (!languagesVisible || !tasks || !tasks->GetGroup(LanguagesGroup).expanded)
        return;
    Strings names;
    int current = -1;
    // A study without a language code of its own is taken to be in the setup's language 0.
    const String code = study->languageCode.IsEmpty() ? setup.GetLanguageCode(0) : study->languageCode;
    for (int i = 0; i < study->languages.GetCount(); ++i)
    {
        const String language = study->languages.GetAt(i);
        // One name is added per language, in the study's order: OnLanguageChosen uses the box's
        // index directly as an index into the languages.
        names.AddString(setup.GetLanguageName(language));
        if (language.Equals(code, false))
            current = i;
    }
    const int count = static_cast<int>(platform::SendMessage(languagesBox, platform::CB_GETCOUNT, 0, 0));
    // The box is refilled only when a name or the count differs, so idle passes do not keep
    // resetting it. If no language matched, current is still -1, which clears the selection.
    bool same = count == names.GetCount();
    for (int i = 0; same && i < count; ++i)
        same = GetComboBoxText(languagesBox, i) == names.GetAt(i);
    if (!same)
        FillComboBox(languagesBox, names);
    // Left alone while the user is choosing.
    if (platform::SendMessage(languagesBox, platform::CB_GETDROPPEDSTATE, 0, 0) == 0)
        (void)platform::SendMessage(languagesBox, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(current), 0);
}

void ExplorerBar::OnLanguageChosen()
{
    const int chosen = static_cast<int>(platform::SendMessage(languagesBox, platform::CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives a negative value when nothing is selected. The upper bound covers a study
    // whose list has become shorter since the box was filled.
    if (!study || chosen < 0 || chosen >= study->languages.GetCount())
        return;
    platform::WaitCursor wait;
    // The edit in progress is ended first, while the study is still in the language in which the
    // text was typed.
    if (View* view = FindSheetView(sheet))
        view->EndEdit(true);
    study->SetLanguage(study->languages.GetAt(chosen));
}

void ExplorerBar::ShareHeights()
{
    // Not tested for null here: Refresh, the only caller, has already returned when there is no
    // panel.
    platform::TaskPanel* tasks = platform::TaskPanelOf(panel);
    const bool variablesOpen = tasks->GetGroup(VariablesGroup).expanded;
    const bool sheetsOpen = tasks->GetGroup(SheetsGroup).expanded;
    const bool profilesOpen = tasks->GetGroup(ProfilesGroup).expanded;
    const int n = (variablesOpen ? 1 : 0) + (sheetsOpen ? 1 : 0) + (profilesOpen ? 1 : 0);
    if (n == 0)
        return;
    const bool languagesOpen = languagesVisible && tasks->GetGroup(LanguagesGroup).expanded;
    const int languageRows = (languagesVisible ? 1 : 0) + (languagesOpen ? 1 : 0);
    // The variables group counts twice. With variables and sheets open and the languages group
    // shown and open, n is 2, languageRows is 2, h is 2 + 1 + 0 + 2 = 5 and e is 3.
    const int h = (variablesOpen ? 2 : 0) + (sheetsOpen ? 1 : 0) + (profilesOpen ? 1 : 0) + languageRows;
    const int e = n + (languagesOpen ? 1 : 0);
    // The pane spans the work area: its own rectangle stands for both.
    platform::Rect area;
    (void)platform::GetWindowRect(hwnd, &area);
    // Passing area.top twice makes the first term of the formula zero, so only the bar's own
    // height counts.
    const int height = ShareExplorerHeight(area.top, area.top, area.Height(), h, e, languagesVisible, tasks->GetTheme(), n);
    // Trees in closed groups get the height too, which keeps all three equal for the comparison in
    // Refresh.
    for (platform::HWND tree : {variablesTree.GetHandle(), sheetsTree.GetHandle(), profilesTree.GetHandle()})
        if (tasks->GetControlHeight(tree) != height)
            tasks->SetControlHeight(tree, height);
}

// Only opens groups: a false argument leaves that group as it is. The contents follow at the next
// Refresh, which skips closed groups.
void ExplorerBar::ExpandGroups(bool strata, bool languages)
{
    platform::TaskPanel* tasks = platform::TaskPanelOf(panel);
    if (!tasks)
        return;
    if (strata)
        tasks->SetGroupExpanded(ProfilesGroup, true);
    if (languages)
        tasks->SetGroupExpanded(LanguagesGroup, true);
}

// Works on the sheet and study stored by the last Refresh, both null when no sheet was active.
bool ExplorerBar::OnLinkClick(int tag)
{
    switch (tag)
    {
    case AddQuestionLink:
        if (View* view = FindSheetView(sheet))
            view->InsertNewQuestion();
        break;
    // The cast gives null for a missing study as well as for one that is not a Document, and the
    // link then does nothing.
    case DataBrowserLink:
        // The study's command 35059: the survey's dictionary and data.
        if (auto* document = dynamic_cast<Document*>(study))
            (void)document->OnCmdMsg(35059, nullptr);
        break;
    case FindLink: (void)variablesTree.FindOnSheet(); break;
    case ExpandLink: variablesTree.ExpandTopRows(); break;
    case CollapseLink: variablesTree.CollapseAllRows(); break;
    case NewSheetLink: sheetsTree.NewSheet(sheet); break;
    case ShowSheetLink: (void)sheetsTree.ShowSelected(); break;
    case ModifySheetLink: sheetsTree.ModifySelected(); break;
    case DeleteSheetLink: sheetsTree.DeleteSelected(); break;
    case AddProfileLink: profilesTree.Add(sheet); break;
    case ApplyProfileLink: profilesTree.Apply(sheet); break;
    case ModifyProfileLink: profilesTree.Modify(sheet); break;
    case DeleteProfileLink: profilesTree.Delete(sheet); break;
    default: break;
    }
    return true;
}

// Returns true when result holds the answer to send back. On false, WindowProc goes on to its
// other cases and the base class. Only the sheets and profiles trees are handled here.
bool ExplorerBar::OnTreeNotify(const platform::NMHDR& header, platform::LRESULT& result)
{
    const bool sheets = header.idFrom == SheetsTreeId;
    if (!sheets && header.idFrom != ProfilesTreeId)
        return false;
    switch (static_cast<int>(header.code))
    {
    case platform::NM_DBLCLK:
        if (sheets)
            sheetsTree.OnDoubleClick(sheet);
        else
            profilesTree.OnDoubleClick(sheet);
        // A nonzero answer stops the tree from also opening or closing the item, its own response
        // to a double click.
        result = 1;
        return true;
    case platform::TVN_BEGINLABELEDIT: {
        const auto& info = reinterpret_cast<const platform::NMTVDISPINFO&>(header);
        const bool allowed = sheets ? sheetsTree.BeginLabelEdit(info.item.hItem) : profilesTree.BeginLabelEdit(info.item.hItem);
        // The sense is reversed: for this notification a nonzero answer cancels the edit.
        result = allowed ? 0 : 1;
        return true;
    }
    // The text pointer is null when the user cancelled the edit, and it is passed on as it is, so
    // EndLabelEdit has to test it.
    case platform::TVN_ENDLABELEDIT: {
        const auto& info = reinterpret_cast<const platform::NMTVDISPINFO&>(header);
        if (sheets)
            sheetsTree.EndLabelEdit(info.item.hItem, info.item.pszText);
        else
            profilesTree.EndLabelEdit(info.item.hItem, info.item.pszText, sheet);
        // The next refresh shows the name as it was taken.
        result = 0;
        return true;
    }
    case platform::TVN_KEYDOWN:
        // Backspace does the same as the delete link. Other keys are also reported as handled,
        // with the result left at 0.
        if (reinterpret_cast<const platform::NMTVKEYDOWN&>(header).wVKey == platform::VK_BACK)
        {
            if (sheets)
                sheetsTree.DeleteSelected();
            else
                profilesTree.Delete(sheet);
        }
        return true;
    default: return false;
    }
}

platform::LRESULT ExplorerBar::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::TaskPanelNotifyClick)
        return OnLinkClick(static_cast<int>(wParam)) ? 1 : 0;
    if (message == platform::WM_NOTIFY && lParam)
    {
        // This 0 is the answer for the cases in OnTreeNotify that set no result of their own.
        platform::LRESULT result = 0;
        if (OnTreeNotify(*reinterpret_cast<const platform::NMHDR*>(lParam), result))
            return result;
    }
    // A zero brush means the static was not coloured, and the message goes on to the base class.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush =
                platform::ColourStaticsText(wParam, lParam, {FormsLinkId}, platform::MakeColorRef(0, 0, 255)))
            return brush;
    // CBN_SELCHANGE is sent for the user's choice but not for CB_SETCURSEL, so the selection made
    // by RefreshLanguages does not come back here as a language change.
    if (message == platform::WM_COMMAND && platform::LOWORD(wParam) == LanguagesBoxId && platform::HIWORD(wParam) == platform::CBN_SELCHANGE)
    {
        OnLanguageChosen();
        return 0;
    }
    return platform::WindowBase::WindowProc(message, wParam, lParam);
}
