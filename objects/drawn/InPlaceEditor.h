#pragma once

#include "platform/gdi/Geometry.h"

#include "core/text/String.h"

class Font;

// The multi-line editor that the sheet's view opens over a text box to change
// its text in place. The view implements it on the platform's multi-line edit
// (a child of the view, control id 1, keeping its selection and scrolling by
// itself) and suspends the main window's keyboard shortcuts while it is open.
class InPlaceEditor
{
public:
    virtual ~InPlaceEditor() = default;

    // Opens over the rectangle, given in sheet pixels (the view converts it),
    // with a copy of the font, the paragraph alignment (0 left, 1 centre,
    // 2 right), the text and the caret's place; takes the focus.
    virtual bool Open(const platform::Rect& rect, const Font& font, int alignment, const String& text, int caret) = 0;
    // The plain text typed so far.
    virtual String GetText() const = 0;
    // Deletes the control and its font and gives the shortcuts back.
    virtual void Close() = 0;
};
