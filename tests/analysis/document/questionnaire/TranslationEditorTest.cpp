/*
 * Checks the table in which a survey's texts are translated, from building its rows to committing,
 * exporting and importing them, and the language of its messages. The fixture opens a French
 * survey of three questions and adds English, which becomes translation 0 of each question and
 * cells[0] of each row. The tests build a table from the document and find a row by its reference
 * text. They then edit its cell and check the stored translation, the exported bytes or the
 * returned message.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/questionnaire/SurveyTranslations.h"
#include "analysis/document/questionnaire/TranslationEditor.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "analysis/shell/util/Folding.h"
#include "core/que/QuestionnaireRecords.h"

#include <filesystem>

using namespace quorin;

class TranslationEditorTest : public DocumentFixture
{
protected:
    // The French texts are set before Open, and English is added once the survey is open. The
    // modified flag is cleared last, so a true value seen later comes from the calls of the test
    // itself.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        AddQuestion({.type = 1, .name = "A", .categories = "Oui;Non", .categoryCount = 2});
        AddQuestion({.type = 6, .name = "B"});
        AddQuestion({.type = 6, .name = "C"});
        // Holds a line break and an accented letter, which export and import have to carry through
        // unchanged.
        doc.Question(0).Libelle.Set("Aimez-vous\r\nle th\xE9 ?");
        doc.Question(1).Libelle.Set("Votre nom");
        doc.Question(2).Libelle.Set("VOTRE NOM");
        doc.questionnaire.Titre.Set("Enqu\xEAte");
        doc.questionnaire.Langue.Set("FR");
        Open();
        AddSurveyLanguages(doc, "EN");
        doc.modified = false;
    }
    std::string Stored(int q, int slot)
    {
        const OwnedText& t = doc.Question(q).Traductions[0].texts[static_cast<std::size_t>(slot)];
        return t ? t->GetText() : "<none>";
    }
    // Compares exactly, letter case included: the row shared by "Votre nom" and "VOTRE NOM" is
    // found under the first spelling only. The result is -1 when nothing matches, and casting that
    // to std::size_t would give a huge index.
    int RowOf(const TranslationTable& table, const std::string& reference)
    {
        for (std::size_t r = 0; r < table.rows.size(); r++)
            if (table.rows[r].reference == reference)
                return static_cast<int>(r);
        return -1;
    }
};

TEST_F(TranslationEditorTest, LabelsDifferingInCaseShareARow)
{
    TranslationTable table = BuildTranslationRows(doc);
    // Titre, question 0 label and categories, "Votre nom" (shared with "VOTRE NOM").
    ASSERT_EQ(4u, table.rows.size());
    int row = RowOf(table, "Votre nom");
    ASSERT_GE(row, 0);
    table.rows[static_cast<std::size_t>(row)].cells[0] = "Your name";
    // An empty string means that no row was refused. The one edited cell has to reach questions 1
    // and 2, since both labels belong to this row.
    EXPECT_EQ("", CommitAllTranslations(doc, table, nullptr));
    EXPECT_EQ("Your name", Stored(1, SlotLabel));
    EXPECT_EQ("Your name", Stored(2, SlotLabel));
    EXPECT_TRUE(doc.modified);
    // A change of case only is not stored.
    doc.modified = false;
    // The false return says that nothing was written, so the document must not be marked as
    // changed either.
    EXPECT_FALSE(StoreTranslation(doc, table, table.rows[static_cast<std::size_t>(row)].item, 0, "YOUR NAME"));
    EXPECT_EQ("Your name", Stored(1, SlotLabel));
    EXPECT_FALSE(doc.modified);
}

TEST_F(TranslationEditorTest, CategoriesMustCountRight)
{
    TranslationTable table = BuildTranslationRows(doc);
    int row = RowOf(table, "Oui;Non");
    ASSERT_GE(row, 0);
    // "Oui;Non" holds two labels and "Yes" only one, so the counts differ and the commit refuses
    // the row.
    table.rows[static_cast<std::size_t>(row)].cells[0] = "Yes";
    int failing = -1;
    std::string message = CommitAllTranslations(doc, table, &failing);
    EXPECT_EQ(row, failing);
    // Position 0 tests only how the message starts: language code and reason, then the reference,
    // then the refused text. More may follow.
    EXPECT_EQ(0u, message.find("EN : Nombre de modalit\xE9s incorrect !\r\n\r\nOui;Non\r\n\r\nYes"));
    // The slot still holds the French categories, so the refused cell was not written.
    EXPECT_EQ("Oui;Non", Stored(0, SlotModalities));
}

TEST_F(TranslationEditorTest, ExportAndImport)
{
    TranslationTable table = BuildTranslationRows(doc);
    int title = RowOf(table, "Enqu\xEAte");
    int label = RowOf(table, "Aimez-vous\r\nle th\xE9 ?");
    int name = RowOf(table, "Votre nom");
    ASSERT_GE(title, 0);
    ASSERT_GE(label, 0);
    table.rows[static_cast<std::size_t>(title)].cells[0] = "Survey";
    table.rows[static_cast<std::size_t>(name)].cells[0] = "mod-EN-1";
    std::string path;
    ASSERT_TRUE(ExportTranslations(doc, table, 0, true, &path));
    // The file name carries both language codes. Inside the file, the first line names the
    // languages, a tab parts each text from its translation, and a line break within a text is
    // written ^p so that a row stays on one line.
    EXPECT_EQ(Path("s_FR_EN.txt"), path);
    // Untranslated only: the title is translated; the label equals its
    // reference; the name holds a placeholder; the categories equal theirs.
    EXPECT_EQ("FR\tEN\r\nAimez-vous^ple th\xE9 ?\tAimez-vous^ple th\xE9 ?\r\nOui;Non\tOui;Non\r\nVotre nom\tmod-EN-1\r\n",
              ReadFile(path));

    // Another language in the header: refused, nothing changes.
    EXPECT_EQ(-1, ImportTranslations(doc, table, 0, "FR\tDE\r\nVotre nom\tIhr Name\r\n"));
    EXPECT_EQ(-1, ImportTranslations(doc, table, 0, "FR EN\r\nVotre nom Name\r\n"));
    EXPECT_EQ("mod-EN-1", table.rows[static_cast<std::size_t>(name)].cells[0]);
    // The message names the pair the document expects, FR and EN, and not the DE found in the
    // file.
    EXPECT_NE(std::string::npos, IncompatibleImportText(doc, 0, "FR\tDE\r\nVotre nom\tIhr Name\r\n").find("(FR   EN)"));
    // Fewer than two tabs: the file names no languages, the codes stay empty.
    for (const char* bytes : {"FR EN\r\nVotre nom Name\r\n", "FR\tEN\r\n", ""})
    {
        SCOPED_TRACE(bytes);
        const std::string text = IncompatibleImportText(doc, 0, bytes);
        // "FR\tEN\r\n" is the edge case: its codes are right, but it has a single tab, so they are
        // still left out and only the three blanks stand between the brackets.
        EXPECT_NE(std::string::npos, text.find("nom des langues (   )."));
        EXPECT_EQ(std::string::npos, text.find("EN"));
    }

    // An empty translation changes nothing and shifts nothing.
    std::string file = "fr\ten\r\nEnqu\xEAte\t\r\nAimez-vous^ple th\xE9 ?\t\"Do you like^ptea?\"\r\n"
                       "VOTRE NOM;\tName\r\nInconnu\tUnknown\r\n";
    // Two rows change, the label and the name. The title's translation is empty and "Inconnu"
    // matches no row. The header is accepted in lower case, "VOTRE NOM;" finds "Votre nom" despite
    // its case and final semicolon, and the label loses its quotes while ^p becomes a line break
    // again.
    EXPECT_EQ(2, ImportTranslations(doc, table, 0, file));
    EXPECT_EQ("Survey", table.rows[static_cast<std::size_t>(title)].cells[0]);
    EXPECT_EQ("Do you like\r\ntea?", table.rows[static_cast<std::size_t>(label)].cells[0]);
    EXPECT_EQ("Name", table.rows[static_cast<std::size_t>(name)].cells[0]);
}

TEST_F(TranslationEditorTest, TheUntranslatedOnlyExportKeepsTheRowsStillToTranslate)
{
    struct Case
    {
        const char* cell; // the translation of "Votre nom"
        bool exported;
    };
    // A row is still to translate when its cell is empty, equals the reference apart from case, or
    // has a placeholder anywhere in it. Adding " !" to the reference is enough to count as
    // translated.
    const Case cases[] = {
        {"", true},
        {"votre NOM", true}, // the reference again, letter case aside
        {"Your mod-EN-1 name", true},
        {"Your name", false},
        {"Votre nom !", false},
    };
    TranslationTable table = BuildTranslationRows(doc);
    const int row = RowOf(table, "Votre nom");
    ASSERT_GE(row, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cell);
        table.rows[static_cast<std::size_t>(row)].cells[0] = c.cell;
        std::string path;
        ASSERT_TRUE(ExportTranslations(doc, table, 0, true, &path));
        // The search includes the line breaks on both sides, so only a complete row matches. The
        // header line supplies the break before the first row.
        EXPECT_EQ(c.exported, ReadFile(path).find("\r\nVotre nom\t" + std::string(c.cell) + "\r\n") != std::string::npos);
        // Every row is written when all are asked for.
        ASSERT_TRUE(ExportTranslations(doc, table, 0, false, &path));
        EXPECT_NE(std::string::npos, ReadFile(path).find("\r\nVotre nom\t" + std::string(c.cell) + "\r\n"));
    }
}

// The editor's messages are screen texts: they reach the user in the screen
// language, their "%0D" as line breaks.
TEST_F(TranslationEditorTest, TheMessagesAreInTheScreenLanguage)
{
    // This French text is the key looked up in the table file, so it must match the program's text
    // exactly, with its "%0D" and the two # that the language codes replace.
    const std::string incompatible =
        "Le fichier est incompatible.%0D%0DChaque ligne doit contenir une chaine et sa traduction s\xE9par\xE9 par une "
        "tabulation.%0DLa premi\xE8re ligne doit indiquer le nom des langues (#   #).";
    EXPECT_EQ("Le fichier est incompatible.\r\n\r\nChaque ligne doit contenir une chaine et sa traduction s\xE9par\xE9 "
              "par une tabulation.\r\nLa premi\xE8re ligne doit indiquer le nom des langues (FR   EN).",
              IncompatibleImportText(doc, 0, "FR\tDE\r\nVotre nom\tIhr Name\r\n"));
    // The program folder and the languages are shared by the whole program, so they are saved here
    // and put back before the results are checked.
    const std::string programBefore = Paths().programFolder;
    const LanguageState languagesBefore = Languages();
    std::filesystem::create_directories(Path("program"));
    WriteFile(Path("program/QuorinEN.txt"), "h\r\n\"Nombre de modalit\xE9s incorrect !\"\tWrong number of categories!\r\n\"" +
                                                 incompatible + "\"\tIncompatible file.%0DLanguages expected: # and #.\r\n");
    Paths().programFolder = Path("program");
    // Tables loaded earlier are dropped, so that the next lookup reads the file just written.
    FreeTranslationTables();
    ResetLanguages();
    Languages().screenLanguage = 1;
    TranslationTable table = BuildTranslationRows(doc);
    const int row = RowOf(table, "Oui;Non");
    table.rows[static_cast<std::size_t>(row)].cells[0] = "Yes";
    const std::string count = CommitAllTranslations(doc, table, nullptr);
    const std::string file = IncompatibleImportText(doc, 0, "FR\tDE\r\nVotre nom\tIhr Name\r\n");
    // Both messages are already held in strings, so the state can be restored first. The tables
    // are freed again to keep the English one out of later tests.
    Languages() = languagesBefore;
    FreeTranslationTables();
    Paths().programFolder = programBefore;
    BuildFoldingTables(false, false); // loading a table left the shared folding case-sensitive
    // "EN" is the survey language being translated. It stands there with a French screen as well.
    EXPECT_EQ(0u, count.find("EN : Wrong number of categories!\r\n\r\n"));
    EXPECT_EQ("Incompatible file.\r\nLanguages expected: FR and EN.", file);
}

