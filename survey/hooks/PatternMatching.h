#pragma once

#include "core/text/String.h"

// The pattern tests of the script language that the condition test of a survey
// uses. The script subsystem installs its implementation at start-up; until
// one is installed, a text condition holds for no observation.
class PatternMatching
{
public:
    virtual ~PatternMatching() = default;
    // One pattern: "*" matches all; a pattern without special characters is
    // compared as text; otherwise a regular expression covering the whole text.
    virtual bool MatchPattern(const String& text, const String& pattern, bool caseSensitive) const = 0;
    // A list of patterns, in whole words or anywhere in the text.
    virtual bool MatchesPatternList(const String& text, const String& patterns, bool caseSensitive,
                                    bool wholeWords) const = 0;
    // Values and intervals such as "1;3;[5-8[".
    virtual bool MatchesNumberList(double number, const String& list) const = 0;
};

// Not owned; null to remove it.
void SetPatternMatching(const PatternMatching* matching);
const PatternMatching* GetPatternMatching();
