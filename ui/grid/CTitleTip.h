#pragma once

#include "platform/framework/WindowBase.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Geometry.h"

#include <string>

// The small pop-up showing the whole text of a cell too narrow for it, while
// the mouse rests on the cell. It takes the mouse capture while shown and
// hides on the first key, click or move out of its hover rectangle, handing
// that input on to the window under the mouse.
class CTitleTip : public platform::WindowBase
{
public:
    CTitleTip();
    ~CTitleTip() override;

    // Makes the (hidden) pop-up window once; false when its class or window cannot be made.
    [[nodiscard]] virtual bool Create(platform::HWND parent);
    // Shows text over titleRect (the parent's client coordinates) when it is wider than that;
    // the tip stays while the mouse is in hoverRect (titleRect when empty). Null font: the parent's.
    void Show(platform::Rect titleRect, const std::string& text, int xOffset, platform::Rect hoverRect,
              const platform::LogFont* font, platform::ColorRef textColour, platform::ColorRef backColour);
    void Hide();
    bool IsShown() const;
    // The text shown by the last Show that opened the tip.
    const std::string& GetShownText() const { return text; }

    bool PreTranslateMessage(platform::MSG& msg) override;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    static bool RegisterTipClass();
    void OnPaintMessage();
    void PassMouseMove(platform::WPARAM flags, platform::Point screen);
    void PassButton(platform::UINT message, platform::WPARAM flags, platform::Point screen);
    platform::HWND TargetAt(platform::Point screen) const;

    platform::HWND parent = nullptr; // the grid, not owned
    platform::Rect hoverRect;        // in screen coordinates
    unsigned long lastLeftButton = static_cast<unsigned long>(-1);
    unsigned doubleClickTime;
    bool created = false;
    // What the tip draws.
    std::string text;
    platform::FontHandle font;
    platform::ColorRef textColour = 0;
    platform::ColorRef backColour = 0;
};
