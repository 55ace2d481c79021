/*
 * Fills two combo boxes with the face and size of the selected text. ToolBar::Create calls back
 * into CreateControl for each command, which makes the boxes and keeps their handles, so the font
 * controls can be attached only after it returns. From then on Update copies the selection's
 * common format into them and shows it.
 */
#include "shell/bars/FormatBar.h"

#include "platform/controls/bars/CommandBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/frame/DesktopContext.h"

namespace
{

// Shown disabled when the list is short, as the combo box style asks.
constexpr platform::DWORD FormatBarNoScrollStyle = 0x0800;

} // namespace

bool FormatBar::Create(platform::CommandBars& commandBars, const String& title, const std::vector<int>& ids,
                       const ToolBar* beside)
{
    if (!ToolBar::Create(commandBars, title, ids, beside))
        return false;
    if (faceBox != nullptr && sizeBox != nullptr)
        fonts.Attach(faceBox, sizeBox, commandBars.GetFrame(), 0, 0, 0, 0, 0, 0, 0, 0);
    return true;
}

bool FormatBar::CreateControl(int command, platform::HWND& control)
{
    using namespace platform;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST | FormatBarNoScrollStyle;
    int width = 0;
    if (command == FaceCommand)
    {
        style |= CBS_SORT | CBS_AUTOHSCROLL;
        width = FontHeight * 10;
    }
    else if (command == SizeCommand)
        width = FontHeight * 7 / 2;
    else
        return false;
    // The bar's own window already exists here, as the base adds it before asking for controls.
    // The height, 13 * 20 = 260 pixels, is that of the dropped list.
    control = CreateWindowEx(0, "ComboBox", "", style, 0, 0, width, FontHeight * 20, GetCommandBar(),
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(command)), nullptr, nullptr);
    if (control == nullptr)
        return false;
    (command == FaceCommand ? faceBox : sizeBox) = control;
    return true;
}

void FormatBar::Update(const DesktopContext& context)
{
    if (!IsWanted() || !context.HasActiveSheet() || faceBox == nullptr)
        return;
    fonts.GetValues() = context.GetCommonTextFormat();
    fonts.Show();
}
