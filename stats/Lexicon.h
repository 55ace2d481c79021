#pragma once

#include "core/containers/Array.h"
#include "core/containers/HashTable.h"
#include "core/io/File.h"
#include "core/text/Strings.h"
#include "stats/multivariate/Vector.h"

#include <cstdint>

class TextInputStream;

// A counted item: its text (case-sensitive) and its summed weight.
class LexiconEntry : public HashTableStringEntry
{
public:
    LexiconEntry(const String& key, double weight) : HashTableStringEntry(key, true), weight(weight) {}

    double GetWeight() const { return weight; }
    void AddWeight(double w) { weight += w; }

private:
    double weight;
};

// A code with the value of its dictionary entry (-1 when not found there).
class LexiconCodeEntry : public LexiconEntry
{
public:
    LexiconCodeEntry(const String& key, int value, double weight) : LexiconEntry(key, weight), value(value) {}

    int GetValue() const { return value; }

private:
    std::int32_t value;
};

// A date or date period with the day number that orders it.
class LexiconDateEntry : public LexiconEntry
{
public:
    LexiconDateEntry(const String& key, double day, double weight) : LexiconEntry(key, weight), day(day) {}

    double GetDay() const { return day; }

private:
    double day;
};

// The distinct words of a text question with their weights; also a stop-word
// list read from a file. Pattern words (with one of "()[]{}*/+-?.^") are kept
// apart, when allowed, and matched rather than looked up.
class Lexicon : public HashTable<LexiconEntry>
{
public:
    Lexicon() = default;
    // A file that does not open gives an empty lexicon.
    Lexicon(const File& file, bool patternsAllowed);
    Lexicon(const Lexicon&) = delete;
    Lexicon& operator=(const Lexicon&) = delete;
    ~Lexicon() override;

    // Every blank-separated part of every line, with weight 0.
    void Load(TextInputStream& stream);
    void Add(const String& word, double weight);
    void AddWords(const Strings& list, double weight);
    bool Contains(const String& word) const;
    // A pattern entry matches the word, or the word is an entry.
    bool Matches(const String& word) const;
    // By decreasing weight, equal weights by increasing decoded text.
    void GetSorted(Strings& labels, Vector& counts) const;
    // Deletes the entries (not the patterns) and resets the buckets.
    void RemoveAll();

    const File& GetFile() const { return file; }
    int GetPatternCount() const { return patterns.GetCount(); }

private:
    File file;
    std::int32_t patternsAllowed = 0;
    ArrayList<LexiconEntry> patterns; // owned
};

// The distinct codes of a code question.
class LexiconCode : public HashTable<LexiconCodeEntry>
{
public:
    LexiconCode() = default;
    LexiconCode(const LexiconCode&) = delete;
    LexiconCode& operator=(const LexiconCode&) = delete;
    ~LexiconCode() override;

    // A new code keeps the value given with it; a known one only gains weight.
    void Add(const String& code, int value, double weight);
    // By increasing entry value, equal values by increasing decoded code.
    void GetSorted(Strings& labels, Vector& counts) const;
};

// The distinct dates or date periods of a date question.
class LexiconDate : public HashTable<LexiconDateEntry>
{
public:
    LexiconDate() = default;
    LexiconDate(const LexiconDate&) = delete;
    LexiconDate& operator=(const LexiconDate&) = delete;
    ~LexiconDate() override;

    void Add(const String& text, double day, double weight);
    // By increasing day number.
    void GetSorted(Strings& labels, Vector& counts) const;
    // The count of each label that is an entry's text becomes that entry's weight.
    void FillCounts(const Strings& labels, Vector& counts) const;
};

// The stop-word lexicons of the process, read once per file path.
class Lexicons : public ArrayList<Lexicon>
{
public:
    Lexicons() = default;
    Lexicons(const Lexicons&) = delete;
    Lexicons& operator=(const Lexicons&) = delete;
    ~Lexicons();

    Lexicon* Find(const File& file) const;
    // The cached lexicon, else one read now; null when the file gives no word
    // (a file of pattern words only gives none).
    Lexicon* Get(const File& file, bool patternsAllowed);
};

// The process-wide cache.
Lexicons& GetLexicons();

// The stop-word file setting ("Mots-outils"); empty turns stop words off.
const String& GetStopWordFile();
void SetStopWordFile(const String& file);
