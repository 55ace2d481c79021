/*
 * Checks the parts of Study that surround the exports: the translation table, new reports and
 * sheets, the choice of export kinds, the list text, and the changes that must spread from a
 * question or database to scripts, profiles and sheets. Each test builds a small study, makes one
 * kind of change and reads the result from the study's own fields or from the records kept in
 * Sheets(study). Those records and the study's profiles add up over a test, so loops clear the
 * records they compare.
 */
#include "study/Study.h"
#include "core/text/StdString.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace studytest;

namespace
{

// GoogleTest builds a new fixture for each test, so nothing carries over in the study. It is
// declared last and is therefore destroyed while the environment, shell values and dialogs still
// exist.
class StudyExportsTest : public ::testing::Test
{
protected:
    StudyEnvironment environment;
    ShellValuesScope shell;
    DialogsScope dialogs;
    Study study;
};


} // namespace

TEST_F(StudyExportsTest, TranslationTableHasOneColumnPerLanguage)
{
    Sheets(study).texts = {{"Bonjour", "Hello", "", "", ""}, {"Ligne\r\ndeux", "Two^lines", "", "", ""}};
    const std::string file = TestFolder("translations") + "/textes.txt";
    ASSERT_TRUE(study.ExportTranslations(file.c_str(), false));
    // A line break inside a text becomes ^p, since a real one would split the row, and a caret is
    // doubled so that it can't be read as the start of ^p. Rows keep their four tabs even where
    // translations are lacking, so the columns stay aligned.
    EXPECT_EQ(ReadFileBytes(file), "FR\tEN\tDE\tPO\tES\r\n"
                               "Bonjour\tHello\t\t\t\r\n"
                               "Ligne^pdeux\tTwo^^lines\t\t\t\r\n");
}

TEST_F(StudyExportsTest, NewReportsAreNumberedAndOnlyTheFirstTakesTheViews)
{
    Sheet page("Page", false);
    Sheet form("Saisie", true);
    Sheet tables("Tableaux", false);
    Sheets(study).sheets = {&page, &form, &tables};
    // The first report takes the sheets that are not forms, in their order: Page and Tableaux, but
    // not Saisie. Later reports start without views and with samplesMode 0.
    Report* first = study.AddReport();
    EXPECT_EQ(ToStdString(first->name), ToStdString(Literal("Rapport n°1")));
    ASSERT_EQ(first->views.GetCount(), 2);
    EXPECT_EQ(first->views[0], &page);
    EXPECT_EQ(first->views[1], &tables);
    EXPECT_EQ(first->samplesMode, 1);
    (void)study.AddReport();
    Report* third = study.AddReport();
    EXPECT_EQ(ToStdString(third->name), ToStdString(Literal("Rapport n°3")));
    EXPECT_EQ(third->views.GetCount(), 0);
    EXPECT_EQ(third->samplesMode, 0);
    EXPECT_EQ(study.reports.GetCount(), 3);
}

TEST_F(StudyExportsTest, ExportKindWanted)
{
    struct Case
    {
        int kind;
        // A value other than -1 must equal the kind, and for kind 1 the switches must match as
        // well; for kind 5 they are ignored. With -1 the office digits decide.
        int asked;
        bool flags[3];
        bool askedFlags[3];
        const char* office;
        bool wanted;
    };
    // A digit beyond the end of the office text counts as off: kind 7 looks at the seventh, so
    // "111111" refuses it and "0000001" accepts it. Kind 1 picks its digit by its switches, 101
    // the fourth and 010 the fifth, and has none when no switch is set. Kind 3 has no digit at
    // all.
    const Case cases[] = {
        {5, 5, {false, false, false}, {true, true, true}, "", true},
        {1, 1, {true, false, false}, {true, false, false}, "", true},
        {1, 1, {true, false, false}, {true, false, true}, "", false},
        {6, -1, {}, {}, "1", true},
        {6, -1, {}, {}, "0", false},
        {5, -1, {}, {}, "1", false},
        {5, -1, {}, {}, "01", true},
        {7, -1, {}, {}, "111111", false},
        {7, -1, {}, {}, "0000001", true},
        {1, -1, {true, false, true}, {}, "0001", true},
        {1, -1, {false, true, false}, {}, "00001", true},
        {1, -1, {false, false, false}, {}, "1111111", false},
        {3, -1, {}, {}, "1111111", false},
        {5, 6, {}, {}, "1111111", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.asked) + " " + c.office);
        shell.values.office = c.office;
        EXPECT_EQ(Study::IsExportKindWanted(c.kind, c.asked, c.flags, c.askedFlags), c.wanted);
    }
}

TEST_F(StudyExportsTest, ExportEntriesAndPadding)
{
    Strings names;
    names.Add("a");
    names.Add("");
    Strings values;
    values.Add("1");
    values.Add("2");
    Strings extras;
    extras.Add("x");
    extras.Add("y");
    // An entry without a name is written without the equals sign, so the second line starts at its
    // value.
    EXPECT_EQ(ToStdString(Study::JoinExportEntries(names, values, extras)), "a=1;x\r\n2;y\r\n");
    Strings list;
    list.Add("k");
    // Pads up to the length of the last list: one entry against two adds a single "-". The second
    // call finds the lengths equal and adds nothing.
    Study::PadList("-", list, values);
    Study::PadList("-", list, names);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(ToStdString(list.GetAt(1)), "-");
}

TEST_F(StudyExportsTest, RenamingTouchesOnlyNameTokens)
{
    study.SetDatabase(MakeDatabase("/tmp/rename.que"));
    Question* q1 = study.database->FindQuestion("Q1");
    Question* age = study.database->FindQuestion("Age");
    ASSERT_TRUE(q1 && age);
    // Holds Q1 once as a variable and once inside quotes; only the first may change, as the quoted
    // one is plain text.
    age->GetRecord().Basic = String("Age = Q1 + 1\r\nT = \"Q1\"");
    auto* profile = new Profile();
    profile->expression = "Q1 = 1";
    study.profiles.Add(profile);

    // Renaming to the very same name must do nothing: no script is rewritten and the sheets are
    // not told.
    study.RenameVariable(*q1, "Q1");
    EXPECT_EQ(ToStdString(*age->GetRecord().Basic), "Age = Q1 + 1\r\nT = \"Q1\"");
    EXPECT_TRUE(Sheets(study).renames.empty());

    study.RenameVariable(*q1, "Nouveau");
    EXPECT_EQ(ToStdString(q1->GetName(false)), "Nouveau");
    const std::string script = ToStdString(*age->GetRecord().Basic);
    EXPECT_NE(script.find("Nouveau + 1"), std::string::npos) << script;
    EXPECT_NE(script.find("\"Q1\""), std::string::npos) << script;
    EXPECT_EQ(script.find("Q1 +"), std::string::npos) << script;
    EXPECT_NE(ToStdString(profile->expression).find("Nouveau"), std::string::npos);
    ASSERT_EQ(Sheets(study).renames.size(), 1u);
    EXPECT_EQ(Sheets(study).renames[0], "Q1>Nouveau");
}

// A new name that differs from the old one by its case alone is a rename like
// any other: the question, the scripts, the profiles and the sheets take it.
TEST_F(StudyExportsTest, ARenameOfTheCaseAloneReachesEveryReference)
{
    // The new names are chosen against a search that ignores case: q1 still matches the old name,
    // q1x begins with it, and Revenu has nothing in common with it. A replacement that searched
    // its own output again would go wrong on the first two.
    for (const char* newName : {"q1", "q1x", "Revenu"})
    {
        SCOPED_TRACE(newName);
        // A new database on each pass brings back a question called Q1, and the question pointers
        // must be fetched again from it. Profiles of earlier passes stay in the study, but each
        // pass checks only its own.
        study.SetDatabase(MakeDatabase("/tmp/rename_case.que"));
        Sheets(study).renames.clear();
        Question* q1 = study.database->FindQuestion("Q1");
        Question* age = study.database->FindQuestion("Age");
        ASSERT_TRUE(q1 && age);
        age->GetRecord().Basic = String("X = Q1 * 2");
        auto* profile = new Profile();
        profile->expression = "Q1 = 1";
        study.profiles.Add(profile);
        study.RenameVariable(*q1, newName);
        const std::string name = newName;
        EXPECT_EQ(ToStdString(q1->GetName(false)), name);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that allows for text after the expression.
        EXPECT_EQ(ToStdString(*age->GetRecord().Basic).rfind("X = " + name + " * 2", 0), 0u)
            << ToStdString(*age->GetRecord().Basic);
        EXPECT_EQ(ToStdString(profile->expression), name + " = 1");
        ASSERT_EQ(Sheets(study).renames.size(), 1u);
        EXPECT_EQ(Sheets(study).renames[0], "Q1>" + name);
    }
}

TEST_F(StudyExportsTest, NewDatabaseAfterItsPassword)
{
    study.SetDatabase(MakeDatabase("/tmp/former.que"));
    Sheet page("Page", false);
    Sheets(study).sheets = {&page};
    (void)study.AddReport();
    // Serves only to compare addresses and is never dereferenced, since the accepted replacement
    // takes this database's place.
    DBase* former = study.database.get();
    struct Case
    {
        const char* given;
        bool accepted;
    };
    // The wrong password comes first, so that the former database is still in place when the right
    // one is tried.
    for (const Case& c : {Case{"faux", false}, Case{"juste", true}})
    {
        SCOPED_TRACE(c.given);
        auto replacement = MakeDatabase("/tmp/new.que");
        ASSERT_TRUE(replacement->SetPassword("juste"));
        dialogs.dialogs.password = c.given;
        EXPECT_EQ(study.SetDatabase(std::move(replacement), true), c.accepted);
        EXPECT_EQ(study.database.get() == former, !c.accepted);
    }
    EXPECT_EQ(ToStdString(study.database->GetFile()), "/tmp/new.que");
    ASSERT_EQ(study.reports.GetCount(), 1);
    // One entry after two attempts: the refused database did not rebind the report's sheets.
    EXPECT_EQ(Sheets(study).rebound.size(), 1u);
    EXPECT_EQ(Sheets(study).rebound[0], "Page;");
    EXPECT_EQ(study.currentProfile, nullptr);
}

TEST_F(StudyExportsTest, NewSheetsPlaceTheirQuestions)
{
    study.SetDatabase(MakeDatabase("/tmp/sheets.que"));
    struct Case
    {
        int kind;
        const char* questions;
        std::vector<std::string> placed;
    };
    // In the question list an asterisk makes one group, a semicolon separates single questions and
    // a hyphen spans a range. The kind decides how they are placed: kinds 0 and 2 give objects
    // here, kind 1 gives questions. Kind 5 places all three questions without being given a list.
    const Case cases[] = {
        {0, "", {}},
        {5, "", {"question:Q1+group", "question:Q2+group", "question:Age+group"}},
        {0, "Q1*Q2", {"group:Q1*Q2"}},
        {0, "Q1;Q2", {"object:Q1", "object:Q2"}},
        {1, "Q1-Q2", {"question:Q1", "question:Q2"}},
        {2, "Age", {"object:Age"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.questions);
        Sheets(study).placed.clear();
        Sheet* sheet = study.CreateSheet(c.kind, 0, String(), 0, c.questions, String(), true, true);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->kind, c.kind);
        EXPECT_EQ(Sheets(study).placed, c.placed);
        EXPECT_TRUE(sheet->modified);
    }
    // The placed records are cleared on each pass but these two counters are not, so they end at
    // one per case, six in all.
    EXPECT_EQ(shell.values.sheetsShown, 6);
    EXPECT_EQ(Sheets(study).refreshed, 6);
}

TEST_F(StudyExportsTest, NewCategoriesReachProfilesAndTheQuestion)
{
    study.SetDatabase(MakeDatabase("/tmp/modalities.que"));
    Question* q1 = study.database->FindQuestion("Q1");
    ASSERT_NE(q1, nullptr);
    auto* profile = new Profile();
    profile->expression = "Q1 = 2";
    study.profiles.Add(profile);
    Strings labels;
    labels.Add("b");
    labels.Add("a");
    labels.Add("c");
    labels.Add("d");
    // What the profile's own relabelling makes of it, on the old categories.
    Profile alone;
    alone.expression = profile->expression;
    // Has to run before SetModalities, which changes the question's categories; afterwards the
    // relabelling would start from the new ones. This profile is not added to the study, so the
    // call below can't alter it.
    alone.RelabelCodes(*study.database, *q1, labels);
    study.SetModalities(*q1, labels);
    EXPECT_EQ(q1->GetModalityCount(), 4);
    EXPECT_EQ(ToStdString(profile->expression), ToStdString(alone.expression));
}
