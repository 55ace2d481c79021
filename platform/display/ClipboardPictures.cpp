/*
 * Stores encoded pictures as private clipboard formats named by their image type, so one picture
 * per type is held and a new one replaces the old.
 */
#include "platform/display/ClipboardPictures.h"

#include "platform/display/Clipboard.h"

namespace platform
{

const char* ClipboardPictureTarget(ClipboardPicture format)
{
    return format == ClipboardPicture::Png ? "image/png" : "image/bmp";
}

bool SetClipboardPicture(ClipboardPicture format, std::string_view bytes)
{
    return Clipboard::SetPrivate(ClipboardPictureTarget(format), bytes);
}

bool GetClipboardPicture(ClipboardPicture format, std::string* bytes)
{
    return Clipboard::GetPrivate(ClipboardPictureTarget(format), bytes);
}

} // namespace platform
