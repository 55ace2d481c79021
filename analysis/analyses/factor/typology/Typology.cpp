/*
 * Keeps the classes of a typology on the factor map in one shared state and assigns observations
 * to them. PlaceClassCentres gives classes their starting centres and ComputeClassBoxes converts
 * these to boxes in map units. MoveClassBox repositions a box within the map, and
 * ClassCentreFromBox converts its position back to factor coordinates. NearestClass compares an
 * observation with the centres and yields its class code. ResetTypology has to fill the class list
 * before the count is raised, since the loops stop at the smaller of the two.
 */
#include "analysis/analyses/factor/typology/Typology.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/tabulation/TabulationSettings.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

constexpr int TyRefusalSound = 1;

int TyTruncated(double v) { return static_cast<int>(std::trunc(v)); }

// A zero extent gives a scale of 0, which puts the centre at the origin instead of dividing by
// zero.
double TyScale(int pointScale, double extent) { return extent != 0.0 ? pointScale / extent : 0.0; }

} // namespace

TypologyState& Typology()
{
    static TypologyState state;
    return state;
}

void ResetTypology()
{
    TypologyState& t = Typology();
    t.classes.assign(static_cast<std::size_t>(MaximumTypologyClasses), TypologyClass{});
    t.count = 0;
    t.shown = false;
    t.dragged = -1;
    t.dragMode = ClassCentrePlain;
}

void FreeTypology()
{
    TypologyState& t = Typology();
    t.classes.clear();
    t.count = 0;
    t.shown = false;
    t.dragged = -1;
    t.dragMode = ClassCentrePlain;
}

std::string TypologyClassName(int paperText, int number)
{
    std::string text = PaperText(paperText, "Classe n° #");
    const std::size_t at = text.find('#');
    if (at != std::string::npos)
        text.replace(at, 1, std::to_string(number));
    return text.substr(0, TypologyNameLength);
}

void PlaceClassCentres(double x, double y)
{
    TypologyState& t = Typology();
    int n = 0;
    for (int k = 0; k < t.count && k < static_cast<int>(t.classes.size()); k++)
    {
        TypologyClass& c = t.classes[static_cast<std::size_t>(k)];
        // Unless all are to be placed again, a class that already has a centre keeps it and uses
        // up no position, as n counts only those placed in this call.
        if (!t.placeAll && c.placed)
            continue;
        // Centres are spread along a line in tenths of (x, y): the first at the origin, the second
        // at 0.1, the tenth at 0.9, then from the origin again. Every factor after the first
        // follows y.
        const int p = n % 10;
        c.centre[0] = p * x / 10.0;
        for (std::size_t f = 1; f < c.centre.size(); f++)
            c.centre[f] = p * y / 10.0;
        c.placed = true;
        n++;
    }
    t.placeAll = false;
}

void ComputeClassBoxes(const MapBlock& b, double extentX, double extentY)
{
    TypologyState& t = Typology();
    const int h = std::clamp(static_cast<int>(b.horizontalAxis), 0, MapFactors - 1);
    const int v = std::clamp(static_cast<int>(b.verticalAxis), 0, MapFactors - 1);
    const int s = b.squareSize * (t.largeShapes ? 3 : 1);
    for (int k = 0; k < t.count && k < static_cast<int>(t.classes.size()); k++)
    {
        TypologyClass& c = t.classes[static_cast<std::size_t>(k)];
        // A centre of 0.5 with an extent of 2 and a point scale of 1000 gives 250. The vertical
        // value is negated because the top of a box is its smaller y.
        const int x = TyTruncated(c.centre[static_cast<std::size_t>(h)] * TyScale(b.pointScale, extentX));
        const int y = -TyTruncated(c.centre[static_cast<std::size_t>(v)] * TyScale(b.pointScale, extentY));
        c.box = {x - 3 * s, y - 2 * s, x + 3 * s, y + 2 * s};
    }
}

void ClassCentreFromBox(TypologyClass& c, const MapBlock& b, double extentX, double extentY)
{
    if (b.pointScale == 0)
        return;
    const int h = std::clamp(static_cast<int>(b.horizontalAxis), 0, MapFactors - 1);
    const int v = std::clamp(static_cast<int>(b.verticalAxis), 0, MapFactors - 1);
    // Reverses ComputeClassBoxes: a middle of 250, an extent of 2 and a scale of 1000 give 0.5
    // again. Only the two displayed axes change; the centre keeps its values on the other factors.
    c.centre[static_cast<std::size_t>(h)] = ((c.box.left + c.box.right) / 2) * extentX / b.pointScale;
    c.centre[static_cast<std::size_t>(v)] = -((c.box.top + c.box.bottom) / 2) * extentY / b.pointScale;
}

void MoveClassBox(TypologyClass& c, platform::Point p, int unit, const platform::Rect& map)
{
    const int halfWidth = 3 * unit / 2;
    // std::clamp needs an upper bound no lower than the lower one. When the map is narrower than
    // the box, std::max makes them equal and the box stays against the left edge; the next line
    // does the same at the top.
    const int x = std::clamp(p.x, map.left + halfWidth, std::max(map.left + halfWidth, map.right - halfWidth));
    const int y = std::clamp(p.y, map.top + unit, std::max(map.top + unit, map.bottom - unit));
    c.box = {x - halfWidth, y - unit, x + halfWidth, y + unit};
}

int NearestClassOf(const std::array<double, 5>& coordinates, int factors)
{
    const TypologyState& t = Typology();
    const int n = std::min(t.count, static_cast<int>(t.classes.size()));
    const int f = std::clamp(factors, 0, MapFactors);
    int best = -1;
    double bestDistance = 0.0;
    for (int k = 0; k < n; k++)
    {
        double d = 0.0;
        for (int i = 0; i < f; i++)
        {
            const double e = coordinates[static_cast<std::size_t>(i)] - t.classes[static_cast<std::size_t>(k)].centre[static_cast<std::size_t>(i)];
            d += e * e;
        }
        // Squared distances are enough, as only their order matters. On a tie the lower index
        // stays, and without classes the result is -1.
        if (best < 0 || d < bestDistance)
        {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

unsigned char NearestClass(int observation)
{
    const ObservationArrays& a = Observations();
    const MapBlock* b = CurrentMapBlock();
    if (Typology().count <= 0 || b == nullptr || !IsAcpPointShown(observation))
        return 0;
    const int k = NearestClassOf(a.coordinates[static_cast<std::size_t>(observation)], b->factorCount);
    // Shifts the index to a code from 1, so that the -1 of an empty class list becomes 0, the code
    // for no class.
    return static_cast<unsigned char>(std::clamp(k + 1, 0, MaximumTypologyClasses));
}

bool AddTypologyName(std::vector<std::string>& names, int paperText)
{
    if (static_cast<int>(names.size()) >= MaximumTypologyClasses)
    {
        PlayAlertSound(TyRefusalSound);
        return false;
    }
    names.push_back(TypologyClassName(paperText, static_cast<int>(names.size()) + 1));
    return true;
}

bool DeleteTypologyName(std::vector<std::string>& names, int& selection)
{
    // At least two names must remain, so a deletion from a list of two is refused.
    if (names.size() <= 2 || selection < 0 || selection >= static_cast<int>(names.size()))
    {
        PlayAlertSound(TyRefusalSound);
        return false;
    }
    names.erase(names.begin() + selection);
    // Deleting the last of four names moves the selection from 3 to 2; after an earlier deletion
    // the index stays and points to the following name.
    selection = std::min(selection, static_cast<int>(names.size()) - 1);
    // Makes the next PlaceClassCentres spread all the classes again, including those already
    // placed.
    Typology().placeAll = true;
    return true;
}

} // namespace quorin
