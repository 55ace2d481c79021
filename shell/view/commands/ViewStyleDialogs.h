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
    // "Définir les styles..." on the sheet: the program's styles of its kind.
    virtual void DefineStyles(Sheet& sheet) = 0;
};

namespace viewcmd
{

// 35112: the chosen style copied into the sheet (snapshot after OK), then
// recalculated and organised (graph sheets) or placed (others) as asked.
void ApplyStyle(View& view, int);
// 35114: the styles of the sheet's kind; the editing is left as it is.
void DefineStyles(View& view, int);

} // namespace viewcmd
