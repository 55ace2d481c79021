/*
 * Computes the time between two dates or times of day and checks the dialog's choices.
 * AcceptDurationDialog writes the accepted choice into the shared settings and describes the new
 * variable; ComputeDuration then applies settings to one answer record at a time. It reads A and B
 * as day numbers with a fraction for the time of day, and DurationBetween splits both and
 * subtracts the parts the unit needs.
 */
#include "analysis/document/entry/Durations.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "survey/answers/AnswerRecordLayout.h"

namespace quorin
{

DurationSettings& TheDurationSettings()
{
    static DurationSettings settings;
    return settings;
}

namespace
{

// Week number of a date: its day of the year divided by 7.
int DurationWeekOf(const DateParts& p) { return p.dayOfYear / 7; }

// Returns 0 for a bad index or a null record, which DurationBetween turns into 32767. The question
// must be a date question, as its field is read as a double.
double DurationStoredDate(const SurveyDocument& doc, int q, const unsigned char* record)
{
    if (q < 0 || q >= doc.QuestionCount() || !record)
        return 0;
    return answer_layout::LoadDouble(record + doc.Question(q).fieldOffset);
}

// Weeks, months and years need the calendar; the finer units only the day
// number and the time of day, which spares the walk through the years.
void DurationSplit(double value, int unit, DateParts& p)
{
    if (unit >= DurationWeeks)
    {
        SplitDateValue(value, p);
        return;
    }
    // The split sees only the fraction, so the day number is put back afterwards: 12.25 becomes
    // day 12 and 6 hours.
    const int days = static_cast<int>(value);
    SplitDateValue(value - days, p);
    p.dayNumber = days;
}

} // namespace

double DurationBetween(double a, double b, int unit, bool since)
{
    if (a == 0 || b == 0)
        return 32767.0;
    // Two values below 1 are times of day without a date. If the end lies before the start, it is
    // taken as the next day: since 18:00 (0.75) until 06:00 (0.25), b becomes 1.25 and the result
    // is 24 + 6 - 18 = 12 hours.
    if (a < 1 && b < 1)
    {
        if (since && a > b)
            b += 1;
        else if (!since && b > a)
            a += 1;
    }
    DateParts pa;
    DateParts pb;
    DurationSplit(a, unit, pa);
    DurationSplit(b, unit, pb);
    long long days = pb.dayNumber - pa.dayNumber;
    long long hours = pb.hours - pa.hours;
    long long minutes = pb.minutes - pa.minutes;
    long long seconds = pb.seconds - pa.seconds;
    long long d = 0;
    // Parts finer than the unit are left out, so 10:50 to 11:10 counts as 1 hour. Weeks use 52 to
    // a year: from day 350 to day 14 of the next year is 52 + 2 - 50 = 4.
    switch (unit)
    {
    case DurationSeconds: d = ((days * 24 + hours) * 60 + minutes) * 60 + seconds; break;
    case DurationMinutes: d = (days * 24 + hours) * 60 + minutes; break;
    case DurationHours: d = days * 24 + hours; break;
    case DurationDays: d = days; break;
    case DurationWeeks: d = 52LL * (pb.year - pa.year) + DurationWeekOf(pb) - DurationWeekOf(pa); break;
    case DurationMonths: d = pb.monthNumber - pa.monthNumber; break;
    default: d = pb.year - pa.year; break;
    }
    return static_cast<double>(since ? d : -d);
}

double ComputeDuration(const SurveyDocument& doc, const DurationSettings& s, const unsigned char* record)
{
    double a = DurationStoredDate(doc, s.from, record);
    // A typed value serves as B for every record; otherwise B comes from the same record as A.
    double b = s.toValue ? s.value : DurationStoredDate(doc, s.to, record);
    return DurationBetween(a, b, s.unit, s.since);
}

std::string DurationUnitText(int unit) { return EntryScreenText(13114 + unit); }

std::string DurationErrorText(int error) { return EntryScreenText(11300 + error); }

namespace
{

// Puts the two texts in place of the first two '#' signs; a text without them comes back
// unchanged.
std::string DurationFilled(std::string text, const std::string& first, const std::string& second)
{
    std::size_t at = text.find('#');
    if (at != std::string::npos)
        text.replace(at, 1, first);
    // The search goes on behind the inserted text, so a '#' inside the first name is not taken for
    // the second place: "# - #" with "Q#1" and "B" gives "Q#1 - B".
    at = text.find('#', at == std::string::npos ? 0 : at + first.size());
    if (at != std::string::npos)
        text.replace(at, 1, second);
    return text;
}

} // namespace

// The settings are written only after the last check of the chosen branch, so a refusal keeps the
// previous ones. The variable is reset to defaults first and loses its former content even then.
int AcceptDurationDialog(const SurveyDocument& doc, const DurationDialogInput& in, QuestionRecord& variable)
{
    SetQuestionDefaults(variable);
    DurationSettings& s = TheDurationSettings();
    if (in.a < 0 || in.a >= doc.QuestionCount())
        return 1;
    bool aTime = IsTimeQuestion(doc, in.a) != 0;
    if (!IsDateQuestion(doc, in.a))
        return 4;
    std::string aName = GetQuestionName(doc, in.a);
    if (in.withValue)
    {
        double value = 0;
        std::string text = in.valueText.substr(0, 20);
        int kind = doc.runtime[static_cast<std::size_t>(in.a)].dateFormatKind;
        // A date format kind of 0 is parsed as kind 1. Zero is refused because DurationBetween
        // reads it as no answer.
        if (ParseDateText(text.c_str(), kind == 0 ? 1 : kind, &value) != 0 || value <= 0)
            return 3;
        s.toValue = true;
        s.to = -1;
        s.valueText = text;
        s.value = value;
        variable.Variable.Set((aName.substr(0, 38) + EntryPaperText(731)).c_str());
        variable.Libelle.Set(DurationFilled(EntryPaperText(732), aName, text).c_str());
    }
    else
    {
        if (in.b < 0 || in.b >= doc.QuestionCount() || !IsDateQuestion(doc, in.b))
            return 2;
        // A time of day and a calendar date cannot be subtracted from each other, so both must be
        // of the same kind.
        if (aTime != (IsTimeQuestion(doc, in.b) != 0))
            return 2;
        s.toValue = false;
        s.to = in.b;
        std::string bName = GetQuestionName(doc, in.b);
        // Each name is cut to 19 bytes, so the joined name has at most 39 with the dash.
        variable.Variable.Set((aName.substr(0, 19) + "-" + bName.substr(0, 19)).c_str());
        variable.Libelle.Set(DurationFilled(EntryPaperText(730), aName, bName).c_str());
    }
    s.from = in.a;
    variable.Type = 4;
    s.unit = in.unit;
    // Unrounded durations keep their fractions in the survey's own decimal format.
    if (!in.round)
        variable.TypeNombre = GetDefaultNumericFormat();
    s.since = in.since;
    return 0;
}

} // namespace quorin
