/*
 * Turns buttons of a dialog template into owner-drawn picture buttons that share one tooltip
 * window. Attach needs the dialog's controls to exist already, and each bound IconButton stays
 * alive in the list until the holder goes. The tooltip does not watch the buttons by itself, so
 * tips depend on the dialog passing its messages to RelayMouse.
 */
#include "dialogs/study/start/StudyIconButtons.h"

#include "platform/controls/bars/Tooltip.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/controls/IconButton.h"
#include "ui/window/Window.h"

StudyIconButtons::StudyIconButtons() = default;

StudyIconButtons::~StudyIconButtons()
{
    // The tooltip is owned by the dialog's window and Windows destroys it along with that window,
    // so the handle may already be dead here.
    if (tips != nullptr && platform::IsWindow(tips))
        (void)platform::DestroyWindow(tips);
}

bool StudyIconButtons::Attach(const Window& dialog, int control, unsigned icon, const String& tip)
{
    const platform::HWND item = dialog.GetItem(control).GetHandle();
    if (item == nullptr || Find(control) != nullptr)
        return false;
    // Only the button type bits are exchanged; the other style bits, such as visibility and tab
    // stop, stay as the template set them.
    const auto style = static_cast<platform::DWORD>(platform::GetWindowLong(item, platform::GWL_STYLE));
    (void)platform::SetWindowLong(item, platform::GWL_STYLE,
                                  static_cast<long>((style & ~platform::BS_TYPEMASK) | platform::BS_OWNERDRAW));
    auto button = std::make_unique<IconButton>();
    if (!button->SubclassWithIcon(control, icon, dialog.GetHandle()))
        return false;
    // Read before the button is moved into the list. A button without its picture is still bound
    // and can be found; only the return value tells.
    const bool pictured = button->GetImage() != nullptr;
    if (!tip.IsEmpty())
    {
        if (tips == nullptr)
            tips = platform::CreateWindowEx(0, platform::TooltipClassName, "", platform::WS_POPUP, 0, 0, 0, 0,
                                            dialog.GetHandle(), nullptr, nullptr, nullptr);
        if (tips != nullptr)
        {
            std::string text = tip.GetText();
            platform::TOOLINFO tool;
            tool.uFlags = platform::TTF_IDISHWND;
            tool.hwnd = dialog.GetHandle();
            // With TTF_IDISHWND the tool is identified by the button's own handle, so no rectangle
            // has to be given.
            tool.uId = reinterpret_cast<platform::UINT_PTR>(item);
            tool.lpszText = text.data();
            (void)platform::SendMessage(tips, platform::TTM_ADDTOOL, 0, reinterpret_cast<platform::LPARAM>(&tool));
        }
    }
    buttons.push_back({control, std::move(button), tip});
    return pictured;
}

const IconButton* StudyIconButtons::Find(int control) const
{
    for (const Bound& bound : buttons)
        if (bound.control == control)
            return bound.button.get();
    return nullptr;
}

String StudyIconButtons::GetTip(int control) const
{
    for (const Bound& bound : buttons)
        if (bound.control == control)
            return bound.tip;
    return String();
}

void StudyIconButtons::RelayMouse(const platform::MSG& message) const
{
    if (tips != nullptr && message.message >= platform::WM_MOUSEFIRST && message.message <= platform::WM_MOUSELAST)
        (void)platform::SendMessage(tips, platform::TTM_RELAYEVENT, 0,
                                    reinterpret_cast<platform::LPARAM>(&message));
}
