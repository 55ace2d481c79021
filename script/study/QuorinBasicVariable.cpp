/*
 * Lets a script read and assign survey answers as variables. Reads go straight to the survey at
 * the table's current record, while writes are turned into text and queued in the table as pending
 * values, so a script that assigns a question and reads it back still gets the stored answer. The
 * table also decides what a missing answer looks like, and may mark the whole record as skipped
 * while doing so. With a negative current record, reads give placeholder values and permitted
 * assignments succeed without effect.
 */
#include "script/study/QuorinBasicVariable.h"

#include "core/time/DateTime.h"
#include "script/language/BasicErrors.h"
#include "script/study/QuorinBasicVariables.h"
#include "survey/Survey.h"

namespace
{

// Codes count from 1 and labels from 0, so code 3 reads index 2. Code 0 or one past the last label
// gives an empty text.
String LabelOf(const Question& question, int code)
{
    Strings labels = question.GetModalities();
    return code >= 1 && code <= labels.GetCount() ? labels.GetAt(code - 1) : String();
}

// Leaves code untouched when the token is not an integer.
bool ReadCode(const String& token, int& code)
{
    Variant v(token);
    if (!v.IsInteger())
        return false;
    code = v.ToInt();
    return true;
}

// A number (not a text) with an integral value.
bool IsIntegerNumber(const Variant& value)
{
    return (value.GetType() == Variant::TypeInteger || value.GetType() == Variant::TypeReal) && value.IsInteger();
}

// The text a closed question stores for an assigned value: codes become labels.
String ClosedValueText(const Question& question, const BasicVariant& value)
{
    int count = question.GetModalityCount();
    if (IsIntegerNumber(value))
    {
        int k = IntegerOf(value);
        // Code 0 means no answer: the empty text makes the table clear the value when it is
        // written.
        if (k == 0)
            return String();
        if (k >= 1 && k <= count)
            return LabelOf(question, k);
        return value.ToString();
    }
    // A text such as "2" is not a number here, so a single-position question keeps it as typed;
    // codes inside a text are translated for multiple questions alone.
    String text = value.ToString();
    if (!question.HasSeveralPositions())
        return text;
    Strings tokens = SplitDistinctTokens(text);
    for (int i = 0; i < tokens.GetCount(); i++)
    {
        int k = 0;
        if (!ReadCode(tokens.GetAt(i), k) || k == 0)
            continue;
        // One code out of range gives up the whole translation. With 5 labels, tokens 2 and 9
        // return the original text, although the 2 was already replaced in the list.
        if (k < 1 || k > count)
            return text;
        *tokens[i] = LabelOf(question, k);
    }
    return JoinStrings(tokens);
}

} // namespace

QuorinBasicVariable::QuorinBasicVariable() : BasicVariable(String()) {}

QuorinBasicVariable::QuorinBasicVariable(const String& name, Question* question, QuorinBasicVariables* table)
    : BasicVariable(name), question(question), table(table)
{
}

bool QuorinBasicVariable::IsPlain() const
{
    return false;
}

// Must succeed before ReadAt, which dereferences both pointers. An object without a question, such
// as V for a new variable, is refused here.
bool QuorinBasicVariable::Guarded(int& error) const
{
    error = question && table ? BasicErrorNone : BasicErrorAccessDenied;
    return error == BasicErrorNone;
}

int QuorinBasicVariable::ReadAt(int record, BasicVariant& out)
{
    const Question& q = *question;
    if (table->ReadsAsNumbers(q))
    {
        // No record to read: a number stands in, so that expressions still get the right kind of
        // value.
        if (record < 0)
            out.SetInt(0);
        else if (table->IsMissingAt(&q, record, true))
            table->SetMissing(&q, 0, out);
        else
            out.SetDouble(q.GetNumericValue(record, -1));
        return BasicErrorNone;
    }
    if (record < 0)
    {
        if (q.GetType() == TypeDate)
        {
            DateTime now;
            out.SetString(now.Format(q.GetRecord().Format.Get()));
        }
        else
            out.SetString("...");
        return BasicErrorNone;
    }
    if (table->IsMissingAt(&q, record, false))
    {
        // Form 0 lets the table choose between number and text. In missing mode 0 this also sets
        // skipRecord, so a mere read can drop the record's assignments.
        table->SetMissing(&q, 0, out);
        return BasicErrorNone;
    }
    if (q.IsClosed())
    {
        // A closed answer carries two forms: the label text and, as alternate, the list of codes.
        out.SetString(q.GetValueText(record, -1));
        out.SetAlternateList(q.GetAnswerCodes(record));
        return BasicErrorNone;
    }
    out.SetString(q.GetValueText(record, -1).ToSingleLine());
    return BasicErrorNone;
}

int QuorinBasicVariable::GetValue(BasicVariant& out)
{
    int error = 0;
    if (!Guarded(error))
        return error;
    return ReadAt(table->currentRecord, out);
}

int QuorinBasicVariable::GetElement(int n, BasicVariant& out)
{
    int error = 0;
    if (!Guarded(error))
        return error;
    if (!question->HasSeveralPositions())
        return BasicErrorNotMultiple;
    if (n < 1 || n > question->GetPositions())
        return BasicErrorRankOutOfRange;
    int record = table->currentRecord;
    // Tested before IsMissingAt, which would report a negative record as missing and could set
    // skipRecord.
    if (record < 0)
    {
        out.SetString("...");
        return BasicErrorNone;
    }
    // Ranks start at 1 in the script and at 0 in the question. An empty position gives code 0 and
    // is handled like a missing answer.
    int code = table->IsMissingAt(question, record, false) ? 0 : question->GetClosedAnswer(record, n - 1);
    if (code == 0)
    {
        table->SetMissing(question, 0, out);
        return BasicErrorNone;
    }
    out.SetString(LabelOf(*question, code));
    out.SetAlternate(code);
    return BasicErrorNone;
}

int QuorinBasicVariable::SetValue(const BasicVariant& value)
{
    // With writing closed, the tracked question stays assignable. V for a new variable passes too,
    // since its null question equals the null tracked question.
    if (!table || (!table->anyQuestionWritable && question != table->trackedQuestion))
        return BasicErrorReadOnly;
    // Reported as success so that the script goes on, though nothing is queued.
    if (table->skipRecord || table->currentRecord < 0)
        return BasicErrorNone;
    // V without a question: a new variable's value, kept as a result without question.
    if (!question)
    {
        table->SetPending(nullptr, value.ToString());
        return BasicErrorNone;
    }
    String text = question->IsClosed() ? ClosedValueText(*question, value) : value.ToString();
    table->SetPending(question, text);
    return BasicErrorNone;
}

int QuorinBasicVariable::SetElement(int n, const BasicVariant& value)
{
    if (!question || !table || !question->HasSeveralPositions())
        return BasicErrorNotMultiple;
    if (n < 1 || n > question->GetPositions())
        return BasicErrorRankOutOfRange;
    if (!table->anyQuestionWritable && question != table->trackedQuestion)
        return BasicErrorReadOnly;
    if (table->skipRecord || table->currentRecord < 0)
        return BasicErrorNone;
    // Builds on the value already pending, so assigning rank 1 and then rank 2 keeps both. The
    // answer stored in the survey is not consulted.
    Strings tokens;
    const String* pending = table->FindPending(question);
    if (pending && *pending != UnassignedMarker)
        tokens = SplitDistinctTokens(*pending);
    // Pads with empty tokens so that index n - 1 exists: assigning rank 3 first gives two empty
    // tokens before it.
    while (tokens.GetCount() < n)
        tokens.Add("");
    String text = value.ToString();
    if (IsIntegerNumber(value))
    {
        int k = IntegerOf(value);
        if (k == 0)
            text.Clear();
        else if (k >= 1 && k <= question->GetModalityCount())
            text = LabelOf(*question, k);
    }
    *tokens[n - 1] = text;
    table->SetPending(question, JoinStrings(tokens));
    return BasicErrorNone;
}

// The question stays null, so the survey object has no answer of its own; the overrides below
// refuse access by value or by element.
QuorinBasicSurvey::QuorinBasicSurvey(const String& name, Survey* survey, QuorinBasicVariables* table)
    : QuorinBasicVariable(name, nullptr, table), survey(survey)
{
}

int QuorinBasicSurvey::GetMemberTextText(const String&, const String&, const String&, BasicVariant&)
{
    return BasicErrorNoSuchMember;
}

int QuorinBasicSurvey::GetMemberNumberText(const String&, int, const String&, BasicVariant&)
{
    return BasicErrorNoSuchMember;
}

int QuorinBasicSurvey::GetMemberText(const String&, const String&, BasicVariant&)
{
    return BasicErrorNoSuchMember;
}

int QuorinBasicSurvey::GetMemberNumber(const String&, int, BasicVariant&)
{
    return BasicErrorNoSuchMember;
}

int QuorinBasicSurvey::GetElement(int, BasicVariant&)
{
    return BasicErrorNoSuchMember;
}

int QuorinBasicSurvey::GetValue(BasicVariant&)
{
    return BasicErrorNoSuchMember;
}

int QuorinBasicSurvey::SetElement(int, const BasicVariant&)
{
    return BasicErrorReadOnly;
}

int QuorinBasicSurvey::SetValue(const BasicVariant&)
{
    return BasicErrorReadOnly;
}
