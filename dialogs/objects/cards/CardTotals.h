#pragma once

#include "core/text/Variant.h"

class ObjectPage;

// The totals of group and compound cards on a box and two lists: 0 none,
// else 1 rows, 2 columns, 3 both, plus 4 when they come first.
void LoadCardTotals(const ObjectPage& page, int check, int kindList, int placeList, const Variant& value);
// Empty when the box is indeterminate or a list has no choice.
Variant ReadCardTotals(const ObjectPage& page, int check, int kindList, int placeList);
