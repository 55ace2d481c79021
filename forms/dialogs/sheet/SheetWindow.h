#pragma once

#include "forms/dialogs/sheet/SheetScrolling.h"
#include "platform/framework/WindowBase.h"
#include "ui/window/Window.h"

#include <memory>

class DC;
class Sheet;
struct ViewSkin;
namespace platform
{
class Bitmap;
}

// What the sheet window asks of the dialog that owns it: the mouse, the keys
// and the cursor questions in sheet coordinates, the overlay it paints and
// the observation and page shown. The sheet dialogs implement it.
class SheetWindowOwner
{
public:
    virtual ~SheetWindowOwner() = default;
    virtual void OnSheetClick(platform::Point point) = 0;
    virtual void OnSheetContextMenu(platform::Point point) = 0;
    virtual platform::HCURSOR GetCursorAt(platform::Point point) = 0;
    virtual void OnSheetChar(unsigned character) = 0;
    // A key without a character (the arrows); true when it was used.
    virtual bool OnSheetKey(unsigned) { return false; }
    virtual void PaintOverlay(DC& dc) = 0;
    virtual int GetCurrentObservation() const = 0;
    virtual int GetCurrentPage() const = 0;
};

// The child window (control 3) of a sheet dialog: paints the dialog's page of
// its sheet through one off-screen bitmap, scrolls it and hands clicks, keys
// and cursor questions to its owner. No data-entry logic of its own.
class SheetWindow : public platform::WindowBase, public Window
{
public:
    SheetWindow();
    ~SheetWindow() override;
    using Window::GetClientRect;
    using Window::GetHandle;

    // A visible child with both scroll bars over rect; the owner is the parent's object.
    [[nodiscard]] bool Create(platform::HWND parent, const platform::Rect& rect, SheetWindowOwner& owner);
    void SetSheet(Sheet* shown) { sheet = shown; }
    Sheet* GetSheet() const { return sheet; }
    // The skin's top band moves the page down; its background is tiled behind.
    void SetSkin(std::shared_ptr<const ViewSkin> shownSkin);

    platform::Point ClientToSheet(platform::Point point) const;
    // The sheet point at the client's top left (the shown page's top included):
    // what a child window over a sheet rectangle is offset by.
    platform::Point GetSheetOrigin() const { return ClientToSheet({0, 0}); }
    // The scroll ranges and steps from the client size and the first page.
    void UpdateScrolling();
    void ScrollTo(int x, int y);
    // Centres a sheet rectangle that is not wholly visible.
    void EnsureVisible(const platform::Rect& rect);
    const SheetScrolling& GetScrolling() const { return scrolling; }

    // The client area as painted: the page of the owner's observation, the
    // overlay and the current question's focus frame.
    std::shared_ptr<platform::Bitmap> PaintBitmap();
    // The same drawing into any context the size of the client.
    void PaintInto(DC& dc);

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    bool OnPaint(platform::HDC dc, const platform::Rect& rect) override;
    bool OnEraseBackground(platform::HDC) override { return true; }
    bool OnMouse(platform::UINT message, platform::UINT flags, platform::Point point) override;
    bool OnContextMenu(platform::HWND window, platform::Point screen) override;
    bool OnSetCursor(platform::HWND window, platform::UINT hitTest, platform::UINT message) override;
    bool OnChar(platform::UINT character, platform::UINT repeat, platform::UINT flags) override;
    bool OnKeyDown(platform::UINT key, platform::UINT repeat, platform::UINT flags) override;
    bool OnScroll(platform::UINT message, platform::UINT code, int thumb, platform::HWND bar) override;
    void OnSize(platform::UINT type, int width, int height) override;

private:
    int GetPageTop() const;
    void TileSkinBackground(DC& dc, const platform::Rect& visible);
    void ApplyScroll(int dx, int dy);

    Sheet* sheet = nullptr;
    SheetWindowOwner* owner = nullptr;
    std::shared_ptr<const ViewSkin> skin;
    SheetScrolling scrolling;
};
