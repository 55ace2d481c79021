#pragma once

#include "platform/gdi/Geometry.h"

#include <string>
#include <vector>

// The categories of a question as numbered texts and as the tiles of the
// category pictures window.
namespace quorin
{

struct SurveyDocument;

struct CategoryTile
{
    // Left, top, right and bottom of the tile.
    platform::Rect box;
    // Where its caption goes: the tile's top plus the window's caption offset.
    int captionTop = 0;
};

struct CategoryTileLayout
{
    int rows = 0;
    int columns = 0;
    std::vector<CategoryTile> tiles;
};

// One tile per category in a grid inside the area: 4 columns and 5 rows;
// past 20 categories 8 rows with large pictures (else still 5), and columns
// added until the grid holds them all.
CategoryTileLayout LayOutCategoryTiles(const platform::Rect& area, int categoryCount, bool largePictures,
                                       int captionOffset);

// Appends "n. " and the category's label.
void AppendNumberedCategory(std::string& text, const SurveyDocument& doc, int question, int category);

} // namespace quorin
