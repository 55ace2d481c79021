#pragma once

#include "ui/window/DialogBases.h"

class Sheet;
class Study;

// The base of the form's property pages: each works on one form sheet of a
// study, and any change a control reports marks the page changed, which
// enables the property sheet's Apply button.
class FormPage : public PropPage
{
public:
    FormPage(const char* templateName, Sheet& sheet);
    Sheet& GetFormSheet() const { return sheet; }

protected:
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    // Marks the page changed when the notification is a change (the handlers
    // bound to a control call it themselves).
    void NoteControlChange(platform::UINT code, platform::HWND control);
    Study* GetStudy() const;

    Sheet& sheet;
};

// The text of a number field: the number it starts with, 0 when none.
int ReadFormPageNumber(const String& text);
