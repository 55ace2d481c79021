#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

// The text colour a window gives its static child when that paints, as
// WM_CTLCOLORSTATIC sets it (WM_CTLCOLOREDIT for an edit child);
// StaticColourUntouched when the window leaves the child its system colours.
inline constexpr platform::ColorRef StaticColourUntouched = 0xFFFFFFFF;

inline platform::ColorRef StaticTextColour(platform::HWND parent, platform::HWND control,
                                           platform::UINT message = platform::WM_CTLCOLORSTATIC)
{
    auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(2, 2));
    dc->SetTextColor(0x000000);
    const platform::LRESULT coloured = platform::SendMessage(parent, message,
                                                             reinterpret_cast<platform::WPARAM>(dc.get()),
                                                             reinterpret_cast<platform::LPARAM>(control));
    return coloured ? dc->GetTextColor() : StaticColourUntouched;
}
