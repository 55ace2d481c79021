#include "dialogs/objects/results/ChartModelItems.h"

#include "objects/results/ChartModels.h"
#include "platform/image/Bitmap.h"

#include <algorithm>

namespace {

constexpr int ModelsPerRow = 4;

} // namespace

std::vector<SelectMenuIcon::Item> BuildChartModelItems(unsigned kind)
{
    std::vector<String> names;
    for (const GraphicModel& model : GetChartModels())
        if ((model.mask & kind) != 0 &&
            std::none_of(names.begin(), names.end(), [&](const String& name) { return name.Compare(model.name, false) == 0; }))
            names.push_back(model.name);
    std::vector<SelectMenuIcon::Item> items;
    for (const String& name : names)
        if (std::shared_ptr<platform::Bitmap> picture = FindModelImage(kind, name))
        {
            const int row = static_cast<int>(items.size()) / ModelsPerRow;
            items.push_back({name, row, std::move(picture)});
        }
    return items;
}
