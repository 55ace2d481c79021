#pragma once

#include "dialogs/study/insertion/SelectMenuIcon.h"

// The chart picker's entries for a card kind: each model of the catalogue
// offered for that kind, once by name, that has a picture, in the row its
// catalogue line names (line 1 the first row).
std::vector<SelectMenuIcon::Item> BuildChartModelItems(unsigned kind);
