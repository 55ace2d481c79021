/*
 * Builds the in-memory templates of framed popup dialogs and can run one modally. Both public
 * builders go through FramedTemplate, which keeps a pointer to the caller's items instead of
 * copying them, so the array behind the span must live until the dialog has ended.
 */
#include "platform/controls/dialogs/DialogTemplateBuilder.h"

#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"

namespace platform {

namespace {

constexpr DWORD FrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

DialogTemplate FramedTemplate(DWORD style, short cx, short cy, std::span<const DialogItemTemplate> items)
{
    DialogTemplate dialog;
    dialog.style = FrameStyle | style;
    dialog.cx = cx;
    dialog.cy = cy;
    dialog.items = items.data();
    dialog.itemCount = static_cast<int>(items.size());
    return dialog;
}

} // namespace

DialogTemplate PlacedDialogTemplate(const char* caption, short cx, short cy, std::span<const DialogItemTemplate> items)
{
    DialogTemplate dialog = FramedTemplate(WS_VISIBLE, cx, cy, items);
    dialog.x = 20;
    dialog.y = 20;
    dialog.caption = caption;
    return dialog;
}

DialogTemplate CenteredDialogTemplate(short cx, short cy, std::span<const DialogItemTemplate> items)
{
    // No WS_VISIBLE here, unlike the placed dialog, so WM_INITDIALOG can fill the controls before
    // the window is seen.
    DialogTemplate dialog = FramedTemplate(DS_CENTER, cx, cy, items);
    dialog.utf8 = true;
    return dialog;
}

bool RunPlacedDialog(HWND owner, const char* caption, short cx, short cy, std::span<const DialogItemTemplate> items,
                     DLGPROC proc, void* state)
{
    const DialogTemplate dialog = PlacedDialogTemplate(caption, cx, cy, items);
    // A cancel and a dialog that could not be created both come back as false.
    return DialogBoxIndirectParam(nullptr, &dialog, owner, proc, reinterpret_cast<LPARAM>(state)) == IDOK;
}

} // namespace platform
