#pragma once

#include <string>

// Marking the words of the lexicon list by criteria: typed words (whole,
// start, part of a word or a pattern), a frequency range, a dictionary or
// the most frequent words, added to the marks, replacing them or refining them.
namespace quorin
{

class TextLexicon;

enum MarkSources
{
    MarkTypedWords = 0,
    MarkFrequencyRange = 1,
    MarkDictionaryWords = 2,
    MarkMostFrequent = 3,
};
enum MatchKinds
{
    MatchWholeWord = 0,
    MatchWordStart = 1,
    MatchWordPart = 2,
    MatchPatternKind = 3,
};
enum MarkModes
{
    MarkComplete = 0,
    MarkReplace = 1,
    MarkRefine = 2,
};

struct MarkingSettings
{
    int markSource = MarkTypedWords;
    int matchKind = MatchWordStart;
    int markMode = MarkComplete;
    int minFrequency = 0;
    int maxFrequency = 3;
    int topCount = 50;
    std::string markPatterns; // the text typed
    std::string history;      // earlier texts, each followed by a TAB
    std::string markDictionary;
    bool truncateDictionaryWords = false;
    int truncateLength = 5;
    bool colourWords = true;
    bool showVariableNames = true;
    bool illustrateByVariables = false;
};
MarkingSettings& Marking();

// A truncation above 9 is 9 (below 1 is 1).
int ClampTruncation(int length);
// A minimum word length below 1 is 1.
int ClampMinWordLength(int length);

// Marks the listed words by the settings; MatchKind becomes 3 when the typed
// text holds a pattern character.
void ApplyMarking(TextLexicon& lexicon);
// Marking without dialog: the words met at least minimum times (replacing
// the marks), then the topCount most frequent (refining when both).
void MarkByFrequency(TextLexicon& lexicon, int topCount, int minimum);
// Only the listed words whose answer flags share a bit with the mask are
// marked (rows past the list's limit never are); the marked count.
int MarkWordsByFlags(TextLexicon& lexicon, int mask);

} // namespace quorin
