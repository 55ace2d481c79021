#pragma once

#include <string>
#include <vector>

// The chart types the analysis window offers by result kind and display
// form, and the choice of one with its refusals.
namespace quorin
{

struct ResultTable;

struct ChartTypeItem
{
    const char* label; // French, UTF-8 in the sources
    int code;
};

std::vector<ChartTypeItem> FillChartTypes(int kind, int displayForm);
// Stores the chosen chart type, or the first of the kind's list after a
// refusal (its text in refusal); the chart type the table keeps.
int ChooseChartType(ResultTable& table, int code, std::string* refusal);

} // namespace quorin
