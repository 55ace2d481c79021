/*
 * Keeps the catalogue of chart models: ReadChartModels parses a file into a list, SetChartModels
 * makes a list the catalogue, and the two Find functions look models up by card kind and name. The
 * catalogue is one static list, and SetChartModels and the Find functions hold a mutex while they
 * use it. Pictures are loaded when first asked for and then kept in the model.
 */
#include "objects/results/ChartModels.h"

#include "objects/results/ResultSettings.h"

#include "core/Service.h"
#include "core/text/Variant.h"
#include "core/xml/XMLReader.h"
#include "ui/draw/Images.h"

#include <mutex>

namespace
{

// Guards the catalogue: the page worker reads it while the UI may load pictures.
std::mutex chartModelsLock;

std::vector<GraphicModel>& ChartModelList()
{
    static std::vector<GraphicModel> models;
    return models;
}

bool IsChartModelsSection(const String& name)
{
    return name.Compare("graphs", false) == 0 || name.Compare("xgraphs", false) == 0;
}

unsigned ChartModelsSectionMask(const String& name)
{
    if (name.Compare("variables", false) == 0)
        return ChartModelsVariables;
    if (name.Compare("groups", false) == 0)
        return ChartModelsGroups;
    if (name.Compare("compounds", false) == 0)
        return ChartModelsCompounds;
    return 0;
}

// Call with chartModelsLock held; the pointer leads into the list and must not outlive the lock.
// One shared bit is enough: kind mask 16 meets a model of mask 24 but not one of mask 32. Of
// several matches the first in the list wins.
GraphicModel* FindChartModel(unsigned kindMask, const String& name)
{
    for (GraphicModel& model : ChartModelList())
        if ((model.mask & kindMask) && model.name.Compare(name, false) == 0)
            return &model;
    return nullptr;
}

} // namespace

bool ReadChartModels(InputStream& input, std::vector<GraphicModel>& models)
{
    XMLReader reader(input);
    if (reader.ReadDeclaration() == 0)
        return false;
    // Counts the open "graphs" and "xgraphs" elements, while mask holds the section inside them. A
    // node that has an end name as well as a start name opens nothing, so it cannot leave either
    // of them raised.
    int depth = 0;
    unsigned mask = 0;
    while (reader.ReadNode())
    {
        const String start = reader.GetStartName();
        const String end = reader.GetEndName();
        if (!start.IsEmpty() && IsChartModelsSection(start) && end.IsEmpty())
            ++depth;
        else if (depth > 0 && !start.IsEmpty() && ChartModelsSectionMask(start) != 0 && end.IsEmpty())
            mask = ChartModelsSectionMask(start);
        else if (depth > 0 && mask != 0 && start.Compare("graph", false) == 0)
        {
            GraphicModel model;
            model.mask = mask;
            reader.GetAttributeString("name", model.name);
            reader.GetAttributeString("img", model.image);
            reader.GetAttributeInt("oldvalue", model.type);
            reader.GetAttributeInt("line", model.line);
            models.push_back(model);
        }
        if (start.IsEmpty() && !end.IsEmpty())
        {
            if (IsChartModelsSection(end) && depth > 0)
                --depth;
            else if (ChartModelsSectionMask(end) != 0)
                mask = 0;
        }
    }
    return true;
}

void SetChartModels(std::vector<GraphicModel> models)
{
    std::lock_guard<std::mutex> hold(chartModelsLock);
    ChartModelList() = std::move(models);
}

std::vector<GraphicModel>& GetChartModels()
{
    return ChartModelList();
}

int FindModelType(unsigned kindMask, const String& name)
{
    std::lock_guard<std::mutex> hold(chartModelsLock);
    const GraphicModel* model = FindChartModel(kindMask, name);
    return model ? model->type : -1;
}

std::shared_ptr<platform::Bitmap> FindModelImage(unsigned kindMask, const String& name)
{
    if (name.IsEmpty())
        return LoadPngResource(NoModelPicture);
    // Held through the loading too, so two threads cannot load one picture twice. The mutex is not
    // recursive: nothing called below may come back to the Find functions.
    std::lock_guard<std::mutex> hold(chartModelsLock);
    GraphicModel* model = FindChartModel(kindMask, name);
    if (!model)
        return LoadPngResource(UnknownModelPicture);
    if (!model->pictureTried)
    {
        // Set before the search, so a file that is not found is looked for just once; the model
        // then yields null and not one of the built-in pictures.
        model->pictureTried = true;
        const String file = Service<ResultSettings>::Get().FindMediaFile(model->image);
        if (!file.IsEmpty())
            model->picture = LoadImageFile(file.ToUTF8().GetText());
    }
    return model->picture;
}
