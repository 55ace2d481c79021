// "Changer l'unité statistique" and "Eclater des observations": the choice
// between exploding and grouping, then what makes one unit.
#include "analysis/tools/restructure/Explode.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/restructure/Append.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int GroupRadio = 13;
constexpr int ExplodeRadio = 14;
constexpr int GroupAction = 5; // REGROUPER

// Radio ids are computed as this base plus the ExplodeModes value, so the enum's values and the
// ids in the dialog resource must move together.
constexpr int ModeRadio = 10; // + mode, 11 to 15
constexpr int TextCombo = 21;
constexpr int NumericCombo = 22;
constexpr int QuestionsList = 24;
constexpr int PartsList = 25;
constexpr int MultipleCombo = 26;
constexpr int SeparatorEdit = 41;
constexpr int ClearButton = 45;
constexpr int CountStatic = 35;
// Equal to ModeRadio without clashing with it: the radios start at 11, and the command handler
// tests for ids above the base.
constexpr int ErrorLine = 10;
constexpr int OutsidePartsCheck = 55;

// Runs the choice between exploding and grouping. The two radios are kept exclusive by hand, and
// nothing is stored until OK.
platform::INT_PTR UnitChangeProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        (void)CheckDlgItem(dialog, ExplodeRadio, Explode().choice == 1 ? 1 : 0);
        (void)CheckDlgItem(dialog, GroupRadio, Explode().choice == 1 ? 0 : 1);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {16, 18}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == GroupRadio || id == ExplodeRadio)
    {
        (void)CheckDlgItem(dialog, ExplodeRadio, id == ExplodeRadio ? 1 : 0);
        (void)CheckDlgItem(dialog, GroupRadio, id == GroupRadio ? 1 : 0);
    }
    else if (id == platform::IDOK)
    {
        // ShowUnitChangeDialog reads this after the dialog has closed to pick its route.
        Explode().choice = IsDlgItemChecked(dialog, ExplodeRadio) == 1 ? 1 : 0;
        platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

struct ExplodeDialogState
{
    SurveyDocument* doc = nullptr;
    std::vector<int> texts;
    std::vector<int> numbers;
    std::vector<int> multiples;
};

// Valid only once WM_INITDIALOG has stored the pointer; before that the stored value is 0, which
// ExplodeDialogProc tests for before it comes here.
ExplodeDialogState& State(HWND dialog)
{
    return *reinterpret_cast<ExplodeDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

int CheckedMode(HWND dialog)
{
    for (int mode = ExplodeWords; mode <= ExplodeParts; mode++)
        if (IsDlgItemChecked(dialog, ModeRadio + mode) == 1)
            return mode;
    // With no radio checked, the mode by value is assumed, so callers get a usable mode in all
    // cases.
    return ExplodeValue;
}

// Turns a line of the combo into a question number. It gives -1 when nothing is selected or the
// line has no question, which Accept takes as a refusal.
int Chosen(HWND dialog, int combo, const std::vector<int>& questions)
{
    const int at = GetComboSelection(dialog, combo);
    return at >= 0 && at < static_cast<int>(questions.size()) ? questions[static_cast<std::size_t>(at)] : -1;
}

void Select(HWND dialog, int combo, const std::vector<int>& questions, int q)
{
    // A question that isn't in this list clears the selection instead of choosing a wrong line.
    const auto at = std::find(questions.begin(), questions.end(), q);
    (void)SetComboSelection(dialog, combo, at == questions.end() ? -1 : static_cast<int>(at - questions.begin()));
}

// The list holds every question in order, so a line number is a question number. The result is in
// ascending order, which makes the lowest selected question the one whose place the new survey
// keeps.
std::vector<int> SelectedQuestions(HWND dialog, const SurveyDocument& doc)
{
    std::vector<int> selected;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsListItemSelected(dialog, QuestionsList, q) > 0)
            selected.push_back(q);
    return selected;
}

// Brings the controls in line with the checked mode. It has to be called after each change of mode
// or selection, since it also refreshes the count of selected lines.
void UpdateControls(HWND dialog)
{
    const int mode = CheckedMode(dialog);
    for (int id : {TextCombo, 31, SeparatorEdit, 51})
        (void)ShowDlgItemIf(dialog, id, mode == ExplodeWords);
    (void)ShowDlgItemIf(dialog, NumericCombo, mode == ExplodeValue);
    (void)ShowDlgItemIf(dialog, MultipleCombo, mode == ExplodeAnswers);
    (void)ShowDlgItemIf(dialog, QuestionsList, mode == ExplodeQuestions);
    for (int id : {PartsList, OutsidePartsCheck})
        (void)ShowDlgItemIf(dialog, id, mode == ExplodeParts);
    for (int id : {ClearButton, CountStatic})
        (void)ShowDlgItemIf(dialog, id, mode == ExplodeQuestions || mode == ExplodeParts);
    // Modes 4 and 5 share the counter, so the list to count depends on the mode. In the other
    // modes the counter is filled as well, but hidden.
    const int list = mode == ExplodeParts ? PartsList : QuestionsList;
    SetDlgItemString(dialog, CountStatic, SelectionCountText(GetListSelectedCount(dialog, list)));
}

// Takes the French text as written in the source, converts and translates it, then shows the line;
// the next command hides it again.
void ShowError(HWND dialog, const char* french)
{
    SetDlgItemString(dialog, ErrorLine, TranslateScreenText(FrenchText(french), 512));
    (void)ShowDlgItem(dialog, ErrorLine);
}

// The check of the selected questions of mode 4; null when they can be exploded.
const char* QuestionsFault(const SurveyDocument& doc, const std::vector<int>& selected)
{
    // One question alone would only copy each observation. Returning here also guarantees that
    // selected[0] exists below.
    if (selected.size() < 2)
        return "Deux questions au moins sont nécessaires.";
    const QuestionRecord& first = doc.Question(selected[0]);
    for (int q : selected)
        if (doc.Question(q).Type != first.Type)
            return "Les questions n'ont pas le même type.";
    // Closed questions must have the same number of answers, because each unit's code is read
    // against the first question's list. The numbers are compared, not the labels.
    if (IsClosedQuestion(doc, selected[0]) != 0)
        for (int q : selected)
            if (doc.Question(q).NbModalites != first.NbModalites)
                return "Les questions n'ont pas les mêmes modalités.";
    return nullptr;
}

// The check of the selected parts of mode 5; empty when they can be exploded.
std::string PartsFault(const SurveyDocument& doc, const std::vector<int>& parts)
{
    // The rank of the part is stored in a single byte of each record, which holds at most 255.
    if (parts.size() > 255)
        return FillPlaceholders(FrenchText("Le nombre de parties est limitée à #."), {"255"});
    if (parts.size() < 2)
        return FrenchText("Deux parties au moins sont nécessaires.");
    // The first part is the model: its questions stay in the new survey and receive the answers of
    // the others, so every other part is compared with it.
    const PartRange first = PartQuestions(doc, parts[0]);
    for (int p : parts)
    {
        const PartRange part = PartQuestions(doc, p);
        if (part.count != first.count)
            return FrenchText("Les parties n'ont pas la même taille.");
        // Questions are paired by their place in the part. Equal sizes were checked just above, so
        // the place j exists in both.
        for (int j = 0; j < first.count; j++)
        {
            const QuestionRecord& ours = doc.Question(first.first + j);
            const QuestionRecord& theirs = doc.Question(part.first + j);
            // Goes through the replaceable check, so the same rule holds here as for appending a
            // survey.
            if (!QuestionCompatibility()(ours, theirs))
                return FrenchText("Les parties ne sont pas homogènes.");
            // Compatible questions may still differ in their number of answers, and a code beyond
            // the first part's list would name nothing there.
            if (IsClosedQuestion(doc, first.first + j) != 0 && ours.NbModalites != theirs.NbModalites)
                return FillPlaceholders(FrenchText("La question # n'a pas le nombre requis de modalités (#)"),
                                        {std::to_string(part.first + j), std::to_string(ours.NbModalites)});
        }
    }
    return {};
}

// Moves the choices of the dialog into the shared settings and tells whether it may close. Modes 4
// and 5 store their selection only after it has passed its check, and show the reason when it has
// not.
bool Accept(HWND dialog, ExplodeDialogState& s)
{
    ExplodeSettings& e = Explode();
    // The box says the opposite of the setting: checked means that the questions outside the parts
    // are dropped. Init reverses it in the same way.
    e.keepOutsideParts = IsDlgItemChecked(dialog, OutsidePartsCheck) != 1;
    switch (CheckedMode(dialog))
    {
    case ExplodeAnswers: e.mode = ExplodeAnswers; e.question = Chosen(dialog, MultipleCombo, s.multiples); break;
    case ExplodeWords:
    {
        e.mode = ExplodeWords;
        e.question = Chosen(dialog, TextCombo, s.texts);
        std::string notation;
        (void)GetDlgItemString(dialog, SeparatorEdit, &notation, 256);
        // The separators are stored already parsed, as the engine uses them, and Init turns them
        // back into notation for display.
        e.separators = ReadSeparatorEdit(notation);
        break;
    }
    case ExplodeValue: e.mode = ExplodeValue; e.question = Chosen(dialog, NumericCombo, s.numbers); break;
    case ExplodeQuestions:
    {
        const std::vector<int> selected = SelectedQuestions(dialog, *s.doc);
        if (const char* fault = QuestionsFault(*s.doc, selected))
        {
            ShowError(dialog, fault);
            return false;
        }
        e.mode = ExplodeQuestions;
        e.questions = selected;
        break;
    }
    // Taken for ExplodeParts, the one mode without a case of its own; CheckedMode returns no value
    // outside 1 to 5.
    default:
    {
        std::vector<int> parts;
        for (int p = 0; p < GetListCount(dialog, PartsList); p++)
            if (IsListItemSelected(dialog, PartsList, p) > 0)
                parts.push_back(p);
        const std::string fault = PartsFault(*s.doc, parts);
        if (!fault.empty())
        {
            SetDlgItemString(dialog, ErrorLine, TranslateScreenText(fault, 512));
            (void)ShowDlgItem(dialog, ErrorLine);
            return false;
        }
        e.mode = ExplodeParts;
        e.parts = parts;
        return true;
    }
    }
    // Modes 1 to 3 need a question, and -1 keeps the dialog open without a message. Mode 4 is let
    // through because it uses the list of questions and leaves e.question alone.
    return e.question >= 0 || e.mode == ExplodeQuestions;
}

// Fills the lists from the survey and restores the last choices. The settings outlive a survey, so
// remembered questions are looked up in the current lists rather than assumed to be there.
void Init(HWND dialog, ExplodeDialogState& s)
{
    const SurveyDocument& doc = *s.doc;
    const ExplodeSettings& e = Explode();
    (void)HideDlgItem(dialog, ErrorLine);
    for (int id : {16, 27, 43, 52, 23})
        (void)HideDlgItem(dialog, id);
    // Held to the five modes so that one radio is checked whatever the setting contains.
    const int mode = std::clamp(e.mode, static_cast<int>(ExplodeWords), static_cast<int>(ExplodeParts));
    for (int m = ExplodeWords; m <= ExplodeParts; m++)
        (void)CheckDlgItem(dialog, ModeRadio + m, m == mode ? 1 : 0);
    (void)CheckDlgItem(dialog, OutsidePartsCheck, e.keepOutsideParts ? 0 : 1);
    const std::string shown = FormatSeparatorNotation(e.separators);
    SetDlgItemString(dialog, SeparatorEdit, shown.empty() ? std::string("^b . ; , : ") : shown);
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        // The type decides which combo offers the question: 6 for cutting texts, 4 or 5 for
        // repeating by value, 2 or 3 for separating answers. The list of mode 4 takes every type,
        // its rules being checked on OK.
        const int type = doc.Question(q).Type;
        if (type == 6)
            s.texts.push_back(q);
        if (type == 4 || type == 5)
            s.numbers.push_back(q);
        if (type == 2 || type == 3)
            s.multiples.push_back(q);
        (void)AddListString(dialog, QuestionsList, GetQuestionListLabel(doc, q));
        (void)SelectListItems(dialog, QuestionsList, q,
                              std::find(e.questions.begin(), e.questions.end(), q) != e.questions.end());
    }
    (void)MakeQuestionCombo(doc, dialog, TextCombo, s.texts);
    (void)MakeQuestionCombo(doc, dialog, NumericCombo, s.numbers);
    (void)MakeQuestionCombo(doc, dialog, MultipleCombo, s.multiples);
    // The same remembered question is tried in all three combos. A question has one type and so
    // stands in one list at most; the other combos are left without a selection.
    Select(dialog, TextCombo, s.texts, e.question);
    Select(dialog, NumericCombo, s.numbers, e.question);
    Select(dialog, MultipleCombo, s.multiples, e.question);
    for (const titrerec& part : doc.questionnaire.parts)
        (void)AddListString(dialog, PartsList, part.Libelle.Get());
    for (int p : e.parts)
        (void)SelectListItems(dialog, PartsList, p, true);
    // Comes last because it counts the selected lines, which the calls above have just restored.
    UpdateControls(dialog);
}

platform::INT_PTR ExplodeDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The pointer must be stored before Init runs, as State reads it back from the window.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Init(dialog, State(dialog));
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {ErrorLine}, GetPaletteColor(-2));
    // Filling controls can send commands before the state is stored; those are ignored here
    // because State would have no object to return.
    if (message != platform::WM_COMMAND || platform::GetWindowLongPtr(dialog, platform::DWL_USER) == 0)
        return 0;
    // Any command first hides the last error, so after a failed OK the line shows only what Accept
    // has just put there.
    const int id = platform::LOWORD(wParam);
    (void)HideDlgItem(dialog, ErrorLine);
    if (id > ModeRadio && id <= ModeRadio + ExplodeParts)
    {
        for (int m = ExplodeWords; m <= ExplodeParts; m++)
            (void)CheckDlgItem(dialog, ModeRadio + m, ModeRadio + m == id ? 1 : 0);
        UpdateControls(dialog);
    }
    else if ((id == QuestionsList || id == PartsList) && platform::HIWORD(wParam) == platform::LBN_SELCHANGE)
        UpdateControls(dialog);
    else if (id == ClearButton)
    {
        (void)SelectListItems(dialog, QuestionsList, -1, false);
        (void)SelectListItems(dialog, PartsList, -1, false);
        // Needed because the counter must follow the cleared lists; both are cleared, whichever
        // one is showing.
        UpdateControls(dialog);
    }
    else if (id == platform::IDOK && Accept(dialog, State(dialog)))
        platform::EndDialog(dialog, platform::IDOK);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace

int ShowExplodeDialog(SurveyDocument& doc)
{
    // Lives in this function while the dialog holds its address, which works because
    // RunModalDialog returns only once the dialog has ended.
    ExplodeDialogState state;
    state.doc = &doc;
    const int result = static_cast<int>(
        RunModalDialog("IDD_131_ECLATE", ExplodeDialogProc, reinterpret_cast<platform::LPARAM>(&state)));
    if (result != platform::IDOK)
        return 0;
    // The engine takes the settings that Accept has just written. The result is 1 only when the
    // new survey was written and opened.
    return ExplodeObservations(doc, Explode()) ? 1 : 0;
}

int ShowUnitChangeDialog(SurveyDocument& doc)
{
    if (RunModalDialog("IDD_131_UNITESTAT", UnitChangeProc) != platform::IDOK)
        return 0;
    // Exploding goes on to the second dialog, whose cancel also gives 0; grouping is left to the
    // merge program.
    return Explode().choice == 1 ? ShowExplodeDialog(doc) : RunMergeTool(0, GroupAction, false);
}

} // namespace quorin::tools
