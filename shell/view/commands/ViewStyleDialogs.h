#pragma once

class Sheet;
class View;

// The style choice of "Appliquer un style...". Installed by the program as
// Service<ViewStyleDialogs> where the dialog lives; tests install a double.
class ViewStyleDialogs
{
public:
    virtual ~ViewStyleDialogs() = default;
    // The style sheet chosen for the sheet, with the dialog's two options;
    // null when cancelled or when no style was chosen.
    virtual Sheet* AskStyle(Sheet& sheet, bool& place, bool& organise) = 0;
};

namespace viewcmd
{

// 35112: the chosen style copied into the sheet (snapshot after OK), then
// recalculated and organised (graph sheets) or placed (others) as asked.
void ApplyStyle(View& view, int);

} // namespace viewcmd
