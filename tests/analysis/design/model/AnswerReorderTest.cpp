#include "analysis/design/model/StructuralEdits.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/MessageBox.h"
#include "survey/AnswerRecordLayout.h"
#include "tests/analysis/design/DesignTestSupport.h"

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
