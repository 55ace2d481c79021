/*
 * Checks how interface texts are translated, from reading a table file up to loading program
 * strings by id. Some tests fill a table object of their own; others load the interface, main and
 * secondary tables that the whole program shares, and translate through free functions. Those
 * shared tables are reset after each test so that the next one starts without a language. Sources
 * are compared in the code page of the program, so expected texts with accents pass through
 * Literal, while translations are compared as the raw bytes of the file.
 */
#include "ui/texts/Translation.h"

#include "core/io/FileSystem.h"
#include "ui/texts/StringID.h"
#include "ui/texts/StringTable.h"
#include "platform/win/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{

// Writes a table file of this run's temporary folder; lines are raw bytes.
String WriteTable(const char* name, const std::string& content)
{
    String path = GetRunTempFolder() + "/" + name;
    // The stream closes when the function returns, so the table is complete before the caller
    // loads it.
    std::ofstream out(path.GetText(), std::ios::binary);
    out << content;
    return path;
}

class TranslationTest : public ::testing::Test
{
protected:
    // The loaded tables outlive the test that loaded them; without this, a text expected in its
    // source form could come back translated.
    void TearDown() override { ResetTranslations(); }
};

TEST_F(TranslationTest, LinesQuotesEqualsAndDuplicates)
{
    Translation t;
    // The table mixes three line ends: CR LF, LF and a lone CR. The lone CR after Vide ends that
    // line with an empty translation, and the second Fichier line begins right after it. The last
    // argument says that there is no header line.
    t.Load(WriteTable("t1.txt", "\"Fichier\"\t\"File\"\r\n"
                                "Edition\t=\n"
                                "Vide\t\r"
                                "Fichier\tOther\n"
                                "SansTab\n"
                                "\"A\"B\"\tx\n"),
           false);
    struct Case
    {
        const char* text;
        bool translated;
        const char* result;
    } cases[] = {
        {"Fichier", true, "File"},   // quotes removed, the second line of a source ignored
        {"Edition", false, "Edition"}, // "=" keeps the source
        {"Vide", false, "Vide"},     // empty translation keeps it
        {"SansTab", false, "SansTab"},
        {"fichier", false, "fichier"}, // exact bytes only
        {"\"A\"B\"", false, "\"A\"B\""},
        {"A\"B", true, "x"},         // a quoted source loses its outer quotes
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        String text(c.text);
        // The answer and the text are checked together: when nothing is translated, the text must
        // come back unchanged.
        EXPECT_EQ(t.TranslateInPlace(text), c.translated);
        EXPECT_STREQ(text.GetText(), c.result);
    }
    EXPECT_EQ(t.Translate("Fichier"), "File");
}

TEST_F(TranslationTest, BucketsByFoldedFirstLetter)
{
    // Buckets 0 to 25 are the letters without accent or case, so É counts as E and gives 4. Other
    // first characters, such as a digit or Æ, share bucket 26. A text that is empty or holds the
    // currency sign gets -1, wherever the sign stands.
    struct Case
    {
        const char* utf8;
        int bucket;
    } cases[] = {{"Édition", 4}, {"abc", 0}, {"Zèbre", 25}, {"1er", 26}, {"Æther", 26}, {"", -1},
                 {"prix 5 \xC2\xA4", -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(TranslationBucket(Literal(c.utf8)), c.bucket);
    }
}

TEST_F(TranslationTest, CurrencySignIsNeverTranslated)
{
    Translation t;
    t.Add(String("Prix \xA4"), String("Price"));
    // The same words without the sign are added too, so the test also shows that the lookup does
    // not fall back on a shorter source.
    t.Add(String("Prix"), String("Price"));
    String text("Prix \xA4");
    EXPECT_FALSE(t.TranslateInPlace(text));
    // Two texts were added and one is counted: the one with the currency sign was refused at
    // entry.
    EXPECT_EQ(t.GetEntryCount(), 1);
}

TEST_F(TranslationTest, SourcesAreDecodedFromUtf8TranslationsKeptAsBytes)
{
    Translation t;
    // With a header, the first line names the two languages, and the mark at the start of the file
    // is not part of the name. The literals are split after an escape because a letter such as "a"
    // would otherwise be read as one more hexadecimal digit.
    t.Load(WriteTable("t2.txt", "\xEF\xBB\xBF" "Fran\xC3\xA7" "ais\tFrench\n"
                                "Ouvrir\tOpen \xC3\xA9\n"),
           true);
    EXPECT_EQ(t.GetFirstLanguageName(), "Fran\xC3\xA7" "ais") << "header names are kept as read";
    EXPECT_EQ(t.GetSecondLanguageName(), "French");
    String text("Ouvrir");
    EXPECT_TRUE(t.TranslateInPlace(text));
    EXPECT_EQ(text, "Open \xC3\xA9");

    // The same line read without a header is an ordinary entry. Its source is decoded from UTF-8,
    // which is what lets it match the code page text below.
    Translation noHeader;
    noHeader.Load(WriteTable("t3.txt", "Fran\xC3\xA7" "ais\tFrench\n"), false);
    String french = Literal("Français");
    EXPECT_TRUE(noHeader.TranslateInPlace(french));
    EXPECT_EQ(french, "French");
}

TEST_F(TranslationTest, EscapesInOnePass)
{
    // In the second case the cell holds two backslashes and an n. The pair gives one backslash,
    // and the n after it is not read again as a line end. An unknown escape such as \q stays as it
    // is, and ^p stands for CR LF.
    struct Case
    {
        const char* cell;
        const char* decoded;
    } cases[] = {{"a\\nb", "a\nb"}, {"a\\\\nb", "a\\nb"}, {"x\\ty", "x\ty"}, {"q\"\"q", "q\"q"},
                 {"r\\r", "r\r"}, {"^pz", "\r\nz"}, {"\\q", "\\q"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(DecodeTranslationText(c.cell), c.decoded);
    }
}

TEST_F(TranslationTest, MissingFileLeavesAnEmptyTableWithItsPath)
{
    Translation t;
    // An entry is put in first to show that loading replaces the content even when the file is
    // missing.
    t.Add("a", "b");
    String missing = GetRunTempFolder() + "/missing.txt";
    t.Load(missing, false);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.GetPath(), missing);
    // A missing file still gives a table, not null, and it is cached like the others.
    Translation* cached = LoadTranslationTable(missing);
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(cached->IsEmpty());
    EXPECT_EQ(LoadTranslationTable(missing.ToUpper()), cached) << "the cache compares paths without case";
}

TEST_F(TranslationTest, InterfaceTableFirstThenMainTable)
{
    // The tables are chained: Fichier becomes File in the interface table, and that result is
    // looked up in the main table and becomes FILE!. Had the main table been asked first, the
    // answer would be Datei. Seul is in neither interface table and still reaches the main one.
    String main = WriteTable("main.txt", "Fichier\tDatei\nFile\tFILE!\nSeul\tAllein\n");
    String interface = WriteTable("en.txt", "Fichier\tFile\n");
    String interface2 = WriteTable("en2.txt", "Aide\tHelp\n");
    LoadMainTranslation(main);
    LoadInterfaceTranslation("EN", interface);
    LoadInterfaceTranslation2(interface2);
    struct Case
    {
        const char* text;
        bool translated;
        const char* result;
    } cases[] = {{"Fichier", true, "FILE!"}, {"Aide", true, "Help"}, {"Seul", true, "Allein"},
                 {"Autre", false, "Autre"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        String text(c.text);
        EXPECT_EQ(TranslateText(text), c.translated);
        EXPECT_EQ(text, c.result);
    }
    // The same file is loaded again under another code, so the change in the result comes from the
    // code alone.
    LoadInterfaceTranslation("FR", interface);
    String text("Fichier");
    EXPECT_TRUE(TranslateText(text));
    EXPECT_EQ(text, "Datei") << "with the French interface only the main table";
}

TEST_F(TranslationTest, SecondaryLanguage)
{
    String interface = WriteTable("en3.txt", "Fermer\tClose\n");
    String secondary = WriteTable("de.txt", "Fermer\tSchliessen\n");
    LoadInterfaceTranslation("EN", interface);
    LoadSecondaryTranslation("FR", secondary);
    String a("Fermer");
    // The table has a line for this text, but with French as the secondary language it is not
    // used.
    EXPECT_FALSE(TranslateSecondaryText(a));
    EXPECT_EQ(a, "Fermer");
    // Each step takes a new string because translation overwrites its argument.
    String b("Fermer");
    EXPECT_TRUE(TranslateText(b));
    EXPECT_EQ(b, "Close");
    LoadSecondaryTranslation("DE", secondary);
    String c("Fermer");
    EXPECT_TRUE(TranslateSecondaryText(c));
    EXPECT_EQ(c, "Schliessen");
    LoadSecondaryTranslation("", secondary);
    String d("Fermer");
    EXPECT_TRUE(TranslateSecondaryText(d));
    EXPECT_EQ(d, "Close") << "no secondary code: the interface translation";
}

TEST_F(TranslationTest, StringTableTextsInTheCodePageAndTranslated)
{
    // No language is loaded yet, so the source text comes back, converted to the code page.
    EXPECT_EQ(LoadStringID(IDS_TYPE_CLOSED), Literal("Fermée"));
    EXPECT_EQ(String(StringID(IDS_VARIABLE)), "VARIABLE");
    EXPECT_TRUE(LoadStringID(999999).IsEmpty());

    LoadInterfaceTranslation("EN", WriteTable("en4.txt", "Ferm\xC3\xA9" "e\tClosed\n"));
    // The secondary language is French while the interface is English, so one id has to give two
    // different texts below.
    LoadSecondaryTranslation("FR", WriteTable("fr.txt", ""));
    EXPECT_EQ(String(StringID(IDS_TYPE_CLOSED)), "Closed");
    EXPECT_EQ(String(StringID2(IDS_TYPE_CLOSED)), Literal("Fermée"));
    Strings list;
    // The two calls append in this order, and the positions checked below depend on it.
    AddStringID(list, IDS_TYPE_CLOSED);
    AddStringID2(list, IDS_TYPE_CLOSED);
    EXPECT_EQ(list.GetAt(0), "Closed");
    EXPECT_EQ(list.GetAt(1), Literal("Fermée"));
}

TEST_F(TranslationTest, StringBufferDoublesWhileTheTextFillsIt)
{
    // The size starts at 32 and doubles while the text fills it, one byte being kept for the end
    // mark. A length of 30 fits in 32, but 31 fills it exactly and could be a text cut short, so
    // the size becomes 64. In the same way 63 gives 128.
    struct Case
    {
        int length;
        int buffer;
    } cases[] = {{0, 32}, {30, 32}, {31, 64}, {63, 128}, {100, 128}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(StringBufferSizeFor(c.length), c.buffer);
    }
    char small[4];
    // Four bytes hold three characters and the end mark, so VARIABLE is cut to VAR and the count
    // leaves out the mark.
    EXPECT_EQ(LoadStringTableText(IDS_VARIABLE, small, 4), 3);
    EXPECT_STREQ(small, "VAR");
}

TEST_F(TranslationTest, TheProgramTableIsThePlatformsStringTable)
{
    RegisterStringTable();
    // The platform's loads (window titles, document strings) and StringID read
    // one table, both in the current code page.
    bool found = false;
    // Two empty texts would also be equal, so the flag and the comparison with the expected word
    // are needed to show that the string was really found.
    EXPECT_EQ(String(platform::LoadStringText(IDS_TYPE_CLOSED, &found).c_str()), LoadStringID(IDS_TYPE_CLOSED));
    EXPECT_TRUE(found);
    EXPECT_EQ(LoadStringID(IDS_TYPE_CLOSED), Literal("Fermée"));
    EXPECT_EQ(LoadStringID(IDS_DESCRIPTION_PROMPT), "<taper ici la description>");
    // A negative id and one that is not in the table both give an empty text rather than a
    // failure.
    EXPECT_EQ(LoadStringID(-1), "");
    EXPECT_EQ(LoadStringID(999999), "");
}

} // namespace
