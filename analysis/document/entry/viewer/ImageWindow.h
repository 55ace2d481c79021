#pragma once

#include "analysis/document/entry/viewer/ObservationViewer.h"
#include "platform/win/WinTypes.h"

#include <string>

// The "dib" window of the observation viewer and the entry window: one
// observation's picture, fitted to the window or at its natural size (a
// double-click switches), or the message that says why there is none.
namespace quorin
{

// Hides the placeholder control and makes a visible "dib" window on its
// rectangle; null when the class cannot be registered.
platform::HWND CreateImageWindow(platform::HWND dialog, int placeholder);
// The state's picture in the window, or its status message. BMP, PNG,
// JPEG, GIF and TIFF files are pictures: anything else sets the status to
// ImageUnreadable.
void LoadImageIntoWindow(platform::HWND window, ViewerState& state);
// The named picture file in the window, fitted; false (the window then says
// so) when it is missing or not a picture.
bool ShowImageFile(platform::HWND window, const std::string& path);

// What a "dib" window holds: the picture's size (0 without one) and the
// message drawn in its place.
struct ImageWindowContent
{
    int width = 0;
    int height = 0;
    std::string status;
};
ImageWindowContent GetImageWindowContent(platform::HWND window);

} // namespace quorin
