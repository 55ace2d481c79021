#pragma once

#include "platform/gdi/Geometry.h"

#include <string>
#include <vector>

// The correlation of two numeric variables: its pass (kind 4) that keeps
// each observation's point and sums the values, and the regression line of
// the ordinate (entry 0 of the chosen list) on the abscissa (entry 1).
namespace quorin
{

// What the scatter plot shows of each observation.
struct TwoVariablePoints
{
    std::vector<double> y;
    std::vector<double> x;
    // In the selection of the last pass.
    std::vector<unsigned char> selected;
    // The marker drawn last, for the point information.
    std::vector<platform::Rect> markers;
    // The category of the colouring question (0 none) and the label text.
    std::vector<int> categories;
    std::vector<std::string> labels;
    // No value was negative.
    bool nonNegative = true;
};
TwoVariablePoints& TwoVariableData();

// The work block for two variables, the result table of kind 10 and the
// per-observation arrays, with the colour and label codes when the display
// asks for them; 0 (everything freed, message shown) when memory is short.
[[nodiscard]] int AllocTwoVariableWork();
void FreeTwoVariableWork();
// Pass kind 4.
void AccumulateTwoVariableRecord(int observation, const unsigned char* record);
// Correlation and line y = a + b x; false (message shown) when no
// observation is valid, a deviation is zero or too few observations remain.
[[nodiscard]] bool ComputeTwoVariableRegression();
// The allocation, the pass and the computation; 1 on success.
[[nodiscard]] int PrepareTwoVariableData();

} // namespace quorin
