/*
 * Shows picture files as thumbnails in an owner-drawn list box and loads them lazily, so that
 * filling the list reads no picture. SetPictures records the files, DrawItem paints a cell and
 * stamps it as waiting when its picture has not been tried yet, and OnTimer loads one waiting
 * picture per tick and invalidates its cell, which brings control back to DrawItem. The position
 * in the media vector serves as the list box index throughout. Attach has to come first, since the
 * other calls use its two windows.
 */
#include "dialogs/study/insertion/ImagesList.h"

#include "core/io/FileSystem.h"
#include "dialogs/study/insertion/SelectMenuIcon.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"

#include <filesystem>

namespace {

constexpr platform::ColorRef White = 0xFFFFFF;

std::string FileNameOf(const String& file)
{
    return std::filesystem::path(ToNativePath(file)).filename().string();
}

// The picture redrawn on white at the size it is shown at.
std::shared_ptr<platform::Bitmap> Reduced(const platform::Bitmap& picture, int width, int height)
{
    DC dc(width, height);
    dc.FillRectangle({0, 0, width, height}, static_cast<int>(White));
    dc.DrawImageRect(picture, {0, 0, width, height});
    return dc.GetBitmap();
}

} // namespace

void ImagesList::Attach(platform::HWND listWindow, platform::HWND ownerWindow)
{
    list = listWindow;
    owner = ownerWindow;
    (void)platform::SendMessage(list, platform::LB_SETCOLUMNWIDTH, CellSize, 0);
    (void)platform::SendMessage(list, platform::LB_SETITEMHEIGHT, 0, CellSize);
}

void ImagesList::SetPictures(const std::vector<String>& files)
{
    // Emptying the vector also drops the waiting requests; a timer still running finds none at its
    // next tick and stops itself.
    media.clear();
    (void)platform::SendMessage(list, platform::LB_RESETCONTENT, 0, 0);
    for (const String& file : files)
    {
        // The entry goes in before its string, so a draw set off by the insertion already finds it
        // at that index.
        media.push_back({file, nullptr, false, 0});
        const std::string name = FileNameOf(file);
        (void)platform::SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(name.c_str()));
    }
}

String ImagesList::GetSelectedFile() const
{
    const auto line = static_cast<int>(platform::SendMessage(list, platform::LB_GETCURSEL, 0, 0));
    // The list box answers -1 when nothing is selected, which the range test turns into an empty
    // name.
    return line >= 0 && line < static_cast<int>(media.size()) ? media[static_cast<std::size_t>(line)].file : String();
}

platform::Rect ImagesList::PictureRect(const platform::Rect& cell, int index, int textHeight) const
{
    if (index < 0 || index >= static_cast<int>(media.size()) || !media[static_cast<std::size_t>(index)].picture)
        return {};
    const platform::Bitmap& picture = *media[static_cast<std::size_t>(index)].picture;
    // With an 80 by 80 cell at the origin and text 13 high, the area is (5, 5, 75, 62): the bottom
    // 18 pixels stay free for the name.
    const platform::Rect area{cell.left + Margin, cell.top + Margin, cell.right - Margin,
                              cell.bottom - (textHeight + Margin)};
    return FitPicture(area, picture.Width(), picture.Height());
}

void ImagesList::DrawItem(platform::DeviceContext& dc, const platform::Rect& rect, int index, bool selected)
{
    dc.FillRect(rect, selected ? platform::GetSysColor(platform::COLOR_HIGHLIGHT) : White);
    // The background is already painted here, so an index without an entry leaves a plain cell.
    if (index < 0 || index >= static_cast<int>(media.size()))
        return;
    Media& item = media[static_cast<std::size_t>(index)];
    const int textHeight = dc.GetTextMetrics().height;
    platform::Rect band{rect.left, rect.bottom - (textHeight + Margin), rect.right, rect.bottom};
    (void)dc.SetBkMode(platform::TRANSPARENT);
    (void)dc.SetTextColor(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT));
    (void)dc.DrawText(FileNameOf(item.file), band,
                      platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX |
                          platform::DT_END_ELLIPSIS);
    if (!item.loaded)
    {
        // A waiting item drawn again gets a newer stamp and so moves ahead of the others. If
        // SetTimer fails, timing stays false and the next such draw tries again.
        item.asked = ++clock;
        if (!timing)
            timing = platform::SetTimer(owner, TimerId, TimerDelay, nullptr) != 0;
        return;
    }
    const platform::Rect shown = PictureRect(rect, index, textHeight);
    // Also reached when loading gave no picture: the cell then shows the name alone.
    if (shown.IsEmpty())
        return;
    // Drawn from then on at the size of its cell.
    if (item.picture->Width() != shown.Width() || item.picture->Height() != shown.Height())
        if (std::shared_ptr<platform::Bitmap> small = Reduced(*item.picture, shown.Width(), shown.Height()))
            item.picture = std::move(small);
    dc.DrawBitmap(*item.picture, shown);
}

void ImagesList::OnTimer()
{
    Media* latest = nullptr;
    int index = -1;
    // The highest stamp wins: with 3, 7 and 5 the second item is loaded.
    for (std::size_t i = 0; i < media.size(); ++i)
        if (media[i].asked != 0 && (latest == nullptr || media[i].asked > latest->asked))
        {
            latest = &media[i];
            index = static_cast<int>(i);
        }
    if (latest == nullptr)
    {
        (void)platform::KillTimer(owner, TimerId);
        // Lets the next draw of an unloaded item start the timer again.
        timing = false;
        return;
    }
    latest->picture = LoadImageFile(ToNativePath(latest->file));
    // Set even when no picture came back, otherwise the redraw would queue the same file again and
    // again.
    latest->loaded = true;
    latest->asked = 0;
    Redraw(index);
}

bool ImagesList::IsWaiting() const
{
    for (const Media& item : media)
        if (item.asked != 0)
            return true;
    return false;
}

// No background erase is asked for, because DrawItem fills the whole cell itself.
void ImagesList::Redraw(int index) const
{
    platform::Rect cell;
    if (platform::SendMessage(list, platform::LB_GETITEMRECT, static_cast<platform::WPARAM>(index),
                              reinterpret_cast<platform::LPARAM>(&cell)) == 1)
        (void)platform::InvalidateRect(list, &cell, false);
}
