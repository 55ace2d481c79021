#pragma once

#include "core/text/String.h"

#include <vector>

// The text matching shared by the script's pattern built-ins and operators
// (Contient, Comme, Avec, AvecMots, Parmi), the survey's sample conditions,
// answer formats and dictionary keys, and the lexicons. A pattern
// without any of "()[]{}*/+-?.^" is plain text; any other is a Perl-syntax
// regular expression, matched on the 8-bit text. A pattern that does not
// compile, or whose match runs past the matcher's limits, counts as no match.
// "Case-insensitive" always means case and accents ignored, through the
// accent-free capitals of String::ToUpperNoAccents.

// The 24 characters that separate words: double quote, apostrophe, blank,
// - = + , / ( ) { } [ ] < > . ? ! : ; tab, CR and LF.
extern const char WordSeparators[];
bool IsWordSeparator(char c);

// True when the pattern holds none of the regular-expression characters.
bool IsPlainPattern(const String& pattern);

struct PatternMatch
{
    int start = 0;
    int length = 0;
};

// Searches the regular expression in the text: true when it occurs, matches
// then holding the leftmost match and, with every, each further match to the
// right without overlap.
bool SearchPattern(const String& text, const String& pattern, bool caseSensitive,
                   std::vector<PatternMatch>& matches, bool every = false);

// The position of the first match in the text from start (counted from 1):
// 0 when none. "*" and ".*" give start. Caret escapes of the pattern are undone.
int FindPatternPosition(int start, const String& text, const String& pattern, bool caseSensitive);
// The whole text against the pattern ("*" matches every text).
bool MatchLikePattern(const String& text, const String& pattern, bool caseSensitive);
// Every match replaced by the replacement, inserted literally.
String ReplacePattern(const String& text, const String& pattern, const String& replacement, bool caseSensitive);
// Whether some element of the ";" list occurs in the text, or with wholeWords
// equals (or matches whole) some word of it.
bool MatchWithList(const String& text, const String& list, bool caseSensitive, bool wholeWords);
// Whether some ";" part of the text equals some element of the list.
bool MatchTextList(const String& text, const String& list, bool caseSensitive);
