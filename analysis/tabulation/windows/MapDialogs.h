#pragma once

// The option, dimension and axes dialogs of a cross table's correspondence
// map, which the analysis window's "Options", "Dimensions" and "Axes" buttons
// open in its map form. They belong to the correspondence analysis; none is installed
// while it is absent, and the buttons stay greyed then.
namespace quorin
{

struct ResultTable;

class MapDialogs
{
public:
    virtual ~MapDialogs() = default;
    // True when confirmed (the table's map options or the map's dimensions changed).
    virtual bool EditOptions(ResultTable& table) = 0;
    virtual bool EditDimensions(ResultTable& table) = 0;
    // "Axes" (the permutation button on a map): the axes shown, more factors
    // computed when asked; true when the map must be drawn again.
    virtual bool ChooseAxes(ResultTable&) { return false; }
};

} // namespace quorin
