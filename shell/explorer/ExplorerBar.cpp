#include "shell/explorer/ExplorerBar.h"

#include "core/text/Strings.h"
#include "platform/controls/TaskPanel.h"
#include "platform/framework/WaitCursor.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/settings/Setup.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "study/Study.h"
#include "ui/texts/StringID.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <cstdint>

namespace
{

std::string ExplorerBarBytes(const String& text) { return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength())); }

constexpr int ExplorerBarTreeHeight = 200;
constexpr int ExplorerBarBoxHeight = 200;

} // namespace

int ShareExplorerHeight(int workTop, int parentTop, int workHeight, int h, int e, bool languagesVisible, int theme, int n)
{
    if (n <= 0)
        return 0;
    int height = (workTop - parentTop) + workHeight - 111 - 33 * h;
    if (theme == 2)
        height -= 8 * (8 + e) + (languagesVisible ? 16 : 0);
    return std::max(0, height / n);
}

ExplorerBar::ExplorerBar(Setup& setup) : setup(setup), variablesTree(setup)
{
    // The texts of the links, loaded once as the program's own.
    for (int id : {33563, 33559, 33589, 33912, 34229, 34483, 34491, 34592, 34629})
        (void)LoadStringID(id);
}

ExplorerBar::~ExplorerBar() = default;

bool ExplorerBar::Create(platform::HWND pane)
{
    if (!platform::RegisterTaskPanelClass())
        return false;
    platform::Rect area;
    (void)platform::GetClientRect(pane, &area);
    if (!CreateEx(0, nullptr, "", platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_CLIPCHILDREN, area, pane))
        return false;
    panel = platform::CreateWindowEx(0, platform::TaskPanelClassName, "", platform::WS_CHILD | platform::WS_VISIBLE, 0, 0,
                                     area.Width(), area.Height(), hwnd, nullptr, nullptr, nullptr);
    platform::TaskPanel* tasks = platform::TaskPanelOf(panel);
    if (!tasks)
        return false;
    const int theme = setup.GetIntSetting("MiseAuPoint", "Thème2");
    tasks->SetTheme(theme);
    const int variables = tasks->AddGroup(ExplorerBarBytes(StringID(34697)));
    tasks->AddLink(variables, ExplorerBarBytes(StringID(33563)), 3, AddQuestionLink);
    tasks->AddLink(variables, ExplorerBarBytes(StringID(34483)), 4, FindLink);
    tasks->AddLink(variables, ExplorerBarBytes(StringID(34629)), 1, DataBrowserLink);
    tasks->AddLink(variables, ExplorerBarBytes(StringID(33912)), 6, ExpandLink);
    tasks->AddLink(variables, ExplorerBarBytes(StringID(34491)), 7, CollapseLink);
    if (!variablesTree.Create(panel, VariablesTreeId, platform::Rect{0, 0, area.Width(), ExplorerBarTreeHeight}))
        return false;
    tasks->AddControl(variables, variablesTree.GetHandle(), ExplorerBarTreeHeight);
    const int languages = tasks->AddGroup(ExplorerBarBytes(StringID(34084)));
    languagesBox = platform::CreateWindowEx(0, "ComboBox", "",
                                            platform::WS_CHILD | platform::WS_VSCROLL | platform::WS_TABSTOP | 0x0003, 0,
                                            0, area.Width(), ExplorerBarBoxHeight, panel,
                                            reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(LanguagesBoxId)),
                                            nullptr, nullptr);
    tasks->AddControl(languages, languagesBox, 22);
    tasks->GetGroup(languages).visible = false;
    tasks->Layout();
    return languagesBox != nullptr;
}

void ExplorerBar::OnSize(platform::UINT, int cx, int cy)
{
    if (panel)
        (void)platform::MoveWindow(panel, 0, 0, cx, cy, true);
}

void ExplorerBar::Refresh(Sheet* active)
{
    platform::TaskPanel* tasks = platform::TaskPanelOf(panel);
    if (!active)
    {
        // The sheet of the last pass may be gone: nothing may act on it.
        sheet = nullptr;
        study = nullptr;
        variablesTree.ForgetSheet();
        return;
    }
    if (!tasks)
        return;
    // The pane is laid out by the frame: follow its size.
    platform::Rect pane, own;
    (void)platform::GetClientRect(platform::GetParent(hwnd), &pane);
    (void)platform::GetClientRect(hwnd, &own);
    if (pane.Width() != own.Width() || pane.Height() != own.Height())
        (void)platform::MoveWindow(hwnd, 0, 0, pane.Width(), pane.Height(), true);
    sheet = active;
    study = active->GetStudy();
    const int kind = active->GetKind();
    const bool formMode = kind == 4 || kind == 5;
    platform::TaskPanelGroup& variables = tasks->GetGroup(VariablesGroup);
    const std::string caption = ExplorerBarBytes(StringID(formMode ? 34458 : 34697));
    bool changed = caption != variables.caption;
    variables.caption = caption;
    if (variables.expanded)
        variablesTree.Refresh(study ? study->GetSurvey() : nullptr, active);
    const bool expanded = variablesTree.AnyRowExpanded();
    for (const auto& [tag, shown] : {std::pair{int(ExpandLink), !expanded}, std::pair{int(CollapseLink), expanded}})
        if (platform::TaskPanelLink* link = tasks->FindLink(tag); link && link->visible != shown)
        {
            link->visible = shown;
            changed = true;
        }
    const bool languagesBefore = languagesVisible;
    RefreshLanguages();
    changed = changed || languagesBefore != languagesVisible;
    tasks->GetGroup(LanguagesGroup).visible = languagesVisible;
    const int before = tasks->GetControlHeight(variablesTree.GetHandle());
    ShareHeights();
    if (changed || before != tasks->GetControlHeight(variablesTree.GetHandle()))
        tasks->Layout();
}

void ExplorerBar::RefreshLanguages()
{
    languagesVisible = study && setup.GetFlagSetting("MiseAuPoint", "MultiLangue") && study->languages.GetCount() > 1;
    platform::TaskPanel* tasks = platform::TaskPanelOf(panel);
    if (!languagesVisible || !tasks || !tasks->GetGroup(LanguagesGroup).expanded)
        return;
    Strings names;
    int current = -1;
    const String code = study->languageCode.IsEmpty() ? setup.GetLanguageCode(0) : study->languageCode;
    for (int i = 0; i < study->languages.GetCount(); ++i)
    {
        const String language = study->languages.GetAt(i);
        names.AddString(setup.GetLanguageName(language));
        if (language.Equals(code, false))
            current = i;
    }
    const int count = static_cast<int>(platform::SendMessage(languagesBox, platform::CB_GETCOUNT, 0, 0));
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
    if (!study || chosen < 0 || chosen >= study->languages.GetCount())
        return;
    platform::WaitCursor wait;
    if (View* view = FindSheetView(sheet))
        view->EndEdit(true);
    study->SetLanguage(study->languages.GetAt(chosen));
}

void ExplorerBar::ShareHeights()
{
    platform::TaskPanel* tasks = platform::TaskPanelOf(panel);
    const bool variablesOpen = tasks->GetGroup(VariablesGroup).expanded;
    const int n = variablesOpen ? 1 : 0;
    if (n == 0)
        return;
    const bool languagesOpen = languagesVisible && tasks->GetGroup(LanguagesGroup).expanded;
    const int h = 2 + (languagesVisible ? 1 : 0) + (languagesOpen ? 1 : 0);
    const int e = 1 + (languagesOpen ? 1 : 0);
    // The pane spans the work area: its own rectangle stands for both.
    platform::Rect area;
    (void)platform::GetWindowRect(hwnd, &area);
    const int height = ShareExplorerHeight(area.top, area.top, area.Height(), h, e, languagesVisible, tasks->GetTheme(), n);
    if (tasks->GetControlHeight(variablesTree.GetHandle()) != height)
        tasks->SetControlHeight(variablesTree.GetHandle(), height);
}

bool ExplorerBar::OnLinkClick(int tag)
{
    switch (tag)
    {
    case AddQuestionLink:
        if (View* view = FindSheetView(sheet))
            view->InsertNewQuestion();
        break;
    case FindLink: (void)variablesTree.FindOnSheet(); break;
    case ExpandLink: variablesTree.ExpandTopRows(); break;
    case CollapseLink: variablesTree.CollapseAllRows(); break;
    default: break;
    }
    return true;
}

platform::LRESULT ExplorerBar::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::TaskPanelNotifyClick)
        return OnLinkClick(static_cast<int>(wParam)) ? 1 : 0;
    if (message == platform::WM_COMMAND && platform::LOWORD(wParam) == LanguagesBoxId && platform::HIWORD(wParam) == platform::CBN_SELCHANGE)
    {
        OnLanguageChosen();
        return 0;
    }
    return platform::WindowBase::WindowProc(message, wParam, lParam);
}
