#include "core/containers/HashTable.h"

#include <cstring>
#include <utility>

namespace
{
bool IsAscii(const char* text)
{
    for (; *text; text++)
    {
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    }
    return true;
}

// Keys up to 8 bytes are hashed whole from the last byte to the first; longer
// ones through at most 8 bytes sampled backwards from the last. Bytes count as
// signed values and the arithmetic wraps at 32 bits.
template <class Map>
std::int32_t HashBytes(const char* bytes, int length, Map map)
{
    std::uint32_t h = 0;
    if (length > 0)
    {
        int step = (length - 1) / 8 + 1;
        for (int i = length - 1; i >= 0; i -= step)
        {
            signed char b = static_cast<signed char>(map(static_cast<unsigned char>(bytes[i])));
            h = h * 33u + static_cast<std::uint32_t>(static_cast<std::int32_t>(b));
        }
    }
    return static_cast<std::int32_t>(h);
}

// The magnitude read unsigned, so that the most negative hash has one too.
int BucketOf(const HashTableEntry& entry, int bucketCount)
{
    std::int32_t hash = entry.Hash();
    std::uint32_t magnitude = hash < 0 ? 0u - static_cast<std::uint32_t>(hash) : static_cast<std::uint32_t>(hash);
    return static_cast<int>(magnitude % static_cast<std::uint32_t>(bucketCount));
}
} // namespace

bool HashTableStringEntry::Equals(const HashTableEntry& other) const
{
    const auto* text = dynamic_cast<const HashTableStringEntry*>(&other);
    if (!text)
        return false;
    if (caseSensitive)
        return key.Compare(text->key, true) == 0;
    // Converting from UTF-8 leaves an ASCII text as it is: skip the copies then.
    bool mineAscii = IsAscii(key.GetText());
    bool otherAscii = IsAscii(text->key.GetText());
    if (mineAscii && otherAscii)
        return key.Compare(text->key, false) == 0;
    String mine = mineAscii ? key : key.FromUTF8();
    String theirs = otherAscii ? text->key : text->key.FromUTF8();
    return mine.Compare(theirs, false) == 0;
}

std::int32_t HashTableStringEntry::Hash() const
{
    if (caseSensitive)
        return HashBytes(key.GetText(), key.GetLength(), [](unsigned char c) { return c; });
    // The folding table maps byte by byte, so folding the sampled bytes equals
    // hashing the folded copy. FromUTF8 stops at the first zero byte.
    auto fold = [](unsigned char c) { return FoldChar(c); };
    const char* text = key.GetText();
    if (IsAscii(text))
        return HashBytes(text, static_cast<int>(std::strlen(text)), fold);
    String converted = key.FromUTF8();
    return HashBytes(converted.GetText(), converted.GetLength(), fold);
}

HashTableTemplate::HashTableTemplate()
{
    (void)SetCount(InitialBucketCount);
}

void HashTableTemplate::Reset()
{
    (void)SetCount(InitialBucketCount);
    // A shrunk array keeps its old bytes; stale heads would dangle.
    for (int i = 0; i < InitialBucketCount; i++)
        (*this)[i] = nullptr;
    entryCount = 0;
}

void HashTableTemplate::RemoveAll()
{
    for (int b = 0; b < GetCount(); b++)
    {
        HashTableEntry* entry = (*this)[b];
        (*this)[b] = nullptr;
        while (entry)
        {
            HashTableEntry* next = entry->next;
            delete entry;
            entry = next;
        }
    }
    Reset();
}

int HashTableTemplate::GetBucket(const HashTableEntry& entry) const
{
    return BucketOf(entry, GetCount());
}

void HashTableTemplate::Add(HashTableEntry* entry)
{
    assert(entry && "a hash table links existing entries");
    HashTableEntry*& head = (*this)[GetBucket(*entry)];
    entry->next = head;
    head = entry;
    entryCount++;
    if (entryCount == 2 * GetCount())
        Rehash();
}

HashTableEntry* HashTableTemplate::Find(const HashTableEntry& probe) const
{
    for (HashTableEntry* entry = (*this)[GetBucket(probe)]; entry; entry = entry->next)
    {
        if (entry->Equals(probe))
            return entry;
    }
    return nullptr;
}

HashTableEntry* HashTableTemplate::Remove(const HashTableEntry& probe)
{
    HashTableEntry** link = &(*this)[GetBucket(probe)];
    for (; *link; link = &(*link)->next)
    {
        HashTableEntry* entry = *link;
        if (entry->Equals(probe))
        {
            *link = entry->next;
            entry->next = nullptr;
            entryCount--;
            return entry;
        }
    }
    return nullptr;
}

HashTableEntry* HashTableTemplate::FirstFrom(int bucket) const
{
    for (int b = bucket; b < GetCount(); b++)
    {
        if (HashTableEntry* head = (*this)[b])
            return head;
    }
    return nullptr;
}

HashTableEntry* HashTableTemplate::First() const
{
    return FirstFrom(0);
}

HashTableEntry* HashTableTemplate::Next(const HashTableEntry* entry) const
{
    if (!entry)
        return nullptr;
    if (entry->next)
        return entry->next;
    return FirstFrom(GetBucket(*entry) + 1);
}

void HashTableTemplate::Rehash()
{
    ArrayList<HashTableEntry> grown;
    if (!grown.SetCount(2 * GetCount()))
        return;
    // Bucket by bucket and along each chain: the order of First and Next.
    for (int b = 0; b < GetCount(); b++)
    {
        for (HashTableEntry* entry = (*this)[b]; entry;)
        {
            HashTableEntry* next = entry->next;
            HashTableEntry*& head = grown[BucketOf(*entry, grown.GetCount())];
            entry->next = head;
            head = entry;
            entry = next;
        }
    }
    static_cast<ArrayTemplate&>(*this) = std::move(grown);
}
