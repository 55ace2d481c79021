#pragma once

// The analysis stage's commands of the correlations: "&Corrélations..."
// (67, the correlation of two numeric variables) and "Régression
// multiple..." (74), the drawing window's class procedure, and the two
// windows among the survey's active views.
namespace quorin
{

inline constexpr int CorrelationCommand = 67;
inline constexpr int RegressionCommand = 74;

void InstallRegressionCommands();

} // namespace quorin
