/*
 * Converts text between the cells' UTF-8 and the window's encoding, and packs the result of an
 * edit into the WM_NOTIFY record the grid reads.
 */
#include "ui/grid/GridEditorSupport.h"

#include "ui/grid/GridDefines.h"

#include "core/text/String.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;

std::string ToWindowText(const std::string& utf8)
{
    return String(utf8.c_str()).FromUTF8().GetText();
}

std::string FromWindowText(const std::string& text)
{
    return String(text.c_str()).ToUTF8().GetText();
}

bool IsLeavingKey(WPARAM key)
{
    // Home and End lie between the two key groups and stay with the editor.
    return key == VK_PRIOR || key == VK_NEXT || (key >= VK_LEFT && key <= VK_DOWN);
}

void SendEndEditNotice(HWND editor, int row, int column, int lastKey, const std::string& windowText)
{
    GridDispInfo info;
    info.hdr.hwndFrom = editor;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(editor));
    info.hdr.code = static_cast<UINT>(GRIDN_ENDEDIT);
    info.row = row;
    info.column = column;
    info.mask = 5;
    info.data = lastKey;
    info.text = FromWindowText(windowText);
    HWND owner = GetWindow(editor, GW_OWNER);
    if (!owner)
        owner = GetParent(editor);
    // Sent, not posted: info lives on this stack frame and is gone once the function returns.
    if (owner && IsWindow(owner))
        SendMessage(owner, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}
