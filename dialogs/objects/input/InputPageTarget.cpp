/*
 * Holds what the question pages share: finding the object and question being edited, converting
 * bounds, dates, categories and types between text and stored form, and opening the code list and
 * formula dialogs. The functions keep no state of their own. The conversions answer odd input with
 * a default value and report no error.
 */
#include "dialogs/objects/input/InputPageTarget.h"

#include "core/time/DateTime.h"
#include "dialogs/objects/ObjectPage.h"
#include "dialogs/study/DictionaryDialogs.h"
#include "dialogs/study/computation/BasicDialog.h"
#include "forms/qview/QuestionnaireTexts.h"
#include "forms/question/InputObject.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* TypeTexts[] = {"Fermée (unique)",   "Fermée (multiple)", "Fermée (échelle)", "Fermée (ordonnée)",
                                     "Numérique",         "Texte",             "Code",             "Date / Heure"};
// Must keep the order of TypeTexts, since one index serves both: entry 4 is "Numérique" and
// TypeNumeric.
constexpr unsigned TypeBits[] = {TypeClosed,  TypeMultiple, TypeScale, TypeOrdered,
                                 TypeNumeric, TypeText,     TypeCode,  TypeDate};

// Property 81 of an object holding a group of closed questions.
constexpr int GroupOfClosedQuestions = 15;

Strings LiteralTexts(const char* const* texts, std::size_t count)
{
    Strings list;
    for (std::size_t i = 0; i < count; ++i)
        list.AddString(Literal(texts[i]));
    return list;
}

} // namespace

// A question is set only with its object, and callers rely on this. An object with several
// questions gives the first one; an empty object gives itself and no question.
InputTarget FindInputTarget(const ObjectPage& page, unsigned kind, bool defaultStyle, bool selectionOnly)
{
    InputTarget target;
    target.object = dynamic_cast<InputObject*>(page.SingleObject(kind, defaultStyle, selectionOnly));
    if (target.object != nullptr && !target.object->IsEmpty())
        target.question = target.object->GetQuestions().front();
    return target;
}

// Blank text means no bound, which differs from 0. A decimal comma is accepted and reading stops
// at the first foreign character: "2,5" gives 2.5, "12 ans" gives 12. Text without a leading
// number, or one too large such as "1e999", gives 0.
double ParseQuestionBound(const String& text)
{
    String trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return UnsetQuestionBound;
    trimmed.ReplaceChar(',', '.');
    char* end = nullptr;
    const double value = std::strtod(trimmed.GetText(), &end);
    return end == trimmed.GetText() || !std::isfinite(value) ? 0 : value;
}

String FormatQuestionBound(double value)
{
    // The unset bound is a marker stored as it is, never the result of a calculation, so an exact
    // comparison works.
    if (value == UnsetQuestionBound)
        return String();
    return Variant(value).ToString();
}

// The stored form is a count of whole days from StoredDateOrigin; the time of day is dropped.
// Blank or unreadable text gives 0, which FormatStoredDate shows as an empty text.
double ParseStoredDate(const String& text)
{
    String trimmed = text;
    trimmed.Trim();
    DateTime date;
    if (trimmed.IsEmpty() || !date.Parse(trimmed.GetText()))
        return 0;
    return std::floor(date.ToDays()) - StoredDateOrigin;
}

String FormatStoredDate(const Question& question, double stored)
{
    if (stored == 0)
        return String();
    const DateTime date(stored + StoredDateOrigin);
    // The question's own format comes first; the date's default one serves when it has none.
    const String format = question.GetRecord().Format.ToString();
    return date.Format(format.IsEmpty() ? date.GetDefaultFormat().GetText() : format.GetText());
}

// Line breaks, tabs and semicolons all separate. Parts are trimmed before they are compared, and
// the first of equal ones keeps its place: "Oui; Non", a new line and "Oui" give "Oui" and "Non".
Strings SplitTypedCategories(const String& text)
{
    String work = text;
    for (char separator : {'\r', '\n', '\t'})
        work.ReplaceChar(separator, ';');
    Strings parts;
    parts.Split(work.GetText(), ';');
    parts.TrimAll();
    Strings categories;
    for (int i = 0; i < parts.GetCount(); ++i)
    {
        const String& part = *parts[i];
        bool seen = part.IsEmpty();
        for (int j = 0; j < categories.GetCount() && !seen; ++j)
            seen = *categories[j] == part;
        if (!seen)
            categories.AddString(part);
    }
    return categories;
}

// An empty type, as when there is no single answer, keeps the remembered kind. Single, multiple
// and scale questions share kind 0, and so does any value not listed.
int ZoneKindOfType(const Variant& type, int remembered)
{
    if (type.IsEmpty())
        return remembered;
    switch (type.ToInt())
    {
    case TypeOrdered: return 1;
    case TypeNumeric: return 2;
    case TypeText: return 3;
    case TypeCode: return 4;
    case TypeDate: return 5;
    case GroupOfClosedQuestions: return 6;
    default: return 0;
    }
}

Strings QuestionTypeTexts() { return LiteralTexts(TypeTexts, std::size(TypeTexts)); }

// An index out of range, such as -1 for no selection, falls back to the single closed type.
unsigned QuestionTypeOfIndex(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(TypeBits)) ? TypeBits[index] : TypeClosed;
}

// Looks for an exact match, so a combination of several types is not found and gives 0, as an
// unknown type does.
int IndexOfQuestionType(unsigned type)
{
    for (std::size_t i = 0; i < std::size(TypeBits); ++i)
        if (TypeBits[i] == type)
            return static_cast<int>(i);
    return 0;
}

Strings AutomaticKindTexts()
{
    Strings texts;
    for (int kind = 0; kind < QuestionnaireTexts::AutomaticKindCount; ++kind)
        texts.AddString(Literal(QuestionnaireTexts::GetAutomaticKindName(kind)));
    return texts;
}

void EditCodeListFile(const Window& page, int field, Study* study)
{
    // The field holds a path relative to the study, while the dialog gets the resolved one; the
    // way back makes it relative again. Without a study the path passes unchanged in both
    // directions.
    const String stored = page.GetItemText(field);
    const File file = study && !stored.IsEmpty() ? study->ResolvePath(stored, false) : File(stored);
    CodeDictionaryDialog dialog(file, study);
    (void)dialog.DoModal(page.GetHandle());
    const String chosen = String(dialog.GetFile());
    page.SetItemText(field, study && !chosen.IsEmpty() ? study->MakeRelativePath(chosen, false) : chosen);
}

// The question becomes a computed one while the dialog is open and gets its former kind back
// whether or not the user accepts. The computed result has to be read before that, as it depends
// on the kind the dialog left and on a formula being present.
bool EditAutomaticFormula(const ObjectPage& page, Question& question, bool& computed)
{
    const int kind = question.GetSystemKind();
    question.SetSystemKind(SystemKindBasic);
    String formula;
    const bool accepted = EditStudyFormula(page.Window::GetHandle(), page.GetStudy(), formula, &question);
    computed = question.GetSystemKind() == SystemKindBasic && HasText(question.GetRecord().Basic);
    question.SetSystemKind(kind);
    return accepted;
}
