#pragma once

#include "core/text/String.h"

class Sheet;

// What the gallery commands do with their item on the selected result cards
// (no ribbon sends them here: menus and callers pass the item).

// Display layout items 33282 to 33285 (table, chart, both, both with the
// label); any other item hides the three.
void ApplyDisplayLayout(Sheet& sheet, unsigned item);
// A colour scheme by name on variable, group, compound and characteristics cards.
void ApplyColourScheme(Sheet& sheet, const String& scheme);
// A chart model by name on the cards that have one, then their charts shown.
void ApplyChartModel(Sheet& sheet, const String& model);
// The sheet's form skin by name.
void ApplyFormSkin(Sheet& sheet, const String& skin);
