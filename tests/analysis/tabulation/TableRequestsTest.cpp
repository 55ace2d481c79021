/*
 * Checks the list of requested tables: a repeated request becomes current again instead of being
 * added, and a full list gives up its last entry to a new one. The request list and the
 * characteristics setup are shared by the whole program, so the fixture resets them around the
 * tests.
 */
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/TableRequests.h"
#include "core/Service.h"

#include <gtest/gtest.h>

using namespace quorin;

namespace
{

class CountingRequestListener : public TableRequestListener
{
public:
    void TableRequestsChanged() override { calls++; }
    int calls = 0;
};

class TableRequestsTest : public ::testing::Test
{
protected:
    void SetUp() override { TableRequests() = TableRequestList{}; }
    void TearDown() override
    {
        TableRequests() = TableRequestList{};
        Characteristics() = CharacteristicsSetup{};
    }
};

} // namespace

TEST_F(TableRequestsTest, AnIdenticalRequestBecomesCurrentAndAFullListReplacesItsLast)
{
    CountingRequestListener listener;
    ScopedService<TableRequestListener> installed(&listener);
    // The returned number is the request's index in the list.
    EXPECT_EQ(RecordTableRequest({2, {0, 1}}), 0);
    EXPECT_EQ(RecordTableRequest({2, {1, 0}}), 1) << "the order of the questions counts";
    EXPECT_EQ(RecordTableRequest({1, {0}}), 2);
    EXPECT_EQ(RecordTableRequest({2, {0, 1}}), 0);
    EXPECT_EQ(TableRequests().entries.size(), 3u);
    EXPECT_EQ(TableRequests().current, 0);
    // The repeated request added no entry but still notified the listener, hence four calls for
    // three entries.
    EXPECT_EQ(listener.calls, 4);

    // Each question number from 100 on is new, so every call adds an entry until the list is full.
    for (int q = 0; static_cast<int>(TableRequests().entries.size()) < MaximumTableRequests; q++)
        (void)RecordTableRequest({1, {100 + q}});
    EXPECT_EQ(RecordTableRequest({1, {7}}), MaximumTableRequests - 1);
    EXPECT_EQ(TableRequests().entries.size(), static_cast<std::size_t>(MaximumTableRequests));
    ASSERT_FALSE(TableRequests().entries.empty());
    EXPECT_EQ(TableRequests().entries.back(), (TableRequest{1, {7}}));
}

TEST_F(TableRequestsTest, ACharacteristicsRequestHoldsTheRowQuestionAndTheCriteria)
{
    Characteristics().RowQuestion = 4;
    Characteristics().Criteria = {2, 9};
    // Given only the kind, the request takes its questions from the setup: row question 4, then
    // criteria 2 and 9, giving 4, 2, 9.
    EXPECT_EQ(RecordTableRequest(7), 0);
    EXPECT_EQ(TableRequests().entries[0], (TableRequest{7, {4, 2, 9}}));
    Characteristics().Criteria = {9, 2};
    EXPECT_EQ(RecordTableRequest(7), 1) << "exchanged criteria make another table";
    Characteristics().Criteria = {2, 9};
    EXPECT_EQ(RecordTableRequest(7), 0);
}
