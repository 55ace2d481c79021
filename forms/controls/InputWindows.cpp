/*
 * Creates the native edit, combo, list and date windows for entering answers and replaces their
 * window procedures, so that certain characters reach the parent window. The create functions
 * share one helper, which makes the window, sets its font and saves the procedure it replaces in a
 * variable per window class. The new procedures pass on through that variable whatever they do not
 * stop, so it has to be filled before they run.
 */
#include "forms/controls/InputWindows.h"

#include "core/text/String.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/draw/Font.h"
#include "ui/window/Window.h"

#include <vector>

namespace {

using namespace platform;

// The class procedure each subclass replaced (one per class: every window of a
// class starts with the class's procedure).
WNDPROC inputEditOriginal = nullptr;
WNDPROC inputComboOriginal = nullptr;
WNDPROC inputListOriginal = nullptr;
WNDPROC inputDateOriginal = nullptr;

LRESULT ForwardToParent(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // SendMessage returns only after the parent has handled the character, so the parent acts
    // before the box goes on.
    return SendMessage(GetParent(hwnd), WM_CHAR, wParam, lParam);
}

LRESULT InputEditBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Adding the flag to the control's own reply keeps its other flags. Without it, dialog key
    // handling would take Tab and Enter before they arrive as WM_CHAR.
    if (message == WM_GETDLGCODE)
        return CallWindowProc(inputEditOriginal, hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
    if (message == WM_CHAR)
    {
        // The style is read at each character; a box that takes Enter for a new line still gives
        // up Tab.
        const bool acceptsEnter = (static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & ES_WANTRETURN) != 0;
        if (wParam == 9 || (wParam == 13 && !acceptsEnter))
        {
            ForwardToParent(hwnd, wParam, lParam);
            return 0;
        }
    }
    return CallWindowProc(inputEditOriginal, hwnd, message, wParam, lParam);
}

bool IsChoiceStopCharacter(WPARAM wParam)
{
    const unsigned c = static_cast<unsigned>(wParam) & 0xFF;
    return c == 9 || c == 13 || c == 32 || (c >= '0' && c <= '9');
}

LRESULT ChoiceBoxProc(WNDPROC original, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return CallWindowProc(original, hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
    if (message == WM_CHAR)
    {
        ForwardToParent(hwnd, wParam, lParam);
        if (IsChoiceStopCharacter(wParam))
            return 0;
    }
    // Letters come through here after the parent has seen them, so both get them.
    return CallWindowProc(original, hwnd, message, wParam, lParam);
}

LRESULT InputComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ChoiceBoxProc(inputComboOriginal, hwnd, message, wParam, lParam);
}

LRESULT InputListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ChoiceBoxProc(inputListOriginal, hwnd, message, wParam, lParam);
}

LRESULT InputDateBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return CallWindowProc(inputDateOriginal, hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
    // Digits are not forwarded as in the choice boxes, since the picker edits the parts of its
    // date with them.
    if (message == WM_CHAR && (wParam == 9 || wParam == 13))
    {
        ForwardToParent(hwnd, wParam, lParam);
        return 0;
    }
    return CallWindowProc(inputDateOriginal, hwnd, message, wParam, lParam);
}

HWND CreateSubclassed(const char* className, HWND parent, DWORD style, const Rect& rect, int id, ::Font& font,
                      WNDPROC& original, WNDPROC procedure)
{
    // The window classes must be registered before CreateWindowEx can find them by name; if that
    // fails, the caller gets null, as it does when the window cannot be made.
    if (!RegisterStandardControls() || !RegisterDateTimePickerClass())
        return nullptr;
    HWND hwnd = CreateWindowEx(0, className, "", style, rect.left, rect.top, rect.Width(), rect.Height(), parent,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    if (!hwnd)
        return nullptr;
    Window(hwnd).SetFont(font);
    auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWL_WNDPROC));
    // Saving our own procedure as the original would make it call itself without end, so a window
    // that already has it is left alone.
    if (current != procedure)
    {
        // Saved before the switch, because from then on each message needs it.
        original = current;
        SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    }
    return hwnd;
}

} // namespace

HWND CreateInputEditBox(HWND parent, DWORD style, const Rect& rect, int id, ::Font& font)
{
    return CreateSubclassed("Edit", parent, style, rect, id, font, inputEditOriginal, InputEditBoxProc);
}

HWND CreateInputComboBox(HWND parent, DWORD style, const Rect& rect, int id, ::Font& font)
{
    return CreateSubclassed("ComboBox", parent, style, rect, id, font, inputComboOriginal, InputComboBoxProc);
}

HWND CreateInputListBox(HWND parent, DWORD style, const Rect& rect, int id, ::Font& font)
{
    return CreateSubclassed("ListBox", parent, style, rect, id, font, inputListOriginal, InputListBoxProc);
}

HWND CreateInputDateBox(HWND parent, DWORD style, const Rect& rect, int id, ::Font& font)
{
    return CreateSubclassed(DateTimePickerClassName, parent, style, rect, id, font, inputDateOriginal,
                            InputDateBoxProc);
}

String GetInputWindowText(HWND hwnd)
{
    const int length = GetWindowTextLength(hwnd);
    // One byte more than the text for the closing zero: 5 for "12.5". The string's length is then
    // counted up to that zero, as Windows may report a length larger than the real text.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowText(hwnd, buffer.data(), length + 1);
    return String::FromBytes(buffer.data(), static_cast<int>(std::char_traits<char>::length(buffer.data())));
}
