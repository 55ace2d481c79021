#pragma once

#include "shell/view/ViewPrint.h"

class Setup;
class Survey;

// The form analysis before printing: true to go on (no anomaly, or "Continuer").
bool CheckFormBeforePrinting(const Sheet& sheet, const Survey& survey, bool numberedNames);

// The questions the main view asks before a printed form with reading marks
// prints: the layout choice and the form analysis before printing.
class DialogFormPrintQuestions : public FormPrintQuestions
{
public:
    explicit DialogFormPrintQuestions(const Setup& setup) : setup(setup) {}
    Identity AskIdentity(Sheet& sheet) override;
    bool CheckForm(Sheet& sheet) override;

private:
    const Setup& setup;
};

// Installs the form windows' services for the program's run (the objects
// live until exit): the print questions, the deferred data-entry actions and
// the scanner's data entry.
void InstallFormWindowServices(const Setup& setup);
// The picture of the hand cursor (32777) given to the display.
void InstallFormCursorPicture();
inline constexpr unsigned FormHandCursor = 32777;
