/*
 * Moves a question between the working record, doc.questionTemplate, and the controls of its
 * dialog. InitQuestionDialog loads the record from the table or from a fresh question, then
 * FillQuestionDialog writes the texts and RefreshQuestionDialog shows, enables and words the
 * controls for the type and the answers already collected. ReadQuestionDialog goes the other way,
 * before validation. The record, not the screen, decides what a refresh shows, so callers that
 * change the type or the texts update the record first. EditCategories hands the categories to
 * external editors reached through Designer().neighbours.
 */
#include "analysis/design/dialogs/QuestionDialog.h"
#include "analysis/design/dialogs/QuestionDialogControls.h"
#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;
namespace C = QuestionControls;

// These are the types with a list of categories; 4, 6, 7 and 8 have none, and the category
// controls are hidden for them.
bool IsClosedWorkingType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

bool HasStoredQuestion(const QuestionDialogSession& s) { return s.mode.index >= 0 && s.mode.index < s.doc->QuestionCount(); }

// Collected answers restrict edits of the questions in the table, but not of a question still
// being built for appending.
bool AnswersLockEdits(const QuestionDialogSession& s) { return s.doc->observationCount > 0 && !s.mode.appendMode; }

// Null for a new question; callers use that to tell the two cases apart.
const QuestionRecord* StoredQuestion(const QuestionDialogSession& s)
{
    return HasStoredQuestion(s) ? &s.doc->Question(s.mode.index) : nullptr;
}

// Rows of other kinds carry an index too, so the kind must match as well as the index. Returns -1
// when the question has no row.
int RowOfQuestion(int q)
{
    const auto& rows = Designer().rows;
    for (int r = 0; r < static_cast<int>(rows.size()); r++)
        if (rows[static_cast<std::size_t>(r)].kind == QuestionRowKind && rows[static_cast<std::size_t>(r)].index == q)
            return r;
    return -1;
}

// A locked list replaces the usual advice, since the categories can then be changed only through
// the button. An unknown type gives an empty hint.
std::string HintText(const QuestionRecord& working, bool locked)
{
    if (locked && IsClosedWorkingType(working.Type))
        return FrenchText("Cliquer sur le bouton 'Modifier' pour changer les modalités.");
    switch (working.Type)
    {
    case 1: return FrenchText("Indiquer les modalités de réponse en les séparant par des points-virgules (;).");
    case 2: case 3:
        return FrenchText("Indiquer les modalités en les séparant par des points-virgules (;) \r\n"
                          "Indiquer également le nombre maximum de réponses possibles.");
    case 4: return FrenchText("Utiliser le bouton 'Contrôles...' pour donner éventuellement des limites de valeurs possibles.");
    case 5:
        return FrenchText("Indiquer les noms des échelons en les séparant par des points-virgules (;) ou choisir une "
                          "échelle préétablie.");
    case 6:
        return FrenchText("Réserver l'utilisation de ce type aux questions réellement ouvertes (c'est à dire quand un "
                          "codage préalable est impossible).");
    case 7:
        return working.ImageAssociee
                   ? FrenchText("Les images (au format BMP) doivent se trouver dans le sous-répertoire 'IMAGES' du "
                                "répertoire de l'enquête")
                   : FrenchText("Utiliser ce type lorsque la réponse n'est pas un nombre et peut prendre plus de 100 "
                                "valeurs différentes (code postal, numéro de référence, ...)");
    case 8:
        return FrenchText("Utiliser le bouton 'Contrôles...' pour donner le format de la date/heure et éventuellement "
                          "les limites des valeurs possibles.");
    default: return "";
    }
}

// The list cannot be typed over in three cases: a stored closed question has answers, the
// questionnaire has languages and the question has categories, or the categories carry attributes.
// A new question is never locked.
bool CategoriesLocked(const QuestionDialogSession& s)
{
    const QuestionRecord* stored = StoredQuestion(s);
    if (stored == nullptr)
        return false;
    // The stored type counts here, not the working one, because the answers were collected under
    // the stored type.
    return (IsClosedWorkingType(stored->Type) && AnswersLockEdits(s)) ||
           (s.doc->questionnaire.GetLanguageCount() > 0 && stored->NbModalites > 0) ||
           CategoriesHaveAttributes(*s.doc, s.mode.index);
}

// Everything tied to a type is hidden first, then the set for this type is shown, so no control of
// the previous type stays behind. A new type-dependent control has to be added to both lists.
void ShowByType(HWND dialog, int type)
{
    for (int id : {C::AnswersLabel, C::AnswersField, C::CategoriesLabel, C::CategoriesField, C::CountLine,
                   C::OrderedCheck, C::ScalesButton, C::ScoresButton})
        (void)HideDlgItem(dialog, id);
    // The list stays empty for types 4, 6, 7 and 8, so they show none of these controls.
    std::vector<int> shown;
    if (type == 1)
        shown = {C::CategoriesField, C::CountLine, C::CategoriesLabel, C::ScoresButton};
    else if (type == 2 || type == 3)
        shown = {C::CategoriesLabel, C::CategoriesField, C::CountLine, C::AnswersField, C::AnswersLabel,
                 C::OrderedCheck, C::ScoresButton};
    else if (type == 5)
        shown = {C::ScalesButton, C::CategoriesField, C::CountLine, C::CategoriesLabel, C::ScoresButton};
    for (int id : shown)
        (void)ShowDlgItem(dialog, id);
    (void)ShowDlgItemIf(dialog, C::CategoriesButton, IsClosedWorkingType(type));
}

// In append mode the dialog stands alone and the four buttons are hidden. Elsewhere, a new
// question or part is offered only without observations and at the end of the table: with 5
// questions, index 4 qualifies and index 3 does not.
void ShowNavigation(HWND dialog, const QuestionDialogSession& s)
{
    const SurveyDocument& doc = *s.doc;
    const bool isNewOrLast = !HasStoredQuestion(s) || s.mode.index == doc.QuestionCount() - 1;
    for (int id : {C::NextButton, C::NewQuestionButton, C::NewPartButton, C::PreviousButton})
        (void)ShowDlgItemIf(dialog, id, !s.mode.appendMode);
    if (!s.mode.appendMode)
    {
        const bool offerNew = doc.observationCount == 0 && isNewOrLast;
        (void)ShowDlgItemIf(dialog, C::NewQuestionButton, offerNew);
        (void)ShowDlgItemIf(dialog, C::NewPartButton, offerNew);
    }
    // Moves follow the rows of the designer, not the question numbers. With 10 rows, row 0 has no
    // previous, row 9 has no next, and a question without a row (-1) has neither.
    const int row = HasStoredQuestion(s) ? RowOfQuestion(s.mode.index) : -1;
    (void)EnableDlgItemIf(dialog, C::NextButton, row >= 0 && row < RowCount() - 1);
    (void)EnableDlgItemIf(dialog, C::PreviousButton, row > 0);
}

void ShowTypeRadios(HWND dialog, const QuestionDialogSession& s)
{
    const QuestionRecord& w = s.doc->questionTemplate;
    // Types 2 and 3 share one radio and differ by the ordered box. Type 7 falls through to the
    // end, where ImageAssociee chooses between image and code.
    const int selected = w.Type == 1   ? C::SingleRadio
                         : w.Type == 2 || w.Type == 3 ? C::MultipleRadio
                         : w.Type == 5 ? C::ScaleRadio
                         : w.Type == 4 ? C::NumericRadio
                         : w.Type == 6 ? C::TextRadio
                         : w.Type == 8 ? C::DateRadio
                         : w.ImageAssociee ? C::ImageRadio : C::CodeRadio;
    // The loop relies on the eight radio ids being consecutive, from SingleRadio to ImageRadio; an
    // id inserted between them would be treated as a radio.
    for (int id = C::SingleRadio; id <= C::ImageRadio; id++)
        (void)CheckDlgItem(dialog, id, id == selected ? 1 : 0);
    (void)CheckDlgItem(dialog, C::OrderedCheck, w.Type == 3 ? 1 : 0);
}

// Once answers exist, the type can change here only within limits, and the change type button
// appears for the rest.
void ShowAnswerLocks(HWND dialog, const QuestionDialogSession& s)
{
    const bool bound = AnswersLockEdits(s) && s.doc->observationCount > 0;
    (void)ShowDlgItemIf(dialog, C::ChangeTypeButton, bound);
    // The controls are enabled explicitly, because an earlier refresh may have disabled them.
    if (!bound)
    {
        for (int id = C::SingleRadio; id <= C::ImageRadio; id++)
            (void)EnableDlgItemIf(dialog, id, true);
        (void)EnableDlgItemIf(dialog, C::AnswersField, true);
        return;
    }
    const QuestionRecord* stored = StoredQuestion(s);
    const int type = s.doc->questionTemplate.Type;
    // A closed question may still move between the three closed types, where ClosedTypeCommand
    // checks the change; an open one cannot become closed here.
    const bool closed = stored != nullptr && IsClosedWorkingType(stored->Type);
    (void)EnableDlgItemIf(dialog, C::AnswersField, false);
    // Type 7 enables both the code and the image radio, so these two can still be exchanged; the
    // numeric, text and date radios are enabled only for their own type.
    for (int id : {C::SingleRadio, C::MultipleRadio, C::ScaleRadio})
        (void)EnableDlgItemIf(dialog, id, closed);
    (void)EnableDlgItemIf(dialog, C::NumericRadio, type == 4);
    (void)EnableDlgItemIf(dialog, C::TextRadio, type == 6);
    (void)EnableDlgItemIf(dialog, C::DateRadio, type == 8);
    (void)EnableDlgItemIf(dialog, C::CodeRadio, type == 7);
    (void)EnableDlgItemIf(dialog, C::ImageRadio, type == 7);
}

// Line ends are stripped only at the end of the text: "a;b\r\n" becomes "a;b", while breaks inside
// the text stay.
std::string ReadQuestionField(HWND dialog, int id, int limit)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, limit + 1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

} // namespace

// The record must be loaded and its format classified before the two last calls, which read it to
// fill and arrange the controls.
void InitQuestionDialog(HWND dialog, QuestionDialogSession& s)
{
    SurveyDocument& doc = *s.doc;
    HideDlgItem(dialog, C::ErrorLine);
    ClearCombo(dialog, C::LabelCombo);
    AddComboString(dialog, C::LabelCombo, TranslateScreenText(FrenchText("Libellé")));
    AddComboString(dialog, C::LabelCombo, TranslateScreenText(FrenchText("Libellé court")));
    (void)SetComboSelection(dialog, C::LabelCombo, ShortLabelMode() ? 1 : 0);
    // A new question always starts from a fresh record, whatever the template held.
    if (const QuestionRecord* stored = StoredQuestion(s))
    {
        CopyQuestion(*stored, doc.questionTemplate);
        doc.questionTemplate.index = s.mode.index;
        doc.questionTemplate.Id = stored->Id; // the copy is compared with it on OK
        // The automatic kind is kept in the runtime data beside the record; for a new question the
        // session keeps its default of 0.
        s.extras.automaticKind = doc.runtime[static_cast<std::size_t>(s.mode.index)].automaticKind;
    }
    else
        doc.questionTemplate = *InitQuestion();
    // The result of the call is ignored, so the two values start as the defaults: no fixed length
    // and date format 1.
    int fixed = 0, dateIndex = 1;
    (void)ClassifyFormat(doc.questionTemplate, fixed, dateIndex);
    s.extras.fixedLength = fixed;
    s.extras.dateFormatIndex = dateIndex;
    (void)SetEditLimit(dialog, C::LabelField, MaxLabelChars);
    (void)SetEditLimit(dialog, C::ShortLabelField, MaxLabelChars);
    (void)SetEditLimit(dialog, C::NameField, MaxNameChars);
    (void)SetEditLimit(dialog, C::CategoriesField, MaxCategoriesTyped);
    if (s.mode.libraryMode)
        SetDlgItemString(dialog, C::LibraryButton, TranslateScreenText(FrenchText("Thème...")));
    FillQuestionDialog(dialog, s);
    RefreshQuestionDialog(dialog, s);
}

void FillQuestionDialog(HWND dialog, QuestionDialogSession& s)
{
    const QuestionRecord& w = s.doc->questionTemplate;
    // Writing a field can raise a change notification at once. The flag makes OnQuestionCommand
    // and UpdateCountLine ignore it while the fields are only partly filled.
    s.showing = true;
    SetDlgItemString(dialog, C::LabelField, w.Libelle.Get());
    SetDlgItemString(dialog, C::ShortLabelField, w.LibelleCourt.Get());
    SetDlgItemString(dialog, C::NameField, w.Variable.Get());
    SetDlgItemString(dialog, C::CategoriesField, w.Modalites.Get());
    SetDlgItemNumber(dialog, C::AnswersField, w.MaxReponses);
    // Cleared before the count is updated, since UpdateCountLine returns at once while the flag is
    // set.
    s.showing = false;
    UpdateCountLine(dialog, s);
}

// Can be called at any time after a change of type or mode: it leaves the contents of the label,
// name and category fields alone, so text not yet read into the record is not lost.
void RefreshQuestionDialog(HWND dialog, QuestionDialogSession& s)
{
    const SurveyDocument& doc = *s.doc;
    const QuestionRecord& w = doc.questionTemplate;
    const bool shortLabels = ShortLabelMode();
    (void)ShowDlgItemIf(dialog, C::LabelField, !shortLabels);
    (void)ShowDlgItemIf(dialog, C::ShortLabelField, shortLabels);
    (void)ShowDlgItemIf(dialog, C::ShortLabelNote, shortLabels);
    (void)EnableDlgItemIf(dialog, C::ScalesButton, doc.observationCount == 0 || s.mode.appendMode);
    const bool locked = CategoriesLocked(s);
    (void)SetEditReadOnly(dialog, C::CategoriesField, locked);
    SetDlgItemString(dialog, C::CategoriesButton, TranslateScreenText(FrenchText(locked ? "Modifier..." : "Liste...")));
    SetDlgItemString(dialog, C::HintLine, TranslateScreenText(HintText(w, locked)));
    SetDlgItemString(dialog, C::CategoriesLabel,
                     TranslateScreenText(FrenchText(w.Type == 5 ? "Noms des échelons :" : "Modalités :")));
    ShowByType(dialog, w.Type);
    ShowNavigation(dialog, s);
    // Numbers are shown from 1: index 4 reads 5, and a new question in a table of 5 reads 6.
    const int number = HasStoredQuestion(s) ? s.mode.index + 1 : doc.QuestionCount() + 1;
    (void)platform::SetWindowText(dialog, FillPlaceholders(TranslateScreenText(FrenchText("Question n° #")),
                                                           {std::to_string(number)}).c_str());
    ShowTypeRadios(dialog, s);
    ShowAnswerLocks(dialog, s);
    const DesignerNeighbours& n = Designer().neighbours;
    // True for any stored question outside append mode, whether or not answers exist. It must
    // follow the same test as EditCategories, so that the button is enabled for the editor that
    // will really open.
    const bool withAnswers = HasStoredQuestion(s) && !s.mode.appendMode;
    (void)EnableDlgItemIf(dialog, C::CategoriesButton, withAnswers ? static_cast<bool>(n.modifyCategoriesWithAnswers)
                                                                   : static_cast<bool>(n.editCategoryList));
    (void)EnableDlgItemIf(dialog, C::LibraryButton,
                          static_cast<bool>(s.mode.libraryMode ? n.editQuestionTheme : n.fillQuestionFromLibrary));
    // The focus goes to the first gap: the visible label field, then the name. With both filled it
    // goes to the next button, unless this is a new question or the last one.
    if (w.Libelle.IsEmpty())
        (void)FocusDlgItem(dialog, shortLabels ? C::ShortLabelField : C::LabelField);
    else if (w.Variable.IsEmpty())
        (void)FocusDlgItem(dialog, C::NameField);
    else if (HasStoredQuestion(s) && s.mode.index < doc.QuestionCount() - 1)
        (void)FocusDlgItem(dialog, C::NextButton);
}

void ReadLabelsAndName(HWND dialog, QuestionDialogSession& s)
{
    QuestionRecord& w = s.doc->questionTemplate;
    w.Libelle.Set(ReadQuestionField(dialog, C::LabelField, MaxLabelChars).c_str());
    w.LibelleCourt.Set(ReadQuestionField(dialog, C::ShortLabelField, MaxLabelChars).c_str());
    w.Variable.Set(ReadQuestionField(dialog, C::NameField, MaxNameChars).c_str());
}

// Stores the controls in the working record without checking the whole definition, which is left
// to the caller. On false, the type, labels and name have already been updated and only the
// categories keep their old text.
bool ReadQuestionDialog(HWND dialog, QuestionDialogSession& s)
{
    QuestionRecord& w = s.doc->questionTemplate;
    if (IsDlgItemChecked(dialog, C::MultipleRadio))
    {
        w.Type = IsDlgItemChecked(dialog, C::OrderedCheck) ? 3 : 2;
        // A negative entry is kept as 0. For the other types the count is forced to 1, whatever
        // the hidden field still holds.
        w.MaxReponses = std::max(0, ParseLeadingInt(ReadQuestionField(dialog, C::AnswersField, 12)));
    }
    else
        w.MaxReponses = 1;
    // The scale radio has no branch: for it, the type stays as the loaded record or SetWorkingType
    // left it.
    if (IsDlgItemChecked(dialog, C::SingleRadio))
        w.Type = 1;
    else if (IsDlgItemChecked(dialog, C::NumericRadio))
        w.Type = 4;
    else if (IsDlgItemChecked(dialog, C::TextRadio))
        w.Type = 6;
    else if (IsDlgItemChecked(dialog, C::CodeRadio))
    {
        w.Type = 7;
        w.ImageAssociee = 0;
    }
    else if (IsDlgItemChecked(dialog, C::DateRadio))
    {
        w.Type = 8;
        // Only formats 1 to 5 are accepted, so 0 or 6 becomes 1 before the format text is written.
        if (s.extras.dateFormatIndex <= 0 || s.extras.dateFormatIndex >= 6)
            s.extras.dateFormatIndex = 1;
        SetDateFormatText(w, s.extras.dateFormatIndex);
    }
    else if (IsDlgItemChecked(dialog, C::ImageRadio))
    {
        w.Type = 7;
        w.ImageAssociee = 1;
    }
    ReadLabelsAndName(dialog, s);
    // Comes after the labels and name are read, because it works on the texts just put in the
    // record.
    MakeVariableFromLabel(*s.doc, w, s.mode.libraryMode);
    std::string categories = ReadQuestionField(dialog, C::CategoriesField, MaxCategoriesTyped);
    if (IsClosedWorkingType(w.Type) && CountCategoryPieces(categories) > MaxCategoryCount)
    {
        // Left for CheckCategories, which refuses more labels than a question holds.
        w.Modalites.Set(categories.substr(0, MaxCategoriesLength).c_str());
        return true;
    }
    int count = 0;
    // A return of 1 means the labels had to be shortened. The user is asked, and refusing leaves
    // the dialog open with the typed text untouched in its field.
    if (NormalizeCategoryLabels(categories, &count) == 1 &&
        !AskDesignerYesNo("Le nombre de caractères pour l'ensemble des modalités est limité à #. Les modalités les "
                          "plus longues ont été tronquées.",
                          {std::to_string(MaxCategoriesLength)}))
        return false;
    w.Modalites.Set(categories.c_str());
    return true;
}

// Counts what stands in the field rather than in the record, so the line follows the typing before
// anything is read back.
void UpdateCountLine(HWND dialog, QuestionDialogSession& s)
{
    if (s.showing)
        return;
    std::string typed;
    (void)GetDlgItemString(dialog, C::CategoriesField, &typed, MaxCategoriesTyped + 1);
    SetDlgItemString(dialog, C::CountLine, TranslateScreenText(CategoryCountLine(s.doc->questionTemplate, typed)));
}

// Two editors serve here. A stored question is changed in the table by its own index and then
// reloaded, while a new one only has its text edited and put back in the field. Without the
// matching callback nothing happens.
void EditCategories(HWND dialog, QuestionDialogSession& s)
{
    const DesignerNeighbours& n = Designer().neighbours;
    SurveyDocument& doc = *s.doc;
    if (HasStoredQuestion(s) && !s.mode.appendMode)
    {
        if (!n.modifyCategoriesWithAnswers)
            return;
        ReadLabelsAndName(dialog, s);
        // The reload overwrites the whole working record, so the label, short label and name typed
        // so far are saved before it and put back after it. Other unsaved choices, such as the
        // type, return to what the table holds.
        const std::string label = doc.questionTemplate.Libelle.Get();
        const std::string shortLabel = doc.questionTemplate.LibelleCourt.Get();
        const std::string name = doc.questionTemplate.Variable.Get();
        (void)n.modifyCategoriesWithAnswers(s.mode.index);
        CopyQuestion(doc.Question(s.mode.index), doc.questionTemplate);
        doc.questionTemplate.index = s.mode.index;
        doc.questionTemplate.Libelle.Set(label.c_str());
        doc.questionTemplate.LibelleCourt.Set(shortLabel.c_str());
        doc.questionTemplate.Variable.Set(name.c_str());
        FillQuestionDialog(dialog, s);
        RefreshQuestionDialog(dialog, s);
        return;
    }
    if (!n.editCategoryList)
        return;
    std::string text;
    (void)GetDlgItemString(dialog, C::CategoriesField, &text, MaxCategoriesLength + 1);
    // The field is rewritten only when the editor returns true; otherwise the typed list stays as
    // it was.
    if (n.editCategoryList(text))
        SetDlgItemString(dialog, C::CategoriesField, text);
}

} // namespace quorin
