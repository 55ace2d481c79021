/*
 * Checks how French source texts are turned into the screen and paper languages. Tests write table
 * files into the program folder, then look texts up by language index, 0 being French and needing
 * no table. A table is loaded on first use and kept until freed, so the fixture frees the tables
 * and resets the languages around each test. Later tests cover the language list, the choice of
 * languages from the settings file and the numbered strings that pass through the same tables.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/TextEditing.h"

#include <string>

using namespace quorin;

namespace
{

// The table of the examples, in the code page (é is 0xE9).
const char* EnglishTable = "Hdr\r\n\"Fermer\"\tClose\r\n\"R\xE9sum\xE9\"\tR\xE9sum\xE9 EN\r\n\"Oui\"\t=\r\n\"Non\"\t\r\n"
                           "\"Lignes\"\tL1\xA7L2%09x\r\n\"Cit\xE9\"\t\"Quoted\"\r\n\"Caption\"\tLegende\r\n";

class TextsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Must come before a test writes its file: a table still loaded from an earlier test would
        // answer the lookups in place of the new one.
        FreeTranslationTables();
        ResetLanguages();
    }
    void TearDown() override
    {
        FreeTranslationTables();
        ResetLanguages();
        ShellFixture::TearDown();
    }
};

TEST_F(TextsTest, LookupFollowsTheTableRules)
{
    WriteFile("program/QuorinEN.txt", EnglishTable);
    struct Case
    {
        const char* source;
        const char* expected;
    };
    // The value of "Lignes" also shows the escapes at work: the byte 0xA7 becomes CR LF and %09 a
    // tab. A text without a usable entry comes back unchanged, so callers get something to show in
    // each of these cases.
    const Case cases[] = {
        {"Fermer", "Close"},
        {"Resume", "Resume EN"},     // found in the folded copy, translated without accents
        {"RESUME", "RESUME"},        // case still counts
        {"R\xE9sum\xE9", "R\xE9sum\xE9 EN"},
        {"Oui", "Oui"},              // "=" is the French text
        {"Non", "Non"},              // an empty translation too
        {"Lignes", "L1\r\nL2\tx"},
        {"Cit\xE9", "Quoted"},       // one pair of quotes around the translation is dropped
        {"Hdr", "Hdr"},
        {"Absent", "Absent"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(LookupTranslation(c.source, 1, "Quorin"), c.expected);
    }
    // Language 0 gives the source text back even though a table with this key exists for language
    // 1.
    EXPECT_EQ(LookupTranslation("Fermer", 0, "Quorin"), "Fermer");
}

// Reading a table leaves the searches folding case and accents as they did
// (the questionnaire's search, the text workshop's).
TEST_F(TextsTest, ReadingATableLeavesTheSearchesFoldingAlone)
{
    // The starting state is set and checked first, so that a failure after the lookup can be put
    // down to the reading of the table.
    BuildFoldingTables(false, false);
    ASSERT_NE(FindTextFolded("\xC2ge de l'\xE9l\xE8ve", "ELEVE"), nullptr);
    WriteFile("program/QuorinEN.txt", EnglishTable);
    EXPECT_EQ(LookupTranslation("Fermer", 1, "Quorin"), "Close");
    EXPECT_NE(FindTextFolded("\xC2ge de l'\xE9l\xE8ve", "ELEVE"), nullptr);
    EXPECT_EQ(LookupTranslation("Resume", 1, "Quorin"), "Resume EN") << "the table still folds its accents";
}

TEST_F(TextsTest, AnAccentedTextIsNotMatchedByAnEntryWithout)
{
    WriteFile("program/QuorinEN.txt", "h\r\n\"Resultats\"\tResults\r\n");
    // Folding works one way only: "Resume" finds an accented key, but an accented text needs a key
    // with the same accents.
    EXPECT_EQ(LookupTranslation("R\xE9sultats", 1, "Quorin"), "R\xE9sultats");
    EXPECT_EQ(LookupTranslation("Resultats", 1, "Quorin"), "Results");
}

TEST_F(TextsTest, TablesThatHoldNoKeyTranslateNothing)
{
    struct Case
    {
        const char* name;
        const char* table;
    };
    // Each table breaks one rule of the format: the first line is a header and is not searched,
    // lines end with CR LF, and a tab follows the closing quote of the key.
    const Case cases[] = {
        {"only entry on the first line", "\"Fermer\"\tClose\r\n"},
        {"LF line ends", "Hdr\n\"Fermer\"\tClose\n"},
        {"no tab after the key", "Hdr\r\n\"Fermer\" Close\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this, a table loaded for one case would be kept and the next file not read.
        FreeTranslationTables();
        WriteFile("program/QuorinEN.txt", c.table);
        EXPECT_EQ(LookupTranslation("Fermer", 1, "Quorin"), "Fermer");
    }
}

TEST_F(TextsTest, EscapesAreReplacedOnlyWhileTheTextStaysWithin255)
{
    // 253 letters and two escape bytes make exactly 255. Turning 0xA7 into CR LF would give 256,
    // so it stays; 0xB5 becomes a tab of the same length and is replaced.
    std::string text(253, 'a');
    text += "\xA7\xB5";
    ASSERT_EQ(text.size(), 255u);
    ReplaceTextEscapes(text);
    EXPECT_EQ(text, std::string(253, 'a') + "\xA7\t");

    std::string shorter = "a%0Db\xA7" "c%09";
    ReplaceTextEscapes(shorter);
    EXPECT_EQ(shorter, "a\r\nb\r\nc\t");
}

TEST_F(TextsTest, ATranslationLongerThanTheBufferIsCut)
{
    WriteFile("program/QuorinEN.txt", "h\r\n\"Long\"\t" + std::string(600, 'x') + "\r\n");
    // The size includes the closing NUL, so 256 leaves 255 characters and 16 leaves 15.
    EXPECT_EQ(LookupTranslation("Long", 1, "Quorin", 256).size(), 255u);
    EXPECT_EQ(LookupTranslation("Long", 1, "Quorin", 16), std::string(15, 'x'));
}

TEST_F(TextsTest, AMissingTableIsTriedAgainLater)
{
    // A failed load is not remembered: the table stays marked as not loaded, and the next lookup
    // finds the file once it exists.
    EXPECT_EQ(LookupTranslation("Fermer", 1, "Quorin"), "Fermer");
    EXPECT_FALSE(IsTranslationTableLoaded(1));
    WriteFile("program/QuorinEN.txt", EnglishTable);
    EXPECT_EQ(LookupTranslation("Fermer", 1, "Quorin"), "Close");
    FreeTranslationTable(1);
    FreeTranslationTable(1); // freeing an absent table does nothing
    EXPECT_FALSE(IsTranslationTableLoaded(1));
}

TEST_F(TextsTest, TheLanguagesFileGivesRecordsAndOtherScripts)
{
    // The Langues line fixes the order and so the indexes: FR 0, EN 1, DE 2, PO 3, ES 4, AR apart.
    // PO and ES have no line of their own and still count. The fourth field names the language
    // whose table is used, so DE pointing to EN gives tableLanguage 1. The names that follow are
    // ordered by screen language.
    WriteFile("program/Langues.txt", "[Langues]\r\nLangues=FR EN DE PO ES AR\r\n"
                                     "FR=0=windows-1252=FR=Fran\xE7" "ais=French\r\n"
                                     "EN=0=windows-1252=FR=Anglais=English\r\n"
                                     "DE=0=windows-1252=EN=Allemand\r\n"
                                     "AR=178=UTF-8=FR=Arabe\r\n");
    LoadLanguageList();
    ASSERT_EQ(LanguageCount(), 5);
    EXPECT_EQ(Languages().otherScriptLanguages, "AR ; ");
    EXPECT_EQ(GetLanguageCode(4), "ES");
    EXPECT_EQ(Languages().records[1].codePage, "windows-1252");
    EXPECT_EQ(Languages().records[2].tableLanguage, 1);
    EXPECT_EQ(Languages().records[2].names[5], "Allemand"); // empty names take the first
    // The code is matched without regard to case. An unknown code gives 0, the same index as
    // French, so the result alone does not tell the two apart.
    EXPECT_EQ(FindLanguageByCode("de"), 2);
    EXPECT_EQ(FindLanguageByCode("XX"), 0);
    Languages().screenLanguage = 1;
    // Screen language 1 picks the second name on the FR line.
    EXPECT_EQ(GetLanguageName(0), "French");
}

TEST_F(TextsTest, AMissingLanguagesFileLeavesTheDefaultCodes)
{
    // Without the file the five codes keep their indexes, while names stay empty and the charset
    // is 0.
    LoadLanguageList();
    ASSERT_EQ(LanguageCount(), 5);
    EXPECT_EQ(GetLanguageCode(3), "PO");
    EXPECT_EQ(Languages().records[3].names[0], "");
    EXPECT_EQ(GetLanguageCharset(3), 0);
}

TEST_F(TextsTest, AScreenLanguageWithoutItsTableStartsInFrench)
{
    WriteIniString("QUORIN", "LANGUEECRAN", "EN", QuorinIni());
    WriteIniString("QUORIN", "LANGUEPAPIER", "DE", QuorinIni());
    WriteFile("program/QuorinDE.txt", "h\r\n\"Total\"\tGesamt\r\n");
    InitLanguages();
    // The settings ask for EN, but its table is absent, so the screen falls back to 0. The paper
    // language is judged on its own and keeps DE, index 2, whose table exists.
    EXPECT_EQ(Languages().screenLanguage, 0);
    EXPECT_EQ(Languages().paperLanguage, 2);

    WriteFile("program/QuorinEN.txt", EnglishTable);
    // The setting still says EN after the fallback, so reading it again once the table is there
    // gives 1.
    ReadScreenLanguage();
    EXPECT_EQ(Languages().screenLanguage, 1);
}

TEST_F(TextsTest, ScreenAndPaperTextsComeFromTheirLanguages)
{
    WriteFile("program/QuorinEN.txt", "h\r\n\"Total\"\tTotal EN\r\n\"Ouvrir une enqu\xEAte\"\tOpen a survey\r\n");
    WriteFile("program/QuorinDE.txt", "h\r\n\"Total\"\tGesamt\r\n");
    Languages().screenLanguage = 1;
    Languages().paperLanguage = 2;
    // Makes language 2 use its own table, QuorinDE. It is set before ApplyPaperLanguage, and
    // "Gesamt" below can come only from that file.
    Languages().records[2].tableLanguage = 2;
    ApplyPaperLanguage();
    EXPECT_EQ(LoadScreenString(94), "Open a survey");
    // The second argument is added to the first: 90 and 4 give text 94.
    EXPECT_EQ(LoadScreenString(90, 4), "Open a survey");
    EXPECT_EQ(LoadPaperString(1), "Gesamt");   // text 20001 through the paper table
    // The same number read as a screen text goes through the EN table, which shows that the two
    // languages are kept apart.
    EXPECT_EQ(LoadScreenString(20001), "Total EN");
    EXPECT_EQ(LoadScreenString(3), MissingText);
    EXPECT_EQ(LoadPaperString(999), MissingText);
}

TEST_F(TextsTest, PublishLanguagesWritesBothKeys)
{
    Languages().screenLanguage = 1;
    Languages().paperLanguage = 3;
    PublishLanguages();
    // The codes are written, not the indexes: 1 becomes EN and 3 becomes PO, each under its own
    // key.
    EXPECT_EQ(ReadIniString("Langue", "Ressources", "", Paths().talvekIniPath), "EN");
    EXPECT_EQ(ReadIniString("Langue", "Impression", "", Paths().talvekIniPath), "PO");
}

} // namespace
