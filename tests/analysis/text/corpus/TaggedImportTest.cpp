/*
 * Follows a tagged text through its import: tags are detected between marks, an option set gives
 * each tag its flags, the text is cut into records, and a survey is created from them. Choice does
 * the first two steps, and its result feeds either GenerateTaggedRecords directly or the full
 * Import. The later tests run the dialogs on a headless display or with a translation table, and
 * put the global paths and languages they change back at their end.
 */
#include "tests/analysis/text/corpus/CorpusTestSupport.h"
#include "tests/analysis/EnglishPaperTable.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "analysis/text/corpus/TaggedImport.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>

using namespace quorin;

namespace
{

// Options start at 0, so that whatever Options returns later was set by the code under test.
std::vector<TaggedTag> Tags(const std::vector<std::pair<const char*, int>>& counts)
{
    std::vector<TaggedTag> tags;
    for (const auto& [name, count] : counts)
        tags.push_back({name, count, 0});
    return tags;
}

std::vector<int> Options(const std::vector<TaggedTag>& tags)
{
    std::vector<int> options;
    for (const TaggedTag& tag : tags)
        options.push_back(tag.options);
    return options;
}

class TaggedImportTest : public CorpusFixture
{
protected:
    // Sets target as Make does, so the fixture's readers also work on a survey made from tagged
    // text. The text is written first because the import is given only its path.
    int Import(const std::string& text, const TagChoice& choice)
    {
        WriteFile(Path("fiches.txt"), text);
        target = Path("fiches.que");
        return CreateTaggedSurvey(doc, Path("fiches.txt"), target, marks, choice, nullptr);
    }
    // Detection must come first, because the option sets work on the detected tags and their
    // counts. ApplyTagOptionSet changes the tags and useTagOrder in place, so the returned choice
    // is ready for an import.
    TagChoice Choice(const std::string& text, int set)
    {
        TagChoice choice;
        choice.tags = DetectTags(text, marks);
        choice.set = set;
        ApplyTagOptionSet(choice.tags, set, choice.useTagOrder);
        return choice;
    }
    // The same marks serve detection, normalising and import, which have to agree on where a tag
    // begins and ends.
    TagMarks marks;
};

} // namespace

TEST_F(TaggedImportTest, TagsAreNamesBetweenTheMarksWithTheirCounts)
{
    // Six candidates give three tags. "TITRE " joins "Titre" once its space and case are ignored,
    // and the first spelling is kept. The name of 60 letters and the blank one are refused.
    const std::vector<TaggedTag> tags =
        DetectTags("Titre: x\r\nAuteur: y\r\nTITRE : z\r\n<Note>: rien\r\n" + std::string(60, 'n') + ": long\r\n : vide",
                   marks);
    ASSERT_EQ(3u, tags.size());
    EXPECT_EQ("Titre", tags[0].name);
    EXPECT_EQ(2, tags[0].count) << "case ignored";
    EXPECT_EQ("Auteur", tags[1].name);
    EXPECT_EQ("Note", tags[2].name);
    EXPECT_TRUE(DetectTags("rien ici", marks).empty());
    // FindTag gives the index in the list, ignoring case as detection does, or -1 when no tag has
    // the name.
    EXPECT_EQ(-1, FindTag(tags, "Editeur"));
    EXPECT_EQ(1, FindTag(tags, "auteur"));
}

TEST_F(TaggedImportTest, OptionSetsGiveTheirAutomaticOptions)
{
    struct Case
    {
        std::vector<std::pair<const char*, int>> counts;
        int set;
        std::vector<int> options;
        bool orderAfter;
    };
    // Options are sums of bits: 14 is 2 + 4 + 8 and 12 is 4 + 8. The first two rows have the same
    // counts, and only the set changes what http receives: 1 in set 2, 2 in set 0. The row that
    // begins with "Reference Type" is the one that turns the tag order off.
    const Case cases[] = {
        {{{"Titre", 3}, {"http", 1}, {"Auteur", 3}}, 2, {0, 1, 0}, true},
        {{{"Titre", 3}, {"http", 1}, {"Auteur", 3}}, 0, {0, 2, 0}, true},
        {{{"http", 1}, {"Titre", 3}, {"Auteur", 2}}, 0, {14, 0, 2}, true},
        {{{"Reference Type", 4}, {"Title", 4}, {"Pages", 1}, {"Notes", 3}}, 1, {12, 0, 1, 0}, false},
        {{{"Titre", 2}, {"http", 2}}, 1, {0, 0}, true}, // all counts equal: no option at all
    };
    for (const Case& c : cases)
    {
        std::vector<TaggedTag> tags = Tags(c.counts);
        // The rows that expect 0 for the first tag prove the replacement, including the last,
        // where the set gives no option.
        tags[0].options = 8; // options set by hand are replaced
        // Starting from true makes a set that turns the order off visible.
        bool order = true;
        ApplyTagOptionSet(tags, c.set, order);
        EXPECT_EQ(c.options, Options(tags)) << c.set << " " << c.counts[0].first;
        EXPECT_EQ(c.orderAfter, order);
    }
}

TEST_F(TaggedImportTest, RecordsEndWhenATagComesAgainAndTheOptionsShapeThem)
{
    const std::string interview = "NOM: Durand\r\nAGE: 31\r\nAVIS: tr\xE8s bien\r\nNOM: Martin\r\nAVIS: moyen\r\n";
    TagChoice choice = Choice(interview, 2);
    // The options are varied on a copy, so the detected choice stays as it was.
    std::vector<TaggedTag> kept = choice.tags;
    // With the last argument false, a record ends when one of its tags comes again: the second NOM
    // opens Martin's. Each record has one value per tag, in the order of the list, and AGE is
    // empty there because Martin gives none.
    auto records = GenerateTaggedRecords(NormalizeTagMarks(interview, marks, kept), kept, false);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ((std::vector<std::string>{"Durand", "31", "tr\xE8s bien"}), records[0]);
    EXPECT_EQ((std::vector<std::string>{"Martin", "", "moyen"}), records[1]);
    // Kept when absent.
    kept[1].options = TagKeepsValue;
    records = GenerateTaggedRecords(NormalizeTagMarks(interview, marks, kept), kept, false);
    // Martin still has no AGE, so the 31 of Durand is carried into his record.
    EXPECT_EQ("31", records[1][1]);
    // By the order of the tags: AVIS then NOM starts again.
    kept[1].options = 0;
    // With the last argument true, a record ends when a tag stands earlier in the list than the
    // one before it. NOM (0) after NOM (0) stays in the record, AVIS (2) follows, and the next NOM
    // (0) falls below 2 and opens the second record.
    records = GenerateTaggedRecords(NormalizeTagMarks("NOM: a\r\nNOM: b\r\nAVIS: c\r\nNOM: d", marks, kept), kept, true);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("a\r b", records[0][0]) << "a tag met again in order continues its value (the LF was its mark)";
    EXPECT_EQ("d", records[1][0]);

    // A tag that is no tag leaves its text to the value before it.
    const std::string withUrl = "Titre: x\r\nhttp://exemple.fr\r\nTitre: y\r\nAuteur: z\r\n";
    // "http" stands between a line start and a colon, so it is detected like a tag. Auteur is also
    // met once but keeps its column, so being rare is not enough for set 2 to drop a tag.
    choice = Choice(withUrl, 2);
    ASSERT_EQ(1, choice.tags[1].options);
    // Normalising takes the full list, since it must know which marks to leave as text. The
    // cutting takes the list without http, which moves Auteur from index 2 to index 1.
    std::vector<TaggedTag> tags;
    for (const TaggedTag& tag : choice.tags)
        if (!(tag.options & TagIsNoTag))
            tags.push_back(tag);
    records = GenerateTaggedRecords(NormalizeTagMarks(withUrl, marks, choice.tags), tags, false);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("x\r\nhttp://exemple.fr", records[0][0]);
    EXPECT_EQ("y", records[1][0]);
    EXPECT_EQ("z", records[1][1]);
}

TEST_F(TaggedImportTest, BibliographicRecordsStartAtTheirReferenceType)
{
    // The second record gives Title before Author and the third has no Author. Neither may split
    // or shift a record, which is why the tag order has to be off here.
    const std::string records = "Reference Type: Book\r\nAuthor: A\r\nTitle: T1\r\n"
                                "Reference Type: Journal\r\nTitle: T2\r\nAuthor: B\r\n"
                                "Reference Type: Book\r\nTitle: T3\r\n"
                                "Reference Type: Web\r\nAuthor: E\r\nTitle: T4\r\n";
    TagChoice choice = Choice(records, 1);
    ASSERT_EQ(3u, choice.tags.size());
    EXPECT_EQ(12, choice.tags[0].options);
    EXPECT_FALSE(choice.useTagOrder);
    ASSERT_EQ(1, Import(records, choice));
    EXPECT_EQ(4, doc.observationCount);
    EXPECT_EQ((std::vector<std::string>{"Reference Type", "Author", "Title"}), Names());
    // The literal is split after \xE9 because the next letter, e, is a hexadecimal digit and would
    // be read as part of the escape.
    EXPECT_EQ("Donn\xE9" "es provenant du fichier 'fiches.txt'", std::string(doc.questionnaire.Titre.Get()));
    EXPECT_EQ(1, doc.questionnaire.TypeEnquete);
    EXPECT_FALSE(std::filesystem::exists(Path("fiches.tmp")));
    PrepareObservations(doc);
    // The question comes first, then the observation, both counted from 0: question 0 of
    // observation 1 is the second record's reference type.
    EXPECT_EQ("Journal", FormatAnswer(doc, 0, 1, nullptr, 40));
    EXPECT_EQ("B", FormatAnswer(doc, 1, 1, nullptr, 40));
    EXPECT_EQ("T3", FormatAnswer(doc, 2, 2, nullptr, 40));
    ASSERT_EQ(6, doc.Question(1).Type) << "names of one letter are texts";
    EXPECT_EQ("", FormatAnswer(doc, 1, 2, nullptr, 40)) << "the author of the record before is reset by the reference type";
    EXPECT_EQ("E", FormatAnswer(doc, 1, 3, nullptr, 40));
}

// The survey's title is a printed text: in the paper language.
TEST_F(TaggedImportTest, TheTitleIsInThePaperLanguage)
{
    // The # marks the place of the file name in both languages. The table must exist before the
    // import, which composes the title.
    const EnglishPaperTable english(Path("paper"), {{FrenchText("Données provenant du fichier '#'"), "Data from the file '#'"}});
    const std::string records = "Titre: a\r\nAuteur: b\r\nTitre: c\r\nAuteur: d\r\n";
    ASSERT_EQ(1, Import(records, Choice(records, 2)));
    EXPECT_EQ("Data from the file 'fiches.txt'", std::string(doc.questionnaire.Titre.Get()));
}

TEST_F(TaggedImportTest, AnImportWithoutTagSaysSoAndMakesNothing)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    platform::SetMessageBoxEcho(false);
    const std::string savedIni = Paths().quorinIniPath;
    // Confirming the dialog stores the marks, so the ini path is redirected before the import
    // runs.
    Paths().quorinIniPath = Path("Quorin.ini");
    WriteFile(Path("plat.txt"), "un texte sans balise");
    // Queued before the import, because that call does not return until its dialog is closed. The
    // step runs inside it, when the active window is the dialog, and posts OK so that the step can
    // finish before the dialog ends.
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // Confirming the marks is not enough: with no tag found, the result is 0 and no survey file is
    // written.
    EXPECT_EQ(0, ImportTaggedData(doc, Path("plat.txt"), Path("plat.que")));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("Il n'y a aucune balise du type indiqu\xE9.", messages.shown[0]);
    EXPECT_FALSE(std::filesystem::exists(Path("plat.que")));
    EXPECT_EQ("^p <", ReadIniString("EXPORTIMPORT", "DEBUT DE BALISE", "", Paths().quorinIniPath))
        << "the marks confirmed are stored";
    EXPECT_EQ(": >", ReadIniString("EXPORTIMPORT", "FIN DE BALISE", "", Paths().quorinIniPath));
    Paths().quorinIniPath = savedIni;
    platform::SetMessageBoxEcho(true);
}

// The option sets' names are screen texts: the combo shows them in the
// screen language.
TEST_F(TaggedImportTest, TheOptionSetNamesAreInTheScreenLanguage)
{
    const std::string programBefore = Paths().programFolder;
    const LanguageState languagesBefore = Languages();
    std::filesystem::create_directories(Path("program"));
    // After a heading line, each row holds the French text in quotes, a tab and its translation.
    WriteFile(Path("program/QuorinEN.txt"), "h\r\n\"Entretien semi-directif\"\tSemi-structured interview\r\n"
                                            "\"Extrait de base documentaire\"\tDatabase extract\r\n"
                                            "\"Autre texte\"\tOther text\r\n");
    Paths().programFolder = Path("program");
    // Tables already loaded are dropped so that the texts come from the file just written. The
    // language is chosen after ResetLanguages, which would otherwise undo the choice.
    FreeTranslationTables();
    ResetLanguages();
    Languages().screenLanguage = 1;
    TagChoice choice = Choice("<Nom:> Paul <Texte:> bonjour\r\n", 2);
    const platform::HWND dialog = CreateModelessDialog("IDD_240_CHOIXBAL", TagChoiceDialogProc,
                                                       reinterpret_cast<platform::LPARAM>(&choice));
    // Sized in advance, so the three names can be filled by index.
    std::vector<std::string> names(3);
    if (dialog != nullptr)
        for (int i = 0; i < 3; ++i)
            GetComboItemText(dialog, 9, i, &names[static_cast<std::size_t>(i)]);
    if (dialog != nullptr)
        platform::DestroyWindow(dialog);
    // The global state is put back before the assertion on the dialog, because a failed ASSERT
    // leaves the test at once and would pass the changes on to later tests.
    Languages() = languagesBefore;
    FreeTranslationTables();
    Paths().programFolder = programBefore;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(names, (std::vector<std::string>{"Semi-structured interview", "Database extract", "Other text"}));
}

TEST(TaggedChoiceLine, ShowsTheOptionsNameCountAndIndex)
{
    // The line opens with a two-character column for each option, marked x when set, and ends with
    // a tab and an index. Here the second and third columns are marked.
    TaggedTag tag{"Titre", 3, TagKeepsValue | TagStartsRecord};
    EXPECT_EQ("  x x   Titre                 (3 cit.)                    \t2", TagChoiceLine(tag, 2));
    // Being no tag hides the other options: TagKeepsValue is set too, but its column stays blank.
    tag.options = TagIsNoTag | TagKeepsValue;
    EXPECT_EQ("x       Titre                 (3 cit.)                    \t0", TagChoiceLine(tag, 0));
}
