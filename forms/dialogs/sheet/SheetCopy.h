#pragma once

#include "core/text/String.h"

class Sheet;

// The copy of its sheet that a sheet dialog takes when it takes the sheet
// over and reads back when it closes or switches sheets, so that profile,
// page and card changes made in the dialog do not outlive it.
class SheetCopy
{
public:
    // Every object is marked for a new layout, the sheet is written as XML
    // and recomputed.
    void Take(Sheet& sheet);
    // The sheet read back from the copy and recomputed; false without a copy.
    bool Restore(Sheet& sheet);
    bool IsTaken() const { return taken; }
    const String& GetText() const { return text; }

private:
    String text;
    bool taken = false;
};
