#pragma once

#include "core/text/String.h"

class StatisticFF;

// A cross table as plain text for a console or a log: one line per row with
// the counts, the totals, then the chi-square, its degrees of freedom, the
// probability in percent and the significance class.
String DescribeCrossTable(const StatisticFF& table);
