#pragma once

#include <memory>

#include "platform/gdi/Color.h"
#include "platform/win/Paint.h"

// Image lists: images of one size, cut from bitmap strips or given one by one,
// drawn by index. Images are held as 32-bit ARGB whatever colour flag the list
// was made with; a list with ILC_MASK keeps transparency (from a mask bitmap,
// a colour key or the image's own alpha), a list without it draws its images
// opaque unless it is ILC_COLOR32 and the image has alpha.
//
// Handles are checked: an unknown or destroyed handle gets a failure, never a
// crash. The caller owns a list until ImageList_Destroy; controls given one
// (LVM_SETIMAGELIST, TVM_SETIMAGELIST, TB_SETIMAGELIST) only use it.

namespace platform {

class Bitmap;

struct ImageListHandle;
using HIMAGELIST = ImageListHandle*;

// Sides from 1 to MaxImageSide pixels.
constexpr int MaxImageSide = 1024;

// Null when a side is out of range.
[[nodiscard]] HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
bool ImageList_Destroy(HIMAGELIST list);
// Adds the images of a strip (as many as the list's width fits in the
// bitmap's); a mask's white pixels are transparent. The index of the first
// image added, -1 when nothing was.
int ImageList_Add(HIMAGELIST list, const Bitmap* image, const Bitmap* mask);
// The same with the pixels of one colour transparent.
int ImageList_AddMasked(HIMAGELIST list, const Bitmap* image, ColorRef mask);
// Replaces image `index` (-1 appends) with an ARGB image, its alpha as its mask,
// scaled to the list's size if it differs. The index, or -1.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, const Bitmap* icon);
inline int ImageList_AddIcon(HIMAGELIST list, const Bitmap* icon) { return ImageList_ReplaceIcon(list, -1, icon); }
// Removes image `index`, or all images for -1.
bool ImageList_Remove(HIMAGELIST list, int index);
inline bool ImageList_RemoveAll(HIMAGELIST list) { return ImageList_Remove(list, -1); }
int ImageList_GetImageCount(HIMAGELIST list);
bool ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Changes the size and removes every image.
bool ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);
// The colour ILD_NORMAL paints under transparent pixels; CLR_NONE (the
// default) leaves them. The previous colour.
ColorRef ImageList_SetBkColor(HIMAGELIST list, ColorRef color);
ColorRef ImageList_GetBkColor(HIMAGELIST list);
// A copy of image `index` as stored (transparent pixels with alpha 0); null when there is none.
std::shared_ptr<Bitmap> ImageList_GetImage(HIMAGELIST list, int index);

// ILD_NORMAL (the list's background colour under transparent pixels),
// ILD_TRANSPARENT, ILD_BLEND25 / ILD_FOCUS and ILD_BLEND50 / ILD_SELECTED
// (blended with the highlight colour), ILD_MASK (the mask only: black shape on white).
bool ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// The same with the part dx x dy of the image (0 = all of it), background
// and blend colours given (CLR_NONE, CLR_DEFAULT = the list's / the highlight).
bool ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, ColorRef background,
                      ColorRef foreground, UINT style);
// The image as disabled controls show it: its shape embossed in the 3-D
// highlight and shadow colours.
bool ImageList_DrawDisabled(HIMAGELIST list, int index, HDC dc, int x, int y);

} // namespace platform
