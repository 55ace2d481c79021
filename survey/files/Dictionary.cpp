/*
 * Turns the lines of a small text file into keyed entries and answers lookups by exact key, by key
 * taken as a pattern, or by token. Both constructors feed Load, which hands each line to AddLine;
 * the first usable line may become the header, which stays outside the table. An entry decides
 * once, when built, whether its tokens need pattern matching or can use a sorted list. Its value
 * is its rank among the entries kept, which lets file order be restored after a walk in table
 * order. Dictionaries keeps loaded files by path and owns them.
 */
#include "survey/files/Dictionary.h"

#include "core/io/InputStream.h"
#include "core/text/TextPatterns.h"

namespace
{
bool Matches(const String& text, const String& pattern)
{
    return MatchLikePattern(text, pattern, false);
}

bool BeginsWithNull(const String& key)
{
    return key.GetLength() >= 5 && key.Left(5).Compare("null=", false) == 0;
}
} // namespace

bool HasPatternCharacter(const String& text)
{
    return !IsPlainPattern(text);
}

DictionaryEntry::DictionaryEntry(const String& key) : HashTableStringEntry(key, false)
{
}

DictionaryEntry::DictionaryEntry(const String& key, const Strings& tokens, int value)
    : HashTableStringEntry(key, false), tokens(tokens), value(value)
{
    // One pattern among the tokens switches the whole entry to pattern matching: sortedTokens
    // stays empty and MatchToken tries the tokens in their written order.
    for (const String* token : tokens)
    {
        if (HasPatternCharacter(*token))
            hasPattern = 1;
    }
    if (hasPattern)
        return;
    for (const String* token : tokens)
    {
        int k = 0;
        // Inserting before the first element that is not greater gives descending order: b, c, a
        // becomes c, b, a. MatchToken needs this order to stop early.
        while (k < sortedTokens.GetCount() && token->Compare(*sortedTokens[k], false) < 0)
            k++;
        sortedTokens.InsertCopy(k, *token);
    }
}

bool DictionaryEntry::GetToken(int index, String& text, int* valueOut) const
{
    if (index < 0 || index >= tokens.GetCount())
        return false;
    text = *tokens[index];
    if (valueOut)
        *valueOut = value;
    return true;
}

bool DictionaryEntry::MatchToken(String& text) const
{
    if (hasPattern)
    {
        for (const String* token : tokens)
        {
            if (Matches(text, *token))
            {
                text = key;
                return true;
            }
        }
        return false;
    }
    if (!sortedTokens.IsEmpty())
    {
        String u = text.FromUTF8();
        for (const String* token : sortedTokens)
        {
            int c = u.Compare(*token, false);
            // Once the text is greater than one token it is greater than all that follow: against
            // c, b, a the text bb passes c and fails at b without testing a.
            if (c > 0)
                return false;
            if (c == 0)
            {
                text = key;
                return true;
            }
        }
        return false;
    }
    return Matches(text, key);
}

Dictionary::Dictionary(const File& file, bool withHeader) : path(file), separator(file.GetSeparator())
{
    FileInputStream input;
    if (!input.Open(file))
        return;
    TextInputStream text(input);
    Load(text, withHeader);
    input.Close();
}

Dictionary::Dictionary(const String& text, bool withHeader)
{
    BufferInputStream input(text);
    TextInputStream lines(input);
    Load(lines, withHeader);
}

Dictionary::~Dictionary()
{
    Clear();
}

void Dictionary::Load(TextInputStream& stream, bool withHeader)
{
    String line;
    while (stream.ReadLine(line))
        AddLine(line, withHeader);
}

void Dictionary::AddLine(const String& line, bool withHeader)
{
    Strings parts;
    parts.SplitAny(line.GetText(), String("=\t"));
    if (parts.IsEmpty())
        return;
    String key = *parts[0];
    int first = 1;
    // The split has cut this kind of key in two, so it is joined again: null=Unknown=x gives the
    // key null=Unknown and the single token x. GetMissingLabel later cuts the five characters of
    // null= off.
    if (key.Compare("null", false) == 0 && parts.GetCount() > 1)
    {
        key += "=";
        key += *parts[1];
        first = 2;
    }
    Strings tokens;
    for (int i = first; i < parts.GetCount(); i++)
        tokens.AddString(*parts[i]);
    // The header is not added to the table, so the count is still 0 at the next line; testing
    // header as well keeps that line from replacing it.
    if (withHeader && !header && GetEntryCount() == 0)
    {
        header = std::make_unique<DictionaryEntry>(key, tokens, 0);
        return;
    }
    // The first line of a key wins. Leaving repeats out before the count is taken keeps the values
    // consecutive: lines a, b, a, c give a 0, b 1 and c 2.
    if (FindEntry(key))
        return;
    Add(new DictionaryEntry(key, tokens, GetEntryCount()));
}

DictionaryEntry* Dictionary::FindEntry(const String& key) const
{
    DictionaryEntry probe(key);
    return Find(probe);
}

bool Dictionary::Contains(const String& key) const
{
    return FindEntry(key) != nullptr;
}

bool Dictionary::GetToken(const String& key, int index, String& text, int* value) const
{
    const DictionaryEntry* entry = FindEntry(key);
    return entry && entry->GetToken(index, text, value);
}

bool Dictionary::ContainsMatchingKey(const String& text) const
{
    for (const DictionaryEntry* e = First(); e; e = Next(e))
    {
        if (Matches(text, e->GetKey()))
            return true;
    }
    return false;
}

bool Dictionary::GetTokenOfMatchingKey(const String& text, int index, String& token, int* value) const
{
    for (const DictionaryEntry* e = First(); e; e = Next(e))
    {
        // The first matching key settles the answer: if its entry has no token at the index, the
        // result is false and later matches are not tried.
        if (Matches(text, e->GetKey()))
            return e->GetToken(index, token, value);
    }
    return false;
}

bool Dictionary::MatchToken(String& text) const
{
    for (const DictionaryEntry* e = First(); e; e = Next(e))
    {
        if (e->MatchToken(text))
            return true;
    }
    return false;
}

bool Dictionary::GetMissingLabel(String& label) const
{
    for (const DictionaryEntry* e = First(); e; e = Next(e))
    {
        String key = e->GetKey();
        if (BeginsWithNull(key))
        {
            label = key.MidToEnd(5);
            return true;
        }
    }
    return false;
}

void Dictionary::GetEntriesByValue(ArrayList<DictionaryEntry>& list) const
{
    for (DictionaryEntry* e = First(); e; e = Next(e))
    {
        // The list is not emptied first, so entries already in it must be in ascending order of
        // value for the result to be sorted.
        int k = 0;
        while (k < list.GetCount() && list[k]->GetValue() < e->GetValue())
            k++;
        list.Insert(k, e);
    }
}

void Dictionary::GetHeaderTokens(Strings& list) const
{
    if (header)
        list.AppendCopies(header->GetTokens());
}

void Dictionary::Clear()
{
    RemoveAll();
}

Dictionaries::~Dictionaries()
{
    RemoveAll();
}

Dictionary* Dictionaries::Get(const File& path, bool withHeader)
{
    for (Dictionary* d : *this)
    {
        if (d->GetPath().Compare(path, false) == 0)
            return d;
    }
    auto loaded = std::make_unique<Dictionary>(path, withHeader);
    // A file with nothing but a header also ends here. Nothing is remembered about it, so the next
    // call for that path reads the file again.
    if (loaded->GetEntryCount() == 0)
        return nullptr;
    // Ownership passes only after Add succeeds; on failure loaded still frees the dictionary.
    if (!Add(loaded.get()))
        return nullptr;
    return loaded.release();
}

void Dictionaries::Remove(const File& path)
{
    for (int i = 0; i < GetCount(); i++)
    {
        if ((*this)[i]->GetPath().Compare(path, false) == 0)
        {
            // The pointer is fetched before RemoveAt, as the slot is gone afterwards. Pointers to
            // this dictionary obtained from Get are invalid after the delete.
            Dictionary* d = (*this)[i];
            RemoveAt(i);
            delete d;
            return;
        }
    }
}
