#pragma once

#include <string>
#include <string_view>

// Pictures on the clipboard, as encoded files: a PNG or a BMP image. They
// are kept beside the other formats of the current clipboard session and
// offered to other programs under their image types.
namespace platform
{

enum class ClipboardPicture
{
    Png,
    Bmp,
};

// Adds the picture to what the clipboard holds.
[[nodiscard]] bool SetClipboardPicture(ClipboardPicture format, std::string_view bytes);
// False when the clipboard holds no picture in the format.
bool GetClipboardPicture(ClipboardPicture format, std::string* bytes);
// The name of the format among the clipboard's targets ("image/png", "image/bmp").
const char* ClipboardPictureTarget(ClipboardPicture format);

} // namespace platform
