#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"
#include "ui/draw/Font.h"

#include <vector>

// The operations the program's dialogs use on themselves and on their
// controls by control id. A Window owns nothing: temporary ones are made
// freely around a handle. On a null handle (a control id that does not
// exist) every operation does nothing and reads as empty.
class Window
{
public:
    Window() = default;
    explicit Window(platform::HWND handle) : handle(handle) {}
    virtual ~Window() = default;
    Window(const Window&) = default;
    Window& operator=(const Window&) = default;

    // Translates the window's text and its descendants' into the interface
    // language, widening labels, check boxes and radio buttons whose text grew.
    virtual void Translate();

    void SetHandle(platform::HWND newHandle) { handle = newHandle; }
    platform::HWND GetHandle() const { return handle; }

    // Set while the program itself fills the controls: change handlers return at once.
    void BeginUpdate() { updating = true; }
    void EndUpdate() { updating = false; }
    bool IsUpdating() const { return updating; }

    String GetText() const;
    // Only when the text differs byte for byte (no flicker).
    void SetText(const String& text) const;
    void Show(bool show) const;
    // WM_SETFONT without redraw. The font stays acquired and the window keeps
    // the platform font alive, so its handle stays valid even after the Font
    // is changed or destroyed.
    void SetFont(Font& font) const;
    // The window's font (an empty description when it has none).
    Font GetFont() const;
    platform::Rect GetWindowRect() const;
    platform::Rect GetClientRect() const;
    // The window's rectangle in its parent's client coordinates.
    platform::Rect GetRectInParent() const;
    void Move(const platform::Rect& rect) const;
    platform::Point GetCursorClientPos() const;
    // Appends each direct child, first to last.
    void GetChildWindows(std::vector<platform::HWND>& children) const;

    Window GetItem(int id) const;
    String GetItemText(int id) const;
    void SetItemText(int id, const String& text) const;
    void EnableItem(int id, bool enable) const;
    void ShowItem(int id, bool show) const;
    void FocusItem(int id) const;
    // In this window's client coordinates.
    platform::Rect GetItemRect(int id) const;
    void MoveItem(int id, const platform::Rect& rect) const;
    void InvalidateItem(int id, bool erase) const;
    Font GetItemFont(int id) const;
    void SetItemFont(int id, Font& font) const;

    bool IsItemChecked(int id) const;
    // 0, 1 or 2 (indeterminate).
    int GetCheckState(int id) const;
    void CheckItem(int id, bool check) const;
    // State 2 makes a two-state check box an automatic three-state one first.
    void SetCheckState(int id, int state) const;
    void CheckRadio(int firstId, int lastId, int checkedId) const;
    // The first checked id of the range, -1 when none.
    int GetCheckedButton(int firstId, int lastId) const;
    int GetComboSelection(int id) const;
    void SetComboSelection(int id, int index) const;
    int GetListSelection(int id) const;
    void SetListSelection(int id, int index) const;

    // The clipboard for this window: a text as Unicode text, an HTML fragment
    // as HTML and as the "HTML Format" block. False when the clipboard refused.
    bool CopyTextToClipboard(const String& text, bool emptyFirst) const;
    bool CopyHtmlToClipboard(const String& fragment, bool emptyFirst) const;

protected:
    // Widens this control after its text became r percent as wide.
    void Widen(int ratio) const;

private:
    platform::HWND handle = nullptr;
    bool updating = false;
};

// The process-wide Window on the desktop (bound on first use).
Window& DesktopWindow();

// The width of a text in the interface font ("MS Sans Serif" 8 points).
int MeasureInterfaceTextWidth(const String& text);
