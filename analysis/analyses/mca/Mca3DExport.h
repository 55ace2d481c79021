#pragma once

#include "analysis/analyses/factor/Factor3DExport.h"

#include <vector>

// The 3D export of the multiple correspondence map: its categories and its
// observations on the first three factors, through the factor maps' viewer file.
namespace quorin
{

struct MapBlock;

// The categories (numbered below 255, coloured by their question among the
// first six analysed, labelled) when they are shown, then the observations.
std::vector<Export3DPoint> Mca3DPoints(const MapBlock& block);
// Nothing unless the analysis is open; nothing written when the viewer is not found.
void ExportMcaCoordinates3D();

} // namespace quorin
