/*
 * Turns what was learned about a set of values into a question type. Reset puts the evidence back
 * to possible, the caller adjusts the levels and adds labels, DecideType weighs them, and
 * CreateQuestion copies the result into a question of a survey. That order matters, because
 * DecideType sets the type and label order that CreateQuestion reads. The object itself belongs to
 * no survey.
 */
#include "survey/NewQuestion.h"

#include "core/text/Variant.h"
#include "survey/Survey.h"

NewQuestion::NewQuestion() : Question(nullptr)
{
    Reset(nullptr);
}

void NewQuestion::Reset(const Question* from)
{
    SetType(TypeNumeric);
    modalities.RemoveAll();
    positions = 1;
    if (from)
    {
        Strings labels = from->GetModalities();
        for (int i = 0; i < labels.GetCount(); i++)
            modalities.Add(labels[i]->GetText());
    }
    dateEvidence = numberEvidence = closedEvidence = codeEvidence = 1;
    // The pattern of the dates seen belongs to the values looked at since.
    dateFormat.Clear();
    record.Format.Clear();
}

namespace
{

bool ComesFirst(const String& a, const String& b, bool asNumbers)
{
    if (asNumbers)
        return Variant(a).ToDouble() < Variant(b).ToDouble();
    return a.Compare(b, false) < 0;
}

} // namespace

// Needs the labels in numeric order: 1, 2, 3 passes, 1, 2, 4 fails at the third label, and an
// empty list fails.
bool NewQuestion::LabelsAreOneToN() const
{
    for (int i = 0; i < modalities.GetCount(); i++)
        if (Variant(*modalities[i]).ToInt() != i + 1)
            return false;
    return modalities.GetCount() > 0;
}

void NewQuestion::DecideType(const Question* from)
{
    // Labels taken from a source question keep its order. Collected ones are sorted, as numbers
    // when that evidence is strong, so that 9 comes before 10; text order would put 10 first.
    if (!from)
    {
        bool asNumbers = numberEvidence >= 2;
        int n = modalities.GetCount();
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++)
                if (ComesFirst(*modalities[j], *modalities[i], asNumbers))
                {
                    String swap = *modalities[i];
                    *modalities[i] = *modalities[j];
                    *modalities[j] = swap;
                }
    }
    // The dates' pattern, when the code that looked at them left none, is
    // the one the values were read in.
    if (dateEvidence == 2 && dateFormat.IsEmpty())
        dateFormat = record.Format.ToString();
    // Strong evidence is tried first, in the order date, number, closed, code; only then does
    // possible evidence count, number before closed. With every level still at 1 the result is
    // numeric.
    unsigned decided = TypeText;
    if (dateEvidence == 2)
        decided = TypeDate;
    else if (numberEvidence >= 2)
        decided = TypeNumeric;
    else if (closedEvidence == 2)
        decided = positions != 1 ? TypeMultiple : TypeClosed;
    else if (codeEvidence == 2)
        decided = TypeCode;
    else if (numberEvidence != 0)
        decided = TypeNumeric;
    else if (closedEvidence != 0)
        decided = TypeClosed;
    if (decided == TypeNumeric && numberEvidence == 2 && closedEvidence == 2 && LabelsAreOneToN())
        decided = TypeScale;
    // The labels and positions are evidence; they stay when the kind changes.
    int kept = positions;
    type = decided;
    positions = kept;
    EmptyValues();
}

Question* NewQuestion::CreateQuestion(Survey& survey) const
{
    auto* q = new Question(&survey);
    q->SetType(type);
    if (q->IsClosed())
    {
        q->SetModalities(modalities);
        if (q->HasSeveralPositions())
            q->SetMaxAnswers(positions);
    }
    else if (type == TypeNumeric)
        q->GetRecord().TypeNombre = survey.DecideDataVersion() < 5000 ? 3 : 4;
    else if (type == TypeDate)
        q->GetRecord().Format.Set(dateEvidence == 2 && !dateFormat.IsEmpty() ? dateFormat.GetText() : "jj/mm/aa hh:mm");
    return q;
}
