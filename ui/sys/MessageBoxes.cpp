/*
 * Each box here goes through ShowMessage, which adds the caption and passes no owner window. The
 * other functions differ only in the flags they pick for buttons, icon and default button.
 */
#include "ui/sys/MessageBoxes.h"

#include "platform/win/MessageBox.h"
#include "ui/sys/VersionInfo.h"

int ShowMessage(const String& text, unsigned type)
{
    // The caption is fetched at each call, so a box shown before SetApplicationNames has run gets
    // an empty one.
    return platform::MessageBox(nullptr, text.GetText(), GetApplicationName().GetText(), type);
}

int ShowError(const String& text) { return ShowMessage(text, platform::MB_ICONSTOP); }
int ShowWarning(const String& text) { return ShowMessage(text, platform::MB_ICONEXCLAMATION); }
int ShowInformation(const String& text) { return ShowMessage(text, platform::MB_ICONINFORMATION); }
int AskOkCancel(const String& text) { return ShowMessage(text, platform::MB_OKCANCEL | platform::MB_ICONEXCLAMATION); }
int AskOkCancelDefaultCancel(const String& text)
{
    // MB_DEFBUTTON2 makes the second button, here Cancel, the one that Enter presses.
    return ShowMessage(text, platform::MB_OKCANCEL | platform::MB_ICONEXCLAMATION | platform::MB_DEFBUTTON2);
}
int AskYesNo(const String& text) { return ShowMessage(text, platform::MB_YESNO | platform::MB_ICONQUESTION); }
int AskYesNoCancel(const String& text) { return ShowMessage(text, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION); }
int AskYesNoDefaultNo(const String& text) { return ShowMessage(text, platform::MB_YESNO | platform::MB_ICONEXCLAMATION | platform::MB_DEFBUTTON2); }
