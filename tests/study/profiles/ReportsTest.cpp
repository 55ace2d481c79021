/*
 * Checks how reports print their views for each sample, which samples a mode yields, and how the
 * report list is saved, read back and tied to its study. The fixture joins a database, two
 * profiles and three sheets in one study, and the environment's printer records what is printed
 * and can cancel at a chosen page. Reports point at sheets and questions, while their saved forms
 * hold names, so reading needs the study to find them again.
 */
#include "study/profiles/Report.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/text/StdString.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

using namespace studytest;

namespace
{

// A study with two profiles, two views and a form.
class ReportsTest : public ::testing::Test
{
protected:
    ReportsTest()
    {
        study.SetDatabase(MakeDatabase("/tmp/reports.que"));
        for (const char* condition : {"Q1 = 1", "Q1 = 2"})
        {
            auto* profile = new Profile();
            profile->SetName(condition);
            profile->expression = condition;
            study.profiles.Add(profile);
        }
        Sheets(study).sheets = {&tables, &graph, &form};
    }

    // Reads the keyed text (after its version line) into the study's reports.
    bool ReadKeyed(const char* body)
    {
        String text = String("Version=5.0.0.100\r\n") + Literal(body);
        BufferInputStream input(text);
        PropertyInputStream stream(input);
        String version;
        // A body without a readable version counts as a failed read, so the tests' assertions stop
        // there.
        if (!stream.ReadVersion(version))
            return false;
        stream.NextLine();
        return study.reports.ReadProperties(stream, &study);
    }

    StudyEnvironment environment;
    // The sheets are declared before the study, which holds their addresses: members are destroyed
    // in reverse order, so the study goes first.
    Sheet tables{"Tableaux", false};
    Sheet graph{"Graphe", false};
    Sheet form{"Saisie", true};
    Study study;
};

} // namespace

TEST_F(ReportsTest, SamplesModeOnePrintsWholeSampleThenEachProfile)
{
    Profile* former = study.profiles[1];
    // A profile other than the first is made current, so that a failure to restore it after
    // printing would show.
    study.SetCurrentProfile(former);
    Report report(&study);
    report.views.Add(&tables);
    report.samplesMode = 1;

    std::vector<std::string> samples;
    environment.printer.cancelAt = 0;
    report.PrintAll();
    // One view printed for the whole sample and for two profiles makes 1 + 2 = 3 printings;
    // cancelAt 0 lets them all through.
    EXPECT_EQ(environment.printer.printed.size(), 3u);
    EXPECT_EQ(study.currentProfile, former);

    environment.printer.printed.clear();
    // Cancelling at the second printing keeps the third from starting, and the study must still
    // get its former profile back with no sample left active.
    environment.printer.cancelAt = 2;
    report.PrintAll();
    EXPECT_EQ(environment.printer.printed.size(), 2u);
    EXPECT_EQ(study.currentProfile, former);
    EXPECT_EQ(study.profiles.FindActive(), former);
    EXPECT_EQ(study.activeSample, nullptr);
}

TEST_F(ReportsTest, ViewsGoIntoOneJobWithOnePageCounter)
{
    Report report(&study);
    report.views.Add(&tables);
    report.views.Add(&graph);
    // Print returns true when the user cancelled, so false here means the job ran to its end.
    EXPECT_FALSE(report.Print());
    // The first view opens the job and the second continues it; the page counter is reset once for
    // both, so numbering runs on across views.
    EXPECT_EQ(environment.printer.continuations, (std::vector<bool>{false, true}));
    EXPECT_EQ(environment.printer.resets, 1);
    environment.printer.printed.clear();
    environment.printer.cancelAt = 1;
    EXPECT_TRUE(report.Print());
    // The cancel at the first view means the second is never sent to the printer.
    EXPECT_EQ(environment.printer.printed, (std::vector<std::string>{"Tableaux"}));
}

TEST_F(ReportsTest, StrataOfEachMode)
{
    struct Case
    {
        int mode;
        bool variable;
        // Mode 1 gives the whole sample and the two profiles, 1 + 2 = 3. Mode 2 needs a variable:
        // without one it yields nothing, like mode 0.
        int strata;
    } cases[] = {{0, false, 0}, {1, false, 3}, {2, false, 0}, {2, true, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Report report(&study);
        report.samplesMode = c.mode;
        report.variable = c.variable ? study.GetSurvey()->FindQuestion("Q1") : nullptr;
        Profiles strata;
        EXPECT_EQ(report.GetProfiles(strata), c.strata > 0);
        EXPECT_EQ(strata.GetCount(), c.strata);
        if (c.strata > 0)
        {
            ASSERT_FALSE(strata.IsEmpty());
            // The first stratum is the whole sample, which an empty expression stands for.
            EXPECT_TRUE(strata[0]->expression.IsEmpty());
        }
        // Turns off any filter the case left on, so that it cannot affect the next one.
        study.EnableSampleFilter(false);
    }
}

TEST_F(ReportsTest, KeyedListDropsFormsAndAnOutOfRangeSelection)
{
    // Of the three views named, one is an ordinary sheet, one a form and one matches no sheet;
    // just the first is kept. The second report gives its name under Titre instead of Nom, which
    // is read the same way.
    ASSERT_TRUE(ReadKeyed("Rapports\r\n"
                          "\tRapport\r\n\t\tNom=Un\r\n\t\tVue=Tableaux\r\n\t\tVue=Saisie\r\n\t\tVue=Absente\r\n\t\tStrates=2\r\n"
                          "\t\tVariable=Q1\r\n\t\tRègles\r\n\t\t\tON=1 0 6 3 100 4\r\n\t\tFin\r\n\tFin\r\n"
                          "\tRapport\r\n\t\tTitre=Deux\r\n\tFin\r\n"
                          "\tActif=3\r\nFin\r\n"));
    ASSERT_EQ(study.reports.GetCount(), 2);
    // Actif counts from 0, so two reports allow 0 and 1; 3 falls outside and leaves nothing
    // selected.
    EXPECT_EQ(study.reports.selected, -1);
    const Report& first = *study.reports[0];
    EXPECT_EQ(ToStdString(first.name), "Un");
    ASSERT_EQ(first.views.GetCount(), 1);
    EXPECT_EQ(first.views[0], &tables);
    EXPECT_EQ(first.samplesMode, 2);
    EXPECT_EQ(first.variable, study.GetSurvey()->FindQuestion("Q1"));
    EXPECT_EQ(ToStdString(study.reports[1]->name), "Deux");

    // The list is emptied so that Actif=1 is tested against the two reports of the new text alone.
    study.reports.RemoveAll();
    ASSERT_TRUE(ReadKeyed("Rapports\r\n\tRapport\r\n\t\tNom=Un\r\n\tFin\r\n\tRapport\r\n\tFin\r\n\tActif=1\r\nFin\r\n"));
    EXPECT_EQ(study.reports.selected, 1);
}

TEST_F(ReportsTest, WritingPrunesViewsThatBecameForms)
{
    auto* report = new Report(&study);
    report->name = "R";
    report->views.Add(&tables);
    report->views.Add(&graph);
    study.reports.Add(report);
    // The sheet turns into a form after the report took it as a view, so the list is out of date
    // when it is written.
    graph.form = true;
    String bytes;
    {
        BufferOutputStream output(bytes);
        PropertyOutputStream stream(output);
        String version;
        stream.WriteVersion(version);
        study.reports.WriteProperties(stream);
    }
    EXPECT_EQ(KeyedBody(bytes), "Rapports\r\n\tRapport\r\n\t\tNom=R\r\n\t\tVue=Tableaux\r\n\t\tStrates=0\r\n\tFin\r\nFin\r\n");
    // Writing removes the view from the report in memory too, not just from the text.
    EXPECT_EQ(report->views.GetCount(), 1);
}

TEST_F(ReportsTest, XMLTextRoundTripsAndAnythingElseChangesNothing)
{
    auto* report = new Report(&study);
    report->name = "R";
    report->views.Add(&graph);
    report->samplesMode = 2;
    report->variable = study.GetSurvey()->FindQuestion("Q2");
    report->rules.classCount = 9;
    study.reports.Add(report);
    // A second report, left unnamed, makes index 1 a valid selection.
    study.reports.Add(new Report(&study));
    study.reports.selected = 1;
    String text;
    study.reports.ToXMLText(text);
    EXPECT_EQ(ToStdString(text).find("<?xml"), std::string::npos);
    EXPECT_NE(ToStdString(text).find("<report select=\"1\">"), std::string::npos) << ToStdString(text);

    Reports copy;
    // The copy is a separate list but resolves names in the same study, so its variable can be
    // compared by address with the study's own question.
    ASSERT_TRUE(copy.FromXMLText(text, &study));
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.selected, 1);
    EXPECT_EQ(ToStdString(copy[0]->name), "R");
    EXPECT_EQ(copy[0]->views.GetCount(), 1);
    EXPECT_EQ(copy[0]->variable, study.GetSurvey()->FindQuestion("Q2"));
    EXPECT_EQ(copy[0]->rules.classCount, 9);
    EXPECT_EQ(copy[0]->rules.scalesAsNumbers, 0);

    // Empty text, plain words, another root element and broken markup are each refused. The same
    // copy serves all four, so a refusal that had emptied the list or moved the selection would
    // show.
    for (const char* other : {"", "not xml", "<other/>", "<<<"})
    {
        SCOPED_TRACE(other);
        EXPECT_FALSE(copy.FromXMLText(other, &study));
        EXPECT_EQ(copy.GetCount(), 2);
        EXPECT_EQ(copy.selected, 1);
    }
}

TEST(ReportRules, NewReportsCountScalesAsCategoriesAndNumbersInClasses)
{
    StatisticRules rules = MakeReportRules();
    EXPECT_EQ(rules.scalesAsNumbers, 0);
    EXPECT_EQ(rules.numbersInClasses, 1);
    // Compared with a default-built object rather than a fixed number, so the test follows the
    // default if it changes.
    EXPECT_EQ(rules.ignoreMissing, StatisticRules().ignoreMissing);
}

TEST_F(ReportsTest, ReportsFindTheirVariableInAReplacingDatabase)
{
    auto* report = new Report(&study);
    report->name = "R";
    report->samplesMode = 2;
    report->variable = study.GetSurvey()->FindQuestion("Q2");
    study.reports.Add(report);
    // The new database brings its own questions, so the pointer taken above belongs to the former
    // survey and the report must be tied to the new Q2.
    study.SetDatabase(MakeDatabase("/tmp/replaced.que"));
    ASSERT_EQ(study.reports.GetCount(), 1);
    // The report is fetched again from the list, so the check does not rely on the earlier pointer
    // still being good.
    EXPECT_EQ(ToStdString(study.reports[0]->name), "R");
    EXPECT_EQ(study.reports[0]->variable, study.GetSurvey()->FindQuestion("Q2"));
}
