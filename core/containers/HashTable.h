#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"

#include <cstdint>

// An entry of a chained hash table. The table links entries, it never owns them:
// the derived table creates and deletes them.
class HashTableEntry
{
public:
    HashTableEntry() = default;
    // A copy is not linked anywhere.
    HashTableEntry(const HashTableEntry&) {}
    HashTableEntry& operator=(const HashTableEntry&) { return *this; }
    virtual ~HashTableEntry() = default;

    virtual bool Equals(const HashTableEntry& other) const = 0;
    virtual std::int32_t Hash() const = 0;

    // The next entry of the same bucket, null at the end of the chain.
    HashTableEntry* GetNext() const { return next; }

private:
    friend class HashTableTemplate;
    HashTableEntry* next = nullptr;
};

// An entry keyed by text, either exact or case- and accent-insensitive. An
// insensitive key may be held in UTF-8 or in the code page: it is hashed and
// compared after conversion from UTF-8 and folding.
class HashTableStringEntry : public HashTableEntry
{
public:
    HashTableStringEntry(const String& key, bool caseSensitive) : key(key), caseSensitive(caseSensitive) {}

    // The flag of this entry decides how the keys compare. An entry of another
    // kind never equals a text entry.
    bool Equals(const HashTableEntry& other) const override;
    std::int32_t Hash() const override;

    const String& GetKey() const { return key; }
    bool IsCaseSensitive() const { return caseSensitive != 0; }

protected:
    String key;
    std::uint8_t caseSensitive;
};

// Chained hash table: the elements of the list are the buckets, each the head of
// a chain (null when empty). 100 buckets at the start, doubled whenever the entry
// count reaches twice the bucket count. Iteration goes by bucket, and within a
// bucket from the newest entry to the oldest; it changes when the table grows.
class HashTableTemplate : public ArrayList<HashTableEntry>
{
public:
    static constexpr int InitialBucketCount = 100;

    HashTableTemplate();
    // Sharing chains between two tables would corrupt both.
    HashTableTemplate(const HashTableTemplate&) = delete;
    HashTableTemplate& operator=(const HashTableTemplate&) = delete;
    // Frees the buckets, not the entries.
    ~HashTableTemplate() override = default;

    // 100 empty buckets and no entries; the entries are not deleted.
    void Reset();
    // Deletes every entry (through its virtual destructor), then Reset.
    void RemoveAll();

    int GetBucket(const HashTableEntry& entry) const;
    // Links the entry at the head of its bucket; duplicates are not checked.
    void Add(HashTableEntry* entry);
    // The first entry of the probe's bucket that equals the probe, or null.
    HashTableEntry* Find(const HashTableEntry& probe) const;
    // Unlinks and returns what Find gives (not deleted); null and no change when none.
    HashTableEntry* Remove(const HashTableEntry& probe);
    HashTableEntry* First() const;
    // Take the successor before removing the current entry while iterating.
    HashTableEntry* Next(const HashTableEntry* entry) const;
    // Redistributes the entries into twice as many buckets (kept as they are
    // when the memory cannot be had).
    void Rehash();

    int GetEntryCount() const { return entryCount; }
    int GetBucketCount() const { return GetCount(); }

private:
    HashTableEntry* FirstFrom(int bucket) const;

    std::int32_t entryCount = 0;
};

// The typed table: T derives from HashTableEntry.
template <class T>
class HashTable : public HashTableTemplate
{
public:
    void Add(T* entry) { HashTableTemplate::Add(entry); }
    T* Find(const T& probe) const { return static_cast<T*>(HashTableTemplate::Find(probe)); }
    T* Remove(const T& probe) { return static_cast<T*>(HashTableTemplate::Remove(probe)); }
    T* First() const { return static_cast<T*>(HashTableTemplate::First()); }
    T* Next(const T* entry) const { return static_cast<T*>(HashTableTemplate::Next(entry)); }
};
