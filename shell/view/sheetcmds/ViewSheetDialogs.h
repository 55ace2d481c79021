#pragma once

#include "core/text/String.h"
#include "core/text/Variant.h"

#include <array>

class Sheet;
class Study;

// The study dialogs the view's sheet commands open. Installed by the program
// as Service<ViewSheetDialogs> where those dialogs live; tests install a double.
class ViewSheetDialogs
{
public:
    virtual ~ViewSheetDialogs() = default;
    // The duplicate-view dialog, opened with the proposed name; false when cancelled.
    virtual bool AskDuplicate(Sheet& sheet, String& name, int& placement) = 0;
    // The sheet property dialog opened on a page (from 0); gives the page
    // that was active when its window closed, after OK and Cancel alike.
    virtual int RunSheetProperties(Sheet& sheet, int page) = 0;
    // An existing file through the open dialog; empty when none.
    virtual String AskOpenFile(const String& title, const String& filter) = 0;
    // The sheet import dialog over a loaded study.
    virtual void ImportSheets(Study& from, Sheet& into, bool form) = 0;
    // The property sheet of a new input object; false when cancelled.
    virtual bool EditNewInput(Sheet& sheet) = 0;
    // The property sheet of the questions' default style of a form ("Format..." of its style page).
    virtual void EditQuestionStyle(Sheet& sheet) = 0;
    // The study's font dialog with colours over the values face, size,
    // style, alignment (left alone), background and text colour (an empty
    // value: the selection disagrees); false when cancelled.
    using FontValues = std::array<Variant, 6>;
    virtual bool EditFont(FontValues& values) = 0;
};
