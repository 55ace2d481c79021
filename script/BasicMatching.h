#pragma once

#include "core/text/String.h"

// The date and text-matching routines that the operators use (+ and - on date
// texts, comparisons of dates, Contient, Comme, Avec, AvecMots, Parmi). They
// belong to the built-in functions and the date routines, which install their
// implementation at start-up. Without one, no text is a date, and the
// text-matching operators answer error 31.
class BasicMatching
{
public:
    virtual ~BasicMatching();

    virtual bool IsDateText(const String& text) const = 0;
    virtual String AddDaysToDateText(const String& text, double days) const = 0;
    virtual double DateTextDifference(const String& first, const String& second) const = 0;
    virtual int CompareDateTexts(const String& first, const String& second) const = 0;
    virtual bool MatchDateIntervalList(const String& date, const String& list) const = 0;

    // Position from 1 of the first match of the pattern at or after start, 0 when none.
    virtual int FindPatternPosition(int start, const String& text, const String& pattern,
                                    bool ignoreCase) const = 0;
    virtual bool MatchLikePattern(const String& text, const String& pattern, bool ignoreCase) const = 0;
    virtual bool MatchWithList(const String& text, const String& list, bool ignoreCase,
                               bool wholeWords) const = 0;
    virtual bool MatchTextList(const String& text, const String& list, bool ignoreCase) const = 0;
    virtual bool MatchIntervalList(double value, const String& list) const = 0;
};

// The routines in force (null: none). The caller keeps the object alive.
void SetBasicMatching(const BasicMatching* matching);
const BasicMatching* GetBasicMatching();
