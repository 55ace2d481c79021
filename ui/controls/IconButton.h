#pragma once

#include "core/text/Variant.h"
#include "platform/framework/WindowBase.h"
#include "ui/controls/OwnerDrawReflector.h"

#include <memory>

namespace platform
{
class Bitmap;
}

class DC;

// An owner-drawn push button that shows a picture, lights up while the mouse
// is over it and can stay pressed (down). It binds to a dialog's button by id;
// the button must have BS_OWNERDRAW.
class IconButton : public platform::WindowBase, public OwnerDrawn
{
public:
    IconButton();
    ~IconButton() override;

    // Binds the parent's button of that id; false when there is none or it is bound already.
    [[nodiscard]] bool Attach(int controlId, platform::HWND parent);
    // The same, with the icon resource's 32 x 32 picture, owned by the button.
    [[nodiscard]] bool SubclassWithIcon(int controlId, unsigned iconId, platform::HWND parent);
    // A plain push button of a template made this picture button: drawn by
    // its owner from now on, its caption kept for the keyboard and the help.
    [[nodiscard]] bool ReplaceWithIcon(int controlId, unsigned iconId, platform::HWND parent);

    // The picture is the caller's (not owned); null shows none.
    void SetImage(std::shared_ptr<platform::Bitmap> picture);
    const std::shared_ptr<platform::Bitmap>& GetImage() const { return picture; }
    void SetDown(bool down);
    bool IsDown() const { return down; }
    bool IsHot() const { return hot; }
    // 0x00BBGGRR background; -1 is the default grey.
    void SetButtonColor(int color);
    int GetButtonColor() const { return color; }
    // A value the owner keeps with the button; never drawn.
    Variant& GetValue() { return value; }

    // Invalidates the button's place in its parent and the button itself.
    void Redraw();
    void DrawItem(const platform::DRAWITEMSTRUCT& item) override;

    // Where a picture of that size goes in an item rectangle: 2 pixels in from
    // each side, shrunk to fit keeping its proportions, centred.
    static platform::Rect PictureRect(const platform::Rect& item, int width, int height, bool selected);

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    // The item less 2 on each side.
    static platform::Rect PictureArea(const platform::Rect& item);

private:
    void DrawPicture(DC& dc, const platform::Rect& item, bool selected, bool disabled);

    std::shared_ptr<platform::Bitmap> picture;
    bool hot = false;
    int color = -1;
    Variant value;
    bool down = false;
    bool ownsPicture = false;
};
