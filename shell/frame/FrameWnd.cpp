/*
 * Runs the main window: creation builds the command bars, explorer, status bar and
 * multiple-document client, and idle updates then keep them in step with the active study window.
 * A bar has a wanted state, the user's choice kept in the settings, and an allowed state, worked
 * out from DesktopContext and the full-screen flag. RecalcLayout gives the client the space the
 * visible bars leave. SelectMenu picks the menu bar for the active window, and PreTranslateMessage
 * decides which keys stay with the focused window before the frame's own handling sees them.
 */
#include "shell/frame/FrameWnd.h"

#include "core/Service.h"
#include "core/text/StdString.h"
#include "platform/framework/ViewBase.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Resources.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "platform/controls/bars/MdiClient.h"
#include "platform/controls/bars/Tooltip.h"
#include "shell/app/DesktopServices.h"
#include "shell/app/ProgramValues.h"
#include "shell/bars/BarCommands.h"
#include "shell/bars/ExplorerPane.h"
#include "shell/explorer/ExplorerBar.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/frame/DesktopContext.h"
#include "shell/frame/MenuChoice.h"
#include "shell/settings/Setup.h"
#include "study/document/DocumentAccelerators.h"
#include "ui/draw/Images.h"
#include "ui/texts/StringID.h"
#include "ui/texts/Translation.h"
#include "ui/window/DialogBases.h"
#include "ui/window/MenuHandle.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

using namespace platform;

namespace
{

constexpr const char* BarSection = "BarresOutils";
// The settings keys of the six toolbars, in bar order, then the status bar and the explorer.
constexpr const char* FrameBarKeys[] = {"Application", "Questionnaire", "Insertion", "Format",
                                        "Relations",   "Image",         "Etat",      "Explorateur"};
// Caption string ids in the order of the first six settings keys; CreateBars reads them by index,
// so both tables change together.
constexpr int FrameBarTitles[] = {33587, 34455, 34066, 33993, 34011, 34044};
constexpr int StatusBarHeight = 20;
// The keys the menus show beside their items, and Shift+Insert for paste.
constexpr platform::BYTE ControlKey = FVIRTKEY | FCONTROL;
constexpr platform::BYTE ShiftKey = FVIRTKEY | FSHIFT;
// With FVIRTKEY a capital letter is the key's code, so Caps Lock makes no difference. Shift must
// match as well: Ctrl+P sends 57607 and Ctrl+Shift+P sends 57609.
constexpr ACCEL FileKeys[] = {
    {ControlKey, 'N', 57600},
    {ControlKey, 'O', 57601},
    {ControlKey, 'S', 57603},
    {ControlKey, 'P', 57607},
    {ControlKey | FSHIFT, 'P', 57609},
    {ControlKey, 'Z', 57643},
    {ControlKey, 'Y', 57644},
    {ControlKey, 'X', 57635},
    {ControlKey, 'C', 57634},
    {ControlKey, 'V', 57637},
    {ShiftKey, static_cast<WORD>(VK_INSERT), 33304},
    {ControlKey, 'A', 57642},
    {FVIRTKEY, static_cast<WORD>(VK_DELETE), 57632},
    {FVIRTKEY, static_cast<WORD>(VK_HOME), 35224},
    {FVIRTKEY, static_cast<WORD>(VK_END), 35222},
    {FVIRTKEY, static_cast<WORD>(VK_F10), 35162},
};

// The editing keys typed in an edit box (a questionnaire pane's field) are
// the box's own, and Delete, Home and End act on objects only in a sheet's
// view: elsewhere (a list, a tree) the focused window keeps them. The other
// keys (Ctrl+S, F3 ...) stay the frame's everywhere.
bool KeyStaysWithFocus(const MSG& msg, HWND sheetView)
{
    // Alt combinations arrive as WM_SYSKEYDOWN, so they are left to the frame.
    if (msg.message != WM_KEYDOWN)
        return false;
    const WPARAM key = msg.wParam;
    const bool objectKey = key == VK_DELETE || key == VK_HOME || key == VK_END;
    char name[32] = {};
    (void)GetClassName(msg.hwnd, name, sizeof name);
    if (std::string_view(name) == "Edit")
    {
        // GetKeyState sets the high bit while the key is down, which makes the value negative.
        const bool control = GetKeyState(VK_CONTROL) < 0;
        const bool editingLetter = key == 'Z' || key == 'Y' || key == 'X' || key == 'C' || key == 'V' || key == 'A';
        // Ctrl+C stays with the box, while Ctrl+S gives false and goes on to the frame. Insert
        // stays with the box whatever the modifiers, which covers Shift+Insert.
        return objectKey || key == VK_INSERT || (control && editingLetter);
    }
    // Delete typed in the active sheet's view gives false and can act on objects; typed in a tree
    // it gives true. With no active view sheetView is null, so the three keys stay with the
    // focused window.
    return objectKey && msg.hwnd != sheetView;
}

// The frame's table: the file keys, then the study documents' own.
HACCEL CreateFrameAccelerators()
{
    // GetDocumentAccelerators fills in the count. The resulting table belongs to the frame, whose
    // destructor destroys it.
    int documentCount = 0;
    const ACCEL* documentKeys = GetDocumentAccelerators(documentCount);
    const std::span<const ACCEL> frameKeys = GetFrameKeys();
    std::vector<ACCEL> keys(frameKeys.begin(), frameKeys.end());
    keys.insert(keys.end(), documentKeys, documentKeys + documentCount);
    return CreateAcceleratorTable(keys.data(), static_cast<int>(keys.size()));
}

String FrameNumberText(int n) { return String(std::to_string(n).c_str()); }

} // namespace

std::span<const ACCEL> GetFrameKeys() { return FileKeys; }

// A command's string holds the prompt, a line break, then the tooltip: "Save the study\nSave"
// gives "Save the study" here and "Save" from GetCommandTooltip. The whole string is translated
// before it is cut. Without a line break the whole text is the prompt.
String GetCommandPrompt(UINT id)
{
    String text = LoadStringID(static_cast<int>(id));
    TranslateText(text);
    const int line = text.Find("\n", true);
    return line < 0 ? text : text.Left(line);
}

String GetCommandTooltip(UINT id)
{
    String text = LoadStringID(static_cast<int>(id));
    TranslateText(text);
    const int line = text.Find("\n", true);
    // Without a line break there is no tooltip half, and the result is empty rather than the
    // prompt.
    return line < 0 ? String() : text.MidToEnd(line + 1);
}

// The limit of 79 leaves room for the closing zero in the 80-character buffer that OnNotify fills;
// a text of 100 characters keeps its first 79.
std::string CutTooltipText(const String& text)
{
    // One byte per character in the program's code page: any cut is a character boundary.
    return std::string(text.GetText(), static_cast<size_t>(std::min(text.GetLength(), 79)));
}

// Here maximum counts UTF-16 units, not characters. GetLength gives bytes for the converted
// string, so 10 bytes make 5 units. With a maximum of 4 and a surrogate pair in the fourth and
// fifth units, the result has 3 units.
std::u16string CutTooltipTextWide(const String& text, std::size_t maximum)
{
    const String wide = text.ToUTF16();
    std::u16string units(reinterpret_cast<const char16_t*>(wide.GetText()), static_cast<size_t>(wide.GetLength()) / 2);
    if (units.size() > maximum)
    {
        units.resize(maximum);
        // Never half of a surrogate pair.
        if (units.back() >= 0xD800 && units.back() <= 0xDBFF)
            units.pop_back();
    }
    return units;
}

FrameWnd::FrameWnd(Setup& setup, const ProgramValues& values)
    : setup(setup), values(values), explorer(std::make_unique<ExplorerPane>()),
      statusBar(std::make_unique<StatusBar>())
{
    // The handlers run later and read the members at that time. The explorer and status bar exist
    // already, but commandBars stays null until OnCreate.
    MapFrameCommands();
}

FrameWnd::~FrameWnd()
{
    // DestroyMenu takes the submenus along, and a menu attached to a window goes with that window,
    // so a handle may be dead by now; IsMenu skips those.
    for (HMENU menu : {questionnaireMenu, mainMenu, formMenu, analysesMenu, relationsMenu, frameMenu})
        if (menu != nullptr && IsMenu(menu))
            DestroyMenu(menu);
    // At most one of the two is set, since EnableAccelerators moves a single table between them,
    // so it is destroyed once.
    for (HACCEL table : {accelerators, savedAccelerators})
        if (table != nullptr)
            (void)platform::DestroyAcceleratorTable(table);
}

DesktopContext* FrameWnd::Context() const { return &Service<DesktopContext>::Get(); }

bool FrameWnd::HasStudy() const { return Context()->GetOpenStudyCount() > 0; }

bool FrameWnd::CreateFrame(const char* title, DWORD style) { return Create(title, style); }

// The order must match FrameBarKeys, which is read with the same index. An index out of range is
// clamped: -1 gives the application bar.
ToolBar& FrameWnd::GetBar(int index)
{
    ToolBar* bars[] = {&applicationBar, &questionnaireBar, &insertBar, &formatBar, &graphBar, &imageBar};
    return *bars[std::clamp(index, 0, BarCount - 1)];
}

ToolBar& FrameWnd::GetExplorer() { return *explorer; }

// Returns the translated menu, which the caller then owns, or null when it cannot be loaded;
// callers test for that.
HMENU FrameWnd::LoadMenu(int resourceId)
{
    HMENU menu = platform::LoadMenu(nullptr, MAKEINTRESOURCE(static_cast<unsigned>(resourceId)));
    if (menu == nullptr)
        return nullptr;
    MenuHandle handle(menu);
    TranslateMenu(handle);
    return menu;
}

bool FrameWnd::OnCreate(const CREATESTRUCT&)
{
    // The steps below depend on one another: commandBars needs the window's handle, the icons,
    // menu bar and toolbars are given to commandBars, and ApplyBarSettings needs the bars in
    // place.
    SetHandle(FrameWindow::GetHandle());
    commandBars = std::make_unique<CommandBars>(FrameWindow::GetHandle());
    // Themes 0 to 6; the value kept is the one used. One look is drawn.
    theme = std::clamp(setup.GetIntSetting("MiseAuPoint", "Thème1"), 0, 6);
    // A stored 9 is written back as 6, and a stored -2 as 0.
    setup.SetSetting("MiseAuPoint", "Thème1", FrameNumberText(theme));
    commandBars->SetTheme(theme);
    RegisterIcons();
    frameMenu = LoadMenu(32000);
    commandBars->SetMenuBar(frameMenu);
    CreateBars();
    LoadMenus();
    ApplyBarSettings();
    // Ctrl+N, Ctrl+O and Ctrl+S, and the study documents' keys (F3 and
    // Escape for the stages, Alt with "," and "?" for the decimals).
    accelerators = CreateFrameAccelerators();
    SetAccelerators(accelerators);
    // Starts with no bar allowed, whatever the settings want; OnIdleUpdate later allows those that
    // suit the active window.
    ShowWorkArea(false);
    return true;
}

void FrameWnd::RegisterIcons()
{
    for (const auto& [command, icon] : CommandIconTable())
        commandBars->SetIcon(static_cast<UINT>(command), LoadIconBitmap(static_cast<unsigned>(icon), 16, 16));
}

void FrameWnd::CreateBars()
{
    explorer->CreatePane(FrameWindow::GetHandle(), LoadStringID(33925),
                         setup.GetIntSetting(BarSection, "TailleExplorateur"));
    explorer->RememberWidthIn(&setup);
    explorerBar = std::make_unique<ExplorerBar>(setup);
    // A failed creation leaves explorerBar null, which OnIdleUpdate tests before refreshing it.
    if (!explorerBar->Create(explorer->GetWindow()))
        explorerBar.reset();
    // A bar passed as the last argument was created by an earlier line; keep to that order when
    // adding one.
    applicationBar.Create(*commandBars, LoadStringID(FrameBarTitles[0]), ApplicationBarCommands(), nullptr);
    questionnaireBar.Create(*commandBars, LoadStringID(FrameBarTitles[1]), QuestionnaireBarCommands(), &applicationBar);
    insertBar.Create(*commandBars, LoadStringID(FrameBarTitles[2]), InsertionBarCommands(), &applicationBar);
    formatBar.Create(*commandBars, LoadStringID(FrameBarTitles[3]), FormatBarCommands(), &insertBar);
    graphBar.Create(*commandBars, LoadStringID(FrameBarTitles[4]), GraphBarCommands(), nullptr);
    imageBar.Create(*commandBars, LoadStringID(FrameBarTitles[5]), ImageBarCommands(), &graphBar);
    statusBar->CreatePanes(FrameWindow::GetHandle());
    // The study windows live in the multiple-document client, over the work area.
    const HWND client = CreateWindowEx(WS_EX_CLIENTEDGE, MdiClientClassName, "",
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                       FrameWindow::GetHandle(), nullptr, nullptr, nullptr);
    // The client was created with no size. RecalcLayout finds it through GetMdiClient and gives it
    // its rectangle.
    SetMdiClient(client);
}

void FrameWnd::LoadMenus()
{
    questionnaireMenu = LoadMenu(33059);
    mainMenu = LoadMenu(32001);
    formMenu = LoadMenu(33054);
    analysesMenu = LoadMenu(33036);
    // Command 35135 is deleted from the popup unless the setting is on. This is done once, before
    // SelectMenu hands the popup on.
    if (analysesMenu != nullptr && !setup.GetFlagSetting("MiseAuPoint", "TableauCaractéristiques"))
        if (HMENU popup = GetSubMenu(analysesMenu, 0))
            DeleteMenu(popup, 35135, MF_BYCOMMAND);
    relationsMenu = LoadMenu(33056);
    if (!values.interviewMode || mainMenu == nullptr)
        return;
    // The interview popup takes the help popup's position and pushes it right: with help at 7,
    // interview becomes 7 and help 8. Without a help popup, nothing is loaded or added.
    const int help = FindHelpPopup(mainMenu);
    HMENU interview = help >= 0 ? LoadMenu(33057) : nullptr;
    if (interview == nullptr)
        return;
    // The popup moves into the main menu; its old menu bar goes.
    HMENU popup = GetSubMenu(interview, 0);
    // The text is read while the item is still in its bar. RemoveMenu detaches the popup without
    // destroying it, so destroying the old bar does not take it along; once inserted, it belongs
    // to the main menu.
    const String text = GetMenuItemText(interview, 0);
    RemoveMenu(interview, 0, MF_BYPOSITION);
    DestroyMenu(interview);
    if (popup != nullptr)
        InsertMenu(mainMenu, static_cast<UINT>(help), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                   text.GetText());
}

void FrameWnd::ApplyBarSettings()
{
    for (int i = 0; i < BarCount; ++i)
        GetBar(i).SetWanted(setup.GetFlagSetting(BarSection, FrameBarKeys[i]));
    statusBar->SetWanted(setup.GetFlagSetting(BarSection, FrameBarKeys[6]));
    explorer->SetWanted(setup.GetFlagSetting(BarSection, FrameBarKeys[7]));
}

// Stores the wanted state, not what is visible, so bars hidden by full screen or for lack of a
// study window are not saved as switched off. The keys must stay the ones ApplyBarSettings reads.
void FrameWnd::StoreBarSettings()
{
    for (int i = 0; i < BarCount; ++i)
        setup.SetSetting(BarSection, FrameBarKeys[i], GetBar(i).IsWanted() ? "1" : "0");
    setup.SetSetting(BarSection, FrameBarKeys[6], statusBar->IsWanted() ? "1" : "0");
    setup.SetSetting(BarSection, FrameBarKeys[7], explorer->IsWanted() ? "1" : "0");
}

void FrameWnd::ShowWorkArea(bool show)
{
    // OnCreate calls this too, so the context is looked up with Find and skipped when there is
    // none.
    if (DesktopContext* context = Service<DesktopContext>::Find())
        context->ShowStudyWindows(show);
    // Full screen holds back the bars but not the study windows, which follow show alone.
    const bool allow = show && !fullScreen;
    for (int i = 0; i < BarCount; ++i)
        GetBar(i).SetAllowed(allow);
    statusBar->SetAllowed(allow);
    explorer->SetAllowed(allow);
    RecalcLayout();
}

// Passing true shows the study windows, while the new flag decides about the bars. OnIdleUpdate
// tests the same flag, otherwise its next pass would bring them back. Returns the new state.
bool FrameWnd::ToggleFullScreen()
{
    fullScreen = !fullScreen;
    ShowWorkArea(true);
    return fullScreen;
}

void FrameWnd::EnableAccelerators(bool enable)
{
    // Without this test a second call to disable would save null over the kept table and lose it.
    if (enable == (accelerators != nullptr))
        return;
    if (enable)
    {
        accelerators = savedAccelerators;
        savedAccelerators = nullptr;
    }
    else
    {
        savedAccelerators = accelerators;
        accelerators = nullptr;
    }
    SetAccelerators(accelerators);
}

void FrameWnd::OnIdleUpdate()
{
    const DesktopContext& context = *Context();
    const bool sheet = context.HasActiveSheet();
    // The sheet's bars also go during print preview and in-place editing; the questionnaire's
    // depend on its window and on full screen.
    const bool sheetBars = sheet && !context.IsPrintPreviewShowing() && !context.IsEditingInPlace() && !fullScreen;
    const bool questionnaireBars = context.IsQuestionnaireWindowActive() && !fullScreen;
    // A study window's menu follows its activation; nothing tells the frame its last one closed.
    if (!sheet && !context.IsQuestionnaireWindowActive())
        (void)SelectMenu();
    // With no active sheet, -1 matches none of the kinds tested below.
    const int kind = sheet ? context.GetActiveSheetKind() : -1;
    applicationBar.SetAllowed(sheetBars || questionnaireBars);
    questionnaireBar.SetAllowed(questionnaireBars);
    insertBar.SetAllowed(sheetBars);
    formatBar.SetAllowed(sheetBars);
    // Page, graph and tree sheets (0, 2, 3) get the graph bar as they are; a tables sheet (1) gets
    // it when it holds at least one object of mask 256.
    const bool relationKinds = kind == 0 || kind == 2 || kind == 3;
    graphBar.SetAllowed(sheetBars && (relationKinds || context.CountActiveSheetObjects(256) > 0));
    imageBar.SetAllowed(sheetBars);
    statusBar->SetAllowed(sheetBars || questionnaireBars);
    explorer->SetAllowed(sheetBars);
    // The two form kinds, printed (4) and screen (5), switch the insertion bar to its other
    // command set.
    insertBar.SetFormMode(kind == 4 || kind == 5, InsertionBarCommands(), InsertionBarFormCommands());
    formatBar.Update(context);
    if (statusBar->IsVisible())
        statusBar->UpdatePanes(ComputeStatusPanes(context, setup.GetSetting(BarSection, "TexteEtat")));
    // Comes after the SetAllowed calls, so the layout counts the bars as they now stand.
    RecalcLayout();
    if (explorerBar && explorer->IsVisible())
        explorerBar->Refresh(GetActiveSheet());
}

// A questionnaire window comes before a sheet, and a sheet's kind decides between the form menu
// and the main one. Returns true when a study window's menu was set, false when the frame's own
// applies.
bool FrameWnd::SelectMenu()
{
    const DesktopContext& context = *Context();
    HMENU menu = nullptr;
    if (context.IsQuestionnaireWindowActive())
        menu = questionnaireMenu;
    else if (context.HasActiveSheet())
    {
        const int kind = context.GetActiveSheetKind();
        menu = (kind == 4 || kind == 5) ? formMenu : mainMenu;
    }
    // Also reached when the chosen menu could not be loaded. OnIdleUpdate comes here on each pass
    // without a study window, so the bar is set only when it differs.
    if (menu == nullptr)
    {
        // No study window active (the last one closed): the frame's own menu, not the one it left.
        if (frameMenu != nullptr && commandBars->GetMenuBar() != frameMenu)
            commandBars->SetMenuBar(frameMenu);
        return false;
    }
    MenuContext choice;
    choice.sheetActive = context.HasActiveSheet();
    choice.sheetKind = choice.sheetActive ? context.GetActiveSheetKind() : 0;
    choice.holdsRelationObjects = choice.sheetActive && context.CountActiveSheetObjects(256) > 0;
    choice.interviewMode = values.interviewMode;
    // The same two popups are handed over whichever menu was chosen, so they are arranged again on
    // each call, before the bar takes the menu.
    HMENU analyses = analysesMenu != nullptr ? GetSubMenu(analysesMenu, 0) : nullptr;
    HMENU relations = relationsMenu != nullptr ? GetSubMenu(relationsMenu, 0) : nullptr;
    ArrangeContextPopups(menu, analyses, analysesMenu != nullptr ? GetMenuItemText(analysesMenu, 0) : String(),
                         relations, relationsMenu != nullptr ? GetMenuItemText(relationsMenu, 0) : String(), choice);
    commandBars->SetMenuBar(menu);
    return true;
}

// An id of 0 means that no item has this text; frameMenu is not among the menus searched.
// SendMessage returns after the command has been handled, but true says only that it was sent, not
// that it had an effect.
bool FrameWnd::RunMenuCommandByText(const String& text)
{
    const UINT id =
        FindMenuCommandByText({questionnaireMenu, mainMenu, formMenu, analysesMenu, relationsMenu}, text);
    if (id == 0)
        return false;
    FrameWindow::SendMessage(WM_COMMAND, id, 0);
    return true;
}

bool FrameWnd::PreTranslateMessage(MSG& msg)
{
    // F12 is consumed even when no help writer is installed.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_F12)
    {
        if (WindowHelpWriter* writer = Service<WindowHelpWriter>::Find())
            writer->WriteWindowHelpPage(*this, nullptr);
        return true;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
    {
        DesktopContext* context = Context();
        if (context->HasActiveSheet())
            context->EndEdit();
        return true;
    }
    // Dispatching here and returning true keeps the key from FrameWindow's handling: Ctrl+C in an
    // edit box copies its text instead of sending 57634. TranslateMessage is still needed, as it
    // posts the character messages an edit box works from.
    if (KeyStaysWithFocus(msg, ActiveViewWindow()))
    {
        (void)TranslateMessage(&msg);
        (void)DispatchMessage(&msg);
        return true;
    }
    return FrameWindow::PreTranslateMessage(msg);
}

platform::HWND FrameWnd::ActiveViewWindow()
{
    platform::FrameWindow* child = GetActiveMdiFrame();
    // The comparison with this rules out the main frame itself, so the result is null when no
    // study window is active.
    const platform::ViewBase* view = child && child != this ? child->GetActiveView() : nullptr;
    return view ? view->GetHandle() : nullptr;
}

// The main frame passes the focus on to the active child's view, or to the child when its view has
// no window. A hidden target is left alone, as when ShowWorkArea has hidden the study windows.
void FrameWnd::OnSetFocus(platform::HWND)
{
    platform::FrameWindow* child = GetActiveMdiFrame();
    if (!child || child == this)
        return;
    const platform::ViewBase* view = child->GetActiveView();
    const platform::HWND target = view && view->GetHandle() ? view->GetHandle() : child->GetHandle();
    if (platform::IsWindowVisible(target))
        (void)platform::SetFocus(target);
}

// Asking has an effect: the open studies are closed, and the result tells whether the frame may
// go.
bool FrameWnd::CanClose() { return Service<DesktopStudies>::Get().CloseAll(); }

bool FrameWnd::OnClose()
{
    // Stored before the base class closes the window, while the bars can still be asked.
    StoreBarSettings();
    return FrameWindow::OnClose();
}

// In a client area of 1000 by 700 with toolbars down to 80, the status bar takes 680 to 700 and an
// explorer 200 wide takes the left side, so the work area is 200, 80, 1000, 680. Nothing is done
// before OnCreate has made commandBars.
void FrameWnd::RecalcLayout()
{
    if (commandBars == nullptr)
        return;
    Rect client;
    platform::GetClientRect(FrameWindow::GetHandle(), &client);
    const int top = commandBars->RecalcLayout();
    int bottom = client.bottom;
    if (statusBar->IsVisible())
    {
        bottom -= StatusBarHeight;
        MoveWindow(statusBar->GetWindow(), 0, bottom, client.right, StatusBarHeight, true);
    }
    int left = 0;
    if (explorer->IsVisible())
    {
        MoveWindow(explorer->GetWindow(), 0, top, explorer->GetWidth(), std::max(bottom - top, 0), true);
        left = explorer->GetWidth();
    }
    // The maxima keep the size from going negative: with an explorer 200 wide in a client area of
    // 150, right becomes 200 and the width 0.
    const Rect area{left, top, std::max(client.right, left), std::max(bottom, top)};
    // This runs on each idle pass, so the client is moved only when its rectangle has changed.
    if (area == workArea)
        return;
    workArea = area;
    if (HWND mdi = GetMdiClient())
        (void)MoveWindow(mdi, area.left, area.top, area.Width(), area.Height(), true);
}

void FrameWnd::OnSize(UINT kind, int cx, int cy)
{
    FrameWindow::OnSize(kind, cx, cy);
    RecalcLayout();
}

bool FrameWnd::OnNotify(const NMHDR& header, LRESULT& result)
{
    // Tooltip notification codes are negative numbers held in an unsigned field, hence the cast
    // before comparing.
    if (static_cast<int>(header.code) != TTN_NEEDTEXT)
        return false;
    // The answer is written into the structure the tooltip passed, so the const has to go. The
    // text has at most 79 characters, so the closing zero lands at index 79 at the latest.
    auto& info = const_cast<NMTTDISPINFO&>(reinterpret_cast<const NMTTDISPINFO&>(header));
    const std::string text = CutTooltipText(GetCommandTooltip(static_cast<UINT>(header.idFrom)));
    std::copy(text.begin(), text.end(), info.szText);
    info.szText[text.size()] = 0;
    info.lpszText = info.szText;
    result = 0;
    return true;
}

bool FrameWnd::OnCommand(UINT id, UINT code, HWND control)
{
    // A hosted combo box's selection goes on to the view as the command.
    if (control != nullptr && code == 1 && (id == FormatBar::FaceCommand || id == FormatBar::SizeCommand))
        return RouteCommand(id, nullptr);
    return false;
}

void FrameWnd::MapFrameCommands()
{
    // The toggles change the wanted state alone; whether the bar may show still depends on its
    // allowed state.
    MapCommand(35232, [this] { explorer->SetWanted(!explorer->IsWanted()); });
    MapUpdate(35232, [this](CommandState& s) {
        s.Enable(HasStudy());
        s.SetCheck(explorer->IsWanted() ? 1 : 0);
    });
    MapCommand(33341, [this] { statusBar->SetWanted(!statusBar->IsWanted()); });
    MapUpdate(33341, [this](CommandState& s) {
        s.Enable(HasStudy());
        s.SetCheck(statusBar->IsWanted() ? 1 : 0);
    });
    MapCommand(33342, [this] {
        // The text is read from the box hosted in the bar, which exists once commandBars does;
        // without it the setting stays as it was.
        if (HWND control = commandBars ? commandBars->GetHostedControl(33342) : nullptr)
        {
            char buffer[512] = {};
            GetWindowText(control, buffer, sizeof buffer);
            setup.SetSetting(BarSection, "TexteEtat", String(buffer));
        }
    });
    MapUpdate(33342, [this](CommandState& s) { s.Enable(HasStudy() && statusBar->IsWanted()); });
    // 33190 and 33193 are enabled in any case; the other two keep the state they arrive with.
    for (UINT id : {33335u, 33190u, 33336u, 33193u})
        MapUpdate(id, [id](CommandState& s) { s.Enable(id == 33190 || id == 33193 || s.IsEnabled()); });
    for (UINT id : {33195u, 33274u, 33288u, 33305u, 33306u, 33318u})
        MapCommand(id, [] {});
}
