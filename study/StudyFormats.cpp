/*
 * Turns a study's state into display text: sample descriptions, titles, observation keys, numbers
 * and cell styles. The methods read the study's settings and its database, and most fall back on a
 * default when the preferred source is missing or empty. Number formatting narrows by question:
 * FormatValue chooses between rounded integers and FormatNumber, which applies the study's
 * decimals.
 */
#include "study/Study.h"

#include "core/text/NumberText.h"
#include "study/StudySettings.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "html/UrlText.h"

String Study::DescribeSample(const Profile* profile, bool labels) const
{
    if (profile)
        return profile->Describe(Literal("Indéfini"), GetSurvey(), translation, labels);
    // sampleText counts only without a profile; a given profile describes itself, even if
    // sampleText is set.
    return sampleText.IsEmpty() ? String("Echantillon total") : sampleText;
}

String Study::GetCurrentSampleTitle(bool labels) const
{
    return DescribeSample(currentProfile, labels);
}

String Study::GetTitle() const
{
    String title = database ? database->GetTitle(translation) : String();
    return title.IsEmpty() ? GetName() : title;
}

String Study::GetTitleWithFolder() const
{
    return GetName() + " (" + GetFilePath().GetDirectory().AbbreviatePath(60) + ")";
}

String Study::GetOnlineName() const
{
    return onlineName.IsEmpty() ? String(MakeUrlName(GetName())) : onlineName;
}

// Although const, this can write to the survey: an empty key is filled on first request, then read
// again. An invalid observation, or a survey without a key question, gives an empty text.
String Study::GetObservationKey(int observation) const
{
    if (!database || !database->IsValidRecord(observation))
        return String();
    Question* key = database->FindQuestionBySystemKind(2);
    if (!key)
        return String();
    String text = key->GetValueText(observation, -1);
    if (text.IsEmpty())
    {
        key->FillSystemValue(observation, false, 0, String());
        text = key->GetValueText(observation, -1);
    }
    return text;
}

String Study::FormatNumber(double value) const
{
    return ::FormatNumber(value, decimals, true, thousandsSeparator != 0);
}

String Study::FormatPercent(double value) const
{
    return GetStudySettings().FormatPercent(value, percentDecimals);
}

String Study::FormatValue(double value, const Question* question) const
{
    // Numeric questions of the integer storage kinds show rounded integers;
    // the real kinds (3 and 4) take the study's decimals.
    const bool integerKind = question && question->GetType() == TypeNumeric &&
                             (question->GetRecord().TypeNombre == 1 || question->GetRecord().TypeNombre == 2);
    // A null question also lands here, so a value without a question keeps the study's decimals.
    if (!integerKind)
        return FormatNumber(value);
    const bool grouping = thousandsSeparator != 0;
    // RoundToInt answers 0 at the very ends of the int range: those values
    // take the 0-decimal path, which shows the same digits.
    if (value >= -2147483646.0 && value < 2147483647.0)
        return FormatRoundedNumber(value, grouping);
    return ::FormatNumber(value, 0, true, grouping);
}

String Study::GetCellFormatStyle(const ResultCell& cell, int context, int rows,
                                 const StudyCellFormats* objectFormats) const
{
    // The object's formats replace the study's as a whole: when they are not empty but none
    // matches the cell, the study's are not tried.
    const StudyCellFormats* formats =
        objectFormats && !objectFormats->IsEmpty() ? objectFormats : cellFormats.get();
    String style;
    if (!formats || !formats->FindStyle(cell, context, rows, style))
        return String();
    return style;
}
