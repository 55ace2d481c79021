/*
 * Counts the dates of a question, as they stand or grouped into periods such as quarters, weekdays
 * or ranges between given limits. Compute lends a local lexicon to CountDate, which turns each
 * answered record into a period text and an ordering day number through GetPeriod, and also tracks
 * the earliest date, the latest date and a weighted sum. Labels and counts are made only after
 * that pass, because ranges between limits need the earliest and latest dates. Later lookups of a
 * record go through the same GetPeriod or GetDateClass, so counting and lookup agree on the
 * category.
 */
#include "stats/frequencies/StatisticFd.h"

#include "core/MissingValue.h"
#include "core/time/DateTime.h"
#include "stats/Lexicon.h"
#include "survey/Question.h"
#include "ui/texts/StringID.h"

#include <cstdio>
#include <memory>

namespace
{
String Text(const char* utf8)
{
    return StringID(Literal(utf8).GetText());
}

// Formats one number for a period text; with "%02d", 3 becomes "03", so texts of one period kind
// keep the same width.
String Number(const char* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return String(buffer);
}

double DaysOf(int year, int month, int day, int hour, int minute, int second)
{
    return DateTime(year, month, day, hour, minute, second).ToDays();
}

// These values are compared with rules.datePeriod, so inserting one in the middle would change
// what existing rules select.
enum DatePeriod
{
    PeriodYear = 0,
    PeriodMonthYear,
    PeriodMonth,
    PeriodDayMonth,
    PeriodDay,
    PeriodWeek,
    PeriodWeekday,
    PeriodHour,
    PeriodHourMinute,
    PeriodLimits,
    PeriodTwoMonths,
    PeriodQuarter,
    PeriodHalfYear,
};
} // namespace

String GetMonthName(int month)
{
    static const char* const names[12] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                          "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    return month >= 1 && month <= 12 ? Text(names[month - 1]) : String();
}

String GetDayName(int day)
{
    static const char* const names[7] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
    return day >= 0 && day <= 6 ? Text(names[day]) : String();
}

// MissingValue in firstDate and lastDate means that no date has been counted yet; CountDate
// replaces it with the first one it meets.
StatisticFd::StatisticFd(Statistics* owner, int kind, const Samples& samples, const Question* question,
                         const StatisticRules& rules)
    : StatisticF(owner, kind, samples, question, rules), firstDate(MissingValue), lastDate(MissingValue)
{
}

std::unique_ptr<Statistic> StatisticFd::Clone() const
{
    return std::make_unique<StatisticFd>(*this);
}

// Returns the label text for a date and rewrites d where the period recurs, so that entries sort
// by their place in the cycle. With grouping off, or for an empty text, both come back unchanged.
String StatisticFd::GetPeriod(const String& text, double& d) const
{
    if (text.IsEmpty() || rules.groupDates == 0)
        return text;
    DateTime t(d);
    int y = t.year, m = t.month, day = t.day, h = t.hour, mi = t.minute, s = t.second;
    // Recurring periods clear the larger units in d: an hour keeps only the time of day, so 14:30
    // gets the same day number on every date. Year and month with year keep the full date, since
    // they do not recur. Weekday also leaves d alone, as its order comes from the labels made
    // beforehand.
    switch (rules.datePeriod)
    {
    case PeriodYear: return Number("%04d", y);
    case PeriodMonthYear: return Number("%02d", m) + "/" + Number("%04d", y);
    case PeriodMonth: d = DaysOf(0, m, day, h, mi, s); return GetMonthName(m);
    case PeriodDayMonth: d = DaysOf(0, m, day, h, mi, s); return Number("%02d", day) + "/" + Number("%02d", m);
    case PeriodDay: d = DaysOf(0, 0, day, h, mi, s); return Number("%02d", day);
    case PeriodWeek: d = DaysOf(0, m, day, h, mi, s); return Number("%d", t.GetWeekNumber());
    case PeriodWeekday: return GetDayName(t.GetDayOfWeek());
    case PeriodHour: d = DaysOf(0, 0, 0, h, mi, s); return Number("%02d", h);
    case PeriodHourMinute: d = DaysOf(0, 0, 0, h, mi, s); return Number("%02d", h) + ":" + Number("%02d", mi);
    case PeriodLimits: return text;
    // Integer division groups the months from 1: May gives (5 - 1) / 2 + 1 = 3 here, and (5 - 1) /
    // 3 + 1 = 2 as a quarter.
    case PeriodTwoMonths: d = DaysOf(0, m, day, h, mi, s); return Number("%d", (m - 1) / 2 + 1);
    case PeriodQuarter: d = DaysOf(0, m, day, h, mi, s); return Number("%d", (m - 1) / 3 + 1);
    case PeriodHalfYear: d = DaysOf(0, m, day, h, mi, s); return Number("%d", (m - 1) / 6 + 1);
    default: return String();
    }
}

// Adds one record's weight and, while Compute has a lexicon in place, its period. Without a
// lexicon only the weights change.
void StatisticFd::CountDate(int record)
{
    bool missing = question->IsMissing(record, false);
    double w = AddWeights(record, missing);
    if (missing || !lexicon)
        return;
    // d0 keeps the real date for the range and the mean, while GetPeriod may reduce d to a
    // position within a year or a day.
    double d0 = question->GetNumericValue(record, -1);
    double d = d0;
    String period = GetPeriod(question->GetValueText(record, -1), d);
    if (period.IsEmpty())
    {
        // AddWeights was told that this record is answered, so a date without a period text must
        // be moved to the missing weight here. Otherwise Compute would divide the date sum by too
        // large a weight.
        missingWeight += w;
        return;
    }
    lexicon->Add(period, d, w);
    if (firstDate == MissingValue || firstDate > d0)
        firstDate = d0;
    if (lastDate == MissingValue || lastDate < d0)
        lastDate = d0;
    dateSum += d0 * w;
}

void StatisticFd::AddRecord(int record)
{
    if (question)
        CountDate(record);
}

void StatisticFd::Compute()
{
    auto dates = std::make_unique<LexiconDate>();
    lexicon = dates.get();
    if (question)
        ForEachRecord([this](int r) { CountDate(r); });
    // The lexicon belongs to this call and is freed at its end, so the member must not keep
    // pointing at it.
    lexicon = nullptr;
    CompleteCounts();
    if (rules.groupDates)
    {
        // Months, weekdays and limit ranges get fixed labels here, including those no record falls
        // in. The other periods get no labels yet; GetSorted supplies them from the dates found.
        MakeDateLabels();
        int old = counts.GetCount();
        counts.SetCount(labels.GetCount());
        // Only the added cells are set to 0; those below old keep what the pass over the records
        // put there.
        for (int i = old; i < counts.GetCount(); i++)
            counts[i] = 0;
        if (rules.datePeriod == PeriodMonth || rules.datePeriod == PeriodWeekday)
            dates->FillCounts(labels, counts);
        else if (rules.datePeriod == PeriodLimits)
            CountPeriodClasses(*dates);
        else
            dates->GetSorted(labels, counts);
    }
    else
        dates->GetSorted(labels, counts);
    distinctCount = dates->GetEntryCount();
    double answered = totalWeight - missingWeight;
    // From here on dateSum holds the weighted mean: day 100 with weight 1 and day 200 with weight
    // 3 give 700 / 4 = 175. With no answered weight it becomes MissingValue.
    dateSum = answered != 0 ? dateSum / answered : MissingValue;
}

void StatisticFd::CountPeriodClasses(const LexiconDate& dates)
{
    for (const LexiconDateEntry* e = dates.First(); e; e = dates.Next(e))
    {
        // Under PeriodLimits GetPeriod leaves the day number untouched, so it can be compared with
        // the limits directly. Classes 0 and -1 are not counted here.
        int c = GetDateClass(e->GetDay());
        if (c > 0 && c < counts.GetCount())
            counts[c] += e->GetWeight();
    }
}

void StatisticFd::MakeDateLabels()
{
    if (rules.datePeriod == PeriodMonth)
    {
        for (int m = 1; m <= 12; m++)
            labels.AddString(GetMonthName(m));
    }
    else if (rules.datePeriod == PeriodWeekday)
    {
        for (int d = 0; d < 7; d++)
            labels.AddString(GetDayName(d));
    }
    else if (rules.datePeriod == PeriodLimits)
    {
        Strings texts;
        texts.Split(rules.dateLimits.GetText(), ';');
        MakeDatePeriods(texts);
    }
}

// Turns the limit texts into range labels and leaves in periodLimits the lower bound of each
// range, which is what GetDateClass counts. Without any counted date there is nothing to bound, so
// no range is made.
void StatisticFd::MakeDatePeriods(const Strings& texts)
{
    if (firstDate == MissingValue || lastDate == MissingValue)
        return;
    String format;
    bool haveFormat = false;
    for (const String* text : texts)
    {
        DateTime t;
        String thisFormat;
        // Unreadable limits are skipped, and the format of the first readable one is used to write
        // all the labels.
        if (!t.Parse(text->GetText(), &thisFormat))
            continue;
        if (!haveFormat)
        {
            format = thisFormat;
            haveFormat = true;
        }
        double d = t.ToDays();
        // Only rising limits are kept; a repeated or earlier date is dropped, as GetDateClass
        // needs ascending bounds.
        if (periodLimits.IsEmpty() || d > periodLimits[periodLimits.GetCount() - 1])
            periodLimits.Add(d);
    }
    if (periodLimits.IsEmpty())
        return;
    auto write = [&format](double d) { return DateTime(d).Format(format.GetText()); };
    // Taken before any insertion, so it counts only ranges between two given limits: three limits
    // make two.
    int pairs = periodLimits.GetCount() - 1;
    int offset = 0;
    // Dates before the first limit get a range of their own, with firstDate as its lower bound;
    // offset then skips that bound in the loop below.
    if (periodLimits[0] > firstDate)
    {
        labels.AddString(Text("Avant %s").Format1(write(periodLimits[0])));
        periodLimits.Insert(0, firstDate);
        offset = 1;
    }
    for (int i = offset; i < offset + pairs; i++)
        labels.AddString(Text("Du %s au %s").Format2(write(periodLimits[i]), write(periodLimits[i + 1])));
    int last = periodLimits.GetCount() - 1;
    if (periodLimits[last] < lastDate)
    {
        labels.AddString(Text("Après %s").Format1(write(periodLimits[last])));
        periodLimits.Add(lastDate);
    }
    // The last entry is only an upper end, so it goes. Three limits with later dates after them
    // end as three lower bounds for two ranges and the "Après" one. With no later dates, a date
    // equal to the last limit stays in the last range.
    periodLimits.RemoveAt(periodLimits.GetCount() - 1);
}

int StatisticFd::GetDateClass(double d) const
{
    if (d == 0)
        return 0;
    // Counts the bounds at or before d, so a date on a bound opens its range: with bounds 100, 200
    // and 300, day 200 gives 2 and day 50 gives -1.
    int n = 0;
    for (double limit : periodLimits)
    {
        if (limit <= d)
            n++;
    }
    return n > 0 ? n : -1;
}

int StatisticFd::GetCategoryOfDate(const String& text, double d)
{
    if (!rules.groupDates)
        return GetCategoryOfText(text);
    if (rules.datePeriod == PeriodLimits)
    {
        int c = GetDateClass(d);
        // categoryMap leads from the counted class to the shown category; a class outside it has
        // none.
        return c >= 0 && c < categoryMap.GetCount() ? categoryMap[c] : -1;
    }
    return GetCategoryOfText(GetPeriod(text, d));
}

void StatisticFd::GetCategoriesOfRecord(int record, Array<int>& list)
{
    if (!question)
        return;
    int c = GetCategoryOfDate(question->GetValueText(record, -1), question->GetNumericValue(record, -1));
    if (c != -1)
        list.Add(c);
}
