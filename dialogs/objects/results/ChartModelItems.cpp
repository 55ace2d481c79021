/*
 * Filters the chart catalogue down to the picker entries of one card kind, first gathering
 * distinct names with their rows, then keeping those with a picture.
 */
#include "dialogs/objects/results/ChartModelItems.h"

#include "objects/results/ChartModels.h"
#include "platform/image/Bitmap.h"

#include <algorithm>
#include <utility>

std::vector<SelectMenuIcon::Item> BuildChartModelItems(unsigned kind)
{
    // Each model once, in the picker row its catalogue line names.
    std::vector<std::pair<String, int>> models;
    for (const GraphicModel& model : GetChartModels())
        if ((model.mask & kind) != 0 && std::none_of(models.begin(), models.end(), [&](const auto& known) {
                return known.first.Compare(model.name, false) == 0;
            }))
            models.emplace_back(model.name, std::max(model.line - 1, 0));
    std::vector<SelectMenuIcon::Item> items;
    for (const auto& [name, row] : models)
        if (std::shared_ptr<platform::Bitmap> picture = FindModelImage(kind, name))
            items.push_back({name, row, std::move(picture)});
    return items;
}
