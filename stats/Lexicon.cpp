/*
 * Keeps weighted word lists in hash tables, keyed by word alone, by code and value, or by text and
 * day, and gives them back sorted as parallel labels and counts. Adding a key that is already
 * there raises its weight instead of making a second entry. A Lexicon can be filled from a text
 * file and may hold patterns, which are kept in a list apart and tried one by one. Lexicons caches
 * those loaded from files, and a process-wide cache and stop word file name are reached through
 * the functions at the end.
 */
#include "stats/Lexicon.h"

#include "core/io/InputStream.h"
#include "core/text/TextPatterns.h"
#include "survey/files/Dictionary.h"

#include <algorithm>
#include <vector>

namespace
{
bool MatchesPattern(const String& word, const String& pattern)
{
    return MatchLikePattern(word, pattern, true);
}

// An entry with its decoded key, for sorting without decoding at every step.
template <class T>
struct SortItem
{
    // Points into the table, so the items hold only as long as the table is not changed.
    const T* entry;
    String decoded;
};

// Decodes each key once; the comparisons of the sort then use the ready text.
template <class T>
std::vector<SortItem<T>> Collect(const HashTable<T>& table)
{
    std::vector<SortItem<T>> items;
    items.reserve(static_cast<size_t>(table.GetEntryCount()));
    for (const T* e = table.First(); e; e = table.Next(e))
        items.push_back({e, e->GetKey().FromUTF8()});
    return items;
}

template <class T>
void Append(const std::vector<SortItem<T>>& items, Strings& labels, Vector& counts)
{
    // Adds to the end of both lists without clearing them. Labels get the key as stored in UTF-8,
    // not the decoded text, and label and count share an index if the lists came in equally long.
    for (const SortItem<T>& item : items)
    {
        labels.AddString(item.entry->GetKey());
        counts.Add(item.entry->GetWeight());
    }
}

template <class T>
int CompareDecoded(const SortItem<T>& a, const SortItem<T>& b)
{
    return a.decoded.Compare(b.decoded, true);
}

String& StopWordFile()
{
    // Made on first use, so it is ready even when called during static initialisation.
    static String file("Mots-outils.dic");
    return file;
}
} // namespace

// The pattern flag is set before the body runs, as Load reaches Add, which reads it. A file that
// does not open leaves the lexicon empty, with no error.
Lexicon::Lexicon(const File& path, bool allowed) : file(path), patternsAllowed(allowed ? 1 : 0)
{
    FileInputStream input;
    if (!input.Open(path))
        return;
    TextInputStream text(input);
    Load(text);
    input.Close();
}

Lexicon::~Lexicon()
{
    RemoveAll();
    patterns.RemoveAll();
}

void Lexicon::Load(TextInputStream& stream)
{
    String line;
    while (stream.ReadLine(line))
    {
        Strings parts;
        parts.Split(line.GetText(), ' ');
        // Words from a file start at weight 0, so a repeated word in the file changes nothing;
        // weights come from later calls to Add.
        for (const String* part : parts)
            Add(*part, 0);
    }
}

void Lexicon::Add(const String& word, double weight)
{
    if (word.IsEmpty())
        return;
    LexiconEntry probe(word, 0);
    if (LexiconEntry* e = Find(probe))
    {
        e->AddWeight(weight);
        return;
    }
    auto* entry = new LexiconEntry(word, weight);
    // A pattern cannot be found by hash, so it goes to the list that Matches walks. Without the
    // flag it is stored as an ordinary word.
    if (patternsAllowed && HasPatternCharacter(word))
        patterns.Add(entry);
    else
        HashTable<LexiconEntry>::Add(entry);
}

void Lexicon::AddWords(const Strings& list, double weight)
{
    for (const String* word : list)
        Add(*word, weight);
}

bool Lexicon::Contains(const String& word) const
{
    // Looks in the hash table only; a word covered by a pattern alone needs Matches.
    LexiconEntry probe(word, 0);
    return Find(probe) != nullptr;
}

bool Lexicon::Matches(const String& word) const
{
    for (const LexiconEntry* p : patterns)
    {
        if (MatchesPattern(word, p->GetKey()))
            return true;
    }
    return Contains(word);
}

void Lexicon::GetSorted(Strings& labels, Vector& counts) const
{
    auto items = Collect(*this);
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        // Heaviest first, equal weights by text: b 5, a 2, c 5 comes out as b, c, a.
        if (a.entry->GetWeight() != b.entry->GetWeight())
            return a.entry->GetWeight() > b.entry->GetWeight();
        return CompareDecoded(a, b) < 0;
    });
    Append(items, labels, counts);
}

void Lexicon::RemoveAll()
{
    HashTableTemplate::RemoveAll();
}

LexiconCode::~LexiconCode()
{
    HashTableTemplate::RemoveAll();
}

void LexiconCode::Add(const String& code, int value, double weight)
{
    if (code.IsEmpty())
        return;
    // The probe carries the value as well as the code, since the value is part of what the entry
    // is and its sort order.
    LexiconCodeEntry probe(code, value, 0);
    if (LexiconCodeEntry* e = Find(probe))
        e->AddWeight(weight);
    else
        HashTable<LexiconCodeEntry>::Add(new LexiconCodeEntry(code, value, weight));
}

void LexiconCode::GetSorted(Strings& labels, Vector& counts) const
{
    auto items = Collect(*this);
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        // Lowest value first, then by text; the weight plays no part in the order.
        if (a.entry->GetValue() != b.entry->GetValue())
            return a.entry->GetValue() < b.entry->GetValue();
        return CompareDecoded(a, b) < 0;
    });
    Append(items, labels, counts);
}

LexiconDate::~LexiconDate()
{
    HashTableTemplate::RemoveAll();
}

void LexiconDate::Add(const String& text, double day, double weight)
{
    if (text.IsEmpty())
        return;
    LexiconDateEntry probe(text, day, 0);
    if (LexiconDateEntry* e = Find(probe))
        e->AddWeight(weight);
    else
        HashTable<LexiconDateEntry>::Add(new LexiconDateEntry(text, day, weight));
}

void LexiconDate::GetSorted(Strings& labels, Vector& counts) const
{
    auto items = Collect(*this);
    // Earliest day first. Being stable, the sort leaves entries of the same day in the order the
    // table gave them.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.entry->GetDay() < b.entry->GetDay(); });
    Append(items, labels, counts);
}

void LexiconDate::FillCounts(const Strings& labels, Vector& counts) const
{
    for (const LexiconDateEntry* e = First(); e; e = Next(e))
    {
        int index = labels.IndexOf(e->GetKey(), true);
        // The counts must already have their size: a label beyond it is skipped, and labels
        // without an entry keep the count they had.
        if (index >= 0 && index < counts.GetCount())
            counts[index] = e->GetWeight();
    }
}

Lexicons::~Lexicons()
{
    RemoveAll();
}

Lexicon* Lexicons::Find(const File& file) const
{
    for (Lexicon* lexicon : *this)
    {
        if (lexicon->GetFile().Compare(file, true) == 0)
            return lexicon;
    }
    return nullptr;
}

Lexicon* Lexicons::Get(const File& file, bool patternsAllowed)
{
    // A cached lexicon comes back as it was first loaded; the file is not read again.
    if (Lexicon* found = Find(file))
        return found;
    auto* lexicon = new Lexicon(file, patternsAllowed);
    // A lexicon without entries, as from a file that does not open, is not cached: the caller gets
    // null and the next call tries the file again. A returned one belongs to the cache and must
    // not be deleted by the caller.
    if (lexicon->GetEntryCount() == 0 || !Add(lexicon))
    {
        delete lexicon;
        return nullptr;
    }
    return lexicon;
}

Lexicons& GetLexicons()
{
    static Lexicons cache;
    return cache;
}

// The reference is to the shared name itself, so a later SetStopWordFile shows through it; copy it
// to keep the old value.
const String& GetStopWordFile()
{
    return StopWordFile();
}

void SetStopWordFile(const String& file)
{
    StopWordFile() = file;
}
