/*
 * Passes change notifications on to the property sheet and reads number fields for the pages built
 * on it.
 */
#include "forms/pages/FormPage.h"

#include "sheets/Sheet.h"
#include "ui/window/ControlFunctions.h"

#include <cstdlib>

FormPage::FormPage(const char* templateName, Sheet& sheet) : PropPage(templateName), sheet(sheet) {}

bool FormPage::OnCommand(platform::UINT, platform::UINT code, platform::HWND control)
{
    NoteControlChange(code, control);
    return false;
}

void FormPage::NoteControlChange(platform::UINT code, platform::HWND control)
{
    if (control && IsChangeNotification(*this, code, control))
        SetModified(true);
}

Study* FormPage::GetStudy() const { return sheet.GetStudy(); }

int ReadFormPageNumber(const String& text)
{
    // Reading stops at the first character that is no digit: "12 cm" gives 12.
    return static_cast<int>(std::strtol(text.GetText(), nullptr, 10));
}
