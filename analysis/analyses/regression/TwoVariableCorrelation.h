#pragma once

#include <string>
#include <vector>

// The correlation of two numeric variables: its pass (kind 4) that keeps
// each observation's point and sums the values, and the regression line of
// the ordinate (entry 0 of the chosen list) on the abscissa (entry 1).
namespace quorin
{

// The scatter plot's state beside the factor maps' shared arrays, which hold
// each observation's y and x (coordinates 0 and 1), its excluded flag, its
// colouring category and its label; the marker drawn last is the factor
// drawing's point rectangle.
struct TwoVariablePoints
{
    // No value was negative.
    bool nonNegative = true;
};
TwoVariablePoints& TwoVariableData();

// The work block for two variables, the result table of kind 10 with its
// map block (two factors: x shown horizontally, y vertically), the shared
// per-observation arrays with the colour and label codes when the display
// asks for them, and an empty typology; 0 (everything freed, message shown)
// when memory is short.
[[nodiscard]] int AllocTwoVariableWork();
void FreeTwoVariableWork();
// Pass kind 4.
void AccumulateTwoVariableRecord(int observation, const unsigned char* record);
// Correlation and line y = a + b x; false (message shown) when no
// observation is valid, a deviation is zero or too few observations remain.
[[nodiscard]] bool ComputeTwoVariableRegression();
// The allocation, the pass and the computation; 1 on success.
[[nodiscard]] int PrepareTwoVariableData();

// The y and x of an observation of the last pass.
double TwoVariableY(int observation);
double TwoVariableX(int observation);
// The point information of the observations picked on the plot.
std::string TwoVariablePointInfo(const std::vector<int>& picked);

} // namespace quorin
