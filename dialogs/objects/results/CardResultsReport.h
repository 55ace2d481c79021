#pragma once

#include "core/text/String.h"

class StatisticXXX;

// The numerical results of a card's factorial analysis as a text report:
// lines separated by CR LF, fields by TAB; a title line is "* " and its
// title, preceded by an empty line (but the first two); the header of a
// section is an empty field, then "F1", "F2", ... (or "C1", ... for the
// correlations). An analysis that cannot be reported (none, an error, a
// two-variable principal components) gives one "* " message line.
// grouping: the settings' thousands grouping of plain values.
String BuildCardResultsReport(const StatisticXXX* analysis, bool grouping, bool numberedNames = false);

// A plain value: 3 decimals; "<0,001" / ">-0,001" (local separator) for a
// value below 0.001 in magnitude but not 0; empty for the missing value.
String CardResultsValue(double value, bool grouping);
// A percentage: 3 decimals and "%"; empty for the missing value.
String CardResultsPercent(double value);
