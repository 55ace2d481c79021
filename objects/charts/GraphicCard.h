#pragma once

#include "objects/charts/Graphic.h"
#include "objects/charts/PlotMapping.h"

#include "platform/gdi/Region.h"

#include <memory>
#include <vector>

namespace platform
{
class Bitmap;
}

// The plane of two factors of a factorial analysis. Points come in three
// sets: items (0 to itemsEnd - 1), records (to recordsEnd - 1) and variables
// (to variablesEnd - 1, in a mapping of their own where the unit circle
// means something). Point t is values 2t and 2t + 1, label t and colour t;
// labels variablesEnd and variablesEnd + 1 title the two axes.
class GraphicCard : public Graphic
{
public:
    GraphicCard();
    ~GraphicCard() override;

    void Layout(DC& dc) override;
    void Paint(DC& dc) override;
    void AddCoordinate(double x) override { values.push_back(x); }

    // Widens the points' range (outside mode 2) and fits the variables' to it.
    void FitRange(double& pointsMin, double& pointsMax, double& variablesMin, double& variablesMax) const;
    // Shrinks the plot so that the marker lies in the component; true when unchanged.
    bool KeepMarkerInside(const platform::Rect& marker);
    // Places label i by the point clear of earlier labels and of the marker
    // regions; true when the plot stayed unchanged.
    bool PlaceLabelNear(int i, int shape, platform::Point point, int markerWidth, int markerHeight,
                        const std::vector<platform::Region>& regions);
    void HorizontalScale(DC& dc);
    void VerticalScale(DC& dc);

    int PointCount() const { return ValueCount() / 2; }
    double X(int t) const { return ValueAt(2 * t); }
    double Y(int t) const { return ValueAt(2 * t + 1); }
    bool IsVariable(int t) const { return t >= recordsEnd && t < variablesEnd; }
    // The mapping a point is drawn in.
    const PlotMapping& MappingOf(int t) const { return IsVariable(t) ? variablesMapping : pointsMapping; }
    int MarkerSizeOf(int t) const;
    // The picture of a point, or null when its set has none.
    const platform::Bitmap* PictureOf(int t) const;

    int axisStyle = 0;
    int axisWidth = 1;
    int axisColour = 0;
    int scaleMode = 0;
    bool centredOrigin = false;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    double xOrigin = 0;
    double yOrigin = 0;
    bool correlationCircle = false;
    bool regressionLine = false;
    bool hulls = false;
    double slope = 0;
    double intercept = 0;
    int itemsShape = 0;
    std::vector<int> recordShapes;
    int variablesShape = 0;
    bool picturesByQuadrant = true;
    std::vector<std::shared_ptr<platform::Bitmap>> itemsPictures;
    std::vector<std::shared_ptr<platform::Bitmap>> recordsPictures;
    std::vector<std::shared_ptr<platform::Bitmap>> variablesPictures;
    int itemsEnd = 0;
    int recordsEnd = 0;
    int variablesEnd = 0;
    std::vector<int> markerSizes;
    std::vector<bool> linkToPrevious;
    std::vector<int> links;
    std::vector<bool> boldLabels;
    PlotMapping pointsMapping;
    PlotMapping variablesMapping;

private:
    class PlacementIndex;
    bool PlaceLabelIndexed(int i, int shape, platform::Point point, int markerWidth, int markerHeight,
                           PlacementIndex& index);
    void MapPoints();
    int ShapeOf(int t) const;
    // One pass of marker and label fitting; false when the plot changed.
    bool FitMarkersAndLabels();
    void PaintMarkers(DC& dc);
};

// Replaces the list by its convex hull (gift wrapping from the topmost
// point); false for an empty list.
bool ConvexHull(std::vector<platform::Point>& points);
