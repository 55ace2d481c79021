/*
 * Checks formulas by running them, and lets the user edit one until it runs. EditStudyFormula
 * builds a variable table over the study's survey, statistics and active samples and opens the
 * dialog on it. OnOK passes the typed text to CheckFormulaText, which loads and executes it on
 * that same table. A zero code stores the text and closes; another code is shown in the message
 * line and the dialog stays open. The dialog keeps a reference to the table, so the table must
 * outlive it.
 */
#include "dialogs/study/computation/BasicDialog.h"

#include "core/que/QuestionnaireRecords.h"
#include "core/text/Strings.h"
#include "platform/controls/Static.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "script/runtime/Basic.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/sys/ShellServices.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

int CheckFormulaPiece(const String& piece, QuorinBasicVariables& table, Question* question)
{
    QuorinBasic program;
    Basic::LoadFormula(program, piece + "\r\n");
    program.InsertThen();
    table.Reset(question, -1);
    return Basic::Execute(program, table, -1);
}

} // namespace

int CheckFormulaText(const String& text, QuorinBasicVariables& table, Question* question, bool list)
{
    if (!list)
        return CheckFormulaPiece(text, table, question);
    // Each line is cut at ";": the pieces are the text cut at any of the three.
    Strings pieces;
    pieces.SplitAny(text.GetText(), String(";\r\n"));
    for (int i = 0; i < pieces.GetCount(); i++)
    {
        String piece = pieces.GetAt(i);
        piece.Trim();
        // Empty lines and doubled or trailing ";" are no error: "A = 1;;B = 2" checks two pieces,
        // and a blank list runs nothing and gives 0.
        if (piece.IsEmpty())
            continue;
        if (const int error = CheckFormulaPiece(piece, table, question))
            return error;
    }
    return 0;
}

// The class declares survey ahead of help, so survey is set by the time help's initialiser reads
// it. Reversing the two members would hand help an unset pointer.
BasicDialog::BasicDialog(const String& given, QuorinBasicVariables& table, Question* question, bool list)
    : Dialog("IDD_STUDY_BASICFORMULA"), text(given), table(table), question(question), list(list),
      survey(table.survey), help(*this, {FormulaEdit, CategoryList, ItemList, ItemCategoryList}, survey)
{
    if (question && HasText(question->GetRecord().Basic))
        text = *question->GetRecord().Basic;
    MapControl(CategoryList, platform::LBN_SELCHANGE, [this] { help.OnCategory(); });
    MapControl(ItemList, platform::LBN_SELCHANGE, [this] { help.OnItem(); });
    MapControl(ItemList, platform::LBN_DBLCLK, [this] { help.InsertItem(); });
    MapControl(ItemCategoryList, platform::LBN_DBLCLK, [this] { help.InsertItemCategory(); });
    MapCommand(HelpButton, [this] { OnHelp(); });
}

bool BasicDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemFont(FormulaEdit, editFont);
    SetItemText(FormulaEdit, text);
    // The whole text is selected, so that typing replaces it.
    const platform::HWND edit = GetItem(FormulaEdit).GetHandle();
    (void)platform::SendMessage(edit, platform::EM_SETSEL, 0, -1);
    (void)platform::SendMessage(edit, platform::EM_SCROLLCARET, 0, 0);
    ShowItem(MessageLine, false);
    help.Fill();
    FocusItem(FormulaEdit);
    // By the dialog convention, false keeps the focus set just above; true would let the system
    // choose the control.
    return false;
}

void BasicDialog::OnOK()
{
    const String typed = GetItemText(FormulaEdit);
    // The text is tested from a local copy: a refused one reaches neither GetText nor the
    // question's record.
    lastError = CheckFormulaText(typed, table, question, list);
    if (lastError != 0)
    {
        SetItemText(MessageLine, Basic::GetErrorText(lastError));
        ShowItem(MessageLine, true);
        platform::Beep();
        return;
    }
    text = typed;
    if (question)
        question->GetRecord().Basic = text;
    Dialog::OnOK();
}

void BasicDialog::OnHelp()
{
    const String page = GetStudySettings().FindLanguageFile("AideBasic.htm");
    if (!page.IsEmpty())
        (void)ShellOpen(page);
}

// The message is hidden before the base class handles the command. A click on OK thus clears the
// old error first, and OnOK can then show a new one that stays visible. The notification code is
// tested without the control's id, so commands from other controls hide the message too.
platform::LRESULT BasicDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {MessageLine}, 0x0000FF))
            return brush;
    // A command hides the message; focus changes are not commands of the user.
    if (message == platform::WM_COMMAND)
        switch (platform::HIWORD(static_cast<platform::DWORD>(wParam)))
        {
        case platform::BN_CLICKED:
        case platform::EN_CHANGE:
        case platform::LBN_SELCHANGE:
        case platform::LBN_DBLCLK: ShowItem(MessageLine, false); break;
        default: break;
        }
    return Dialog::WindowProc(message, wParam, lParam);
}

bool EditStudyFormula(platform::HWND parent, Study* study, String& text, Question* question, bool list)
{
    // Declared before the table, which receives its address, so it is destroyed after it. Without
    // a study it stays empty, and the table gets null for survey and statistics.
    Samples samples; // borrowed from the study's cache
    if (study)
        study->GetActiveSamples(samples);
    QuorinBasicVariables table(study ? study->GetSurvey() : nullptr, study ? &study->statistics : nullptr, &samples,
                               0, true);
    // Without a question of its own a formula may assign any question (a click's calculation does).
    table.anyQuestionWritable = question == nullptr;
    BasicDialog dialog(text, table, question, list);
    if (dialog.DoModal(parent) != platform::IDOK)
        return false;
    // The caller's text changes on OK alone; any other way out leaves it as it was.
    text = dialog.GetText();
    return true;
}
