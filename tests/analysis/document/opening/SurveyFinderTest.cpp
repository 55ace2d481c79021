/*
 * Exercises the survey finder against small questionnaire trees written to a temporary folder.
 * Each fixture case builds its files, fills a SurveyFinder by folder search, example listing or
 * history loading, then reads the list through a sort order of indices. The sort direction comes
 * from a click counter shared by all finders, so it has to be reset before each case. The last
 * test needs no files and checks date formatting under a changed time zone.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/opening/SurveyFinder.h"
#include "analysis/shell/util/Folding.h"
#include "core/io/FileSystem.h"
#include "core/que/QueCodec.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

using namespace quorin;
namespace fs = std::filesystem;

class SurveyFinderTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The counter outlives a test: the examples case leaves it at 1, which would reverse the
        // order expected by whichever case ran next.
        SortClickCount() = 0;
        // The names sort by the search folding, which a table loaded by an
        // earlier case may have left case-sensitive: these cases mean the default.
        BuildFoldingTables(false, false);
    }
    // Writes a one-question survey, creating its parent folders first. The ASSERT only leaves this
    // helper, so a failed write is recorded but the calling test carries on.
    void Survey(const std::string& relative, const char* label = "Question", const char* comment = "")
    {
        fs::path path = fs::path(folder) / relative;
        fs::create_directories(ToNativePath(String(path.parent_path().string().c_str())));
        QuestionnaireDescription d;
        QuestionRecord* q = d.AddOwnedQuestion();
        SetQuestionDefaults(*q);
        q->Type = 6;
        q->Libelle.Set(label);
        q->Variable.Set("T");
        d.Commentaire.Set(comment);
        d.Titre.Set("Titre");
        d.Version = 5108;
        d.filePath = String(path.string().c_str());
        ASSERT_EQ(0, WriteQuestionnaireDescription(nullptr, d));
    }
    // The order holds indices into finder.list, which itself stays unsorted, so each name is
    // looked up through its index.
    std::vector<std::string> Names(const SurveyFinder& finder, int column)
    {
        std::vector<std::string> names;
        for (int i : SortedSurveyOrder(finder, column))
            names.push_back(finder.list[static_cast<std::size_t>(i)].name);
        return names;
    }
};

TEST_F(SurveyFinderTest, SearchWalksFoldersButNotLinksHiddenFoldersOrModels)
{
    Survey("a/un.que");
    // A folder whose name ends in .que is still walked as a folder, so deux is found.
    Survey("x.que/deux.que");
    Survey(".cache/cache.que");
    Survey("mod\xE8les/modele.que");
    Survey("b/TROIS.QUE");
    WriteFile(Path("b/notes.txt"), "x");
    // The link points back to the root: following it would list the same surveys again under
    // a/boucle.
    fs::create_directory_symlink(folder, Path("a/boucle"));
    SurveyFinder finder;
    SearchSurveyFolder(finder, folder);
    std::vector<std::string> names = Names(finder, 0);
    // Names come without extension and sort without regard to case: TROIS falls between deux and
    // un.
    EXPECT_EQ((std::vector<std::string>{"deux", "TROIS", "un"}), names);
    for (const SurveyListEntry& e : finder.list)
        EXPECT_EQ(0, e.state);
}

TEST_F(SurveyFinderTest, SearchShowsEachSurveyFoundAndEachFolderWalked)
{
    Survey("a/un.que");
    Survey("a/b/deux.que");
    Survey("trois.que");
    Survey("c/cinq.que");
    SurveyFinder finder;
    finder.fileText = "n"; // un, cinq: not deux nor trois
    std::vector<std::size_t> counts;
    std::vector<std::string> folders;
    finder.found = [&](std::size_t count) {
        counts.push_back(count);
        // The entry is already in the list when the callback runs, so the count includes it.
        EXPECT_EQ(count, finder.list.size());
    };
    finder.folderSearched = [&](const std::string& walked) { folders.push_back(walked); };
    SearchSurveyFolder(finder, folder);
    EXPECT_EQ((std::vector<std::size_t>{1, 2}), counts);
    // A folder is reported after its subfolders, a/b before a, and the root is not reported.
    EXPECT_EQ((std::vector<std::string>{Path("a/b"), Path("a"), Path("c")}), folders);
}

TEST_F(SurveyFinderTest, FiltersOnNameAndWord)
{
    // Accents are single Latin-1 bytes. A hex escape takes in every hex digit after it, so a
    // letter from a to f straight after one would change the byte.
    Survey("s1.que", "Votre \xE2ge");
    Survey("s2.que", "Sexe", "Commentaire \xE9t\xE9");
    Survey("s3.que", "Sexe");
    // s3 has observations and an open answer holding the word.
    WriteFile(Path("s3.rep"), std::string(320 + 26, '\0'));
    WriteFile(Path("s3.ouv"), "il fait chaud en ETE*");
    SurveyFinder finder;
    finder.wordText = "ete";
    SearchSurveyFolder(finder, folder);
    // s2 matches by its comment, accents folded away, and s3 only by the open answer, case folded;
    // s1 holds the word nowhere.
    EXPECT_EQ((std::vector<std::string>{"s2", "s3"}), Names(finder, 0));
    SurveyFinder byName;
    byName.fileText = "S1";
    SearchSurveyFolder(byName, folder);
    EXPECT_EQ((std::vector<std::string>{"s1"}), Names(byName, 0));
}

TEST_F(SurveyFinderTest, HeaderClicksSortAscendingThenDescending)
{
    Survey("b.que");
    Survey("a.que");
    Survey("c.que");
    SurveyFinder finder;
    SearchSurveyFolder(finder, folder);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Names(finder, 0));
    SortClickCount()++;
    // Parity decides the direction: 0 and 2 clicks ascend, 1 descends.
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), Names(finder, 0));
    SortClickCount()++;
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Names(finder, 0));
}

TEST_F(SurveyFinderTest, ExamplesPutExemplesLast)
{
    Survey("prog/enqu\xEAtes/exemples/a.que");
    Survey("prog/enqu\xEAtes/autres/z.que");
    Survey("prog/enqu\xEAtes/autres/mod\xE8les/m.que");
    SurveyFinder finder;
    ListExampleSurveys(finder, Path("prog"));
    // Plain name order would give a, z; the folder outranks the name. The survey under the models
    // folder is left out.
    EXPECT_EQ((std::vector<std::string>{"z", "a"}), Names(finder, 0));
    SortClickCount()++;
    EXPECT_EQ((std::vector<std::string>{"a", "z"}), Names(finder, 0));
}

TEST_F(SurveyFinderTest, HistoryStatesAndDates)
{
    Survey("h/vivant.que");
    WriteFile(Path("h/vivant.rep"), std::string(320, '\0'));
    Survey("h/seul.que");
    std::string ini = Path("Quorin.ini");
    // Numbering jumps from 3 to 5, and reading stops at the gap. The absent file is not the
    // reason, since efface is absent too and still listed.
    WriteFile(ini, "[HISTORIQUE]\r\nFICHISTORIQUE1=" + Path("h/vivant.que") + "*01/02/24 10:30\r\nFICHISTORIQUE2=" +
                       Path("h/seul.que") + "\r\nFICHISTORIQUE3=" + Path("h/efface.que") +
                       "*03/02/24 09:00\r\nFICHISTORIQUE5=" + Path("h/ignore.que") + "\r\n");
    SurveyFinder finder;
    LoadSurveyHistory(finder, ini);
    ASSERT_EQ(3u, finder.list.size());
    // State 1 is a survey with an observation file beside it, 0 one without, -1 one whose .que no
    // longer exists.
    EXPECT_EQ(1, finder.list[0].state);
    EXPECT_EQ("01/02/24 10:30", finder.list[0].dateText);
    EXPECT_EQ(0, finder.list[1].state);
    EXPECT_EQ("", finder.list[1].dateText);
    EXPECT_EQ(-1, finder.list[2].state);
    EXPECT_EQ("", SurveyToOpen(finder, 2));
    EXPECT_EQ(Path("h/vivant.que"), SurveyToOpen(finder, 0));
    // The more recent first.
    const auto order = SortedSurveyOrder(finder, 2);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ("efface", finder.list[static_cast<std::size_t>(order[0])].name);
    EXPECT_EQ(0u, SurveySummaryText(finder, 0).find("0 observations\r\nTitre\r\n"));
    EXPECT_EQ("", SurveySummaryText(finder, 2));
}

// The stored time is shown as it is, whatever the zone the program runs in.
TEST(SurveyFinderTime, ShowsTheStoredTimeUnchanged)
{
    const char* zone = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string kept = zone ? zone : "";
    ::setenv("TZ", "QRN-5", 1); // five hours east of the stored time
    ::tzset();
    struct Case
    {
        std::int64_t seconds;
        const char* text;
    };
    // Seconds are dropped, not rounded: 951782399 is 23:59:59 on 28 February 2000, and rounding up
    // would show the 29th.
    for (const Case& c : {Case{0, "01/01/70 00:00"}, Case{951782399, "28/02/00 23:59"},
                          Case{1798675200, "31/12/26 00:00"}, Case{1798718340, "31/12/26 11:59"}})
        EXPECT_EQ(c.text, FormatFinderTime(c.seconds)) << c.seconds;
    // An unset TZ differs from an empty one, so it is removed rather than set to "".
    if (zone)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
