#pragma once

// The option and dimension dialogs of a result chart, which the analysis
// window's "Tests" and "Dimensions" buttons open in its chart form. They
// belong to the charts; while none is installed the buttons stay greyed.
namespace quorin
{

struct ResultTable;

class ChartOptionDialogs
{
public:
    virtual ~ChartOptionDialogs() = default;
    // True when confirmed (the chart fields of the table changed).
    virtual bool EditOptions(ResultTable& table) = 0;
    virtual bool EditDimensions(ResultTable& table) = 0;
};

} // namespace quorin
