#pragma once

#include "core/text/String.h"

class Sheet;

// The property sheets of the sheet's selected objects of one kind, opened on
// a named page (empty: the first). Installed by the program as
// Service<ViewObjectProperties> where the property sheets live; tests
// install a double.
class ViewObjectProperties
{
public:
    virtual ~ViewObjectProperties() = default;
    // True when the sheet must be shown again.
    virtual bool Open(Sheet& sheet, unsigned kind, const String& page) = 0;
    // The same with a second page name that the sheet may show (the tests
    // page beside "Valeurs"); sheets without one open as above.
    virtual bool OpenWithSecond(Sheet& sheet, unsigned kind, const String& page, const String& second)
    {
        (void)second;
        return Open(sheet, kind, page);
    }
};
