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
        if (piece.IsEmpty())
            continue;
        if (const int error = CheckFormulaPiece(piece, table, question))
            return error;
    }
    return 0;
}

BasicDialog::BasicDialog(const String& given, QuorinBasicVariables& table, Question* question, bool list)
    : Dialog("IDD_STUDY_BASICFORMULA"), text(given), table(table), question(question), list(list)
{
    if (question && HasText(question->GetRecord().Basic))
        text = *question->GetRecord().Basic;
    MapControl(CategoryList, platform::LBN_SELCHANGE, [this] { OnCategory(); });
    MapControl(ItemList, platform::LBN_SELCHANGE, [this] { OnItem(); });
    MapControl(ItemList, platform::LBN_DBLCLK, [this] {
        if (const ScriptCatalogueItem* item = ChosenItem())
            Insert(item->insertion);
    });
    MapControl(ItemCategoryList, platform::LBN_DBLCLK, [this] {
        const int label = GetListSelection(ItemCategoryList);
        if (label >= 0)
            Insert("\"" + GetListBoxText(GetItem(ItemCategoryList).GetHandle(), label) + "\"");
    });
    MapCommand(HelpButton, [this] { OnHelp(); });
}

bool BasicDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemFont(FormulaEdit, editFont);
    FillListBox(GetItem(CategoryList).GetHandle(), ScriptCatalogueCategories(false));
    SetListSelection(CategoryList, 0);
    SetItemText(FormulaEdit, text);
    const platform::HWND edit = GetItem(FormulaEdit).GetHandle();
    (void)platform::SendMessage(edit, platform::EM_SETSEL, 0, -1);
    (void)platform::SendMessage(edit, platform::EM_SCROLLCARET, 0, 0);
    ShowItem(MessageLine, false);
    OnCategory();
    FocusItem(FormulaEdit);
    return false;
}

void BasicDialog::OnCategory()
{
    category = std::max(0, GetListSelection(CategoryList));
    items = ScriptCatalogueItems(category, table.survey);
    Strings texts;
    for (const ScriptCatalogueItem& item : items)
        texts.AddString(item.text);
    FillListBox(GetItem(ItemList).GetHandle(), texts);
    OnItem();
}

const ScriptCatalogueItem* BasicDialog::ChosenItem() const
{
    const int chosen = GetListSelection(ItemList);
    return chosen >= 0 && chosen < static_cast<int>(items.size()) ? &items[static_cast<size_t>(chosen)] : nullptr;
}

void BasicDialog::OnItem()
{
    const ScriptCatalogueItem* item = ChosenItem();
    const bool closed = category == ScriptCatalogueVariables && item && item->question && item->question->IsClosed();
    FillListBox(GetItem(ItemCategoryList).GetHandle(), closed ? item->question->GetModalities() : Strings());
    ShowItem(ItemCategoryList, closed);
}

void BasicDialog::Insert(const String& inserted)
{
    if (inserted.IsEmpty())
        return;
    const platform::HWND edit = GetItem(FormulaEdit).GetHandle();
    (void)platform::SendMessage(edit, platform::EM_REPLACESEL, 1, reinterpret_cast<platform::LPARAM>(inserted.GetText()));
    FocusItem(FormulaEdit);
}

void BasicDialog::OnOK()
{
    const String typed = GetItemText(FormulaEdit);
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
    text = dialog.GetText();
    return true;
}
