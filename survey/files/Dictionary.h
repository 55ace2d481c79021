#pragma once

#include "core/containers/Array.h"
#include "core/containers/HashTable.h"
#include "core/io/File.h"
#include "core/text/Strings.h"

#include <cstdint>
#include <memory>

class TextInputStream;

// One line of a dictionary: a key (compared case- and accent-insensitively)
// and the texts that stand for it.
class DictionaryEntry : public HashTableStringEntry
{
public:
    explicit DictionaryEntry(const String& key);
    DictionaryEntry(const String& key, const Strings& tokens, int value);

    // False when the index is outside 0 .. token count - 1.
    [[nodiscard]] bool GetToken(int index, String& text, int* value = nullptr) const;
    String GetKey() const { return key; }
    // When a token matches the text, the text becomes the key and the result is
    // true. An entry without tokens tests its key as a pattern and leaves the
    // text as it is.
    bool MatchToken(String& text) const;

    const Strings& GetTokens() const { return tokens; }
    int GetValue() const { return value; }
    bool HasPatterns() const { return hasPattern != 0; }

private:
    Strings tokens;
    // Descending order of case-insensitive comparison; only without patterns.
    Strings sortedTokens;
    std::int32_t value = 0;
    std::uint8_t hasPattern = 0;
};

// A small text file of lines "key=token=token" (or tab-separated) loaded once.
// It owns its entries.
class Dictionary : public HashTable<DictionaryEntry>
{
public:
    // A file that cannot be opened gives an empty dictionary.
    Dictionary(const File& path, bool withHeader);
    Dictionary(const String& text, bool withHeader);
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    ~Dictionary() override;

    void Load(TextInputStream& stream, bool withHeader);

    bool Contains(const String& key) const;
    [[nodiscard]] bool GetToken(const String& key, int index, String& text, int* value = nullptr) const;
    bool ContainsMatchingKey(const String& text) const;
    [[nodiscard]] bool GetTokenOfMatchingKey(const String& text, int index, String& token, int* value) const;
    // Replaces the text by the key of the first entry (table order) whose
    // tokens match it.
    bool MatchToken(String& text) const;
    [[nodiscard]] bool GetMissingLabel(String& label) const;
    // Every entry, in file order (ascending value). Not owned by the list.
    void GetEntriesByValue(ArrayList<DictionaryEntry>& list) const;
    void GetHeaderTokens(Strings& list) const;
    void Clear();

    const File& GetPath() const { return path; }
    const DictionaryEntry* GetHeaderEntry() const { return header.get(); }

private:
    void AddLine(const String& line, bool withHeader);
    DictionaryEntry* FindEntry(const String& key) const;

    File path;
    char separator = '/';
    std::unique_ptr<DictionaryEntry> header;
};

// The dictionaries loaded for one statistics list, found by path. Owns them.
class Dictionaries : public ArrayList<Dictionary>
{
public:
    Dictionaries() = default;
    Dictionaries(const Dictionaries&) = delete;
    Dictionaries& operator=(const Dictionaries&) = delete;
    ~Dictionaries() override;

    // The loaded dictionary of that path (case-insensitive), else one loaded
    // now; null when the file gives no entry.
    Dictionary* Get(const File& path, bool withHeader);
    void Remove(const File& path);
};

// Whether a text holds one of the characters that make a token a pattern.
bool HasPatternCharacter(const String& text);
