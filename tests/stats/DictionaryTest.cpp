/*
 * Checks the parsing of dictionary text into keys with tokens, the lookup by key or token, and the
 * list that keeps loaded dictionaries. Tests build a dictionary from a string, then look up a
 * token by key and index, or pass a text that a matching token turns into its key. Tokens may be
 * regular expressions. The last part of the path, from a file on disk to a shared dictionary, is
 * covered with temporary files.
 */
#include "survey/files/Dictionary.h"



#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// Accented test text goes through the same conversion on both sides, in the dictionary and in the
// expected value, so that the two can be compared.
String Cp(const char* utf8)
{
    return Literal(utf8);
}

TEST(DictionaryTest, KeysAndTokens)
{
    // Six lines give four entries: the blank line is skipped and OUI repeats Oui, since keys
    // ignore case. Both line endings are accepted, and either = or a tab separates tokens.
    String text = Cp("Paris=Lutèce\tCapitale\r\nLyon\nOui=o=y\nOUI=other\n\nnull=Sans réponse\n");
    Dictionary d(text, false);
    EXPECT_EQ(d.GetEntryCount(), 4);
    EXPECT_TRUE(d.Contains("paris"));
    EXPECT_TRUE(d.Contains("oui"));
    String token;
    // Starts at -1 so that the 0 expected below, the position of the first entry, proves that the
    // call wrote it.
    int value = -1;
    ASSERT_TRUE(d.GetToken("Paris", 1, token, &value));
    EXPECT_STREQ(token.GetText(), "Capitale");
    EXPECT_EQ(value, 0);
    // The second Oui line was skipped: the first one's tokens stay.
    ASSERT_TRUE(d.GetToken("OUI", 0, token));
    EXPECT_STREQ(token.GetText(), "o");
    struct Case
    {
        int index;
        bool found;
    };
    const Case cases[] = {{-1, false}, {0, true}, {1, true}, {2, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(d.GetToken("Paris", c.index, token), c.found);
    }
    EXPECT_FALSE(d.GetToken("Rome", 0, token));
    String label;
    // The label for missing answers is the token stored under the key null.
    ASSERT_TRUE(d.GetMissingLabel(label));
    EXPECT_EQ(label.Compare(Cp("Sans réponse"), true), 0);
}

TEST(DictionaryTest, MatchingTokens)
{
    // As a regular expression, rouge* is "roug" followed by any number of e, so it does not cover
    // the whole of "rougeâtre". Lyon has no token and can match only by its key.
    Dictionary d(Cp("Paris=Lutèce\tCapitale\nLyon\nRouge=rouge*\tvermillon\n"), false);
    struct Case
    {
        const char* text;
        bool matched;
        const char* after;
    };
    // Without a script engine installed a regular expression matches nothing.
    const Case cases[] = {
        {"capitale", true, "Paris"},
        {"LUTECE", true, "Paris"},
        {"Marseille", false, "Marseille"},
        {"lyon", true, "lyon"},
        {"vermillon", true, "Rouge"},
        {"rougeâtre", false, "rougeâtre"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        String text = c.text;
        // The text is both input and output: a matching token replaces it with the key, LUTECE
        // giving Paris despite case and accent. A match on the key itself, as for lyon, or no
        // match leaves it as it was.
        EXPECT_EQ(d.MatchToken(text), c.matched);
        EXPECT_STREQ(text.GetText(), c.after);
    }
    EXPECT_TRUE(d.ContainsMatchingKey("LYON"));
    EXPECT_FALSE(d.ContainsMatchingKey("Nice"));
    String token;
    int value = 0;
    ASSERT_TRUE(d.GetTokenOfMatchingKey("paris", 0, token, &value));
    EXPECT_EQ(token.Compare(Cp("Lutèce"), true), 0);
}

TEST(DictionaryTest, EntryTokensAreSortedWithoutPatterns)
{
    Strings tokens;
    tokens.Add("b");
    tokens.Add("C");
    tokens.Add("a");
    DictionaryEntry plain("K", tokens, 3);
    EXPECT_FALSE(plain.HasPatterns());
    String t = "c";
    EXPECT_TRUE(plain.MatchToken(t));
    EXPECT_STREQ(t.GetText(), "K");
    // One pattern among the tokens changes the whole entry to patterned, yet its plain tokens must
    // still match, as "a" does below.
    tokens.Add("x*");
    DictionaryEntry patterned("P", tokens, 4);
    EXPECT_TRUE(patterned.HasPatterns());
    String u = "a";
    EXPECT_TRUE(patterned.MatchToken(u));
    EXPECT_STREQ(u.GetText(), "P");
    EXPECT_EQ(patterned.GetValue(), 4);
}

TEST(DictionaryTest, HeaderLineAndFileOrder)
{
    // With the flag set, the first line becomes the header and no entry. Its first field names the
    // key column, so only Libelle and Groupe are header tokens.
    Dictionary d(String("Code=Libelle=Groupe\nA=Alpha=1\nB=Beta=2\nC=Gamma=1\n"), true);
    EXPECT_FALSE(d.Contains("Code"));
    Strings header;
    d.GetHeaderTokens(header);
    ASSERT_EQ(header.GetCount(), 2);
    EXPECT_STREQ(header[1]->GetText(), "Groupe");
    ArrayList<DictionaryEntry> entries;
    // An entry's value is its place in the file, so sorting by it restores the order A, B, C.
    d.GetEntriesByValue(entries);
    ASSERT_EQ(entries.GetCount(), 3);
    EXPECT_STREQ(entries[0]->GetKey().GetText(), "A");
    EXPECT_STREQ(entries[2]->GetKey().GetText(), "C");
    d.Clear();
    EXPECT_EQ(d.GetEntryCount(), 0);
    EXPECT_EQ(d.GetBucketCount(), 100);
}

TEST(DictionaryTest, ListLoadsOncePerPath)
{
    // The process id keeps test runs at the same time from sharing a file.
    std::string path = (std::filesystem::temp_directory_path() / ("stats2-dict-" + std::to_string(getpid()) + ".txt")).string();
    {
        // The inner block closes the stream, so the text is on disk before the list reads it.
        std::ofstream out(path, std::ios::binary);
        out << "OUI=oui=yes\r\nNON=non=no\r\n";
    }
    Dictionaries list;
    Dictionary* d = list.Get(File(path.c_str()), false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetEntryCount(), 2);
    // The second request for a path returns the dictionary already loaded; absent and empty files
    // give null and add nothing to the list.
    EXPECT_EQ(list.Get(File(path.c_str()), false), d);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Get(File("/tmp/stats2-no-such-dictionary.txt"), false), nullptr);
    std::string empty = path + ".empty";
    std::ofstream(empty, std::ios::binary).close();
    EXPECT_EQ(list.Get(File(empty.c_str()), false), nullptr);
    std::remove(empty.c_str());
    EXPECT_EQ(list.GetCount(), 1);
    list.Remove(File(path.c_str()));
    EXPECT_EQ(list.GetCount(), 0);
    std::remove(path.c_str());
}
} // namespace

namespace
{
TEST(DictionaryTest, PatternTokensMatchTheWholeTokenAsRegularExpressions)
{
    // A pattern must cover the whole text: v[ie]rt takes vert and virt but not avert. Bleu.* is a
    // key without tokens, so bleuet matches it and stays unchanged.
    Dictionary d(String("Rouge=rouge.*\tvermillon\nBleu.*\nVert=v[ie]rt\n"), false);
    struct Case
    {
        const char* text;
        bool matched;
        const char* after;
    };
    const Case cases[] = {
        {"rougeoyant", true, "Rouge"},
        {"VERMILLON", true, "Rouge"},
        {"bleuet", true, "bleuet"},
        {"vert", true, "Vert"},
        {"virt", true, "Vert"},
        {"avert", false, "avert"},
        {"rose", false, "rose"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        String text = c.text;
        EXPECT_EQ(d.MatchToken(text), c.matched);
        EXPECT_STREQ(text.GetText(), c.after);
    }
    EXPECT_TRUE(d.ContainsMatchingKey("bleuâtre"));
    EXPECT_FALSE(d.ContainsMatchingKey("violet"));
}
} // namespace
