/*
 * Turns one question's answer for one record into display text. The overload that takes labels
 * does the work: it first rules out a missing owner, record or answer, then treats numeric
 * questions, closed questions and all others in that order. Closed answers are built position by
 * position by the two local helpers. The shorter overload reads the labels itself and passes them
 * on.
 */
#include "web/study/exports/ValueText.h"

#include "core/text/NumberText.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"

namespace
{

String ClosedPositionText(const Question& question, int record, int p, int mode, const Strings& labels,
                          const Translation* translation)
{
    const int code = question.GetClosedAnswer(record, p);
    // The dash holds the place of an unanswered position, so later answers keep their rank.
    if (code <= 0)
        return String("-");
    if (mode == ItemCodes)
        return FormatRoundedNumber(code, false);
    if (mode == ItemValues)
        return FormatNumber(question.GetNumericValue(record, p), question.GetRecord().NbDecimales, true, false);
    const String label = code <= labels.GetCount() ? labels.GetAt(code - 1) : String();
    return translation != nullptr ? translation->Translate(label) : label;
}

String ClosedValueText(const Question& question, int record, const ValueTextStyle& style, const Strings& labels)
{
    const int mode = style.mode == ItemValues && question.GetType() != TypeScale ? ItemLabels : style.mode;
    const int positions = question.HasSeveralPositions() ? question.GetPositions() : 1;
    // Finds the last answered position first, so trailing gaps are not written: codes 2, 0, 3, 0
    // give "2 ; - ; 3" in code mode. With no answer it stays -1 and the text is empty.
    int last = -1;
    for (int p = 0; p < positions; ++p)
        if (question.GetClosedAnswer(record, p) > 0)
            last = p;
    String text;
    for (int p = 0; p <= last; ++p)
    {
        if (p > 0)
            text.AppendString(String(" ; "));
        text.AppendString(ClosedPositionText(question, record, p, mode, labels, style.translation));
    }
    return text;
}

} // namespace

String ExportValueText(const Question& question, int record, const ValueTextStyle& style)
{
    return ExportValueText(question, record, style, question.IsClosed() ? question.GetModalities() : Strings());
}

String ExportValueText(const Question& question, int record, const ValueTextStyle& style, const Strings& labels)
{
    const Survey* survey = question.GetOwner();
    // These tests come before any value is read, since the calls below take the record as valid.
    if (survey == nullptr || !survey->IsValidRecord(record) || question.IsMissing(record, false))
        return String();
    if (question.GetType() == TypeNumeric)
    {
        const double value = question.GetNumericValue(record, -1);
        if (question.GetRecord().TypeNombre < 3)
            return FormatRoundedNumber(value, style.grouping);
        return FormatNumber(value, question.GetRecord().NbDecimales, true, style.grouping);
    }
    if (question.IsClosed())
        return ClosedValueText(question, record, style, labels);
    return question.GetValueText(record, -1).ToSingleLine();
}
