/*
 * Gives result windows their keyboard commands, a one-line text question, captions that describe
 * the sample, and a read-only edit control that opens links. The key functions poll the keyboard
 * state after pumping input and hand some commands to the ResultWindowCommands service. AskString
 * passes a record on its own stack to a modal dialog procedure. The caption functions build their
 * text from screen strings and the shared message arguments, which must be filled before each
 * FillPlaceholders call. SubclassLinkEdit replaces an edit control's window procedure and keeps
 * the old one in a map, from which LinkEditProc forwards the messages it does not handle itself.
 */
#include "analysis/shell/dialogs/WindowHelpers.h"

#include "analysis/shell/ShellServices.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <map>

namespace quorin
{

namespace
{

// One row of the key table: the command number given for the key alone and the one given with
// Shift.
struct FunctionKey
{
    unsigned key;
    int alone;
    int shifted;
};

// Searched from the top, so with several keys held the first row wins: F5 and F12 together give 3.
// F12, F2 and F4 give the same number with or without Shift.
constexpr FunctionKey FunctionKeys[] = {
    {platform::VK_F5, 3, 2},   {platform::VK_F6, 5, 4},    {platform::VK_F7, 7, 6},   {platform::VK_F8, 9, 8},
    {platform::VK_F11, 10, 11}, {platform::VK_F12, 1, 1},  {platform::VK_F2, 12, 12}, {platform::VK_F4, 14, 14},
};

// Without an installed ResultWindowCommands service the key does nothing here, though the caller
// still reports it as handled.
void Run(void (ResultWindowCommands::*command)())
{
    if (ResultWindowCommands* commands = Service<ResultWindowCommands>::Find())
        (commands->*command)();
}

// Both pointers lead to objects owned by AskString's caller or its stack frame. They stay valid
// because the dialog is modal and ends before AskString returns.
struct AskStringData
{
    const std::string* prompt;
    std::string* text;
    bool allowCancel;
};

platform::INT_PTR AskStringProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer; messages that arrive earlier must not use
    // it.
    auto* data = reinterpret_cast<AskStringData*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    switch (message)
    {
    case platform::WM_INITDIALOG:
        data = reinterpret_cast<AskStringData*>(lParam);
        // Kept in the dialog's user slot because later messages no longer carry the pointer in
        // lParam.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        platform::SetWindowText(dialog, Messages().programTitle.c_str());
        SetDlgItemString(dialog, 4, *data->prompt);
        SetDlgItemString(dialog, 3, *data->text);
        ShowDlgItemIf(dialog, platform::IDCANCEL, data->allowCancel);
        FocusDlgItem(dialog, 3);
        // Zero tells Windows to leave the focus where FocusDlgItem has just put it; a nonzero
        // result would move it to the default control.
        return 0;
    case platform::WM_COMMAND:
        if (platform::LOWORD(wParam) == platform::IDOK)
        {
            GetDlgItemString(dialog, 3, data->text, 256);
            platform::EndDialog(dialog, platform::IDOK);
            return 1;
        }
        if (platform::LOWORD(wParam) == platform::IDCANCEL)
        {
            // Escape and the close box arrive as IDCANCEL too, even with the Cancel button hidden.
            // Without allowCancel the command is swallowed, so OK is the one way out.
            if (data->allowCancel)
                platform::EndDialog(dialog, platform::IDCANCEL);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// The original window procedure of each subclassed edit control. An entry lasts from
// SubclassLinkEdit until the control's WM_NCDESTROY.
std::map<platform::HWND, platform::WNDPROC>& LinkEditProcs()
{
    static std::map<platform::HWND, platform::WNDPROC> procs;
    return procs;
}

std::string LineAt(platform::HWND edit, platform::LPARAM point)
{
    const long position = static_cast<long>(platform::SendMessage(edit, platform::EM_CHARFROMPOS, 0, point));
    // EM_CHARFROMPOS packs two values: the character index in the low word and the zero-based line
    // in the high word.
    const int line = platform::HIWORD(static_cast<platform::DWORD>(position));
    std::string text(static_cast<std::size_t>(platform::GetWindowTextLength(edit)) + 1, '\0');
    text.resize(static_cast<std::size_t>(platform::GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
    std::size_t start = 0;
    for (int i = 0; i < line && start != std::string::npos; i++)
    {
        start = text.find('\n', start);
        if (start != std::string::npos)
            start++;
    }
    if (start == std::string::npos)
        return std::string();
    return text.substr(start, text.find_first_of("\r\n", start) - start);
}

platform::LRESULT LinkEditProc(platform::HWND edit, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (message)
    {
    // Swallowed so that the control neither moves a caret nor selects text, and keys do not reach
    // it.
    case platform::WM_KEYDOWN: case platform::WM_CHAR: case platform::WM_MOUSEMOVE: case platform::WM_LBUTTONDOWN:
    case platform::WM_MBUTTONDOWN: case platform::WM_MBUTTONDBLCLK: case platform::WM_RBUTTONDBLCLK:
        return 0;
    case platform::WM_SETCURSOR:
        platform::SetCursor(platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(platform::IDC_ARROW)));
        // A nonzero result ends the cursor handling; otherwise the edit control would set its text
        // cursor again.
        return 1;
    case platform::WM_LBUTTONDBLCLK: case platform::WM_RBUTTONDOWN:
        OpenLinkInText(LineAt(edit, lParam));
        return 0;
    default:
        break;
    }
    const auto found = LinkEditProcs().find(edit);
    // The procedure is copied out before the entry is erased, because WM_NCDESTROY itself must
    // still reach it. Erasing matters since Windows can reuse a handle, and SubclassLinkEdit would
    // skip a new control whose handle was still listed.
    const platform::WNDPROC own = found != LinkEditProcs().end() ? found->second : nullptr;
    if (message == platform::WM_NCDESTROY)
        LinkEditProcs().erase(edit);
    return own != nullptr ? platform::CallWindowProc(own, edit, message, wParam, lParam)
                          : platform::DefWindowProc(edit, message, wParam, lParam);
}

} // namespace

// Polls held keys rather than key events, so a key kept down is reported again at each call. F1 is
// tested first, then F3, then the table.
int ReadFunctionKeyCommand()
{
    PumpInput();
    const bool shift = IsKeyDown(platform::VK_SHIFT);
    const bool control = IsKeyDown(platform::VK_CONTROL);
    if (IsKeyDown(platform::VK_F1))
    {
        Run(&ResultWindowCommands::ShowContextHelp);
        return -1;
    }
    if (IsKeyDown(platform::VK_F3))
    {
        // Shift is tested before Ctrl, so F3 with both held shows the current observation.
        Run(shift ? &ResultWindowCommands::ShowCurrentObservation
                  : control ? &ResultWindowCommands::RunCtrlF3Command : &ResultWindowCommands::RunF3Command);
        return -1;
    }
    for (const FunctionKey& key : FunctionKeys)
        if (IsKeyDown(static_cast<int>(key.key)))
            return shift ? key.shifted : key.alone;
    return 0;
}

void ScrollByKey(platform::HWND window, unsigned virtualKey)
{
    switch (virtualKey)
    {
    case platform::VK_DOWN: platform::SendMessage(window, platform::WM_VSCROLL, platform::SB_LINEDOWN, 0); break;
    case platform::VK_PRIOR: platform::SendMessage(window, platform::WM_VSCROLL, platform::SB_PAGEUP, 0); break;
    case platform::VK_NEXT: platform::SendMessage(window, platform::WM_VSCROLL, platform::SB_PAGEDOWN, 0); break;
    case platform::VK_HOME: platform::SendMessage(window, platform::WM_HSCROLL, platform::SB_LEFT, 0); break;
    case platform::VK_END: platform::SendMessage(window, platform::WM_HSCROLL, platform::SB_RIGHT, 0); break;
    default: break;
    }
}

bool IsCtrlInsertDown()
{
    PumpInput();
    return IsKeyDown(platform::VK_INSERT) && IsKeyDown(platform::VK_CONTROL);
}

bool IsEditChangeNotification(unsigned code) { return code == platform::EN_CHANGE; }

int AskString(const std::string& prompt, std::string& text, bool allowCancel)
{
    // The dialog works on a copy, so a cancelled question leaves the caller's text untouched.
    std::string edited = text;
    AskStringData data{&prompt, &edited, allowCancel};
    RunModalDialog("IDD_003_CHAINE", AskStringProc, reinterpret_cast<platform::LPARAM>(&data));
    if (!LastDialogOk())
        return 0;
    text = edited.substr(0, 255);
    return 1;
}

namespace
{

// Without a stratum to name, the dash that introduces the name goes with its
// placeholder: " - # (# observations) " reads " (# observations) ".
void DropEmptyNamePart(std::string& part)
{
    const std::size_t mark = part.find('#');
    if (mark == std::string::npos)
        return;
    std::size_t end = mark + 1;
    if (end < part.size() && part[end] == ' ')
        end++;
    // The nearest dash before the placeholder is taken. In " - # (# observations) " the dash is at
    // 1 and the mark at 3; with the blank after the mark, four characters go from position 1.
    // Without a dash, just the mark and its blank go.
    const std::size_t dash = part.rfind('-', mark);
    const std::size_t from = dash == std::string::npos ? mark : dash;
    part.erase(from, end - from);
    // The second placeholder now stands first: its argument moves with it.
    MessageArguments()[0] = MessageArguments()[1];
}

} // namespace

// The name is the current stratum, or the text for the whole sample when strata exist but none is
// current. With no strata it stays empty and its part of the text is removed.
void AppendSampleInfo(std::string& title, const SampleDescription& sample)
{
    if (sample.resultKind == 15)
        return;
    ClearMessageArguments();
    if (!sample.currentStratum.empty())
        MessageArguments()[0] = sample.currentStratum;
    else if (sample.strataCount > 0)
        MessageArguments()[0] = LoadScreenString(8309);
    MessageArguments()[1] = std::to_string(sample.selectedCount);
    std::string part = LoadScreenString(8308);
    // This must come before the placeholders are filled, because it removes the first one and
    // moves the count into its argument.
    if (MessageArguments()[0].empty())
        DropEmptyNamePart(part);
    FillPlaceholders(part);
    title += part;
    if (!sample.filterOrMarks)
        return;
    // The second text counts its placeholders from the start again, so the name and count of the
    // first must not remain.
    ClearMessageArguments();
    MessageArguments()[0] = std::to_string(sample.passingCount);
    part = LoadScreenString(8301);
    FillPlaceholders(part);
    title += part;
}

void SetTitleWithSampleInfo(platform::HWND window, std::string title, const SampleDescription& sample)
{
    AppendSampleInfo(title, sample);
    platform::SetWindowText(window, title.c_str());
}

// The link is written on success alone; on false the caller's string keeps its value.
bool SafeLinkInText(const std::string& text, std::string* link)
{
    std::string found;
    bool isAddress = false;
    if (!FindLinkInText(text, &found, &isAddress))
        return false;
    *link = isAddress ? found : "http://" + found;
    return true;
}

// Also false when no LinkOpener service is installed.
bool OpenLinkInText(const std::string& text)
{
    std::string link;
    if (!SafeLinkInText(text, &link))
        return false;
    LinkOpener* opener = Service<LinkOpener>::Find();
    return opener != nullptr && opener->OpenLink(link);
}

void SubclassLinkEdit(platform::HWND dialog, int id)
{
    const platform::HWND edit = platform::GetDlgItem(dialog, id);
    // A second subclassing would store LinkEditProc as its own original procedure, and forwarding
    // a message would then call itself without end.
    if (edit == nullptr || LinkEditProcs().count(edit) != 0)
        return;
    SetEditReadOnly(dialog, id, true);
    const auto own = reinterpret_cast<platform::WNDPROC>(
        platform::SetWindowLongPtr(edit, platform::GWL_WNDPROC, reinterpret_cast<platform::LONG_PTR>(&LinkEditProc)));
    // Until this entry exists, LinkEditProc sends the messages it forwards to DefWindowProc.
    LinkEditProcs()[edit] = own;
}

} // namespace quorin
