/*
 * Checks which questions a part owns when parts store just the index of their first question.
 */
#include "analysis/design/model/Parts.h"
#include "tests/analysis/design/DesignTestSupport.h"

using namespace quorin;

namespace
{

using PartsTest = DesignFixture;

TEST_F(PartsTest, QuestionsBelongToTheLastPartStartedBeforeThem)
{
    AddNumbered(6);
    doc.questionnaire.parts.resize(3);
    doc.questionnaire.parts[0].Premiere = 1;
    doc.questionnaire.parts[1].Premiere = 4;
    doc.questionnaire.parts[2].Premiere = 9; // beyond the questions: empty
    struct Case
    {
        int q;
        int containing;
        int starting;
    };
    for (const Case& c : std::vector<Case>{{0, -1, -1}, {1, 0, 0}, {3, 0, -1}, {4, 1, 1}, {5, 1, -1}})
    {
        SCOPED_TRACE(c.q);
        EXPECT_EQ(FindPartContaining(doc, c.q), c.containing);
        EXPECT_EQ(FindPartStartingAt(doc, c.q), c.starting);
    }
    // Part 0 owns questions 1 to 3. Part 1 starts at 4 and runs to the end, so 6 - 4 = 2. The
    // start of 9 is cut to 6, leaving 6 - 6 = 0.
    EXPECT_EQ(PartQuestionCount(doc, 0), 3);
    EXPECT_EQ(PartQuestionCount(doc, 1), 2);
    EXPECT_EQ(PartQuestionCount(doc, 2), 0) << "a start beyond the count is cut to it";
    EXPECT_EQ(PartQuestionCount(doc, 3), -1);
    EXPECT_EQ(IsSamePart(doc, 1, 3), 1);
    EXPECT_EQ(IsSamePart(doc, 3, 4), 0);
    // Question 0 precedes the first part, yet compared with itself it still counts as the same
    // part.
    EXPECT_EQ(IsSamePart(doc, 0, 0), 1);
    titrerec copy;
    doc.questionnaire.parts[1].Libelle.Set("Titre");
    CopyPart(doc.questionnaire.parts[1], copy);
    EXPECT_STREQ(copy.Libelle.Get(), "Titre");
    FreeParts(doc);
    EXPECT_TRUE(doc.questionnaire.parts.empty());
    EXPECT_EQ(FindPartContaining(doc, 3), -1);
}

} // namespace
