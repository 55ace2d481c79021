#pragma once

#include "core/draw/DrawingDescriptions.h"

class ObjectStudy;
class Translation;

// What a results cell reads of the card whose table it belongs to. The
// results object of the cards implements it; tests use doubles.
class ResultsCellOwner
{
public:
    virtual ~ResultsCellOwner() = default;

    // The fonts of the table group and of the totals group.
    virtual FontDescription GetTableFont() const = 0;
    virtual FontDescription GetTotalsFont() const = 0;
    // Property 28: table text colour; 29: table background; 45: totals text
    // colour; 46: totals background.
    virtual int GetTableTextColour() const = 0;
    virtual int GetTableBackground() const = 0;
    virtual int GetTotalsTextColour() const = 0;
    virtual int GetTotalsBackground() const = 0;
    // The run-time flags that show the positive and the negative markers.
    virtual bool ShowsPositiveMarkers() const = 0;
    virtual bool ShowsNegativeMarkers() const = 0;
    // The card's study (null when it has none): translation and pictograms.
    virtual const ObjectStudy* GetCellStudy() const = 0;
};
