#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"
#include "ui/controls/SelectMenu.h"

#include <memory>
#include <vector>

namespace platform
{
class Bitmap;
}

class Setup;

// A picture of a size scaled to fit an area: never enlarged, proportions
// kept, centred; empty for a picture without width or height.
platform::Rect FitPicture(const platform::Rect& area, int width, int height);

// The pop-up grid of pictures under a button (chart kinds, pictograms, form
// skins, table styles): each item stands in its row, after the items of the
// same row before it; every cell is the first picture's size plus 4 pixels.
class SelectMenuIcon : public SelectMenu
{
public:
    struct Item
    {
        String name;
        int row = 0;
        std::shared_ptr<platform::Bitmap> image; // shared with the list it was taken from
    };

    explicit SelectMenuIcon(std::vector<Item> items);

    // Shows the grid under the parent's control; true with the item chosen.
    bool ShowAndChoose(platform::HWND parent, int controlId, Item& chosen);

    platform::Rect GetItemRect(int index) override;
    void DrawItem(DC& dc, const platform::Rect& rect, int index) override;

private:
    std::vector<Item> items;
};

// The items of a list shown as a square: row = index / the whole part of the
// square root of the count (pictograms and form skins); entries without a
// picture are left out.
std::vector<SelectMenuIcon::Item> BuildSquareGridItems(const std::vector<SelectMenuIcon::Item>& entries);
// The settings' pictograms and form skins, in a square grid each.
std::vector<SelectMenuIcon::Item> BuildPictogramItems(Setup& setup);
std::vector<SelectMenuIcon::Item> BuildFormSkinItems(Setup& setup);
