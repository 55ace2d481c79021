#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The coordinates of the current factor map on its first three factors,
// written as the text file of the outside 3D viewer ("ZOLV3D"), which is
// then started on it and not waited for.
namespace quorin
{

struct MapBlock;

// One point line of the export.
struct Export3DPoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::uint32_t colour = 0;
    std::string label;
    int kind = 0;
    // The viewer reads this line with a single line end (the circle's origin).
    bool shortEnd = false;
};

// The file's bytes: the header lines and the points. The viewer was made for
// text-mode files that wrote each "\r\n" as CR CR LF: those bytes are written
// as they are, and a short line ends with CR LF.
std::string Export3DText(const std::string& surveyTitle, const std::string& analysisCaption,
                         const std::vector<std::string>& questions, const double shares[3],
                         const std::vector<Export3DPoint>& points);
// The points of the principal components map as the export writes them.
std::vector<Export3DPoint> Acp3DPoints(const MapBlock& block);
// The selected observations' points, on the map's point scale over the
// extent of its last drawing, as the factor maps export them.
void AddObservation3DPoints(const MapBlock& block, double extent, std::vector<Export3DPoint>& points);
// The export's path: the questionnaire's name with ".dat", in this run's temporary folder.
std::string Export3DPath(const std::string& questionnairePath);
// Finds the viewer, writes the file of the open survey and starts the viewer
// on it; false (nothing written, nothing started) when the viewer is not
// found or the file cannot be made.
bool ExportCoordinates3D(const std::string& analysisCaption, const std::vector<std::string>& questions,
                         const double shares[3], const std::vector<Export3DPoint>& points);
// The two-variable correlation's export: the file made empty, the viewer started on it.
bool ExportEmpty3D();
// Nothing unless the principal components analysis is open; nothing written
// when the viewer is not found or the file cannot be made.
void ExportFactorCoordinates3D();

} // namespace quorin
