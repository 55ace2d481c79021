#pragma once

#include "dialogs/study/insertion/SelectMenuIcon.h"

// The chart picker's entries for a card kind: each model of the catalogue
// offered for that kind, once by name, that has a picture, in rows of four.
std::vector<SelectMenuIcon::Item> BuildChartModelItems(unsigned kind);
