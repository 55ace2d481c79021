#include "tests/web/study/StudyServerFixture.h"

#include "web/study/QueryTable.h"
#include "web/study/StudyText.h"

#include <atomic>
#include <thread>

namespace
{

using Cache = StudyServerTest;

constexpr std::int64_t Minute = 60000;

TEST_F(Cache, IdleStudyIsClosedAndItsWorkingFilesGo)
{
    (void)Get("query=home");
    ASSERT_EQ(opener.opened.size(), 1u);
    site.Write("Pages/_etude12ab.csv", "x");
    site.Write("Pages/_etude.txt", "x");
    site.Write("Pages/page.htm", "y");
    Opened().pendingSince = clock.milliseconds.load();
    StudyDouble& study = Opened();
    const auto destroyed = opener.destroyedFlags.at(0);
    clock.milliseconds += 30 * Minute;
    server.Housekeeping();
    EXPECT_FALSE(*destroyed) << "30 minutes is not more than the idle time";
    // The pass saved the answers pending longer than 3 minutes as it went.
    EXPECT_EQ(study.answerSaves, 1);
    clock.milliseconds += Minute;
    server.Housekeeping();
    EXPECT_TRUE(*destroyed);
    EXPECT_FALSE(site.Exists("Pages/_etude12ab.csv"));
    EXPECT_FALSE(site.Exists("Pages/_etude.txt"));
    EXPECT_TRUE(site.Exists("Pages/page.htm"));
    EXPECT_EQ(server.Studies().Count(), 0u);
}

TEST_F(Cache, StudyQueriedEveryMinuteStays)
{
    for (int i = 0; i < 45; ++i)
    {
        (void)Get("query=home");
        clock.milliseconds += Minute;
        server.Housekeeping();
    }
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_FALSE(*opener.destroyedFlags.at(0));
}

TEST_F(Cache, PendingAnswersAreSavedAfterTheDelay)
{
    (void)Get("query=home");
    StudyDouble& study = Opened();
    study.pendingSince = clock.milliseconds.load();
    clock.milliseconds += 3 * Minute;
    server.SaveIdleAnswers();
    EXPECT_EQ(study.answerSaves, 0);
    clock.milliseconds += 1;
    server.SaveIdleAnswers();
    EXPECT_EQ(study.answerSaves, 1);
    EXPECT_EQ(study.pendingSince, 0);
}

TEST_F(Cache, StopClosesEveryStudyAfterSavingItsAnswers)
{
    (void)Get("query=home");
    Opened().pendingSince = clock.milliseconds.load();
    server.CloseIdleStudies(false);
    EXPECT_EQ(server.Studies().Count(), 1u);
    EXPECT_EQ(*opener.savedCounts.at(0), 0);
    server.CloseIdleStudies(true);
    EXPECT_TRUE(*opener.destroyedFlags.at(0));
    EXPECT_EQ(*opener.savedCounts.at(0), 1);
}

TEST_F(Cache, QueuesDrainOneItemPerPassInOrder)
{
    std::vector<std::string> taken;
    server.SetOutsideWork([&taken](const std::string& url) { taken.push_back("url " + url); },
                          [&taken](std::unique_ptr<Mail> mail) { taken.push_back("mail " + ToStdString(mail->subject)); });
    for (const char* url : {"http://a/1", "http://a/2", "http://a/3"})
        server.Queues().QueueURL(url);
    for (const char* subject : {"m1", "m2"})
    {
        auto mail = std::make_unique<Mail>();
        mail->subject = FromStdString(subject);
        server.Queues().QueueMail(std::move(mail));
    }
    server.Queues().QueueAspx({"acc", "s", "", true});
    const std::vector<std::string> expected = {"url http://a/1", "url http://a/2", "url http://a/3", "mail m1",
                                               "mail m2"};
    for (std::size_t pass = 0; pass < expected.size(); ++pass)
    {
        server.Housekeeping();
        ASSERT_EQ(taken.size(), pass + 1);
        EXPECT_EQ(taken.back(), expected[pass]);
    }
    // The session goes without a call when no library is bound.
    server.Housekeeping();
    EXPECT_EQ(server.Queues().Count(), 0u);
    EXPECT_EQ(taken.size(), expected.size());
}

TEST_F(Cache, StudyInUseIsNeverClosed)
{
    (void)Get("query=home");
    const std::string file = site.Path("Etudes/etude.hyp");
    {
        StudyLease lease = server.Studies().Find(file, clock.milliseconds);
        ASSERT_TRUE(lease);
        server.CloseIdleStudies(true);
        EXPECT_FALSE(*opener.destroyedFlags.at(0));
    }
    server.CloseIdleStudies(true);
    EXPECT_TRUE(*opener.destroyedFlags.at(0));
}

// A lease works its study alone: a second one waits for it, and the saving
// pass leaves a held study to a later pass.
TEST_F(Cache, ALeaseHoldsItsStudyUntilItEnds)
{
    (void)Get("query=home");
    const std::string file = site.Path("Etudes/etude.hyp");
    StudyDouble& study = Opened();
    std::atomic<bool> secondHeld{false};
    std::thread second;
    {
        StudyLease first = server.Studies().Find(file, clock.milliseconds);
        ASSERT_TRUE(first);
        study.pendingSince = clock.milliseconds.load();
        clock.milliseconds += 4 * Minute;
        server.SaveIdleAnswers();
        EXPECT_EQ(study.answerSaves, 0) << "saved under the lease of a query";
        second = std::thread([&] {
            StudyLease lease = server.Studies().Find(file, clock.milliseconds);
            secondHeld = static_cast<bool>(lease);
        });
        // The second lease cannot be had while this one lives.
        for (int i = 0; i < 50; ++i)
            std::this_thread::yield();
        EXPECT_FALSE(secondHeld);
    }
    second.join();
    EXPECT_TRUE(secondHeld);
    // The pass handed the held study to a save that waits for it.
    while (study.answerSaves == 0)
        std::this_thread::yield();
    server.SaveIdleAnswers();
    EXPECT_EQ(study.answerSaves, 1);
}

// A study that queries hold at every pass is saved all the same: the pass
// names it once, and a save that waits for it goes before the queries asked
// after it; one no longer open is left alone.
TEST_F(Cache, AStudyHeldAtEveryPassIsSavedOnceItsQueriesLetItGo)
{
    (void)Get("query=home");
    const std::string file = site.Path("Etudes/etude.hyp");
    StudyDouble& study = Opened();
    StudyCache& cache = server.Studies();
    std::thread saver;
    {
        StudyLease held = cache.Find(file, clock.milliseconds, true);
        ASSERT_TRUE(held);
        study.pendingSince = clock.milliseconds.load();
        clock.milliseconds += 4 * Minute;
        EXPECT_EQ(cache.SaveIdle(clock.milliseconds, 3 * Minute), std::vector<std::string>{file});
        EXPECT_TRUE(cache.SaveIdle(clock.milliseconds, 3 * Minute).empty()) << "named once";
        saver = std::thread([&] { cache.SaveWhenFree(file); });
        for (int i = 0; i < 50; ++i)
            std::this_thread::yield();
        EXPECT_EQ(study.answerSaves, 0) << "saved under the lease of a query";
    }
    saver.join();
    EXPECT_EQ(study.answerSaves, 1);
    // Named again once it is due again.
    study.pendingSince = clock.milliseconds.load();
    clock.milliseconds += 4 * Minute;
    {
        StudyLease held = cache.Find(file, clock.milliseconds, true);
        EXPECT_EQ(cache.SaveIdle(clock.milliseconds, 3 * Minute), std::vector<std::string>{file});
    }
    cache.SaveWhenFree(site.Path("Etudes/autre.hyp"));
    cache.SaveWhenFree(file);
    EXPECT_EQ(study.answerSaves, 2);
}

// The server's own passes: a study held whenever they come is saved while
// the server serves, once its query lets it go, and at the latest by the stop.
TEST_F(Cache, TheServerSavesAStudyItsPassesFoundHeld)
{
    (void)Get("query=home");
    const std::string file = site.Path("Etudes/etude.hyp");
    StudyDouble& study = Opened();
    {
        StudyLease held = server.Studies().Find(file, clock.milliseconds, true);
        study.pendingSince = clock.milliseconds.load();
        for (int pass = 0; pass < 3; ++pass)
        {
            clock.milliseconds += 4 * Minute;
            server.Housekeeping();
        }
        EXPECT_EQ(study.answerSaves, 0);
    }
    while (study.answerSaves == 0)
        std::this_thread::yield();
    study.pendingSince = clock.milliseconds.load();
    {
        StudyLease held = server.Studies().Find(file, clock.milliseconds, true);
        clock.milliseconds += 4 * Minute;
        server.SaveIdleAnswers();
    }
    server.Stop();
    server.CloseIdleStudies(true);
    EXPECT_EQ(*opener.savedCounts.at(0), 2) << "saved by the waiting save or as the stop closed it, once";
}

// Queries on one thread while the passes close everything they may on
// another: a study is never deleted under a query.
TEST_F(Cache, PassesAndQueriesRunTogether)
{
    std::atomic<int> brokenUses{0};
    server.SetCommand(QueryConsult, [&brokenUses](Server& s) {
        auto* study = static_cast<StudyDouble*>(s.study);
        for (int i = 0; i < 50; ++i)
            if (*study->destroyed || study->GetName() != "etude")
                ++brokenUses;
        return std::string("ok");
    });
    std::atomic<bool> stop{false};
    std::thread passes([&] {
        while (!stop)
        {
            clock.milliseconds += 31 * Minute;
            server.CloseIdleStudies(false);
            server.SaveIdleAnswers();
        }
    });
    // At least 300 queries, and on until the passes have closed the study
    // under them twice: on a loaded machine the passes' thread may start late.
    for (int i = 0; i < 300 || (opener.opened.size() < 3 && i < 100000); ++i)
        EXPECT_EQ(Body(Get("query=consult")), "ok");
    stop = true;
    passes.join();
    EXPECT_EQ(brokenUses, 0);
    EXPECT_GT(opener.opened.size(), 1u);
}

} // namespace
