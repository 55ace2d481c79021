/*
 * Does date arithmetic on texts by parsing them into a DateTime, working on its day count and,
 * where a text is wanted back, formatting it again. Routines that need the format recognised by
 * Parse call it directly, while reading a bound or taking a difference goes through ParseDateText.
 * Interval lists use the same day counts as bounds, and two further helpers take semicolon lists
 * apart.
 */
#include "script/builtins/BasicDates.h"

#include "core/text/Strings.h"
#include "core/text/Variant.h"
#include "core/time/DateTime.h"
#include "core/text/NumberIntervals.h"

#include <cmath>

namespace
{

// Looks at the recognised format and not at the values, so a text that states 00:00 still has a
// time of day.
bool HasTimeOfDay(const String& format)
{
    return format.FindText("hh:mm") >= 0;
}

void ClearTimeOfDay(DateTime& date)
{
    date.hour = date.minute = date.second = 0;
}

bool ReadDateBound(const String& text, double& value)
{
    DateTime date;
    if (!ParseDateText(text, date))
        return false;
    value = date.ToDays();
    return true;
}

} // namespace

bool ParseDateText(const String& text, DateTime& out)
{
    return out.Parse(text.GetText());
}

bool IsDateText(const String& text)
{
    DateTime scratch;
    return scratch.Parse(text.GetText());
}

String AddDaysToDateText(const String& text, double days)
{
    DateTime date;
    String format;
    if (!date.Parse(text.GetText(), &format))
        return text;
    // Going through the day count carries over month and year ends: "31/12/2010" plus 1 becomes
    // the first day of 2011.
    date.FromDays(date.ToDays() + days);
    return date.Format(format.GetText());
}

double DateTextDifference(const String& first, const String& second)
{
    DateTime a, b;
    if (!ParseDateText(first, a) || !ParseDateText(second, b))
        return 0;
    // Kept to the whole second, as a date record holds it; rounded on the
    // magnitude so that a negative difference keeps its value.
    double d = a.ToDays() - b.ToDays();
    double seconds = std::round(std::fabs(d) * 86400.0);
    return std::copysign(seconds / 86400.0, d);
}

int CompareDateTexts(const String& first, const String& second)
{
    DateTime a, b;
    String formatA, formatB;
    if (!a.Parse(first.GetText(), &formatA))
        return -1;
    if (!b.Parse(second.GetText(), &formatB))
        return 1;
    // Clearing both sides makes "31/12/2010" equal to "31/12/2010 14:30" instead of earlier.
    if (!HasTimeOfDay(formatA) || !HasTimeOfDay(formatB))
    {
        ClearTimeOfDay(a);
        ClearTimeOfDay(b);
    }
    double x = a.ToDays(), y = b.ToDays();
    return x < y ? -1 : x > y ? 1 : 0;
}

bool ParseDateIntervalList(const String& list, std::vector<BasicInterval>& out)
{
    return ParseIntervals(list, ReadDateBound, false, out);
}

bool MatchDateIntervalList(const String& date, const String& list)
{
    std::vector<BasicInterval> intervals;
    double day = 0;
    // A list or a date that cannot be read counts as no match; the caller gets no separate error.
    return ParseDateIntervalList(list, intervals) && ReadDateBound(date, day) && MatchIntervals(day, intervals);
}

void SplitSemicolonList(const String& text, Strings& out)
{
    out.Split(text.GetText(), ';');
    out.TrimAll();
}

// With lowest 1 and highest 10, "1;3-5;8" adds 1, 1, 3, 5, 8, 8, while "5-3" and "12" add nothing.
// A single number becomes a pair with itself, so a reader of out can take two values at a time.
void ParseNumberList(const String& text, Array<int>& out, int lowest, int highest)
{
    StringTokens parts(text.GetText(), ';');
    for (int i = 0; i < parts.GetCount(); i++)
    {
        StringTokens pieces(parts.GetAt(i).GetText(), '-');
        int first = 0, second = 0;
        if (pieces.GetCount() == 1)
            first = second = Variant(pieces.GetAt(0)).ToInt();
        else if (pieces.GetCount() == 2)
        {
            first = Variant(pieces.GetAt(0)).ToInt();
            second = Variant(pieces.GetAt(1)).ToInt();
        }
        if (lowest <= first && first <= highest && lowest <= second && second <= highest && first <= second)
        {
            out.Add(first);
            out.Add(second);
        }
    }
}
