/*
 * Turns interval lists such as "[10-20];30-*" into pairs of bounds and tests values against them.
 * Parsing splits the list at ';', strips the brackets of an element, finds the '-' between its
 * ends and hands the text of each end to the caller's bound reader, so one syntax serves several
 * kinds of value. An open end is stored as MissingValue, a marker that matching has to test before
 * it compares magnitudes.
 */
#include "core/text/NumberIntervals.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"

namespace
{

bool IsOpen(double bound)
{
    return bound == MissingValue;
}

bool IsBracket(char c)
{
    return c == '[' || c == ']';
}

bool ReadBound(const String& text, BasicBoundReader readBound, double& value)
{
    // Trimmed on a copy, so that the blanks in "10 - *" do not hide the open end from the
    // comparison.
    String bound = text;
    bound.Trim();
    if (bound == "*")
    {
        value = MissingValue;
        return true;
    }
    return readBound(bound, value);
}

// "[10-20]" includes both ends and "]10-20[" neither: a ']' in front excludes the lower end, and
// only a ']' behind includes the upper one.
bool ParseElement(String element, BasicBoundReader readBound, bool negativeLower, BasicInterval& out)
{
    bool openLower = false;
    bool closeUpper = false;
    bool bracketed = false;
    if (!element.IsEmpty() && IsBracket(element[0]))
    {
        openLower = element[0] == ']';
        bracketed = true;
        element = element.MidToEnd(1);
    }
    if (!element.IsEmpty() && IsBracket(element[element.GetLength() - 1]))
    {
        closeUpper = element[element.GetLength() - 1] == ']';
        bracketed = true;
        element = element.Left(element.GetLength() - 1);
    }
    // Searching from 1 leaves the sign of "-5-3" with the lower bound, giving -5 and 3. The upper
    // bound keeps its own sign: "-5--3" gives -5 and -3.
    int dash = element.FindChar('-', negativeLower && !element.IsEmpty() && element[0] == '-' ? 1 : 0);
    if (dash < 0)
    {
        // A single value takes no brackets. It also bypasses ReadBound, so "*" alone is no open
        // interval, and ReadNumber refuses it.
        if (bracketed || !readBound(element, out.lower))
            return false;
        out.upper = out.lower;
        out.lowerIncluded = out.upperIncluded = true;
        return true;
    }
    if (!ReadBound(element.Left(dash), readBound, out.lower) ||
        !ReadBound(element.MidToEnd(dash + 1), readBound, out.upper))
        return false;
    out.lowerIncluded = !openLower && !IsOpen(out.lower);
    out.upperIncluded = closeUpper && !IsOpen(out.upper);
    return true;
}

bool ReadNumber(const String& text, double& value)
{
    return ParseNumber(text.GetText(), value);
}

} // namespace

bool MatchIntervals(double x, const std::vector<BasicInterval>& intervals)
{
    for (const BasicInterval& i : intervals)
    {
        // Under "10-20;20-30" the value 20 misses the first interval, whose upper end is excluded,
        // and matches the second.
        bool aboveLower = IsOpen(i.lower) || i.lower < x || (i.lower == x && i.lowerIncluded);
        bool belowUpper = IsOpen(i.upper) || i.upper > x || (i.upper == x && i.upperIncluded);
        if (aboveLower && belowUpper)
            return true;
    }
    return false;
}

bool ParseIntervals(const String& list, BasicBoundReader readBound, bool negativeLower,
                    std::vector<BasicInterval>& out)
{
    out.clear();
    Strings elements;
    elements.Split(list.GetText(), ';');
    elements.TrimAll();
    for (int i = 0; i < elements.GetCount(); i++)
    {
        BasicInterval interval;
        if (!ParseElement(elements.GetAt(i), readBound, negativeLower, interval))
        {
            out.clear();
            return false;
        }
        out.push_back(interval);
    }
    return true;
}

bool ParseIntervalList(const String& list, std::vector<BasicInterval>& out)
{
    return ParseIntervals(list, ReadNumber, true, out);
}

bool MatchIntervalList(double x, const String& list)
{
    // False means either no match or a malformed list; call ParseIntervalList to tell them apart.
    std::vector<BasicInterval> intervals;
    return ParseIntervalList(list, intervals) && MatchIntervals(x, intervals);
}
