/*
 * Checks the random draw of observations, which marks each drawn one with 1 in deletedFlags.
 * Observations builds a document whose entryMarks say which observations may be drawn, and the
 * tests compare the count returned by DrawRandomSample or MarkDeletions with the flags counted by
 * Drawn. SeedRandom is called before a draw wherever the sequence has to be repeatable.
 */
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/util/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace quorin;

namespace
{

// A document of count observations, each eligible when eligible(i), none drawn.
void Observations(SurveyDocument& doc, int count, bool (*eligible)(int))
{
    doc.observationCount = count;
    doc.entryMarks.assign(static_cast<std::size_t>(count), 0);
    doc.deletedFlags.assign(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; i++)
        doc.entryMarks[static_cast<std::size_t>(i)] = eligible(i) ? 1 : 0;
}

int Drawn(const SurveyDocument& doc)
{
    return static_cast<int>(std::count(doc.deletedFlags.begin(), doc.deletedFlags.end(), 1));
}

} // namespace

TEST(RandomSample, DrawsOnlyEligibleObservationsAndStopsWhenNoneIsLeft)
{
    struct Case
    {
        int count;
        int asked;
        int expected;
    };
    // Eligible: the even observations, so 50 of 100.
    for (const Case& c : {Case{100, 10, 10}, Case{100, 50, 50}, Case{100, 80, 50}, Case{100, 0, 0}, Case{0, 5, 0}})
    {
        // Asking for 80 when 50 are eligible gives 50, and an empty document gives 0: the draw has
        // to end by itself when it runs out.
        SCOPED_TRACE(c.asked);
        SeedRandom(7);
        SurveyDocument doc;
        Observations(doc, c.count, [](int i) { return i % 2 == 0; });
        EXPECT_EQ(c.expected, DrawRandomSample(doc, c.asked));
        EXPECT_EQ(c.expected, Drawn(doc));
        for (int i = 1; i < c.count; i += 2)
            EXPECT_EQ(0, doc.deletedFlags[static_cast<std::size_t>(i)]) << "ineligible " << i;
    }
}

TEST(RandomSample, AsManyAsThereAreDrawsThemAllAndTheSeedRepeatsTheDraw)
{
    SurveyDocument all;
    // 40000 is beyond 32767, so a signed 16-bit count or index could not hold it.
    Observations(all, 40000, [](int) { return true; });
    EXPECT_EQ(40000, DrawRandomSample(all, 40000));
    EXPECT_EQ(40000, Drawn(all));

    std::vector<std::vector<int>> runs;
    // Runs 0 and 1 share seed 11 and must match flag for flag; run 2 has another seed and must
    // differ.
    for (unsigned seed : {11u, 11u, 12u})
    {
        SeedRandom(seed);
        SurveyDocument doc;
        Observations(doc, 1000, [](int) { return true; });
        ASSERT_EQ(30, DrawRandomSample(doc, 30));
        runs.emplace_back(doc.deletedFlags.begin(), doc.deletedFlags.end());
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
}

TEST(RandomSample, ObservationsAlreadyDrawnAreNotDrawnAgain)
{
    SurveyDocument doc;
        Observations(doc, 10, [](int) { return true; });
    for (int i = 0; i < 8; i++)
        doc.deletedFlags[static_cast<std::size_t>(i)] = 1;
    // Eight of the ten are already flagged, so a request for 5 can add only 2.
    EXPECT_EQ(2, DrawRandomSample(doc, 5));
    EXPECT_EQ(10, Drawn(doc));
}

TEST(RandomSample, TheDeletionPassDrawsItsCountAmongEveryObservation)
{
    SeedRandom(3);
    SurveyDocument doc;
        // No observation is marked eligible, yet 25 are drawn: the deletion pass does not depend
        // on the marks set beforehand.
        Observations(doc, 200, [](int) { return false; });
    doc.answersLoaded = true;
    DeletionRequest request;
    request.mode = DeleteRandom;
    request.count = 25;
    EXPECT_EQ(25, MarkDeletions(doc, request));
    EXPECT_EQ(25, Drawn(doc));
}
