#pragma once

#include <vector>

// The tick values of a value axis from start to end for about count steps;
// count -1 gives every integer between the truncated ends.
void MakeTicks(double start, double end, int count, std::vector<double>& list);
// The ticks of an axis that crosses another at the centre: the centre, then
// whole steps below it down to the start and above it up to the end.
void MakeCentredTicks(double start, double end, double centre, int count, std::vector<double>& list);
