/*
 * Sorts characters into classes and uses those classes to trim, compare and search words and
 * phrases. Two function-local statics are shared by the functions here: the settings from Words()
 * and the weight table from Weights(). Separator sets and search switches are read on each call,
 * so an edit to them counts at once. The case and accent switches reach comparisons only through
 * the table, so BuildCharacterTables must run after either one changes.
 */
#include "analysis/shell/util/Words.h"

#include "analysis/shell/util/Folding.h"

#include <cstring>

namespace quorin
{

namespace
{

// Starts with both sensitivities off, matching the defaults of WordSettings, so comparisons work
// before the first rebuild. It is returned by reference because BuildCharacterTables assigns a new
// table through it.
FoldTable& Weights()
{
    static FoldTable table = MakeFoldTable(false, false);
    return table;
}

bool InSet(const std::string& set, char c) { return c != ' ' && c != 0 && set.find(c) != std::string::npos; }

bool IsEndOrFixedSeparator(char c)
{
    return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == '*' || c == '|';
}

// Works on a copy, so classifying a character leaves the caller's text as it was.
unsigned char Normalized(const char* c)
{
    char copy = *c;
    NormalizePunctuation(&copy);
    return static_cast<unsigned char>(copy);
}

bool IsWordChar(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

} // namespace

WordSettings& Words()
{
    static WordSettings settings;
    return settings;
}

void BuildCharacterTables() { Weights() = MakeFoldTable(Words().caseSensitive, Words().accentSensitive); }

int CompareCharacters(unsigned char a, unsigned char b) { return CompareFoldedChars(Weights(), a, b); }

// The codes are Windows-1252 values above 127. They are compared as unsigned because a signed char
// would hold 171 as -85 and match none of them.
void NormalizePunctuation(char* c)
{
    const unsigned char u = static_cast<unsigned char>(*c);
    if (u == 171 || u == 187 || u == 147 || u == 148)
        *c = '"';
    else if (u == 145 || u == 146)
        *c = '\'';
    else if (u == 133)
        *c = '.';
}

// The order of the tests decides the class. The fixed characters, ASCII letters and digits come
// before the user's sets, so a digit listed in a set still gives 0. A character present in several
// sets takes the first match: word, then group, then sentence. Because of the normalization, a '.'
// in a set also covers the ellipsis (133). An accented letter falls through to 0 unless a set
// lists it.
int CharClass(const char* c)
{
    const unsigned char u = Normalized(c);
    if (u == 0 || u == '*' || u == '|')
        return 4;
    if (u == '\r' || u == '\n')
        return 3;
    if (u == ' ' || u == '\t' || u == 160)
        return 1;
    if (IsWordChar(u))
        return 0;
    const char ch = static_cast<char>(u);
    const WordSettings& w = Words();
    if (InSet(w.wordSeparators, ch))
        return 1;
    if (InSet(w.groupSeparators, ch))
        return 2;
    if (InSet(w.sentenceSeparators, ch))
        return 3;
    return 0;
}

// This test and the next two look at the raw byte, without the normalization that CharClass
// applies, and they answer yes for the fixed separators whatever the sets hold.
int IsWordSeparator(const char* c) { return IsEndOrFixedSeparator(*c) || *c == ' ' || InSet(Words().wordSeparators, *c); }
int IsGroupSeparator(const char* c) { return IsEndOrFixedSeparator(*c) || InSet(Words().groupSeparators, *c); }
int IsSentenceSeparator(const char* c) { return IsEndOrFixedSeparator(*c) || InSet(Words().sentenceSeparators, *c); }
// Accepts null, unlike the two tests below, which read the character straight away.
int IsWordEnd(const char* c) { return c == nullptr || *c == 0 || *c == '\t'; }
int IsFieldEnd(const char* c) { return *c == 0 || *c == '\t' || *c == '='; }
int IsLineEnd(const char* c) { return *c == 0 || *c == '\n' || *c == '\r'; }

int HasWordChar(const char* text)
{
    for (; text != nullptr && *text != 0; text++)
        if (CharClass(text) == 0)
            return 1;
    return 0;
}

// A null source, or a text without a word character, gives an empty string whatever the flags.
// With parentheses in a separator set, " (abc) " gives "abc" for flags 3 and "abc) " for flag 1
// alone. Separators between words stay.
std::string CopyTrimmedToWords(const char* source, int flags)
{
    std::string text = source != nullptr ? source : "";
    if (!HasWordChar(text.c_str()))
        return std::string();
    std::size_t first = 0;
    if (flags & 1)
        while (first < text.size() && CharClass(&text[first]) != 0)
            first++;
    std::size_t end = text.size();
    if (flags & 2)
        while (end > first && CharClass(&text[end - 1]) != 0)
            end--;
    return text.substr(first, end - first);
}

int CompareWords(const char* a, const char* b)
{
    while (!IsWordEnd(a) && !IsWordEnd(b))
    {
        const int d = CompareCharacters(static_cast<unsigned char>(*a), static_cast<unsigned char>(*b));
        if (d != 0)
            return d > 0 ? 1 : -1;
        a++;
        b++;
    }
    const bool aEnded = IsWordEnd(a);
    const bool bEnded = IsWordEnd(b);
    if (aEnded && bEnded)
        return 0;
    // One word has ended, so rest is what the longer one has left. With the switch on, "chat" and
    // "chats" compare equal, and so do "chat" and "chate", yet "chats" and "chate" differ in the
    // loop above and never get here. The letter is tested as a raw byte, so a capital 'S' does not
    // merge.
    if (Words().mergeFinalSOrE)
    {
        const char* rest = aEnded ? b : a;
        if ((rest[0] == 's' || rest[0] == 'e') && IsWordEnd(rest + 1))
            return 0;
    }
    return aEnded ? -1 : 1;
}

// The match may start inside a word: "art" is found at index 1 of "carte". The scan stops at the
// first tab or the end of the text, and an empty word is found at once at the start.
const char* FindWord(const char* text, const char* word)
{
    if (IsWordEnd(word))
        return text;
    for (const char* start = text; !IsWordEnd(start); start++)
    {
        const char* t = start;
        const char* w = word;
        while (!IsWordEnd(w) && !IsWordEnd(t)
               && CompareCharacters(static_cast<unsigned char>(*t), static_cast<unsigned char>(*w)) == 0)
        {
            t++;
            w++;
        }
        if (IsWordEnd(w))
            return start;
    }
    return nullptr;
}

// Tries each position of the text as a start and walks text and phrase together. On failure *end
// keeps the value it had on entry.
const char* FindPhrase(const char* text, const char* phrase, const char** end)
{
    // Without a character from the caller a space stands in, so a match at the very start of the
    // text counts as starting a word. It is read before *end is overwritten.
    const char* before = end != nullptr && *end != nullptr ? *end : " ";
    if (*text == 0)
    {
        if (*phrase != 0)
            return nullptr;
        if (end != nullptr)
            *end = text;
        return text;
    }
    const WordSettings& w = Words();
    for (const char* start = text; *start != 0; start++)
    {
        const char* t = start;
        const char* p = phrase;
        bool matched = true;
        while (*p != 0)
        {
            // A '*' closes an answer, so a match cannot run across it into the next one.
            if (*t == 0 || *t == '*')
            {
                matched = false;
                break;
            }
            // Unless separators are distinct, a run of them in the phrase matches a run of another
            // length or kind: phrase "a b" is found in "a, b" when the comma is a separator.
            if (!w.distinctSeparators && CharClass(p) != 0 && CharClass(t) != 0)
            {
                while (*t != 0 && *t != '*' && CharClass(t) != 0)
                    t++;
                while (*p != 0 && CharClass(p) != 0)
                    p++;
                // The phrase ended in separators, which counts as a match, with t already past the
                // text's whole run.
                if (*p == 0)
                    break;
                if (*t == 0 || *t == '*')
                {
                    matched = false;
                    break;
                }
            }
            if (CompareCharacters(static_cast<unsigned char>(*t), static_cast<unsigned char>(*p)) != 0)
            {
                matched = false;
                break;
            }
            t++;
            p++;
        }
        if (!matched)
            continue;
        if (w.wholeWords)
        {
            // The character before the candidate start: the caller's one at the text's start.
            const char* previous = start == text ? before : start - 1;
            // Refuses a candidate that touches a word character on either side: "art" in "arts"
            // fails because t stands on the 's'.
            if (CharClass(t) == 0 || CharClass(previous) == 0)
                continue;
        }
        if (end != nullptr)
            *end = t;
        return start;
    }
    return nullptr;
}

// Tries the start of the text and then the start of each later word. Separators inside the phrase
// must match character by character, with no merging of runs as in FindPhrase. The end of the text
// has class 4, so a phrase that closes the text counts as whole.
int ContainsWholeWords(const char* text, const char* phrase)
{
    const char* t = text;
    while (*t != 0)
    {
        const char* a = t;
        const char* p = phrase;
        while (*p != 0 && *a != 0 && CompareCharacters(static_cast<unsigned char>(*a), static_cast<unsigned char>(*p)) == 0)
        {
            a++;
            p++;
        }
        if (*p == 0 && CharClass(a) != 0)
            return 1;
        // Next word start: skip the rest of this word, then the separators.
        while (*t != 0 && CharClass(t) == 0)
            t++;
        while (*t != 0 && CharClass(t) != 0)
            t++;
    }
    return 0;
}

// The tag's first character counts for its length only, as the comparison starts at index 1. For
// "chat_N" and the tag "_N", cut is 4, only the 'N' is compared, and "chat" remains. A
// one-character tag therefore has nothing to compare and gives 0.
int StripWordTag(std::string& word, const char* tag)
{
    if (tag == nullptr || *tag == 0)
        return 1;
    const std::size_t tagLength = std::strlen(tag);
    if (tagLength < 2 || word.size() < tagLength)
        return 0;
    const std::size_t cut = word.size() - tagLength;
    for (std::size_t i = 1; i < tagLength; i++)
        if (CompareCharacters(static_cast<unsigned char>(word[cut + i]), static_cast<unsigned char>(tag[i])) != 0)
            return 0;
    word.resize(cut);
    if (word.empty())
        word.assign(1, ' ');
    return 1;
}

} // namespace quorin
