/*
 * Computes where each category's picture tile and caption go in a window area, filling the grid
 * row by row, and builds the numbered text of a category.
 */
#include "analysis/tabulation/counting/CategoryTiles.h"

#include "analysis/document/answers/AnswerValues.h"

namespace quorin
{

namespace
{

constexpr int TileMargin = 6;

} // namespace

CategoryTileLayout LayOutCategoryTiles(const platform::Rect& area, int categoryCount, bool largePictures,
                                       int captionOffset)
{
    CategoryTileLayout layout;
    layout.columns = 4;
    layout.rows = categoryCount > 20 && largePictures ? 8 : 5;
    // Only columns grow; the row count stays fixed. For 30 categories in 5 rows, 4 columns hold 20
    // and 5 hold 25, so it stops at 6.
    while (layout.columns * layout.rows < categoryCount)
        layout.columns++;
    // The margin is taken off once, for the left and top edges. Integer division leaves spare
    // pixels at the right and bottom.
    const int width = (area.Width() - TileMargin) / layout.columns;
    const int height = (area.Height() - TileMargin) / layout.rows;
    for (int i = 0; i < categoryCount; i++)
    {
        CategoryTile tile;
        tile.box.left = area.left + TileMargin + (i % layout.columns) * width;
        tile.box.top = area.top + TileMargin + (i / layout.columns) * height;
        tile.box.right = tile.box.left + width;
        tile.box.bottom = tile.box.top + height;
        tile.captionTop = tile.box.top + captionOffset;
        layout.tiles.push_back(tile);
    }
    return layout;
}

void AppendNumberedCategory(std::string& text, const SurveyDocument& doc, int question, int category)
{
    text += std::to_string(category) + ". " + GetCategoryLabel(doc, question, category);
}

} // namespace quorin
