/*
 * Checks that an edit of a question's categories is carried over to the answers already stored.
 * OpenCategoryLines loads the question into the shared CategoryEditing() state, the line functions
 * or the test change that state, and ApplyCategoryEdit writes it to the questionnaire and the
 * answers file. Each test must therefore open the lines before it touches them. A numeric question
 * behind the edited one shows whether its neighbour survives when the field changes width.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/tools/categories/CategoryEditor.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

class CategoryEditorTest : public ToolsFixture
{
protected:
    // A closed question of the type and positions, then a numeric one after it.
    void Survey(int type, int positions, int categories, const std::vector<std::vector<unsigned char>>& answers)
    {
        std::string text;
        for (int k = 1; k <= categories; k++)
            text += "c" + std::to_string(k) + " ; ";
        // The struct only holds a pointer into text, which lives until the question has copied
        // nothing more from it at the end of this function.
        AddQuestion({.type = type, .name = "C", .maxAnswers = positions, .categories = text.c_str(),
                     .categoryCount = categories});
        AddQuestion({.type = 4, .name = "N", .numberKind = 1});
        Open();
        for (std::vector<unsigned char> fields : answers)
        {
            // The codes are padded with zeros to the full width, then the number 42 follows low
            // byte first: with three positions {2} is stored as 2 0 0 42 0.
            fields.resize(static_cast<std::size_t>(positions), 0);
            fields.push_back(42);
            fields.push_back(0);
            AppendObservation(fields);
        }
        PrepareObservations(doc);
    }
    // Takes offset and width from the document at the time of the call, so after an edit it reads
    // by the new layout. Empty when the record is missing.
    std::vector<unsigned char> Positions(int i)
    {
        const std::vector<unsigned char> record = Record(i);
        const QuestionRecord& q = doc.Question(0);
        if (record.empty())
            return {};
        return {record.begin() + q.fieldOffset, record.begin() + q.fieldOffset + q.fieldWidth};
    }
    // The offset is looked up afresh here too, so 42 is found even after the first question grew
    // or shrank. A missing record gives 0, which cannot pass for 42.
    unsigned char NumberLowByte(int i)
    {
        const std::vector<unsigned char> record = Record(i);
        return record.empty() ? 0 : record[static_cast<std::size_t>(doc.Question(1).fieldOffset)];
    }
};

TEST_F(CategoryEditorTest, MovingACategoryRenumbersTheStoredAnswers)
{
    // The fifth observation holds 0, no answer, and must stay 0 through the renumbering.
    Survey(1, 1, 4, {{1}, {2}, {3}, {4}, {0}});
    OpenCategoryLines(doc, 0);
    // The index is the line's present row, so the second call follows "c3" to row 1: c1 c3 c2 c4,
    // then c3 c1 c2 c4.
    ASSERT_TRUE(MoveCategoryLine(2, -1));
    ASSERT_TRUE(MoveCategoryLine(1, -1));
    EXPECT_FALSE(MoveCategoryLine(0, -1)) << "nothing above the top";
    ASSERT_TRUE(ApplyCategoryEdit(doc, 0));
    EXPECT_TRUE(Pipeline().nameConfirmed);
    EXPECT_STREQ(doc.Question(0).Modalites.Get(), "c3 ; c1 ; c2 ; c4 ;");
    const unsigned char expected[] = {2, 3, 1, 4, 0}; // old 1 -> 2, 2 -> 3, 3 -> 1, 4 -> 4
    for (int i = 0; i < 5; i++)
    {
        ASSERT_EQ(Positions(i).size(), 1u);
        EXPECT_EQ(Positions(i)[0], expected[i]) << "observation " << i;
        EXPECT_EQ(NumberLowByte(i), 42) << "the next question is kept";
    }
    EXPECT_TRUE(prompts.asked.empty()) << "a move changes no answer away";
}

TEST_F(CategoryEditorTest, DeletingACategoryDropsItFromTheAnswersAfterConfirmation)
{
    Survey(2, 3, 4, {{1, 2, 4}, {2}});
    OpenCategoryLines(doc, 0);
    // Row 1 is code 2. Without it old 4 becomes 3 and the gap closes, so 1 2 4 turns into 1 3 0,
    // and the lone 2 into no answer.
    ASSERT_TRUE(DeleteCategoryLine(1));
    prompts.answers = {true};
    ASSERT_TRUE(ApplyCategoryEdit(doc, 0));
    // Asked once, though two observations lose an answer.
    ASSERT_EQ(prompts.asked.size(), 1u);
    // The literal is split because the "e" after \xE9 would otherwise be read as a further hex
    // digit.
    EXPECT_EQ(prompts.asked[0], "Des r\xE9ponses vont \xEAtre modifi\xE9" "es. Continuer cependant ?");
    EXPECT_EQ(doc.Question(0).NbModalites, 3);
    EXPECT_EQ(Positions(0), (std::vector<unsigned char>{1, 3, 0}));
    EXPECT_EQ(Positions(1), (std::vector<unsigned char>{0, 0, 0}));
}

TEST_F(CategoryEditorTest, RefusingTheConfirmationChangesNothing)
{
    Survey(2, 3, 4, {{1, 2, 4}});
    const std::string before = ReadFile(doc.answersFileName);
    OpenCategoryLines(doc, 0);
    ASSERT_TRUE(DeleteCategoryLine(0));
    // An explicit no is needed: the scripted prompts say yes once their list is empty.
    prompts.answers = {false};
    EXPECT_FALSE(ApplyCategoryEdit(doc, 0));
    EXPECT_FALSE(Pipeline().nameConfirmed);
    EXPECT_EQ(doc.Question(0).NbModalites, 4);
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
}

TEST_F(CategoryEditorTest, TheNumberOfPossibleAnswersIsClampedAndRewritesThePositions)
{
    // The number typed for a question of three positions, and the positions and type it must end
    // with.
    struct Case
    {
        int type;
        int categories;
        int typed;
        int expectedPositions;
        int expectedType;
    };
    const Case cases[] = {
        {3, 20, 20, 15, 3}, // ordered: at most 15
        {2, 4, 9, 4, 2},    // never more than the categories
        {2, 4, 0, 1, 1},    // at least 1: a single question keeping the first answer
        {2, 4, 2, 2, 2},    // fewer: the first two positions kept
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Each case starts without questions, observations or answers file; otherwise Question(0)
        // would still be that of the case before.
        doc.questions.clear();
        doc.runtime.clear();
        doc.observationCount = 0;
        std::remove(Path("s.rep").c_str());
        Survey(c.type, 3, c.categories, {{3, 1, 2}});
        OpenCategoryLines(doc, 0);
        CategoryEditing().answerCount = c.typed;
        prompts.answers = {true};
        ASSERT_TRUE(ApplyCategoryEdit(doc, 0));
        EXPECT_EQ(doc.Question(0).MaxReponses, c.expectedPositions);
        EXPECT_EQ(doc.Question(0).Type, c.expectedType);
        std::vector<unsigned char> expected = {3, 1, 2};
        // Cut or filled with zeros to the new width: 15 positions give 3 1 2 and twelve zeros,
        // four give 3 1 2 0, two give 3 1, and one gives 3.
        expected.resize(static_cast<std::size_t>(c.expectedPositions), 0);
        EXPECT_EQ(Positions(0), expected);
        EXPECT_EQ(NumberLowByte(0), 42);
    }
}

TEST_F(CategoryEditorTest, LinesAreLimitedTo255AndTheLastOneStays)
{
    // One line short of the limit, so the first addition succeeds and the second is refused.
    Survey(1, 1, 254, {});
    OpenCategoryLines(doc, 0);
    ASSERT_TRUE(AddCategoryLine());
    EXPECT_EQ(CategoryEditing().lines.back().label, "Modalit\xE9 n\xB0 255");
    // A new line comes from no old category, hence the 0.
    EXPECT_EQ(CategoryEditing().lines.back().oldNumber, 0);
    EXPECT_FALSE(AddCategoryLine()) << "at 255 lines nothing is added";
    EXPECT_EQ(CategoryEditing().lines.size(), 255u);
    // Shortened directly to reach the lower limit without 254 deletions.
    CategoryEditing().lines.resize(1);
    EXPECT_FALSE(DeleteCategoryLine(0)) << "the last category is never deleted";
}

TEST_F(CategoryEditorTest, WithoutObservationsTheTypedNumberGoesToTheQuestionnaire)
{
    // With no stored answers, going from three positions to two loses nothing, so no confirmation
    // is asked.
    Survey(2, 3, 4, {});
    OpenCategoryLines(doc, 0);
    CategoryEditing().answerCount = 2;
    ASSERT_TRUE(ApplyCategoryEdit(doc, 0));
    EXPECT_EQ(doc.Question(0).MaxReponses, 2);
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(CategoryEditorTest, ChangeAnswerCountRefusesNumbersOutsideTheLimits)
{
    Survey(3, 3, 20, {{1, 2, 3}});
    const std::string before = ReadFile(doc.answersFileName);
    // The change is relative to 3 positions: these ask for 0, 16 and 303, while an ordered
    // question takes 1 to 15.
    for (int delta : {-3, 13, 300})
        EXPECT_FALSE(ChangeAnswerCount(doc, 0, delta)) << delta;
    EXPECT_EQ(doc.Question(0).MaxReponses, 3);
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
}

TEST_F(CategoryEditorTest, TheLineTextHidesTheNumberAndMarksBehindTabs)
{
    const CategoryLine line{"Oui", 3, true, true};
    // Nineteen tabs part the label from the number, which is padded to two places.
    EXPECT_EQ(CategoryLineText(line), "Oui\t" + std::string(17, '\t') + "\t 3\tEF");
}

} // namespace

namespace
{

TEST(CategoryListTest, TheTextBecomesLinesAndLinesTheNormalisedText)
{
    EXPECT_EQ(CategoryListLines(" Oui ; Non ;"), (std::vector<std::string>{"Oui", "Non"}));
    // An empty text still gives one default line, so the list has something to edit.
    EXPECT_EQ(CategoryListLines(""), (std::vector<std::string>{"Modalit\xE9 n\xB0 1"}));
    EXPECT_EQ(CategoryListText({"Oui", "Non", "NSP"}), "Oui ; Non ; NSP ;");
}

} // namespace

namespace
{

TEST_F(CategoryEditorTest, TheOtherLanguagesCategoriesFollowTheNewOrder)
{
    Survey(1, 1, 3, {{1}});
    LanguageEntry english;
    // The translated labels stand in the same order as the question's own, which is what pairs
    // "two" with "c2".
    english.texts[SlotModalities] = String("one ; two ; three ;");
    doc.Question(0).Traductions.push_back(english);
    OpenCategoryLines(doc, 0);
    ASSERT_EQ(CategoryEditing().lines.size(), 3u);
    EXPECT_EQ(TranslatedLineText(CategoryEditing().lines[1]), "two");
    ASSERT_TRUE(MoveCategoryLine(0, 1));
    ASSERT_TRUE(AddCategoryLine());
    ASSERT_TRUE(ApplyCategoryEdit(doc, 0));
    const OwnedText& translated = doc.Question(0).Traductions[0].texts[SlotModalities];
    ASSERT_TRUE(translated.has_value());
    // The added line has no translation, so its default label appears in both texts.
    EXPECT_STREQ(translated->GetText(), "two ; one ; three ; Modalit\xE9 n\xB0 4 ;");
    EXPECT_STREQ(doc.Question(0).Modalites.Get(), "c2 ; c1 ; c3 ; Modalit\xE9 n\xB0 4 ;");
}

} // namespace
