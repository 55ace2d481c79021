/*
 * Gives the controls their shared plumbing: style access, notifications to the parent, fonts,
 * device contexts, class registration and text comparison. ClientDC and PaintScope tie a context
 * to a scope, so each must be tested before use and is given back when it ends.
 */
#include "platform/controls/ControlSupport.h"

#include <cctype>

#include "platform/gdi/DeviceContext.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"

namespace platform::controls {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, true); }

void NotifyParent(HWND hwnd, unsigned code)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID(hwnd)), code),
                reinterpret_cast<LPARAM>(hwnd));
}

// Waits for the parent and returns its answer, so the record may live on the caller's stack.
LRESULT SendNotify(HWND hwnd, NMHDR& header, int code)
{
    header.hwndFrom = hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header.code = static_cast<UINT>(code);
    HWND parent = GetParent(hwnd);
    return parent ? SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

// The returned handle has a deleter that does nothing, so dropping it never frees the font.
FontHandle ControlFont(HWND hwnd)
{
    auto font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    if (!font)
        font = GetUIFont();
    // The sender of WM_SETFONT keeps the font alive.
    return FontHandle(font, [](const Font*) {});
}

ClientDC::ClientDC(HWND hwnd) : hwnd(hwnd), dc(GetDC(hwnd))
{
    if (dc)
        dc->SelectFont(ControlFont(hwnd));
}

ClientDC::~ClientDC()
{
    if (dc)
        ReleaseDC(hwnd, dc);
}

// Relies on paint being declared before dc in the class: BeginPaint fills it while dc is being
// initialised.
PaintScope::PaintScope(HWND hwnd) : hwnd(hwnd), dc(BeginPaint(hwnd, &paint))
{
    if (dc)
        GetClientRect(hwnd, &client);
}

PaintScope::~PaintScope()
{
    if (dc)
        EndPaint(hwnd, &paint);
}

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool ControlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// A name already registered counts as success only with the same procedure, so repeated calls are
// harmless.
bool RegisterControlClass(const char* name, WNDPROC proc, UINT style)
{
    WNDCLASS existing;
    if (GetClassInfo(name, &existing))
        return existing.lpfnWndProc == proc;
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    // Room for the one pointer that StateOf reads.
    wc.cbWndExtra = static_cast<int>(sizeof(void*));
    wc.lpszClassName = name;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    return RegisterClass(wc) != 0;
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        // The cast matters because tolower is undefined for negative values, which bytes above 127
        // may be as plain char.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

} // namespace platform::controls
