/*
 * Runs two dialogs: one that shows how answers are corrected, and one that writes a single answer
 * into a list of observations. In the second, choosing a question shows the one input control that
 * suits its type, and Apply later reads the answer from that same control, so both must pick it by
 * the same test. OK and "Autre..." both apply before closing. A static pointer remembers the
 * question to propose, which carries the sequence from one opening of the dialog to the next.
 */
#include "forms/scanner/ScannerModifyDialogs.h"

#include "platform/controls/Static.h"
#include "platform/win/WinConstants.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/window/ControlFunctions.h"

namespace
{

enum ScannerModifyControl
{
    ScannerModifyVariable = 5,
    ScannerModifyCategories = 6,
    ScannerModifyLine = 7,
    ScannerModifyText = 8,
};

// Blanks, tabs and line ends around a typed answer are dropped.
String ScannerModifyTrimmed(const String& typed)
{
    String text = typed;
    int start = 0, end = text.GetLength();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // On a text of blanks alone, start reaches end, the second loop does not run and the result is
    // empty.
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.Mid(start, end - start);
}

} // namespace

ScannerModify1Dialog::ScannerModify1Dialog() : Dialog(platform::MAKEINTRESOURCE(32870)) {}

bool ScannerModify1Dialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    FocusItem(platform::IDCANCEL);
    // False tells Windows that the focus has been set here, so it does not move it to the first
    // control.
    return false;
}

// The explanations are drawn in blue.
platform::LRESULT ScannerModify1Dialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                   platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {3, 4}, 0xFF0000);
    return Dialog::WindowProc(message, wParam, lParam);
}

ScannerModify2Dialog::ScannerModify2Dialog(Survey& survey, std::vector<int> observations, bool numbered)
    : Dialog(platform::MAKEINTRESOURCE(32871)), survey(survey), observations(std::move(observations)), numbered(numbered)
{
    MapControl(ScannerModifyVariable, platform::CBN_SELCHANGE, [this] { OnVariableChosen(); });
    MapCommand(Other, [this] {
        Apply();
        EndDialog(Other);
    });
}

// The pointer outlives the dialog and is just compared with the survey's questions here, not
// followed. When it matches none of them, the first question is selected.
const Question*& ScannerModify2Dialog::LastProposed()
{
    static const Question* last = nullptr;
    return last;
}

bool ScannerModify2Dialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    Strings names;
    int selected = 0;
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
    {
        const Question* q = survey.GetQuestion(i);
        names.AddString(q->GetName(numbered));
        if (q == LastProposed())
            selected = i;
    }
    FillComboBox(GetItem(ScannerModifyVariable).GetHandle(), names);
    SetComboSelection(ScannerModifyVariable, survey.GetQuestionCount() > 0 ? selected : -1);
    // Setting a combo box selection from code sends no CBN_SELCHANGE, so the handler is called
    // directly. It must come after the loop above, because it moves LastProposed on: with three
    // questions, successive openings propose the first, second, third, then the first again.
    OnVariableChosen();
    return false;
}

Question* ScannerModify2Dialog::Selected() const
{
    const int i = GetComboSelection(ScannerModifyVariable);
    return i >= 0 && i < survey.GetQuestionCount() ? survey.GetQuestion(i) : nullptr;
}

void ScannerModify2Dialog::OnVariableChosen()
{
    // All three inputs are hidden first, so that the one for the previous question does not stay
    // visible.
    for (int id : {ScannerModifyCategories, ScannerModifyLine, ScannerModifyText})
        ShowItem(id, false);
    const int place = GetComboSelection(ScannerModifyVariable);
    Question* q = Selected();
    if (!q)
        return;
    if (q->IsClosed())
    {
        Strings entries;
        // The non-answer takes entry 0, which shifts the categories so that the list index is the
        // category number: entry 2 is the second category.
        entries.AddString(Literal("Non réponse"));
        const Strings categories = q->GetModalities();
        for (int i = 0; i < categories.GetCount(); ++i)
            entries.AddString(categories.GetAt(i));
        FillListBox(GetItem(ScannerModifyCategories).GetHandle(), entries);
        SetListSelection(ScannerModifyCategories, 0);
        ShowItem(ScannerModifyCategories, true);
        FocusItem(ScannerModifyCategories);
    }
    else
    {
        const int edit = q->GetType() == TypeText ? ScannerModifyText : ScannerModifyLine;
        SetItemText(edit, String());
        ShowItem(edit, true);
        FocusItem(edit);
    }
    // "Autre..." proposes the variable that follows; none after the last.
    LastProposed() = place + 1 < survey.GetQuestionCount() ? survey.GetQuestion(place + 1) : nullptr;
}

void ScannerModify2Dialog::Apply()
{
    Question* q = Selected();
    if (!q)
        return;
    if (q->IsClosed())
    {
        const int chosen = GetListSelection(ScannerModifyCategories);
        if (chosen < 0)
            return;
        for (int o : observations)
        {
            if (!survey.IsValidRecord(o))
                continue;
            // The old answer is cleared first, so entry 0 leaves the question unanswered and
            // another entry replaces what was there instead of adding to it.
            q->ClearValue(o);
            if (chosen > 0)
                q->SetClosedAnswer(o, chosen, 0);
        }
        return;
    }
    // An empty edit is not a refusal: the empty text is written to each valid observation.
    const String text = ScannerModifyTrimmed(GetItemText(q->GetType() == TypeText ? ScannerModifyText : ScannerModifyLine));
    for (int o : observations)
        if (survey.IsValidRecord(o))
            q->SetValueText(o, text, 0);
}

void ScannerModify2Dialog::OnOK()
{
    Apply();
    EndDialog(platform::IDOK);
}
