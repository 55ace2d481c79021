#include "analysis/design/model/AnswerReorder.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/MessageBox.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/design/DesignTestSupport.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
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

// A survey written straight to its files, large enough for a rewrite to be
// caught half way by a kill.
class KilledReorderTest : public DesignFixture
{
protected:
    static constexpr int Count = 60000;

    void SetUp() override
    {
        DesignFixture::SetUp();
        AddQuestion({.type = 1, .name = "C", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 4, .numberKind = 2, .name = "N"});
        AddQuestion({.type = 6, .name = "T1"});
        AddQuestion({.type = 6, .name = "T2"});
        Open();
        oldSignature = doc.signature;
        std::string answers(320, '\0');
        answer_layout::FillAnswersHeader(reinterpret_cast<unsigned char*>(answers.data()), doc.signature, Count,
                                         doc.version);
        std::string texts;
        std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize), 0);
        for (int i = 0; i < Count; i++)
        {
            record[static_cast<std::size_t>(doc.Question(0).fieldOffset)] = static_cast<unsigned char>(i % 3 + 1);
            answer_layout::StoreInt32(record.data() + doc.Question(1).fieldOffset, i);
            answers.append(reinterpret_cast<const char*>(record.data()), record.size());
            texts += "a" + std::to_string(i) + "|b" + std::to_string(i) + "*";
        }
        WriteFile(doc.answersFileName, answers);
        WriteFile(doc.openAnswersFileName, texts);
        (void)CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
        ASSERT_EQ(doc.observationCount, Count);
        RebuildRowOrder(doc);
    }
    // The pair on disk is the old one or the new one, whole: each record's
    // fields and texts where its header's order puts them.
    void ExpectAWholePair()
    {
        const std::string answers = ReadFile(doc.answersFileName);
        const std::string texts = ReadFile(doc.openAnswersFileName);
        ASSERT_EQ(answers.size(), 320u + static_cast<std::size_t>(Count) * static_cast<std::size_t>(doc.recordSize));
        const bool moved = answers.compare(0, oldSignature.size(), oldSignature) != 0;
        // Old layout: C at 16, N at 17; new layout (T2 first): T2, C, N, T1, the texts' fields of 10 bytes.
        const std::size_t closedAt = moved ? 16 + 10 : 16;
        for (int i = 0; i < Count; i += 997)
        {
            const unsigned char* record =
                reinterpret_cast<const unsigned char*>(answers.data()) + 320 + static_cast<std::size_t>(i) * doc.recordSize;
            ASSERT_EQ(record[closedAt], i % 3 + 1) << i;
            ASSERT_EQ(answer_layout::LoadInt32(record + closedAt + 1), i) << i;
        }
        const std::string first = moved ? "b0|a0*" : "a0|b0*";
        EXPECT_EQ(texts.compare(0, first.size(), first), 0) << "the texts go with the answers";
    }

    std::string oldSignature;
};

TEST_F(KilledReorderTest, AReorderKilledAnywhereLeavesTheOldOrTheNewPair)
{
    for (const int wait : {0, 2, 8, 30, 120})
    {
        SCOPED_TRACE(wait);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(ready[0]);
            Select({3});
            (void)!write(ready[1], "x", 1);
            MoveSelectedRows(doc, MoveToTop, false);
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ExpectAWholePair();
    }
}

} // namespace
