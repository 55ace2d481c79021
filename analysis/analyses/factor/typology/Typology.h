#pragma once

#include "platform/gdi/Geometry.h"

#include <array>
#include <string>
#include <vector>

// The interactive typology of the factor maps: up to 255 named classes, each
// shown by its centre on the map of the observations; an observation belongs
// to the class whose centre is nearest. The table lives with the analysis
// that owns the map (principal components or multiple correspondence).
namespace quorin
{

struct MapBlock;

inline constexpr int MaximumTypologyClasses = 255;
inline constexpr int TypologyNameLength = 511;

struct TypologyClass
{
    // The centre on factors 1 to 5.
    std::array<double, 5> centre{};
    // The box on the map in pixels from the map origin.
    platform::Rect box;
    // Placed on the map since it was made (a box at 0 is a real place).
    bool placed = false;
    std::string name;
};

// The drawing modes of a class centre.
enum TypologyDrawMode : int
{
    ClassCentrePlain = 0,
    ClassCentrePicked = 1,
    ClassCentreMoving = 2,
};

struct TypologyState
{
    std::vector<TypologyClass> classes;
    int count = 0;
    bool shown = false;
    bool coloured = false;
    bool largeShapes = false;
    bool placeAll = false;
    // The class dragged on the map (-1 none) and its drawing mode.
    int dragged = -1;
    int dragMode = ClassCentrePlain;
};

TypologyState& Typology();
// The table of a new analysis: 255 classes not placed, none counted, none shown.
void ResetTypology();
// The table released with its analysis (its classes no longer shown).
void FreeTypology();

// "Classe n° #" of the paper text with the number in it.
std::string TypologyClassName(int paperText, int number);

// The classes not placed yet, or every one with place-all, on the diagonal
// of the map: the n-th of this call (from 0) at (n mod 10) tenths of the
// extents x (factor 1) and y (factors 2 to 5). Clears place-all.
void PlaceClassCentres(double x, double y);
// Every class's box from its centre: scale pointScale / extent per
// direction, the box 6s x 4s around the point (s x 3 with large shapes).
void ComputeClassBoxes(const MapBlock& block, double extentX, double extentY);
// The centre on the two axes shown from the middle of its box (integer halves).
void ClassCentreFromBox(TypologyClass& c, const MapBlock& block, double extentX, double extentY);
// A dragged centre's box: 3u wide and 2u high around the point (map
// coordinates), kept inside the map square given from the origin.
void MoveClassBox(TypologyClass& c, platform::Point p, int unit, const platform::Rect& mapFromOrigin);

// The 0-based nearest class of these coordinates over the first `factors`
// (-1 with no class); a tie goes to the lower-numbered class.
int NearestClassOf(const std::array<double, 5>& coordinates, int factors);
// The 1-based class of the nearest typology centre of a point shown on the
// map, 0 for none.
unsigned char NearestClass(int observation);

// The dialog's list edits, on a list of names: false (alert sound) when
// refused. Adding stops at 255 classes, deleting keeps two.
bool AddTypologyName(std::vector<std::string>& names, int paperText);
bool DeleteTypologyName(std::vector<std::string>& names, int& selection);

} // namespace quorin
