#pragma once

#include "core/text/String.h"

class Sheet;
class View;

// The study dialogs that the view's geometry and substitution commands open:
// align and distribute, enlarge or reduce, zoom, and substitute a variable. Installed by the program as
// Service<ViewGeometryDialogs> where those dialogs live; tests install a double.
class ViewGeometryDialogs
{
public:
    struct AlignChoice
    {
        int horizontal = 0;   // 0 none, 1 left, 2 centre, 3 right
        int vertical = 0;     // 0 none, 1 top, 2 centre, 3 bottom
        int distribution = 0; // 0 none, 1 horizontal, 2 vertical
        int reference = 1;    // 0 the view, 1 the page, 2 the selection
        bool selectedOnly = false;
    };

    virtual ~ViewGeometryDialogs() = default;
    // False when cancelled.
    virtual bool AskAlign(Sheet& sheet, AlignChoice& choice) = 0;
    // The width rule chosen: 0 column, 1 page, 2 wider, 3 narrower, 4 same
    // width, 5 minimal width (the codes of the width commands).
    virtual bool AskResize(Sheet& sheet, int& widthCode) = 0;
    // Stores the wanted zoom in the sheet as the zoom switch expects it (the
    // wanted mode negated) with its percentage; false when cancelled.
    virtual bool AskZoom(Sheet& sheet) = 0;
    // The question to replace and the one that takes its place, by name.
    virtual bool AskSubstitute(Sheet& sheet, String& oldName, String& newName) = 0;
};

namespace viewcmd
{

// The geometry dialogs' commands (ViewGeometryCommands.cpp).
void AlignDialog(View& view, int);
void ResizeDialog(View& view, int);
void ZoomDialog(View& view, int);
void SubstituteDialog(View& view, int);

} // namespace viewcmd
