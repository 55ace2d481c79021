/*
 * Lays out and draws a pop-up grid of pictures and builds the lists it shows. The builders take
 * the catalogue's pictures, drop entries without one and number the rows; SelectMenuIcon turns row
 * and position into cells, which DrawItem fills through FitPicture. ShowAndChoose opens the menu
 * with Pick and copies out the item at the index returned. The cell size comes from the first
 * item, so without an image there GetItemRect gives empty rectangles.
 */
#include "dialogs/study/insertion/SelectMenuIcon.h"

#include "platform/image/Bitmap.h"
#include "shell/settings/Setup.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"
#include "ui/draw/DC.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The margin is twice the inset: a cell shrunk by 2 on each side is exactly the first picture's
// size, so that picture is drawn unscaled.
constexpr int CellMargin = 4;
constexpr int PictureInset = 2;

} // namespace

platform::Rect FitPicture(const platform::Rect& area, int width, int height)
{
    if (width <= 0 || height <= 0 || area.Width() <= 0 || area.Height() <= 0)
        return {};
    // A 200 x 100 picture in a 50 x 50 area at 0,0 gets the scale 0.25 and is shown as 50 x 25,
    // with its top at 12.
    const double scale = std::min({static_cast<double>(area.Width()) / width,
                                   static_cast<double>(area.Height()) / height, 1.0});
    const int shownWidth = static_cast<int>(width * scale);
    const int shownHeight = static_cast<int>(height * scale);
    const int left = area.left + (area.Width() - shownWidth) / 2;
    const int top = area.top + (area.Height() - shownHeight) / 2;
    return {left, top, left + shownWidth, top + shownHeight};
}

SelectMenuIcon::SelectMenuIcon(std::vector<Item> items) : items(std::move(items)) {}

platform::Rect SelectMenuIcon::GetItemRect(int index)
{
    if (index < 0 || index >= static_cast<int>(items.size()) || !items.front().image)
        return {};
    const int cellWidth = items.front().image->Width() + CellMargin;
    const int cellHeight = items.front().image->Height() + CellMargin;
    const Item& item = items[static_cast<std::size_t>(index)];
    // The column is not stored but counted from the earlier items of the same row, so the order of
    // the items decides their place.
    const int column = static_cast<int>(std::count_if(items.begin(), items.begin() + index,
                                                      [&](const Item& other) { return other.row == item.row; }));
    const int left = column * cellWidth;
    const int top = item.row * cellHeight;
    return {left, top, left + cellWidth, top + cellHeight};
}

void SelectMenuIcon::DrawItem(DC& dc, const platform::Rect& rect, int index)
{
    if (index < 0 || index >= static_cast<int>(items.size()))
        return;
    const std::shared_ptr<platform::Bitmap>& image = items[static_cast<std::size_t>(index)].image;
    if (!image)
        return;
    platform::Rect area = rect;
    area.Inflate(-PictureInset, -PictureInset);
    const platform::Rect shown = FitPicture(area, image->Width(), image->Height());
    if (!shown.IsEmpty())
        dc.DrawImageRect(*image, shown);
}

bool SelectMenuIcon::ShowAndChoose(platform::HWND parent, int controlId, Item& chosen)
{
    if (items.empty())
        return false;
    platform::Rect button;
    (void)platform::GetWindowRect(platform::GetDlgItem(parent, controlId), &button);
    // The menu opens at the button's lower left corner, in screen coordinates; an index outside
    // the items leaves chosen untouched.
    const int index = Pick(parent, button.left, button.bottom);
    if (index < 0 || index >= static_cast<int>(items.size()))
        return false;
    chosen = items[static_cast<std::size_t>(index)];
    return true;
}

std::vector<SelectMenuIcon::Item> BuildSquareGridItems(const std::vector<SelectMenuIcon::Item>& entries)
{
    std::vector<SelectMenuIcon::Item> kept;
    for (const SelectMenuIcon::Item& entry : entries)
        if (entry.image)
            kept.push_back(entry);
    // Counted once the entries without a picture are gone. Ten pictures give 3 per row and rows 0
    // to 3, the last with one picture; the 1 keeps the divisor above zero.
    const int perRow = std::max(static_cast<int>(std::sqrt(static_cast<double>(kept.size()))), 1);
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i].row = static_cast<int>(i) / perRow;
    return kept;
}

std::vector<SelectMenuIcon::Item> BuildPictogramItems(Setup& setup)
{
    std::vector<SelectMenuIcon::Item> entries;
    // The 0 is a provisional row, set again by BuildSquareGridItems.
    for (const Pictos& picto : setup.catalogue.pictos)
        entries.push_back({picto.name, 0, setup.GetPictosImage(picto.name)});
    return BuildSquareGridItems(entries);
}

std::vector<SelectMenuIcon::Item> BuildFormSkinItems(Setup& setup)
{
    std::vector<SelectMenuIcon::Item> entries;
    for (const FormSkin& skin : setup.catalogue.skins)
        entries.push_back({skin.name, 0, setup.GetFormSkinImage(skin.name)});
    return BuildSquareGridItems(entries);
}
