/*
 * Checks how a study chooses, combines and counts samples over five records. SelectSample turns a
 * text into a profile of the list, a temporary profile or no profile; the current profile gives
 * globalSample, while EnableSampleFilter sets activeSample, and with both set a record must pass
 * both to count. The expected counts rest on the values that MakeDatabase stores, so changing
 * those values changes the results here.
 */
#include "study/Study.h"
#include "core/text/StdString.h"

#include "stats/hooks/Sample.h"
#include "survey/files/DBase.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

using namespace studytest;

namespace
{

// Five records (Q1 = 1 1 2 3 0) and the profiles "Q1 = 1" and "Q1 = 2".
class StudySamplesTest : public ::testing::Test
{
protected:
    StudySamplesTest()
    {
        study.SetDatabase(MakeDatabase("/tmp/samples.que"));
        for (const char* condition : {"Q1 = 1", "Q1 = 2"})
        {
            auto* profile = new Profile();
            profile->expression = condition;
            study.profiles.Add(profile);
        }
    }

    StudyEnvironment environment;
    Study study;
};

} // namespace

TEST_F(StudySamplesTest, SelectSampleOfEachKindOfText)
{
    // A number is a profile's place counted from 1, so 1 gives profiles[0], and 3 is past the end
    // and gives none. A condition becomes a temporary profile and returns -1; the text -1 returns
    // the same value with no profile set. [Age] * 2 > 60 counts the records with 35 and 50, but
    // not the one with 32767.
    struct Case
    {
        const char* text;
        int result;
        int current; // place of the current profile, -1 none, 9 the temporary one
        int counted;
    } cases[] = {
        {"", 0, -1, 5},
        {"0", 0, -1, 5},
        {"1", 1, 0, 2},
        {"2", 2, 1, 1},
        {"3", 0, -1, 5},
        {"-1", -1, -1, 5},
        {"-7", 0, -1, 5},
        {"Q1 = 1", -1, 9, 2},
        {"[Age] > 18 Et [Age] < 40", -1, 9, 2},
        {"[Age] * 2 > 60", -1, 9, 2},
        {"1 : AvecEnquête \"x.que\"", 0, -1, 5},
        {"Q1 = 1\nQ1 = 2", 0, -1, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const int result = study.SelectSample(Literal(c.text), "Autre strate");
        EXPECT_EQ(result, c.result);
        if (c.current == 9)
        {
            ASSERT_NE(study.temporaryProfile, nullptr);
            EXPECT_EQ(study.currentProfile, study.temporaryProfile);
            // The temporary profile lies in the list, hence three, but GetProfileCount leaves it
            // out and stays at two.
            EXPECT_EQ(study.profiles.GetCount(), 3);
            EXPECT_EQ(ToStdString(study.GetCurrentSampleTitle(false)), "Autre strate");
        }
        else
            EXPECT_EQ(study.currentProfile, c.current < 0 ? nullptr : study.profiles[c.current]);
        EXPECT_EQ(study.GetProfileCount(), 2);
        EXPECT_EQ(study.CountObservations(), c.counted);
        // Removes the temporary profile and the sample text, so the next case starts from the two
        // profiles alone.
        study.ClearTemporaryProfile();
        EXPECT_EQ(study.profiles.GetCount(), 2);
        EXPECT_TRUE(study.sampleText.IsEmpty());
    }
}

TEST_F(StudySamplesTest, EmptyTextTakesTheDescription)
{
    EXPECT_EQ(study.SelectSample("", "Tout le monde"), 0);
    EXPECT_EQ(ToStdString(study.DescribeSample(nullptr, false)), "Tout le monde");
    study.ClearTemporaryProfile();
    EXPECT_EQ(ToStdString(study.DescribeSample(nullptr, false)), "Echantillon total");
}

TEST_F(StudySamplesTest, OnlyOneProfileIsActiveAndDeletingTheCurrentClearsIt)
{
    study.SetCurrentProfile(study.profiles[0]);
    study.SetCurrentProfile(study.profiles[1]);
    EXPECT_EQ(study.profiles[0]->active, 0);
    EXPECT_EQ(study.profiles[1]->active, 1);
    ASSERT_NE(study.globalSample, nullptr);
    EXPECT_EQ(ToStdString(study.globalSample->GetExpression()), "Q1 = 2");
    // The deleted profile is the current one, so both pointers tied to it must become null.
    study.DeleteProfile(study.profiles[1]);
    EXPECT_EQ(study.currentProfile, nullptr);
    EXPECT_EQ(study.globalSample, nullptr);
    EXPECT_EQ(study.profiles.GetCount(), 1);
}

TEST_F(StudySamplesTest, RefreshWhileFilteringKeepsTheFilterOnALiveSample)
{
    study.SetCurrentProfile(study.profiles[0]);
    Sample* filter = study.EnableSampleFilter(true);
    ASSERT_NE(filter, nullptr);
    study.SetCurrentProfile(study.profiles[1]);
    EXPECT_EQ(study.activeSample, filter);
    EXPECT_EQ(study.CountObservations(), 0); // Q1 = 2 and Q1 = 1 at once
    // From here the old filter pointer is not used, since Refresh may replace the samples: the
    // filter is known by its expression and compared with what GetSample returns for it.
    study.Refresh();
    ASSERT_NE(study.activeSample, nullptr);
    EXPECT_EQ(ToStdString(study.activeSample->GetExpression()), "Q1 = 1");
    EXPECT_EQ(study.activeSample, study.GetSample("Q1 = 1", -1));
    EXPECT_EQ(study.activeSample->CountRecords(), 2);
    EXPECT_EQ(ToStdString(study.globalSample->GetExpression()), "Q1 = 2");
    EXPECT_EQ(study.EnableSampleFilter(false), nullptr);
    EXPECT_EQ(study.CountObservations(), 1);
}

TEST_F(StudySamplesTest, FindingObservations)
{
    study.SetCurrentProfile(study.profiles[0]); // records 0 and 1
    // The start is tested first, then the search moves by step: from 4 by -1 it passes 3 and 2 and
    // stops at 1. A step of 0 tests the start alone. A start outside 0 to 4 finds nothing, even 99
    // with a step back towards the records.
    struct Case
    {
        int start;
        int step;
        int found;
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 1, -1}, {4, -1, 1}, {5, 1, -1}, {99, -1, -1}, {-1, 1, -1}, {2, 0, -1},
                 {1, 0, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start * 10 + c.step);
        EXPECT_EQ(study.FindActiveObservation(c.start, c.step), c.found);
    }
    Array<int> list;
    study.ListActiveObservations(list);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list[1], 1);
    study.SetCurrentProfile(nullptr);
    EXPECT_EQ(study.CountObservations(), 5);
}

TEST_F(StudySamplesTest, SetupTakesTheQuestionnaireFiltersFirst)
{
    EXPECT_EQ(study.profiles.WriteQuestionnaireFilters(*study.database), 0);
    study.database->GetHeader().samples[1].Active = 1;
    // Empties the list so that the profiles have to come back from the header, where Active marks
    // the second as current.
    study.profiles.RemoveAll();
    study.SetupProfiles();
    ASSERT_EQ(study.profiles.GetCount(), 2);
    EXPECT_EQ(study.currentProfile, study.profiles[1]);
    ASSERT_NE(study.globalSample, nullptr);
    EXPECT_EQ(study.CountObservations(), 1);
}

