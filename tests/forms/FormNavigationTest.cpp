/*
 * Checks the rules behind a form's page history and record navigation as plain functions, with no
 * window opened. The page tests show pages on a history, then compare its stack and the button
 * states derived from it. The record tests pass a search callback over a fixed set of selected
 * observations, so the expected index can be worked out by hand from that set.
 */
#include "forms/dialogs/FormNavigation.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The sheet's search over a set of selected observations among count.
RecordFinder SelectedAmong(std::set<int> selected, int count)
{
    // The set is captured by value, since callers pass temporaries. The sign of step gives the
    // direction, and running off either end yields -1.
    return [selected, count](int start, int step) {
        for (int o = start; o >= 0 && o < count; o += step)
            if (selected.count(o))
                return o;
        return -1;
    };
}

TEST(PageHistory, PushBackAndClear)
{
    PageHistory pages;
    pages.Show(2, true, false);
    pages.Show(2, true, false); // the same page is not remembered twice
    pages.Show(4, true, false);
    pages.Show(3, false, false);
    // Show pushes the page being left: 0 before 2, then 2 before 4. Page 4 was left without a
    // push, so it is missing.
    EXPECT_EQ(pages.GetHistory(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(pages.Back());
    EXPECT_EQ(pages.GetCurrent(), 2);
    EXPECT_TRUE(pages.Back());
    EXPECT_EQ(pages.GetCurrent(), 0);
    EXPECT_FALSE(pages.Back());
    EXPECT_EQ(pages.GetCurrent(), 0);
    pages.Show(1, true, false);
    // The last argument empties the history, even though this call also asks for a push.
    pages.Show(0, true, true);
    EXPECT_TRUE(pages.IsEmpty());
}

TEST(PageHistory, PageControls)
{
    // Back follows the history, Next the page's place among pageCount. The indicator needs several
    // pages and, in these rows, progress 1.
    struct Case
    {
        int pageCount;
        int page;
        bool pushed;
        int progress;
        PageControls expected;
    } cases[] = {
        {1, 0, false, 1, {false, false, false, false, ""}},
        {3, 0, false, 1, {true, false, true, true, "1 / 3"}},
        {3, 2, true, 1, {true, true, false, true, "3 / 3"}},
        {3, 1, true, 2, {true, true, true, false, ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        PageHistory pages;
        pages.Show(c.page, c.pushed, false);
        const PageControls got = GetPageControls(pages, c.pageCount, c.progress);
        EXPECT_EQ(got.showPages, c.expected.showPages);
        EXPECT_EQ(got.enableBack, c.expected.enableBack);
        EXPECT_EQ(got.enableNext, c.expected.enableNext);
        EXPECT_EQ(got.showIndicator, c.expected.showIndicator);
        EXPECT_STREQ(got.indicator.GetText(), c.expected.indicator.GetText());
    }
}

TEST(RecordNavigation, TypedNumbers)
{
    // Typed numbers count from 1, so 12 aims at index 11. The search goes forward first, then
    // back: with only 0 and 5 selected it ends at 5. A number out of range is brought to the
    // nearest end, 99 to 24.
    struct Case
    {
        const char* text;
        std::set<int> selected;
        int expected;
    } cases[] = {
        {"12", {0, 5, 11, 20}, 11}, {"12", {0, 5, 14, 20}, 14}, {"12", {0, 5}, 5},  {"0", {0, 3}, 0},
        {"-4", {2}, 2},             {"99", {3, 24}, 24},        {"", {0, 1}, -1},   {"7", {}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindTypedRecord(c.text, 25, SelectedAmong(c.selected, 25)), c.expected);
    }
}

TEST(RecordNavigation, AfterDeletion)
{
    // The survey after the removal: the one that followed moved to the index.
    EXPECT_EQ(FindRecordAfterDeletion(3, SelectedAmong({1, 3, 6}, 9)), 3);
    // The last selected one removed: the previous selected one.
    EXPECT_EQ(FindRecordAfterDeletion(6, SelectedAmong({1, 3}, 6)), 3);
    EXPECT_EQ(FindRecordAfterDeletion(0, SelectedAmong({}, 0)), -1);
}

TEST(RecordNavigation, ButtonsOfTheModificationForm)
{
    struct Case
    {
        std::set<int> selected;
        int current;
        // Removal is expected with 2 and refused with 0 and 1, whatever the neighbours.
        int lockMode;
        bool first, next, remove;
    } cases[] = {
        {{4}, 4, 2, false, false, true},
        {{1, 4}, 4, 1, true, false, false},
        {{1, 4, 7}, 4, 2, true, true, true},
        {{4, 7}, 4, 0, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.selected.size());
        const RecordControls got = GetRecordControls(c.current, true, c.lockMode, SelectedAmong(c.selected, 10));
        EXPECT_EQ(got.first, c.first);
        EXPECT_EQ(got.previous, c.first);
        EXPECT_EQ(got.next, c.next);
        EXPECT_EQ(got.last, c.next);
        EXPECT_EQ(got.remove, c.remove);
        EXPECT_TRUE(got.office);
        EXPECT_STREQ(got.number.GetText(), "5");
    }
    const RecordControls none = GetRecordControls(-1, true, 2, SelectedAmong({}, 0));
    EXPECT_FALSE(none.remove || none.first || none.next || none.office);
    EXPECT_STREQ(none.number.GetText(), "");
    // A false second argument forbids removal even in lock mode 2.
    EXPECT_FALSE(GetRecordControls(4, false, 2, SelectedAmong({4}, 10)).remove);
}

} // namespace
