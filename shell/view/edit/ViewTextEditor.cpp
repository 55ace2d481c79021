/*
 * Edits text in place through an edit control created as a child of the view's window. Open
 * replaces a control that is still there, GetText reads the live one and Close destroys it, so the
 * text must be read before closing. The handle is the shared state: null means no editor is open.
 */
#include "shell/view/edit/ViewTextEditor.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/view/View.h"

#include <vector>

ViewTextEditor::~ViewTextEditor() { Close(); }

bool ViewTextEditor::Open(const platform::Rect& rect, const Font&, int alignment, const String& text, int caret)
{
    Close();
    const platform::Rect device = view.LogicalToDevice(rect);
    // Any alignment other than 1 or 2 gives 0, which is left aligned.
    const platform::DWORD align = alignment == 1 ? 0x0001u : alignment == 2 ? 0x0002u : 0u; // ES_CENTER, ES_RIGHT
    edit = platform::CreateWindowEx(0, "Edit", text.GetText(),
                                    platform::WS_CHILD | platform::WS_VISIBLE | platform::ES_MULTILINE |
                                        platform::ES_AUTOVSCROLL | platform::ES_WANTRETURN | align,
                                    device.left, device.top, device.Width(), device.Height(), view.GetHandle(),
                                    reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(1)), nullptr, nullptr);
    if (!edit)
        return false;
    (void)platform::SendMessage(edit, platform::EM_SETSEL, static_cast<platform::WPARAM>(caret), caret);
    (void)platform::SetFocus(edit);
    return true;
}

String ViewTextEditor::GetText() const
{
    if (!edit)
        return String();
    // One extra byte holds the terminating null: five characters need a buffer of six.
    std::vector<char> buffer(static_cast<std::size_t>(platform::GetWindowTextLength(edit)) + 1);
    (void)platform::GetWindowText(edit, buffer.data(), static_cast<int>(buffer.size()));
    return String(buffer.data());
}

void ViewTextEditor::Close()
{
    if (!edit)
        return;
    (void)platform::DestroyWindow(edit);
    // A later Close, such as the destructor's, then returns at once.
    edit = nullptr;
}
