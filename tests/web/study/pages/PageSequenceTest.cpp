/*
 * Checks the page chooser and the usage-report helpers as plain functions, with no server or study
 * behind them. The first test feeds rows of posted page, history and requested move to
 * ChooseNextPage, with FourPagesFollowing as the rule for the page that comes next, and compares
 * the page, the new history and the completion. The second builds report addresses and cuts the
 * account and folder names out of a study's path.
 */
#include "web/study/pages/PageSequence.h"

#include <gtest/gtest.h>

namespace
{

// A form of 4 pages where page 2 jumps to page 4 and nothing follows page 4.
int FourPagesFollowing(int page)
{
    if (page == 2)
        return 4;
    // -1 tells the chooser that the form is complete.
    return page >= 4 ? -1 : page + 1;
}

} // namespace

TEST(PageSequenceTest, BackForwardJumpsAndCompletion)
{
    struct Case { int posted; const char* history; int next; bool failed; int page; const char* newHistory; bool complete; };
    const Case cases[] = {
        {4, "1;3", -1, false, 3, "1", false},
        {4, "", -1, false, 0, "", false},
        {4, "2", -1, false, 2, "", false},
        {1, "", 0, false, 2, "1", false},
        {2, "1", 0, false, 4, "1;2", false},
        {4, "1;2", 0, false, 0, "1;2;4", true},
        {1, "", 3, false, 3, "1", false},
        {3, "1;2", 0, true, 3, "1;2", false},
        {0, "1;2", 0, false, 0, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.posted) + " " + c.history + " " + std::to_string(c.next));
        const PageChoice choice = ChooseNextPage(c.posted, c.history, c.next, c.failed, FourPagesFollowing);
        EXPECT_EQ(choice.complete, c.complete);
        // The completing row holds page 0 merely as a filler, so its page is not compared.
        if (!c.complete)
        {
            EXPECT_EQ(choice.page, c.page);
        }
        EXPECT_EQ(choice.history, c.newHistory);
    }
}

TEST(PageSequenceTest, UsageReportAddress)
{
    EXPECT_EQ(UsageReportURL("http://acc/u", "compte", "etude 1", 12), "http://acc/u?p_user=compte&p_study=etude+1&p_units=12");
    EXPECT_EQ(UsageReportURL("HTTPS://acc/u", "c", "e", 1), "HTTPS://acc/u?p_user=c&p_study=e&p_units=1");
    for (const char* refused : {"", "file:///etc/passwd", "ftp://acc/u", "acc/u"})
        EXPECT_EQ(UsageReportURL(refused, "c", "e", 1), "") << refused;
    std::string account, folder;
    UsageNames("/site/Etudes/client/enquete/etude.hyp", account, folder);
    EXPECT_EQ(account, "client");
    EXPECT_EQ(folder, "enquete");
}
