#pragma once

#include <string>

// The printed texts of the multiple regression and of the correlation of two
// variables: the title shown above the drawing (the result table's Title)
// and the comment (its Notes), by the display of the regression window.
namespace quorin
{

// "Régression multiple de y \r\npour les variables x1, x2."
std::string RegressionTitle();
std::string RegressionComment();
// "y = +2.167 * x1 -0.833 * x2 +1.800": the terms of the model in the order
// they entered, or in the order of the variables' list.
std::string RegressionEquation(bool listOrder = false);
// "Corrélation y / x".
std::string TwoVariableTitle();
// The comment of the scatter plot; lineShown: the regression line is drawn.
std::string TwoVariableComment(bool lineShown);

// The current result's title and comment by its kind (11 or 10).
void UpdateRegressionTitles();

// A loaded text's "%0D" and "%09" as a line break and a tab.
std::string ExpandRegressionLineMarks(std::string text);

} // namespace quorin
