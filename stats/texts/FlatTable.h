#pragma once

#include "core/text/String.h"

class StatisticF;

// The flat table of a frequency statistic as text: one line per shown
// category with its count and its percentage of the given base mode
// (StatisticF::GetTotal), tab-separated, lines ended by CR LF, and a last line
// with the total. Counts keep two decimals when weighted, percentages one.
String FormatFlatTable(const StatisticF& statistic, int baseMode);
