#pragma once

#include "core/text/String.h"
#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

namespace platform
{
class Bitmap;
}

// The thumbnails of a picture folder in a multi-column owner-drawn list box
// of 80-pixel cells: each item shows its file name at the bottom and its
// picture above it, reduced (never enlarged) and centred. Pictures load one
// at a time on a 100 ms timer of the owner window, the one drawn last first,
// and are kept at their reduced size once drawn.
class ImagesList
{
public:
    static constexpr int CellSize = 80;
    static constexpr int Margin = 5;
    static constexpr platform::UINT_PTR TimerId = 0x4A4C;
    static constexpr unsigned TimerDelay = 100;

    // The list box (multi-column, owner-drawn) and the window whose timer loads the pictures.
    void Attach(platform::HWND list, platform::HWND owner);
    // One item per picture file, named by the file without its folder.
    void SetPictures(const std::vector<String>& files);
    // Empty when no item is selected.
    String GetSelectedFile() const;

    // The owner's WM_DRAWITEM for the list.
    void DrawItem(platform::DeviceContext& dc, const platform::Rect& rect, int index, bool selected);
    // The owner's WM_TIMER with TimerId: loads the picture waiting longest.
    void OnTimer();

    // The rectangle an item's picture takes in its cell; empty before it is loaded.
    platform::Rect PictureRect(const platform::Rect& cell, int index, int textHeight) const;
    bool IsWaiting() const;

private:
    struct Media
    {
        String file;
        std::shared_ptr<platform::Bitmap> picture;
        bool loaded = false;
        unsigned long asked = 0; // when it was last drawn without its picture; 0: not waiting
    };

    void Redraw(int index) const;

    platform::HWND list = nullptr;
    platform::HWND owner = nullptr;
    std::vector<Media> media;
    unsigned long clock = 0;
    bool timing = false;
};
