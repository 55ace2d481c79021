#pragma once

#include "core/text/String.h"

#include <vector>

class Sheet;
class Window;

// The style half of the new-view pages: the program's styles of the sheet's
// kind in a combo box, the chosen one's commentary beside it (from the second
// style on) and its settings copied to the sheet as soon as it is chosen.
class ViewStyleChoice
{
public:
    ViewStyleChoice(int combo, int commentary) : combo(combo), commentary(commentary) {}

    // The combo filled and the style to show chosen: the one remembered for
    // the kind, else the second; the style the sheet was last given wins from
    // the second on. Then applied as Choose does.
    void Refresh(Window& page, Sheet& sheet);
    // The combo's style remembered for the kind, its commentary shown and
    // its settings copied to the sheet; the index chosen (-1 none).
    int Choose(Window& page, Sheet& sheet);

    // Kept for the run: the name of the style last chosen for a sheet kind.
    static String& Remembered(int kind);

private:
    int combo;
    int commentary;
    std::vector<Sheet*> styles;
};
