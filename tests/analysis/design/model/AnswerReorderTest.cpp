#include "analysis/design/model/AnswerReorder.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/MessageBox.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswerSet.h"
#include "tests/analysis/design/DesignTestSupport.h"

#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorin;

namespace
{

constexpr int Observations = 20;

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
        for (int i = 0; i < Observations; i++)
        {
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            fields[static_cast<std::size_t>(doc.Question(0).fieldOffset - 16)] = static_cast<unsigned char>(i % 3 + 1);
            answer_layout::StoreInt32(fields.data() + doc.Question(1).fieldOffset - 16, i * 7 - 30);
            AppendObservation(fields, "un " + std::to_string(i) + "|deux " + std::to_string(i) + "*");
        }
        ASSERT_EQ(doc.observationCount, Observations);
        RebuildRowOrder(doc);
    }
    int Field(int q, int i)
    {
        EXPECT_TRUE(ReadObservation(doc, i));
        const unsigned char* at = doc.currentRecord.data() + doc.Question(q).fieldOffset;
        return doc.Question(q).Type == 4 ? answer_layout::LoadInt32(at) : *at;
    }
};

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
    EXPECT_EQ(Field(1, 4), 4 * 7 - 30);
}

TEST_F(AnswerReorderTest, ALayoutThatDoesNotFitTheRecordsIsRefused)
{
    const std::string answers = ReadFile(doc.answersFileName);
    AppendQuestionCopy(doc, 3); // a question without a field in the file
    EXPECT_FALSE(ReorderAnswerFiles(doc, {4, 0, 1, 2, 3}));
    EXPECT_FALSE(ReorderAnswerFiles(doc, {0, 1, 2})) << "not every question";
    EXPECT_EQ(ReadFile(doc.answersFileName), answers);
}

TEST_F(AnswerReorderTest, WithAnswersTheMoveIsAskedFirst)
{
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
// is killed at a chosen step of the files' replacement; the survey is then
// opened again from what the kill left.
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
        oldSignature = doc.signature;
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
    void PutOldSetBack()
    {
        WriteFile(doc.answersFileName, oldAnswers);
        WriteFile(doc.openAnswersFileName, oldTexts);
        (void)CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
        ASSERT_EQ(doc.observationCount, Count);
        RebuildRowOrder(doc);
    }
    // T2 moved first in a child that dies at the step (or ends, for none).
    void ReorderKilledAt(std::optional<answer_set::Step> stop)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            answer_set::SetStepHook([stop](answer_set::Step step) {
                if (stop && step == *stop)
                    raise(SIGKILL);
            });
            Select({3});
            MoveSelectedRows(doc, MoveToTop, false);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (stop)
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child reached the step";
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The pair on disk is the expected one, whole: each record's fields and
    // texts where its header's order puts them.
    void ExpectWholePair(bool moved)
    {
        const std::string answers = ReadFile(doc.answersFileName);
        const std::string texts = ReadFile(doc.openAnswersFileName);
        ASSERT_EQ(answers.size(), 320u + static_cast<std::size_t>(Count) * static_cast<std::size_t>(doc.recordSize));
        EXPECT_EQ(answers.compare(0, oldSignature.size(), oldSignature) != 0, moved) << "the header's order";
        // Old layout: C at 16, N at 17; new layout (T2 first): T2, C, N, T1, the texts' fields of 10 bytes.
        const std::size_t closedAt = moved ? 16 + 10 : 16;
        for (int i = 0; i < Count; i += 97)
        {
            const unsigned char* record =
                reinterpret_cast<const unsigned char*>(answers.data()) + 320 + static_cast<std::size_t>(i) * doc.recordSize;
            ASSERT_EQ(record[closedAt], i % 3 + 1) << i;
            ASSERT_EQ(answer_layout::LoadInt32(record + closedAt + 1), i) << i;
        }
        std::string expected;
        for (int i = 0; i < Count; i++)
            expected += moved ? "b" + std::to_string(i) + "|a" + std::to_string(i) + "*"
                              : "a" + std::to_string(i) + "|b" + std::to_string(i) + "*";
        EXPECT_TRUE(texts == expected) << "the texts go with the answers";
        EXPECT_FALSE(PathExists(doc.openAnswersFileName + ".old")) << "nothing kept once the set is settled";
    }

    std::string oldSignature;
    std::string oldAnswers;
    std::string oldTexts;
};

struct KillCase
{
    std::optional<answer_set::Step> stop;
    bool moved;
    bool takenBack;
};

TEST_F(KilledReorderTest, AReorderKilledAtAnyStepOpensAsTheOldOrTheNewSurvey)
{
    const KillCase cases[] = {
        {answer_set::Step::KeptAside, false, false},
        {answer_set::Step::OpenAnswersPlaced, false, true},
        {answer_set::Step::AnswersPlaced, true, false},
        {std::nullopt, true, false},
    };
    for (const KillCase& c : cases)
    {
        SCOPED_TRACE(c.stop ? static_cast<int>(*c.stop) : 0);
        PutOldSetBack();
        messages.shown.clear();
        ReorderKilledAt(c.stop);
        // Opened again: the questionnaire on disk is still the old one.
        (void)CheckAnswersFile(doc, 0);
        ExpectWholePair(c.moved);
        if (c.takenBack)
        {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown.front(), "Les fichiers des r\xE9ponses de \"" + doc.surveyFileName +
                                                  "\" venaient de deux enregistrements : celui d'avant, complet, a "
                                                  "\xE9t\xE9 repris.");
        }
        else
            EXPECT_TRUE(messages.shown.empty());
    }
}

} // namespace
