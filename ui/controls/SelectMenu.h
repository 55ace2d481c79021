#pragma once

#include "ui/window/DialogBases.h"

#include <memory>

namespace platform
{
class Bitmap;
}

class DC;

// A borderless popup that lays out owner-drawn items, follows the mouse with
// a hover frame and gives the item released on. The popup holds the mouse
// capture: a release outside every item closes it with no choice.
class SelectMenu : public Dialog
{
public:
    // Resource ids of the frame pictures drawn around the hovered item.
    static constexpr unsigned HoverFrameId = 32772;
    static constexpr unsigned PressedFrameId = 32761;

    SelectMenu();
    ~SelectMenu() override;

    // Runs the popup at (x, y) of the screen; the item chosen, or -1.
    int Pick(platform::HWND parent, int x, int y);

    // The rectangle of an item in the popup's client area; an empty one when
    // there is no such item (items are 0, 1, 2 ... up to the first empty one).
    virtual platform::Rect GetItemRect(int index) = 0;
    virtual void DrawItem(DC& dc, const platform::Rect& rect, int index) = 0;

    int GetHovered() const { return hovered; }
    bool IsPressed() const { return pressed; }

protected:
    bool OnInitDialog() override;
    bool OnPaint(platform::HDC dc, const platform::Rect& update) override;
    bool OnMouse(platform::UINT message, platform::UINT flags, platform::Point point) override;
    void OnDestroy() override;

private:
    void DrawFrame(DC& dc, const platform::Rect& item);
    void InvalidateItem(int index);
    int ItemAt(platform::Point point);

    int hovered = -1;
    bool pressed = false;
    int x = 0;
    int y = 0;
    std::shared_ptr<platform::Bitmap> hoverFrame;
    std::shared_ptr<platform::Bitmap> pressedFrame;
};
