/*
 * Checks the commit that adds or deletes variables by rewriting the answers file in a new record
 * layout. Tests fill doc.questionTemplate and the shared Pipeline() state, or set deletion marks,
 * then call AppendNewVariable or ApplyVariableChanges and read the new records back at the
 * questions' field offsets. The values come from prepared numbers, from a computation registered
 * for a kind, or from the score list. Pipeline(), PipelineServices(), the kind table and
 * ScoreList() live outside the tests, so what a test puts there can reach later calls.
 */
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

#include <filesystem>

using namespace quorin;
namespace layout = answer_layout;

namespace
{

// q1 single (1 byte), q2 int16 numeric (2 bytes): records of 16 + 3 bytes.
class PipelineTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 1, .name = "Q1", .categories = "a ; b ; c ;", .categoryCount = 3});
        AddQuestion({.type = 4, .name = "Q2", .numberKind = 1});
        Open();
        for (int i = 0; i < 3; i++)
        {
            // The fields are given without the record's own 16 bytes. Byte 0 is the code of Q1 (1,
            // 2, 3), and bytes 1 and 2 hold Q2 (100, 101, 102).
            std::vector<unsigned char> fields(3, 0);
            fields[0] = static_cast<unsigned char>(i + 1);
            layout::StoreInt16(fields.data() + 1, static_cast<std::int16_t>(100 + i));
            AppendObservation(fields);
        }
        PrepareObservations(doc);
    }
    void NumericTemplate(int numberKind, const char* name = "NEW")
    {
        auto fresh = InitQuestion();
        CopyQuestion(*fresh, doc.questionTemplate);
        doc.questionTemplate.Type = 4;
        doc.questionTemplate.TypeNombre = numberKind;
        doc.questionTemplate.Variable.Set(name);
        doc.questionTemplate.Libelle.Set(name);
    }
    // Appends the variable described by the template, with one prepared value for each observation
    // in file order. The result is the index of the new question, or -1 when the commit is
    // refused, so NumericTemplate has to be called before it.
    int AppendPrepared(std::vector<std::int32_t> values)
    {
        Pipeline().observationClassNumbers = std::move(values);
        Pipeline().combinationKind = ClassNumbersKind;
        Pipeline().nameGiven = true;
        return tools::AppendNewVariable(doc, ComputeWait);
    }
};

TEST_F(PipelineTest, PreparedValuesBecomeANewIntegerVariable)
{
    NumericTemplate(2);
    const std::string before = ReadFile(doc.answersFileName);
    ASSERT_EQ(AppendPrepared({5, 32767, 0}), 2);
    ASSERT_EQ(doc.QuestionCount(), 3);
    // The old record had 19 bytes. The new integer adds 4 at the end, which makes 23 and puts the
    // new field at byte 19.
    EXPECT_EQ(doc.recordSize, 16 + 1 + 2 + 4);
    EXPECT_EQ(ObservationCountOfFile(doc, doc.answersFileName), 3);
    const std::int32_t expected[] = {5, 32767, 0};
    for (int i = 0; i < 3; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        ASSERT_EQ(record.size(), 23u);
        EXPECT_EQ(std::vector<unsigned char>(record.begin(), record.begin() + 16), std::vector<unsigned char>(16, 0));
        // Finds the old fields of observation i: the file header, i records of 19 bytes, then the
        // 16 bytes that open the record. For i = 2 that is HeaderSize + 38 + 16.
        const std::size_t old = layout::HeaderSize + static_cast<std::size_t>(i) * 19 + 16;
        ASSERT_GE(before.size(), old + 3);
        EXPECT_EQ(std::string(record.begin() + 16, record.begin() + 19), before.substr(old, 3)) << "q1 and q2 kept";
        EXPECT_EQ(layout::LoadInt32(record.data() + 19), expected[i]);
    }
    EXPECT_EQ(doc.Runtime(2).pending, 0) << "marks cleared";
}

TEST_F(PipelineTest, EveryNumberKindStoresTheComputedValueInItsForm)
{
    struct Case
    {
        int numberKind;
        int width;
    };
    // The four variables pile up in the same survey, so the record grows from 19 to 21, 25, 29 and
    // 37 bytes. The place must therefore be read from Question(q) on each turn.
    for (const Case c : {Case{1, 2}, Case{2, 4}, Case{3, 4}, Case{4, 8}})
    {
        NumericTemplate(c.numberKind, ("N" + std::to_string(c.numberKind)).c_str());
        const int q = AppendPrepared({7, -3, 32767});
        ASSERT_GE(q, 0);
        EXPECT_EQ(doc.Question(q).fieldWidth, c.width);
        // The second record holds -3, a value that each of the four forms can store exactly and
        // that also proves the sign is kept.
        const std::vector<unsigned char> record = Record(1);
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(layout::LoadNumericField(record.data() + doc.Question(q).fieldOffset, c.numberKind), -3.0)
            << "kind " << c.numberKind;
    }
}

TEST_F(PipelineTest, AKindWithoutComputationLeavesTheVariableEmpty)
{
    NumericTemplate(4);
    Pipeline().combinationKind = 43; // a kind that nothing computes
    Pipeline().nameGiven = true;
    const int q = tools::AppendNewVariable(doc, ReformatWaitKind);
    ASSERT_EQ(q, 2);
    const std::vector<unsigned char> record = Record(0);
    ASSERT_FALSE(record.empty());
    // When no computation sets a number the field holds 32767, the value of a missing answer,
    // written here as a double.
    EXPECT_EQ(layout::LoadDouble(record.data() + doc.Question(q).fieldOffset), 32767.0);
}

// A computation reads its source where the old record holds it, also when
// a question before the source goes in the same commit.
TEST_F(PipelineTest, ComputationsReadTheirSourcesInTheOldLayout)
{
    // Q1 (1 byte) goes: Q2 starts the new record, its bytes lie after Q1's in the old one.
    PendingMark(doc, 0) |= MarkDeleted;
    NumericTemplate(4);
    // The entry is kept so that it can be put back after the commit. The table outlives this test,
    // and another test counts on kind 43 computing nothing.
    const KindComputation saved = KindEntry(43);
    RegisterKindComputation(43, [](SurveyDocument& d, const unsigned char* old) {
        // Index 0 already means Q2 here, since Q1 goes in this commit. Its old place is byte 17
        // (16 + the byte of Q1) while its new one is byte 16. Reading at the new offset would mix
        // Q1's code into the number, and a wrong width would store -1.
        const tools::OldFieldPlace place = tools::OldPlaceOf(d, 0);
        SetCurrentNumber(place.width == 2 ? layout::LoadInt16(old + place.offset) : -1);
    });
    Pipeline().combinationKind = 43;
    Pipeline().nameGiven = true;
    const int q = tools::AppendNewVariable(doc, ComputeWait);
    RegisterKindComputation(43, saved.compute, saved.text);
    // Deletion and append are one commit: Q2 moves down to index 0, and the new variable gets
    // index 1 rather than 2.
    ASSERT_EQ(q, 1);
    ASSERT_EQ(std::string(doc.Question(0).Variable.Get()), "Q2");
    for (int i = 0; i < 3; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        ASSERT_EQ(record.size(), static_cast<std::size_t>(doc.recordSize));
        EXPECT_EQ(layout::LoadInt16(record.data() + doc.Question(0).fieldOffset), 100 + i);
        EXPECT_EQ(layout::LoadDouble(record.data() + doc.Question(1).fieldOffset), 100.0 + i) << i;
    }
    // Outside a commit a question's place is where it lies now.
    EXPECT_EQ(tools::OldPlaceOf(doc, 1).offset, doc.Question(1).fieldOffset);
    // An index past the last question gives a place of width 0, which a computation can test
    // before it reads.
    EXPECT_EQ(tools::OldPlaceOf(doc, 5).width, 0);
}

TEST_F(PipelineTest, NotEnoughDiskChangesNothing)
{
    NumericTemplate(2);
    const std::string before = ReadFile(doc.answersFileName);
    // file + 3 x 12 + 50,000 is one byte more than what is free
    const long long need = static_cast<long long>(before.size()) + 3 * 12 + 50000;
    PipelineServices().freeSpace = [need](const std::string&) { return need - 1; };
    // The refusal comes before anything is written: one message, the index -1, and both the
    // questions and the file as they were.
    EXPECT_EQ(AppendPrepared({1, 2, 3}), -1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Il n'y a pas assez de place sur le disque pour effectuer l'op\xE9ration.");
    EXPECT_EQ(doc.QuestionCount(), 2);
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
    PipelineServices().freeSpace = [need](const std::string&) { return need; };
    EXPECT_EQ(AppendPrepared({1, 2, 3}), 2) << "exactly enough passes";
    // A negative free space means that it could not be read. The check then passes even for a
    // request of 2 to the power 40 bytes.
    PipelineServices().freeSpace = [](const std::string&) { return -1LL; };
    EXPECT_EQ(tools::CheckDiskSpace(doc, 1LL << 40, true, true), 1) << "an unreadable free space lets the check pass";
}

TEST_F(PipelineTest, OnlyTheCurrentStratumIsComputedWhenAsked)
{
    auto stratum = std::make_unique<FilterRecord>();
    doc.selection.strata.push_back(std::move(stratum));
    doc.selection.currentStratum = 1;
    // Observations 1 and 3 belong to the current stratum and observation 2 does not. After the
    // answer yes, the prepared 5 is left out and observation 2 gets 32767, so the column reads 4,
    // 32767, 6.
    doc.stratumMask = {1, 0, 1};
    NumericTemplate(2);
    prompts.answers = {true};
    ASSERT_EQ(AppendPrepared({4, 5, 6}), 2);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0], "Effectuer l'op\xE9ration sur la strate courante uniquement ?");
    const std::int32_t expected[] = {4, 32767, 6};
    for (int i = 0; i < 3; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(layout::LoadInt32(record.data() + 19), expected[i]) << i;
    }
    // A later reformatting is not restricted by that answer.
    NumericTemplate(2, "AUTRE");
    ASSERT_EQ(AppendPrepared({7, 8, 9}), 3);
    // No new values are prepared for this variable: 7, 8, 9 are still in observationClassNumbers
    // from the append before. Observation 2 lies outside the stratum and still has to receive its
    // 8, since the wait kind is that of a reformatting.
    Pipeline().combinationKind = ClassNumbersKind;
    Pipeline().nameGiven = true;
    NumericTemplate(2, "TROIS");
    ASSERT_EQ(tools::AppendNewVariable(doc, ReformatWaitKind), 4);
    const std::vector<unsigned char> middle = Record(1);
    ASSERT_FALSE(middle.empty());
    EXPECT_EQ(layout::LoadInt32(middle.data() + doc.Question(4).fieldOffset), 8);
}

TEST_F(PipelineTest, DeletingAVariableRemovesItsField)
{
    PendingMark(doc, 0) = MarkDeleted;
    ASSERT_TRUE(tools::ApplyVariableChanges(doc, ReformatWaitKind));
    ASSERT_EQ(doc.QuestionCount(), 1);
    EXPECT_STREQ(doc.Question(0).Variable.Get(), "Q2");
    // Without the byte of Q1 the record is 16 + 2 bytes, and Q2 moves from byte 17 to byte 16.
    EXPECT_EQ(doc.recordSize, 18);
    for (int i = 0; i < 3; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        ASSERT_EQ(record.size(), 18u);
        EXPECT_EQ(layout::LoadInt16(record.data() + 16), 100 + i);
    }
}

class EmptySurveyTest : public ToolsFixture
{
};

// With no records to rewrite, ApplyVariableChanges succeeds, clears the marks and leaves the
// questions in place. The mark has to be set again before RemoveDeletedVariables, which finds the
// questions to remove by their marks.
TEST_F(EmptySurveyTest, WithoutObservationsTheMarksAreOnlyCleared)
{
    AddQuestion({.type = 1, .name = "A"});
    Open();
    PendingMark(doc, 0) = MarkDeleted;
    ASSERT_TRUE(tools::ApplyVariableChanges(doc, ReformatWaitKind));
    EXPECT_EQ(doc.QuestionCount(), 1) << "the caller removes them itself";
    EXPECT_EQ(doc.Runtime(0).pending, 0);
    PendingMark(doc, 0) = MarkDeleted;
    tools::RemoveDeletedVariables(doc);
    EXPECT_EQ(doc.QuestionCount(), 0);
    EXPECT_TRUE(doc.modified);
}

} // namespace

namespace
{

TEST_F(PipelineTest, TheScoreAddsThePointsOfTheConditionsTheObservationMeets)
{
    // Q1 = 1 gives 10 points, Q1 = 2 or 3 gives 3, an entry without a question counts nothing.
    FilterCondition first;
    // In a score entry Operateur holds the points, and Modalites is indexed by the category code,
    // so index 1 stands for code 1.
    first.Operateur = 10;
    first.Variable = 0;
    first.Compris = 1;
    first.Modalites[1] = 1;
    FilterCondition second = first;
    second.Operateur = 3;
    // The copy brought code 1 along. If it were not cleared, the first observation would meet both
    // conditions and score 13 instead of 10.
    second.Modalites = {};
    second.Modalites[2] = second.Modalites[3] = 1;
    FilterCondition undefined = first;
    undefined.Variable = -1;
    ScoreList() = {first, second, undefined};
    NumericTemplate(2, "SCORE");
    Pipeline().combinationKind = ScoreKind;
    Pipeline().nameGiven = true;
    const int q = tools::AppendNewVariable(doc, ComputeWait);
    // Emptied before the assertions, because a failing ASSERT leaves the test at once and the list
    // would keep its entries for the tests that follow.
    ScoreList().clear();
    ASSERT_EQ(q, 2);
    const std::int32_t expected[] = {10, 3, 3};
    for (int i = 0; i < 3; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(layout::LoadInt32(record.data() + doc.Question(q).fieldOffset), expected[i]) << i;
    }
}

} // namespace

namespace
{

// The designer's references are brought up to date after every commit.
class CountingHooks : public DocumentHooks
{
public:
    void ClearEngineCounts() override {}
    void UpdateQuestionReferences() override { updates++; }
    void RefreshDesignerState() override {}
    void ReleaseSpreadsheetEntry() override {}
    void SaveSurvey() override { saves++; }
    bool IsQuestionLibraryOpen() override { return false; }
    // Counts the calls to UpdateQuestionReferences and, below, to SaveSurvey. The other hooks do
    // nothing, so only these two can be seen by the test.
    int updates = 0;
    int saves = 0;
};

TEST_F(PipelineTest, TheReferencesAreRemappedAfterTheCommitAndNothingIsSavedBeforeIt)
{
    CountingHooks hooks;
    // Declared after hooks, so it is destroyed first and the service does not outlast the object
    // it points to.
    ScopedService<DocumentHooks> installed(&hooks);
    // Building the survey may have set this flag. It is cleared so that the true expected at the
    // end can only come from the commit.
    doc.modified = false;
    PendingMark(doc, 0) = MarkDeleted;
    ASSERT_TRUE(tools::ApplyVariableChanges(doc, ReformatWaitKind));
    // Once for the questionnaire placed with the new records, once after the commit.
    EXPECT_EQ(hooks.updates, 2);
    EXPECT_EQ(hooks.saves, 0) << "saving is the caller's, once the files are rewritten";
    EXPECT_TRUE(doc.modified);
}

} // namespace
