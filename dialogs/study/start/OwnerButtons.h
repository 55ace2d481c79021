#pragma once

#include "core/text/String.h"
#include "platform/framework/WindowBase.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/draw/Font.h"

#include <memory>

namespace platform
{
class Bitmap;
}

class DC;

// The link-like buttons of the start screen and the stage dialog: push
// buttons of a template, drawn by the program. An owner button tracks the
// mouse (hover state, hand cursor) and erases nothing, so that the dialog's
// painted background shows around its text.
class OwnerButton : public platform::WindowBase, public OwnerDrawn
{
public:
    // Binds the parent's button of that id and gives it the owner-drawn style.
    [[nodiscard]] bool Subclass(int controlId, platform::HWND parent);
    bool IsMouseInside() const { return mouseInside; }

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    // Invalidates the button's place in its parent without erasing.
    void RedrawInParent() const;

private:
    bool mouseInside = false;
};

// The button's text in its normal, hover or pressed colour (0x00BBGGRR);
// a double click is sent to the parent as the notification 5.
class TextButton : public OwnerButton
{
public:
    static constexpr unsigned DoubleClickCode = 5;

    int normalColor = 0x00006E;  // RGB(110, 0, 0)
    int hoverColor = 0x0066FF;   // RGB(255, 102, 0)
    int pressedColor = 0xB45000; // RGB(0, 80, 180)
    Font font{String("MS Sans Serif"), 8, 0};

    void DrawItem(const platform::DRAWITEMSTRUCT& item) override;
    // The colour the text takes in that state.
    int TextColor(bool disabled, bool pressed) const;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void DrawLines(DC& dc, const platform::Rect& area, int color);
};

// A bullet picture at the left (the hover one under the mouse), then the text.
class BulletButton : public TextButton
{
public:
    static constexpr unsigned NormalBullet = 32757;
    static constexpr unsigned HoverBullet = 32759;

    void DrawItem(const platform::DRAWITEMSTRUCT& item) override;
    // The two pictures, loaded once for every bullet button (null when missing).
    static const std::shared_ptr<platform::Bitmap>& Bullet(bool hover);
};

// The text centred in black on a picture, whose near-white pixels are left
// out so that the parent's background shows through; the same look whatever
// the mouse or the pressed state.
class SmartButton : public OwnerButton
{
public:
    static constexpr unsigned BackgroundPicture = 32763;
    // The lightest red, green and blue that are still drawn are below this.
    static constexpr int SeeThrough = 222;

    SmartButton();
    ~SmartButton() override;

    Font font{String("MS Sans Serif"), 8, 0};

    void DrawItem(const platform::DRAWITEMSTRUCT& item) override;
    // Draws the button with that text into the rectangle of the target.
    void Paint(DC& target, const platform::Rect& rect, const String& text);

private:
    std::shared_ptr<platform::Bitmap> background;
};
