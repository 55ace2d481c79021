#pragma once

#include <string>

// Word characters, word comparison and word search of the text analysis. Every
// character is a word character (class 0) or one of four kinds of separator,
// driven by three separator sets that the user edits; words compare through
// character weights that can ignore case and accents.
namespace quorin
{

struct WordSettings
{
    // [LEXICAL] CHAINESEPDEMOT, CHAINESEPDEGROUPEDEMOT, CHAINESEPDEPHRASE; a
    // space inside a set is ignored.
    std::string wordSeparators;
    std::string groupSeparators;
    std::string sentenceSeparators;
    bool caseSensitive = false;      // "Différencier majuscules/minuscules"
    bool accentSensitive = false;    // "Différencier lettres accentuées"
    bool distinctSeparators = false; // "Différencier les séparateurs"
    bool wholeWords = false;         // "Composées de mots entiers"
    bool mergeFinalSOrE = false;     // a word and the same word with a final "s" or "e" are one
};

WordSettings& Words();
// Rebuilds the character weights from the two sensitivity switches.
void BuildCharacterTables();
// weight(a) - weight(b).
int CompareCharacters(unsigned char a, unsigned char b);

// Typographic quotes become '"' or '\'', the ellipsis a full stop.
void NormalizePunctuation(char* c);
// 0 word character, 1 word separator, 2 group separator, 3 sentence
// separator, 4 end of answer (the end, '*', '|').
int CharClass(const char* c);
int IsWordSeparator(const char* c);
int IsGroupSeparator(const char* c);
int IsSentenceSeparator(const char* c);
int IsWordEnd(const char* c);
int IsFieldEnd(const char* c);
int IsLineEnd(const char* c);
int HasWordChar(const char* text);
// Flag 1 drops the leading non-word characters, flag 2 the trailing ones.
std::string CopyTrimmedToWords(const char* source, int flags);

// -1, 0 or 1; words end at the text's end or a tab.
int CompareWords(const char* a, const char* b);
const char* FindWord(const char* text, const char* word);
// The match position or null; *end gets the position after the match. On entry
// *end points at the character taken as the one before the text (whole words).
const char* FindPhrase(const char* text, const char* phrase, const char** end);
int ContainsWholeWords(const char* text, const char* phrase);
// 1 with the word cut before the tag when it ends with it (a word left empty
// becomes one space); 0 when not; 1 unchanged for an empty tag.
int StripWordTag(std::string& word, const char* tag);

} // namespace quorin
