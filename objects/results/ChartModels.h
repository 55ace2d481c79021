#pragma once

#include "core/text/String.h"

#include <memory>
#include <vector>

class InputStream;

namespace platform
{
class Bitmap;
}

// One chart model of the catalogue the chart pickers offer: the card kinds
// it is offered for, its name, picture file, the chart type it stands for
// ("oldvalue") and its line number.
struct GraphicModel
{
    unsigned mask = 0;
    String name;
    String image;
    int type = 0;
    int line = 1;
    // Loaded on first use.
    std::shared_ptr<platform::Bitmap> picture;
    bool pictureTried = false;
};

// The catalogue's sections and their card-kind masks.
inline constexpr unsigned ChartModelsVariables = 24;
inline constexpr unsigned ChartModelsGroups = 32;
inline constexpr unsigned ChartModelsCompounds = 64;

// The built-in pictures of an empty model name and of a name no model bears.
inline constexpr unsigned NoModelPicture = 33033;
inline constexpr unsigned UnknownModelPicture = 33029;

// Reads the models of the "graphs" (or "xgraphs") section of a contents file;
// false (nothing appended) when the input is no XML file.
bool ReadChartModels(InputStream& input, std::vector<GraphicModel>& models);

// The program's catalogue, set once by the settings at start-up (empty until then).
void SetChartModels(std::vector<GraphicModel> models);
std::vector<GraphicModel>& GetChartModels();

// The type ("oldvalue") of the first model offered for a kind of the mask
// whose name equals the name (case ignored); -1 when none.
int FindModelType(unsigned kindMask, const String& name);
// The model's picture (found by the settings' media search); the built-in
// NoModelPicture for an empty name and UnknownModelPicture for a name no
// model bears.
std::shared_ptr<platform::Bitmap> FindModelImage(unsigned kindMask, const String& name);
