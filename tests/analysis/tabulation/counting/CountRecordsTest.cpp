/*
 * Runs the real counting pass on small surveys and checks the counts, the selections that feed it
 * and the repair of codes out of range. A test declares its questions, opens the document, appends
 * answers and sets any weighting, cross pair or selection before asking for counts, because the
 * pass works from what is set at that moment. Filters are also evaluated on their own, giving the
 * list of observations they keep. The repair tests queue replies to the message boxes in advance,
 * then compare the answers file byte for byte with a copy taken before the pass.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/AnswerCodeRepair.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"

#include <fstream>
#include <numeric>
#include <iterator>

using namespace quorin;

namespace
{

// Reads in binary mode, so that two files compare equal only if every byte is the same. A file
// that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Small surveys counted by the real pass.
class CountRecordsTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        // Nothing may wait for a real window or user. The log is emptied so that a test sees just
        // the boxes it caused.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
    }
    void TearDown() override
    {
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(true);
        TabulationFixture::TearDown();
    }
    // Evaluates the filter into one mask entry per observation, keeps the numbers of those
    // selected in picked and returns how many there are.
    int Selected(FilterRecord& filter)
    {
        std::vector<std::int32_t> mask;
        EvaluateFilter(doc, filter, mask);
        std::vector<int> on;
        for (std::size_t i = 0; i < mask.size(); i++)
            if (mask[i])
                on.push_back(static_cast<int>(i));
        picked = on;
        return static_cast<int>(on.size());
    }

    // Observations kept by the last call of Selected, in ascending order and counted from 0.
    std::vector<int> picked;
};

TEST_F(CountRecordsTest, NumericClassesAndWeightedNonResponses)
{
    int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 6, .numberKind = 4});
    int m = AddQuestion({.type = 2, .name = "M", .categories = "a;b;c", .categoryCount = 3, .maxAnswers = 2});
    int w = AddQuestion({.type = 4, .name = "W", .categoryCount = 1, .numberKind = 4});
    Open();
    // Each entry is the upper bound of its class and is itself excluded: class 1 is below 10,
    // class 3 runs from 20 to under 30, and class 6 from 50 to under 60.
    for (int k = 1; k <= 5; k++)
        doc.Question(n).Classes[static_cast<std::size_t>(k)] = 10.0 * k;
    doc.Question(n).Classes[6] = 60.0;
    doc.Question(w).Classes[1] = 1.0;
    Append({Number(9.99), {1, 0}, Number(2.0)});
    Append({Number(20.0), {0, 0}, Number(2.5)});
    Append({Number(50.0), {2, 3}, Number(32767.0)});
    Append({Number(32767.0), {0, 0}, Number(3.0)});
    // The weight must be in place before the counts are made, since the weighted totals are built
    // in the same pass.
    doc.weightingOn = true;
    doc.weightQuestion = w;
    EnsureQuestionCounts();
    const QuestionAccumulator* numbers = QuestionCounts(n);
    ASSERT_NE(numbers, nullptr);
    ASSERT_GE(numbers->counts.size(), 7u);
    // Index 0 is the non-response. 9.99 falls in class 1, 20.0 in class 3 and 50.0 in class 6, as
    // a value equal to a bound goes to the class above.
    const std::uint32_t expected[7] = {1, 1, 0, 1, 0, 0, 1};
    for (int k = 0; k < 7; k++)
        EXPECT_EQ(numbers->counts[static_cast<std::size_t>(k)], expected[k]) << k;
    // For a number the non-response adds its weight: the fourth observation, without a value,
    // weighs 3.
    EXPECT_DOUBLE_EQ(numbers->stats[5], 3.0);
    // The missing weight counts the observation with no weight.
    EXPECT_EQ(numbers->counts[6], 1u);
    EXPECT_DOUBLE_EQ(numbers->weightedCounts[6], 0.0);
    const QuestionAccumulator* multiple = QuestionCounts(m);
    ASSERT_NE(multiple, nullptr);
    // Two observations without a choice: one each, whatever their weight.
    EXPECT_DOUBLE_EQ(multiple->stats[5], 2.0);
    EXPECT_EQ(multiple->counts[0], 2u);
    // Here the weights do count: 2.5 and 3.0 for the two observations that chose nothing.
    EXPECT_DOUBLE_EQ(multiple->weightedCounts[0], 5.5);
}

TEST_F(CountRecordsTest, CrossCellOfARowAndColumnCode)
{
    int row = AddQuestion({.type = 1, .name = "R", .categories = "a;b", .categoryCount = 2});
    int column = AddQuestion({.type = 1, .name = "C", .categories = "x;y;z", .categoryCount = 3});
    Open();
    Append({{2}, {1}});
    Append({{2}, {1}});
    Append({{1}, {3}});
    // The pair has to be requested before the counting, which is what fills the cross record.
    ASSERT_EQ(ProgramCrossPair(row, column), 0);
    EnsureQuestionCounts();
    const QuestionAccumulator* cross = FindCrossRecord(row, column);
    ASSERT_NE(cross, nullptr);
    // Both questions get an extra place for non-responses, so the record has (2 + 1) * (3 + 1) =
    // 12 cells.
    ASSERT_EQ(cross->counts.size(), 12u);
    // A cell is found at row * 4 + column, so row 2 and column 1 give 9.
    EXPECT_EQ(cross->counts[9], 2u);
    EXPECT_EQ(cross->counts[4 * 1 + 3], 1u);
    // The total equals the three observations, so no other cell was touched.
    EXPECT_EQ(std::accumulate(cross->counts.begin(), cross->counts.end(), 0u), 3u);
}

TEST_F(CountRecordsTest, ConditionsFoldLeftToRightAndIntervalsExcludeTheirTop)
{
    int a = AddQuestion({.type = 1, .name = "A", .categories = "x;y", .categoryCount = 2});
    int b = AddQuestion({.type = 1, .name = "B", .categories = "x;y", .categoryCount = 2});
    int c = AddQuestion({.type = 1, .name = "C", .categories = "x;y", .categoryCount = 2});
    int v = AddQuestion({.type = 4, .name = "V", .categoryCount = 1, .numberKind = 4});
    Open();
    // Every combination of A, B and C (1 true, 2 false), observation 4a + 2b + c.
    const double values[8] = {5.0, 14.99, 15.0, 32767.0, 4.99, 10.0, 100.0, 32767.0};
    for (int o = 0; o < 8; o++)
        Append({{static_cast<unsigned char>(o & 4 ? 2 : 1)}, {static_cast<unsigned char>(o & 2 ? 2 : 1)},
                {static_cast<unsigned char>(o & 1 ? 2 : 1)}, Number(values[o])});
    // Needed before a filter is evaluated on answers that have just been appended.
    PrepareObservations(doc);
    FilterRecord fold;
    // The first argument links a condition to the result so far: -1 for the first one, 1 for or, 0
    // for and. This reads (A or B) and C and keeps 0, 2 and 4. Grouped as A or (B and C), it would
    // also keep 1 and 3.
    fold.conditions = {ConditionOn(-1, a), ConditionOn(1, b), ConditionOn(0, c)};
    for (FilterCondition& condition : fold.conditions)
        condition.Modalites[1] = 1;
    Selected(fold);
    std::vector<int> expected;
    for (int o = 0; o < 8; o++)
        if (((o & 4) == 0 || (o & 2) == 0) && (o & 1) == 0)
            expected.push_back(o);
    EXPECT_EQ(picked, expected);

    FilterRecord interval;
    interval.conditions = {ConditionOn(-1, v)};
    // The lower bound belongs to the interval and the upper one does not: 5.0, 14.99 and 10.0 are
    // kept, 15.0 and 4.99 are not, nor are missing values.
    interval.conditions[0].BorneInf = 5.0;
    interval.conditions[0].BorneSup = 15.0;
    Selected(interval);
    EXPECT_EQ(picked, (std::vector<int>{0, 1, 5}));
    // This setting selects the observations without a value, whatever bounds are still set.
    interval.conditions[0].Numerique = 2;
    Selected(interval);
    EXPECT_EQ(picked, (std::vector<int>{3, 7}));

    // A filter without conditions keeps everything, and so does one whose condition names no
    // question.
    FilterRecord empty;
    EXPECT_EQ(Selected(empty), 8);
    FilterRecord blank;
    blank.conditions = {ConditionOn(-1, -1)};
    EXPECT_EQ(Selected(blank), 8);
}

// 60 of 100 observations in the stratum, 40 of them kept by the filter.
TEST_F(CountRecordsTest, SelectedCountUnderAStratumAndAFilter)
{
    int s = AddQuestion({.type = 1, .name = "S", .categories = "in;out", .categoryCount = 2});
    int f = AddQuestion({.type = 1, .name = "F", .categories = "keep;drop", .categoryCount = 2});
    int q = AddQuestion({.type = 2, .name = "Q", .categories = "a;b", .categoryCount = 2, .maxAnswers = 2});
    Open();
    for (int o = 0; o < 100; o++)
    {
        const bool inStratum = o < 60;
        // Outside the stratum the filter keeps another 20, the even ones from 60 on. The filter
        // alone would give 60 and so would the stratum alone, so 40 can only come from both
        // together.
        const bool kept = inStratum ? o < 40 : o % 2 == 0;
        Append({{static_cast<unsigned char>(inStratum ? 1 : 2)}, {static_cast<unsigned char>(kept ? 1 : 2)},
                {static_cast<unsigned char>(o % 2 + 1), 0}});
    }
    PrepareObservations(doc);
    auto filter = std::make_unique<FilterRecord>();
    filter->conditions = {ConditionOn(-1, f)};
    filter->conditions[0].Modalites[1] = 1;
    doc.selection.activeFilter = std::move(filter);
    doc.selection.filterActive = true;
    // The filter's membership is computed first, because the stratum's count below already takes
    // it into account.
    ComputeFilterMembership(doc);
    auto stratum = std::make_unique<FilterRecord>();
    stratum->conditions = {ConditionOn(-1, s)};
    stratum->conditions[0].Modalites[1] = 1;
    doc.selection.strata.push_back(std::move(stratum));
    doc.selection.currentStratum = 1;
    EXPECT_EQ(ComputeStratumMembership(doc), 40);
    EXPECT_EQ(doc.selection.selectedCount, 40);
    // Marks the counts as out of date, so that opening the table counts again under the new
    // selection.
    doc.selection.countsValid = false;
    ResultTable& t = OpenFlat(q);
    ASSERT_GE(t.RowCount, 1);
    // The last row is the total, and it must show the selected observations rather than all 100.
    EXPECT_EQ(t.RowLabels[static_cast<std::size_t>(t.RowCount)], "TOTAL OBS.");
    EXPECT_EQ(FormatResultCell(t.RowCount, 1), "40");
}

// Adds a survey of two observations, one with a valid code and one with 9 where the question has
// two categories, and keeps the bytes of the answers file as they were before any counting.
class AnswersRepairTest : public CountRecordsTest
{
protected:
    void SetUp() override
    {
        CountRecordsTest::SetUp();
        AddQuestion({.type = 1, .name = "A", .categories = "a;b", .categoryCount = 2});
        Open();
        Append({{1}});
        Append({{9}});
        before = FileBytes(doc.answersFileName);
        // An empty copy would make the later comparisons meaningless, for instance if the file
        // could not be read.
        ASSERT_FALSE(before.empty());
    }
    // Texts of the message boxes shown so far, oldest first.
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> asked;
        for (const platform::MessageBoxRecord& r : platform::GetMessageBoxLog())
            asked.push_back(Utf8(r.text));
        return asked;
    }

    std::string before;
};

TEST_F(AnswersRepairTest, AnsweredNoTheFileStaysAsItWas)
{
    // The reply is queued before the counting, since the box is raised and answered inside
    // CountAnswers.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    // A refusal does not stop the count: the result is still 1, with no code repaired and no
    // backup written.
    ASSERT_EQ(CountAnswers(), 1);
    const std::vector<std::string> asked = Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Des codes hors limites ont été trouvés. Corriger le fichier des réponses ?");
    EXPECT_EQ(FileBytes(doc.answersFileName), before);
    EXPECT_FALSE(PathExists(doc.answersFileName + ".bak"));
    EXPECT_EQ(Counts().repairedCodes, 0);
}

TEST_F(AnswersRepairTest, AnsweredYesTheOldFileIsKept)
{
    platform::QueueMessageBoxAnswer(platform::IDYES);
    ASSERT_EQ(CountAnswers(), 1);
    EXPECT_EQ(Counts().repairedCodes, 1);
    // The backup holds the bytes from before the repair, while the answers file itself has
    // changed.
    EXPECT_EQ(FileBytes(doc.answersFileName + ".bak"), before);
    EXPECT_NE(FileBytes(doc.answersFileName), before);
}

TEST_F(AnswersRepairTest, DebugModeAsksEvenWhenSilent)
{
    Messages().debugMode = true;
    SilentMode() = true;
    // The code question of the debug pass, then the repair question.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    platform::QueueMessageBoxAnswer(platform::IDNO);
    const int ran = CountAnswers();
    // Both switches are shared and are put back before the first ASSERT, which would leave the
    // function on failure and keep them on for later tests.
    Messages().debugMode = false;
    SilentMode() = false;
    ASSERT_EQ(ran, 1);
    const std::vector<std::string> asked = Asked();
    ASSERT_FALSE(asked.empty());
    // The repair question comes last, after the one from the debug pass, so only the end of the
    // list is compared.
    EXPECT_EQ(asked.back(), "Des codes hors limites ont été trouvés. Corriger le fichier des réponses ?");
    EXPECT_EQ(FileBytes(doc.answersFileName), before);
}
