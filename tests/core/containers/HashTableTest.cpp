/*
 * Exercises a chained hash table and its string-keyed entries: hashing, equality, growth,
 * iteration, removal and ownership. Entries are linked into the table as they are, so the tests
 * compare pointers to see which one came back. A key is looked up or removed through a temporary
 * entry built with the same case mode, because both the hash and the comparison depend on that
 * mode. The hash is checked against fixed numbers and against a second implementation written
 * here.
 */
#include "core/containers/HashTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
struct Word : HashTableStringEntry
{
    Word(const String& key, bool caseSensitive, int value = 0) : HashTableStringEntry(key, caseSensitive), value(value)
    {
    }
    int value;
};

// Owns the entries it adds, as the derived tables do.
struct WordTable : HashTable<Word>
{
    explicit WordTable(bool caseSensitive) : caseSensitive(caseSensitive) {}
    ~WordTable() override { RemoveAll(); }

    // Adds without looking for an equal key, so duplicates can stand side by side.
    Word* Put(const String& key, int value = 0)
    {
        Word* word = new Word(key, caseSensitive, value);
        Add(word);
        return word;
    }
    Word* Lookup(const String& key) const { return Find(Word(key, caseSensitive)); }

    bool caseSensitive;
};

String NumberKey(int i)
{
    return String(("key" + std::to_string(i)).c_str());
}

// The hash as stated: signed bytes, sampled backwards with step (L - 1) / 8 + 1.
std::int32_t ReferenceHash(const String& text)
{
    std::uint32_t h = 0;
    int length = text.GetLength();
    if (length > 0)
    {
        int step = (length - 1) / 8 + 1;
        // At most eight characters are read, starting from the last. "ab" has step 1: 98 * 33 + 97
        // = 3331.
        for (int i = length - 1; i >= 0; i -= step)
            h = h * 33u + static_cast<std::uint32_t>(static_cast<signed char>(text[i]));
    }
    return static_cast<std::int32_t>(h);
}
} // namespace

TEST(HashTableStringEntry, Hash)
{
    struct Case
    {
        const char* key;
        bool caseSensitive;
        std::int32_t expected;
    };
    // Nine characters give step 2, so just i, g, e, c and a count, and "aXcXeXgXi" hashes like
    // "abcdefghi".
    const Case cases[] = {
        {"", true, 0},
        {"ab", true, 3331},
        {"abcdefghi", true, 128336569},
        {"aXcXeXgXi", true, 128336569},
        {"AB", false, 3331},                // folded before hashing
        {"\xE9", true, -23},                // bytes count as signed values
        {"\xC3\xA9", false, ReferenceHash("e")}, // UTF-8 converted, then folded
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Word(c.key, c.caseSensitive).Hash(), c.expected);
    }
}

TEST(HashTableStringEntry, InsensitiveHashIsThatOfTheConvertedFoldedKey)
{
    const char* keys[] = {"Question 12", "\xC9t\xC9 indien", "l'\xC3\xA9t\xC3\xA9 dernier", "a\xC3", "\xC3\xA9",
                          "MOTS-OUTILS du dictionnaire", "x"};
    for (const char* key : keys)
    {
        SCOPED_TRACE(key);
        // The UTF-8 conversion has to come before the folding. The expected value uses the same
        // String methods, so this checks the order of the steps, not the conversion itself.
        String expected = String(key).FromUTF8().ToLowerNoAccents();
        EXPECT_EQ(Word(key, false).Hash(), ReferenceHash(expected));
        EXPECT_EQ(Word(key, true).Hash(), ReferenceHash(key));
    }
}

TEST(HashTableStringEntry, Equals)
{
    struct Case
    {
        const char* stored;
        bool caseSensitive;
        const char* probe;
        bool equal;
    };
    // Without case sensitivity, the single-byte and UTF-8 spellings both reduce to "ete" and
    // match; with it they differ. The last case shows that a shared prefix is not enough.
    const Case cases[] = {
        {"abc", true, "abc", true},
        {"abc", true, "ABC", false},
        {"abc", false, "ABC", true},
        {"\xC9t\xC9", false, "ete", true},
        {"\xC3\xA9t\xC3\xA9", false, "\xC9T\xC9", true},
        {"\xC3\xA9t\xC3\xA9", true, "\xC9T\xC9", false},
        {"abc", false, "abd", false},
        {"abc", false, "ab", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stored << " / " << c.probe);
        EXPECT_EQ(Word(c.stored, c.caseSensitive).Equals(Word(c.probe, c.caseSensitive)), c.equal);
    }
}

TEST(HashTable, BucketOfAKey)
{
    WordTable table(true);
    EXPECT_EQ(table.GetBucketCount(), 100);
    EXPECT_EQ(table.GetEntryCount(), 0);
    EXPECT_EQ(table.First(), nullptr);
    Word* ab = table.Put("ab");
    EXPECT_EQ(table.GetBucket(*ab), 31);
    EXPECT_EQ(table[31], ab);
    EXPECT_EQ(table.First(), ab);
    EXPECT_EQ(table.Next(ab), nullptr);
}

TEST(HashTable, NegativeHashBucketIsItsMagnitude)
{
    WordTable table(true);
    // -23 -> bucket 23; the most negative hash is read as 2147483648.
    EXPECT_EQ(table.GetBucket(Word("\xE9", true)), 23);
    struct MinimumHash : HashTableEntry
    {
        bool Equals(const HashTableEntry&) const override { return false; }
        std::int32_t Hash() const override { return INT32_MIN; }
    };
    // INT32_MIN has no positive counterpart in 32 signed bits, so its magnitude has to be taken as
    // unsigned or in a wider type: 2147483648 % 100 = 48.
    EXPECT_EQ(table.GetBucket(MinimumHash()), static_cast<int>(2147483648u % 100u));
}

TEST(HashTable, GrowsAtTwiceTheBucketCountAndKeepsEveryEntry)
{
    WordTable table(true);
    struct Step
    {
        int entries;
        int buckets;
    };
    // Reaching twice the bucket count doubles it: 200 entries turn 100 buckets into 200, 400 make
    // 400, 800 make 800, and 1000 stays short of the next limit, 1600.
    const Step steps[] = {{199, 100}, {200, 200}, {399, 200}, {400, 400}, {1000, 800}};
    int added = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.entries);
        while (added < step.entries)
        {
            table.Put(NumberKey(added), added);
            added++;
        }
        EXPECT_EQ(table.GetEntryCount(), step.entries);
        EXPECT_EQ(table.GetBucketCount(), step.buckets);
        // Growth changes the modulus and so the bucket of many keys; looking up every key added so
        // far shows that they were relinked.
        for (int i = 0; i < added; i++)
        {
            Word* found = table.Lookup(NumberKey(i));
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found->value, i);
        }
    }
    // Every entry sits in the bucket of its hash.
    for (Word* w = table.First(); w; w = table.Next(w))
    {
        int bucket = table.GetBucket(*w);
        bool linked = false;
        for (HashTableEntry* e = table[bucket]; e; e = e->GetNext())
            linked |= e == w;
        EXPECT_TRUE(linked) << w->GetKey().GetText();
    }
}

TEST(HashTable, IterationByBucketNewestFirst)
{
    WordTable table(true);
    // "ab" hashes to 3331 (bucket 31), "a" to 97 (bucket 97); a third key is
    // picked to share bucket 31.
    Word* ab = table.Put("ab");
    Word* a = table.Put("a");
    Word* other = nullptr;
    // Probes stay on the stack, so a rejected key never enters the table. With three entries the
    // bucket count stays at 100, which keeps bucket 31 meaningful.
    for (int i = 0; i < 5000 && !other; i++)
    {
        Word probe(NumberKey(i), true);
        if (table.GetBucket(probe) == 31)
            other = table.Put(NumberKey(i));
    }
    ASSERT_NE(other, nullptr);
    std::vector<Word*> order;
    for (Word* w = table.First(); w; w = table.Next(w))
        order.push_back(w);
    EXPECT_EQ(order, (std::vector<Word*>{other, ab, a}));
}

TEST(HashTable, InsensitiveLookups)
{
    WordTable table(false);
    Word* summer = table.Put("\xC9t\xC9", 1);
    Word* utf8 = table.Put("\xC3\xA9t\xC3\xA9 indien", 2);
    EXPECT_EQ(table.Lookup("ete"), summer);
    EXPECT_EQ(table.Lookup("\xC9T\xC9 INDIEN"), utf8);
    EXPECT_EQ(table.Lookup("ete indie"), nullptr);

    // In the table above this probe would find the single-byte entry. Here the UTF-8 spelling is
    // alone, so a match has to come from converting it.
    WordTable onlyUtf8(false);
    Word* stored = onlyUtf8.Put("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(onlyUtf8.Lookup("\xC9T\xC9"), stored);
}

TEST(HashTable, KeysDifferingInCase)
{
    WordTable exact(true);
    Word* lower = exact.Put("nom");
    Word* upper = exact.Put("NOM");
    EXPECT_EQ(exact.GetEntryCount(), 2);
    EXPECT_EQ(exact.Lookup("nom"), lower);
    EXPECT_EQ(exact.Lookup("NOM"), upper);
    EXPECT_EQ(exact.Lookup("Nom"), nullptr);

    WordTable insensitive(false);
    Word* first = insensitive.Put("nom");
    insensitive.Put("NOM");
    // Both land in one chain; the newest comes first and matches.
    EXPECT_EQ(insensitive.GetEntryCount(), 2);
    Word* found = insensitive.Lookup("Nom");
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, first);
}

TEST(HashTable, Remove)
{
    WordTable table(true);
    Word* a = table.Put("a");
    Word* b = table.Put("b");
    // Remove finds by an equal key, unlinks and returns the stored entry, whose deletion then
    // falls to the caller; an absent key gives null and leaves the count as it is.
    EXPECT_EQ(table.Remove(Word("absent", true)), nullptr);
    EXPECT_EQ(table.GetEntryCount(), 2);
    EXPECT_EQ(table.Remove(Word("a", true)), a);
    EXPECT_EQ(table.GetEntryCount(), 1);
    EXPECT_EQ(table.Lookup("a"), nullptr);
    EXPECT_EQ(table.Lookup("b"), b);
    EXPECT_EQ(table.Remove(Word("a", true)), nullptr);
    delete a;

    // Emptying while iterating: the successor is taken first.
    for (int i = 0; i < 300; i++)
        table.Put(NumberKey(i));
    int removed = 0;
    for (Word* w = table.First(); w;)
    {
        Word* next = table.Next(w);
        // Each key is in the table once, so removing by equality yields w itself. The unique_ptr
        // deletes it at the end of the pass, after next has been read.
        std::unique_ptr<Word> gone(table.Remove(*w));
        EXPECT_EQ(gone.get(), w);
        removed++;
        w = next;
    }
    // The 300 new entries plus "b", still there from the first part.
    EXPECT_EQ(removed, 301);
    EXPECT_EQ(table.GetEntryCount(), 0);
    EXPECT_EQ(table.First(), nullptr);
}

TEST(HashTable, ResetLeavesHundredEmptyBuckets)
{
    WordTable table(true);
    std::vector<std::unique_ptr<Word>> owned;
    for (int i = 0; i < 500; i++)
    {
        owned.push_back(std::make_unique<Word>(NumberKey(i), true));
        table.Add(owned.back().get());
    }
    ASSERT_EQ(table.GetBucketCount(), 400);
    // Reset unlinks without deleting, so the vector stays sole owner. It also keeps the table's
    // destructor, which runs after the vector's, from reaching entries already freed.
    table.Reset(); // the entries stay alive: they are owned above
    EXPECT_EQ(table.GetBucketCount(), 100);
    EXPECT_EQ(table.GetEntryCount(), 0);
    EXPECT_EQ(table.First(), nullptr);
    EXPECT_EQ(table.Lookup(NumberKey(3)), nullptr);
}
