/*
 * Checks that moving questions in a survey with answers keeps the questionnaire, the fixed-size
 * answer records and the open texts in the same order. The first fixture appends observations
 * through the document and covers a plain move, a failed replacement, refused orders and the
 * confirmation. The second writes its files directly, lets a forked child make the move and die at
 * a chosen step, and has the parent load what is left on disk. Both derive the answers from the
 * observation number, so a field or text in the wrong place shows.
 */
#include "analysis/design/model/AnswerReorder.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/MessageBox.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswerSet.h"
#include "tests/analysis/design/DesignTestSupport.h"

#include <algorithm>
#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorin;

namespace
{

constexpr int Observations = 20;

// Observation i holds i % 3 + 1 for C, i * 7 - 30 for N and the texts un i and deux i, so
// observation 4 has 2, -2, un 4 and deux 4.
class AnswerReorderTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        RegisterQuorinBundle();
        AddQuestion({.type = 1, .name = "C", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 4, .numberKind = 2, .name = "N"});
        AddQuestion({.type = 6, .name = "T1"});
        AddQuestion({.type = 6, .name = "T2"});
        Open();
        ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc)); // a reorder saves it with the answers
        for (int i = 0; i < Observations; i++)
        {
            // The vector leaves out the first 16 bytes of the record, so field offsets, which
            // count from the start of the record, are lowered by 16.
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            fields[static_cast<std::size_t>(doc.Question(0).fieldOffset - 16)] = static_cast<unsigned char>(i % 3 + 1);
            answer_layout::StoreInt32(fields.data() + doc.Question(1).fieldOffset - 16, i * 7 - 30);
            AppendObservation(fields, "un " + std::to_string(i) + "|deux " + std::to_string(i) + "*");
        }
        ASSERT_EQ(doc.observationCount, Observations);
        RebuildRowOrder(doc);
    }
    // The value comes from doc.currentRecord at the offset question q has now, so after a move q
    // must be the new number. Type 4 is read as a 32-bit integer and other types as one byte,
    // which suits C and N but not the texts.
    int Field(int q, int i)
    {
        EXPECT_TRUE(ReadObservation(doc, i));
        const unsigned char* at = doc.currentRecord.data() + doc.Question(q).fieldOffset;
        return doc.Question(q).Type == 4 ? answer_layout::LoadInt32(at) : *at;
    }
};

// C and N become questions 1 and 2, and the texts swap with their questions: un 4|deux 4* has to
// read deux 4|un 4*.
TEST_F(AnswerReorderTest, MovingATextQuestionFirstKeepsEveryAnswerOfEveryObservation)
{
    Select({3});
    MoveSelectedRows(doc, MoveToTop, false);
    ASSERT_EQ(Names(), (std::vector<std::string>{"T2", "C", "N", "T1"}));
    ASSERT_EQ(doc.observationCount, Observations);
    for (int i = 0; i < Observations; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Field(1, i), i % 3 + 1);
        EXPECT_EQ(Field(2, i), i * 7 - 30);
        EXPECT_EQ(doc.currentTexts, "deux " + std::to_string(i) + "|un " + std::to_string(i) + "*");
    }
    const std::string header = ReadFile(doc.answersFileName).substr(0, 320);
    EXPECT_EQ(header.substr(0, doc.signature.size()), doc.signature) << "the header is the new order's";
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
}

TEST_F(AnswerReorderTest, AFailedRewriteLeavesTheFilesAndTheQuestionsAsTheyWere)
{
    const std::string answers = ReadFile(doc.answersFileName);
    const std::string texts = ReadFile(doc.openAnswersFileName);
    // Returning false makes the replacement fail; the check is removed again after the move.
    doc.replacementCheck = [] { return false; };
    Select({3});
    MoveSelectedRows(doc, MoveToTop, false);
    doc.replacementCheck = nullptr;
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "N", "T1", "T2"}));
    EXPECT_EQ(ReadFile(doc.answersFileName), answers);
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), texts);
    ASSERT_FALSE(platform::GetMessageBoxLog().empty());
    EXPECT_EQ(platform::GetMessageBoxLog().back().text,
              TranslateScreenText(FrenchText("Impossible de réorganiser les fichiers de réponses."), 32000));
    // N is still question 1 and reads 4 * 7 - 30 = -2, so the offsets in memory still fit the
    // file.
    EXPECT_EQ(Field(1, 4), 4 * 7 - 30);
}

TEST_F(AnswerReorderTest, ALayoutThatDoesNotFitTheRecordsIsRefused)
{
    const std::string answers = ReadFile(doc.answersFileName);
    AppendQuestionCopy(doc, 3); // a question without a field in the file
    // This order names all five questions, but the last has no stored field to move; the next
    // order is too short for five.
    EXPECT_FALSE(ReorderAnswerFiles(doc, {4, 0, 1, 2, 3}));
    EXPECT_FALSE(ReorderAnswerFiles(doc, {0, 1, 2})) << "not every question";
    EXPECT_EQ(ReadFile(doc.answersFileName), answers);
}

TEST_F(AnswerReorderTest, WithAnswersTheMoveIsAskedFirst)
{
    // With true as the last argument the move asks first, so an answer is queued before each call.
    // No keeps the order; yes makes C question 3, where observation 5 still reads 5 % 3 + 1 = 3.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    Select({0});
    MoveSelectedRows(doc, MoveToEnd, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "N", "T1", "T2"}));
    platform::QueueMessageBoxAnswer(platform::IDYES);
    Select({0});
    MoveSelectedRows(doc, MoveToEnd, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"N", "T1", "T2", "C"}));
    EXPECT_EQ(Field(3, 5), 5 % 3 + 1);
}

} // namespace

namespace
{

// A survey written straight to its files, reordered in a child process that
// is killed at a chosen step of the set's replacement (the questionnaire and
// both answer files); the survey is then opened again from the files the
// kill left, through the program's own opening.
class KilledReorderTest : public DesignFixture
{
protected:
    static constexpr int Count = 3000;

    void SetUp() override
    {
        DesignFixture::SetUp();
        AddQuestion({.type = 1, .name = "C", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 4, .numberKind = 2, .name = "N"});
        AddQuestion({.type = 6, .name = "T1"});
        AddQuestion({.type = 6, .name = "T2"});
        Open();
        ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
        oldQuestionnaire = ReadFile(doc.surveyFileName);
        // The answers file is built in memory: a 320-byte header with the signature and the count,
        // then the records one after another. Here the record is whole, so field offsets are used
        // as they are.
        oldAnswers.assign(320, '\0');
        answer_layout::FillAnswersHeader(reinterpret_cast<unsigned char*>(oldAnswers.data()), doc.signature, Count,
                                         doc.version);
        std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize), 0);
        for (int i = 0; i < Count; i++)
        {
            record[static_cast<std::size_t>(doc.Question(0).fieldOffset)] = static_cast<unsigned char>(i % 3 + 1);
            answer_layout::StoreInt32(record.data() + doc.Question(1).fieldOffset, i);
            oldAnswers.append(reinterpret_cast<const char*>(record.data()), record.size());
            oldTexts += "a" + std::to_string(i) + "|b" + std::to_string(i) + "*";
        }
        PutOldSetBack();
    }
    // Writes the three old files and brings the document back in step with them, since the child
    // of the case before may have changed them. The parent's own questions stay in the old order,
    // because the move runs in the child's copy of memory.
    void PutOldSetBack()
    {
        WriteFile(doc.surveyFileName, oldQuestionnaire);
        WriteFile(doc.answersFileName, oldAnswers);
        WriteFile(doc.openAnswersFileName, oldTexts);
        (void)CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
        ASSERT_EQ(doc.observationCount, Count);
        RebuildRowOrder(doc);
    }
    // T2 moved before the row target in a child that dies at the step (or ends, for none).
    void ReorderKilledAt(int target, std::optional<answer_set::Step> stop)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // SIGKILL cannot be caught, so no destructor or cleanup runs and the files stay as
            // they were at that step. The hook is set after the fork and so exists in the child
            // only.
            answer_set::SetStepHook([stop](answer_set::Step step) {
                if (stop && step == *stop)
                    raise(SIGKILL);
            });
            Select({3});
            MoveSelectedRows(doc, target, false);
            // _exit ends the child without exit handlers and without going on to the remaining
            // tests. Code 2 tells the parent that the document was left unsaved.
            _exit(doc.modified ? 2 : 0); // a move with answers saves the survey
        }
        int status = 0;
        // The files may be read only once the child is gone. A child that ends by itself although
        // a step was given fails the check below, as it never got to that step.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (stop)
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child reached the step";
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The survey opened again is the version of that order, whole: every
    // observation's fields and texts where that order puts them.
    void ExpectWholeVersion(const std::vector<std::string>& expected)
    {
        // A fresh document is loaded from disk, so nothing the parent holds in memory can hide a
        // bad file.
        SurveyDocument reopened;
        ASSERT_EQ(LoadSurvey(reopened, doc.surveyFileName), 1);
        std::vector<std::string> order;
        for (int q = 0; q < reopened.QuestionCount(); q++)
            order.emplace_back(reopened.Question(q).Variable.Get());
        ASSERT_EQ(order, expected);
        ASSERT_EQ(reopened.observationCount, Count);
        const auto place = [&order](const char* name) {
            return static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin());
        };
        // Reads 31 observations, from 0 to 2910. As 97 leaves 1 when divided by 3, the samples run
        // through the three codes of C in turn.
        for (int i = 0; i < Count; i += 97)
        {
            ASSERT_TRUE(ReadObservation(reopened, i)) << i;
            const unsigned char* record = reopened.currentRecord.data();
            ASSERT_EQ(record[reopened.Question(place("C")).fieldOffset], i % 3 + 1) << i;
            ASSERT_EQ(answer_layout::LoadInt32(record + reopened.Question(place("N")).fieldOffset), i) << i;
            const std::string n = std::to_string(i);
            const bool firstText = place("T1") < place("T2");
            ASSERT_EQ(reopened.currentTexts, firstText ? "a" + n + "|b" + n + "*" : "b" + n + "|a" + n + "*") << i;
        }
        for (const std::string& path : {doc.surveyFileName, doc.answersFileName, doc.openAnswersFileName})
            EXPECT_FALSE(PathExists(path + ".old")) << path << ": nothing kept once the set is settled";
    }

    std::string oldQuestionnaire;
    std::string oldAnswers;
    std::string oldTexts;
};

struct KillCase
{
    std::optional<answer_set::Step> stop;
    bool moved;
    bool takenBack;
};

// T2 moved first changes the answers file's layout; T2 moved before T1 keeps
// it, and its signature, whole: only the order of the texts and of the
// questions tells the versions apart.
struct KilledMove
{
    int target;
    std::vector<std::string> order;
};

// The new order is expected only once the answers file, the last of the three, is in place; a kill
// before that has to open as the old order.
TEST_F(KilledReorderTest, AReorderKilledAtAnyStepOpensAsTheOldOrTheNewSurvey)
{
    using answer_set::Step;
    const std::vector<std::string> before{"C", "N", "T1", "T2"};
    const KilledMove moves[] = {
        {MoveToTop, {"T2", "C", "N", "T1"}},
        {2, {"C", "N", "T2", "T1"}},
    };
    const KillCase cases[] = {
        {Step::QuestionnaireKept, false, false},  // nothing replaced yet
        {Step::QuestionnairePlaced, false, true}, // the new questionnaire over the answers before
        {Step::KeptAside, false, true},           // the same, the open answers kept too
        {Step::OpenAnswersPlaced, false, true},   // new questionnaire and texts, answers before
        {Step::AnswersPlaced, true, false},       // the whole new set, the kept files not yet dropped
        {std::nullopt, true, false},
    };
    for (const KilledMove& move : moves)
        for (const KillCase& c : cases)
        {
            // The trace joins the first and third names of the new order with the step: T2N for
            // the move to the top, CT2 for the move before T1.
            SCOPED_TRACE(move.order[0] + move.order[2] + " " + std::to_string(c.stop ? static_cast<int>(*c.stop) : 0));
            PutOldSetBack();
            messages.shown.clear();
            ReorderKilledAt(move.target, c.stop);
            ExpectWholeVersion(c.moved ? move.order : before);
            // The message is due only when the kill fell between the first and the last
            // replacement. Before or after that the files match each other and the survey opens in
            // silence.
            const std::vector<std::string> expected =
                c.takenBack ? std::vector<std::string>{"Les fichiers des r\xE9ponses de \"" + doc.surveyFileName +
                                                       "\" venaient de deux enregistrements : celui d'avant, "
                                                       "complet, a \xE9t\xE9 repris."}
                            : std::vector<std::string>{};
            EXPECT_EQ(messages.shown, expected);
        }
}

} // namespace
