/*
 * Checks what a study hands to its objects through StudyObjectServices: significance thresholds,
 * number display, and the answers given when no survey is attached. The services are built on a
 * Study that the test fills in directly, and one test goes on to expand a text field through them,
 * so the thresholds are followed up to the text a user reads.
 */
#include "objects/StudyObjects.h"

#include "objects/fields/Expand.h"
#include "tests/objects/ObjectTestSupport.h"

#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "study/StudySettings.h"

#include <gtest/gtest.h>

TEST(StudyObjects, ThresholdsAreTheCurrentValueThenTheThreeLevels)
{
    Study study;
    // The first three numbers are the current values of chi2, anova and correlation, followed by
    // three levels for each. Level k of chi2 is at index 2 + k, so chiSquare[3] is values[5], 15.
    const double values[12] = {5, 5, 0.6, 1, 5, 15, 2, 6, 16, 0.8, 0.6, 0.4};
    for (int i = 0; i < 12; ++i)
        study.statistics.thresholds[i] = values[i];
    StudyObjectServices services(study);
    double chiSquare[4], anova[4], correlation[4];
    services.GetThresholds(chiSquare, anova, correlation);
    EXPECT_EQ(chiSquare[1], 1);
    EXPECT_EQ(chiSquare[3], 15);
    EXPECT_EQ(anova[1], 2);
    EXPECT_EQ(correlation[1], 0.8);
    EXPECT_EQ(correlation[3], 0.4);
    // Slot 0 holds the current value, here values[2], and the levels start at slot 1.
    EXPECT_EQ(correlation[0], 0.6);

    FakeSheet sheet;
    String result;
    // The correlation line turns its signs round because a higher correlation is the more
    // significant, while for the other two a lower percentage is.
    EXPECT_TRUE(Expand("[Symboles]").ExpandFields(&services, &sheet, nullptr, -1, 0, result, false));
    EXPECT_EQ(result, "Chi2 : TS <= <B>1%</B> < S <= <B>5%</B> < PS <= <B>15%</B> < NS\r\n"
                      "Anova : TS <= <B>2%</B> < S <= <B>6%</B> < PS <= <B>16%</B> < NS\r\n"
                      "Corr. : TS >= <B>0.8</B> > S >= <B>0.6</B> > PS >= <B>0.4</B> > NS");
}

TEST(StudyObjects, AStudyWithoutSurvey)
{
    Study study;
    StudyObjectServices services(study);
    // Without a survey the questions about it get empty answers instead of failing, while the
    // statistics still come from the study itself.
    EXPECT_EQ(services.GetSurvey(), nullptr);
    EXPECT_EQ(services.CountRecords(nullptr), 0);
    EXPECT_FALSE(services.HasCurrentProfile());
    EXPECT_EQ(services.GetStatistics(), &study.statistics);
    Samples samples;
    services.GetActiveSamples(samples);
    EXPECT_EQ(samples.GetCount(), 0);
}

// The number display a study's objects follow is the study's own, which its
// file or its decimals commands may have changed from the settings'.
TEST(StudyObjects, NumberDisplayIsTheStudysOwn)
{
    Study study;
    study.decimals = 5;
    study.percentDecimals = 3;
    study.thousandsSeparator = 1;
    StudyObjectServices services(study);
    EXPECT_EQ(services.GetStudyDecimals(), 5);
    EXPECT_EQ(services.GetStudyPercentDecimals(), 3);
    // Numbers formatted for a sheet keep the settings' default.
    EXPECT_EQ(services.GetDefaultDecimals(), GetStudySettings().GetValueDecimals());
    EXPECT_TRUE(services.UsesStudyGrouping());
    // The services were built before this change and still report it, so they read the study at
    // the time of the call and keep no copy.
    study.thousandsSeparator = 0;
    EXPECT_FALSE(services.UsesStudyGrouping());
}
