#pragma once

#include "core/text/String.h"
#include "dialogs/study/computation/ScriptHelpLists.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Question;
class Survey;
class QuorinBasicVariables;
class Study;

// The error code of the first piece of a formula text that does not run: the
// whole text, or with a list each non-blank piece of each line split on ";".
// A piece is compiled as a formula ("V = " before an expression), then run
// once on the table, reset with the question as target and no observation.
// 0 when every piece runs.
int CheckFormulaText(const String& text, QuorinBasicVariables& table, Question* question, bool list);

// "Calcul": edits one formula (or, with the list flag, formulas separated by
// ";" and line breaks) with the syntax help's lists, and accepts it only when
// it runs once on the table. Given a question, its formula is edited and OK
// stores the accepted text as its formula.
class BasicDialog : public Dialog
{
public:
    // The question's formula when it has one, else the text, is edited.
    BasicDialog(const String& text, QuorinBasicVariables& table, Question* question = nullptr, bool list = false);

    // After OK: the accepted text.
    const String& GetText() const { return text; }
    // The error code that kept the dialog open at the last OK (0 none).
    int GetLastError() const { return lastError; }

    enum Control
    {
        FormulaEdit = 3,
        CategoryList = 4,
        ItemList = 5,
        ItemCategoryList = 6,
        MessageLine = 7,
        HelpButton = 8,
    };

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    // "Aide": the scripts' help page of the program's data, in the desktop's viewer.
    virtual void OnHelp();

private:
    String text;
    QuorinBasicVariables& table;
    Question* question;
    bool list;
    int lastError = 0;
    const Survey* survey;
    ScriptHelpLists help;
    Font editFont{String("Courier New"), 10, 0};
};

// The formula dialog over the study's survey, with the study's statistics
// and its profiles in force; true on OK, with the accepted text in `text`.
bool EditStudyFormula(platform::HWND parent, Study* study, String& text, Question* question = nullptr,
                      bool list = false);
