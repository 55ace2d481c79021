/*
 * Checks how DrawnObjectRoles answers questions about drawn objects: the two ends of a relation,
 * the question an object is ordered by, whether it starts a new page and whether it acts as an
 * input. The fixture fills one survey with two questions and one part, and the tests build objects
 * on the stack without a sheet and point them at that survey. A title has to be bound to the
 * survey before it is asked for its question or page break, since both answers come from the part
 * it refers to.
 */
#include "tests/sheets/SheetTestSupport.h"

#include "sheets/DrawnObjectRoles.h"

#include "objects/cards/group/GroupObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/Relation.h"
#include "objects/drawn/Title.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"

#include <gtest/gtest.h>

namespace
{

class DrawnObjectRolesTest : public sheettest::SheetTest
{
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        studytest::AddQuestion(survey, TypeNumeric, "Age");
        studytest::AddQuestion(survey, TypeNumeric, "Revenu");
        titrerec part;
        part.Id = 12;
        part.Premiere = 1;
        // The part begins at question 1, counted from zero, so a title on part 12 leads to
        // "Revenu" and not to "Age".
        survey.GetHeader().parts.push_back(part);
    }
    void Bind(TitleObject& title)
    {
        // Recompute runs after the survey is set, so the title can look its part up there. Id 12
        // matches the part made in SetUp, while 99 matches none.
        title.survey = &survey;
        title.Recompute();
    }

    Survey survey;
    DrawnObjectRoles drawnRoles;
};

TEST_F(DrawnObjectRolesTest, RelationEndsAreItsOwn)
{
    TitleObject a(nullptr, 12, String(), 0);
    TitleObject b(nullptr, 13, String(), 0);
    RelationObject relation(nullptr, &a, &b);
    EXPECT_EQ(drawnRoles.GetRelationEnd(relation, 1), &a);
    EXPECT_EQ(drawnRoles.GetRelationEnd(relation, 2), &b);
    // An end number other than 1 or 2 gives null, and so does an object that is not a relation.
    EXPECT_EQ(drawnRoles.GetRelationEnd(relation, 3), nullptr);
    EXPECT_EQ(drawnRoles.GetRelationEnd(a, 1), nullptr);
    // No label is built before the relation's children are.
    EXPECT_FALSE(drawnRoles.RelationLabelIntersects(relation, {0, 0, 1000, 1000}));
}

TEST_F(DrawnObjectRolesTest, TitleOrdersByItsPartsFirstQuestion)
{
    TitleObject bound(nullptr, 12, String(), 0);
    TitleObject unbound(nullptr, 99, String(), 0);
    Bind(bound);
    Bind(unbound);
    RelationObject relation(nullptr, &bound, &unbound);
    // Starting from 5, a value no expected answer uses, proves that the call itself wrote the
    // index.
    int index = 5;
    EXPECT_EQ(drawnRoles.GetOrderQuestion(bound, index), survey.GetQuestion(1));
    EXPECT_EQ(index, 0);
    index = 5;
    EXPECT_EQ(drawnRoles.GetOrderQuestion(unbound, index), nullptr);
    EXPECT_EQ(index, 0);
    // An object of another kind resets the index to -1, whereas a title gives 0 even when its part
    // is not found.
    EXPECT_EQ(drawnRoles.GetOrderQuestion(relation, index), nullptr);
    EXPECT_EQ(index, -1);
}

// An input kind of the forms: an object that shows questions.
class OrderedInput : public sheettest::PageObject, public sheettest::FakeInput
{
public:
    OrderedInput() : PageObject(nullptr, KindEntry) {}
};

TEST_F(DrawnObjectRolesTest, CardsGroupsAndInputsOrderByTheirFirstQuestion)
{
    int index = 5;
    VariableObject card(nullptr, "Revenu");
    card.survey = &survey;
    EXPECT_EQ(drawnRoles.GetOrderQuestion(card, index), survey.GetQuestion(1));
    EXPECT_EQ(index, -1);
    VariableObject unknown(nullptr, "Absente");
    unknown.survey = &survey;
    EXPECT_EQ(drawnRoles.GetOrderQuestion(unknown, index), nullptr);

    // A group: the first question of its first list that names one.
    GroupObject group(nullptr);
    group.survey = &survey;
    // The first list names no known question, so the second one decides. Within it "Revenu" wins
    // although "Age" comes earlier in the survey: the order of the list counts, not that of the
    // survey.
    group.variables = {String("Absente"), String("Revenu;Age")};
    EXPECT_EQ(drawnRoles.GetOrderQuestion(group, index), survey.GetQuestion(1));
    group.variables.clear();
    EXPECT_EQ(drawnRoles.GetOrderQuestion(group, index), nullptr);

    OrderedInput input;
    EXPECT_EQ(drawnRoles.GetOrderQuestion(input, index), nullptr);
    // The questions are shown in reverse survey order, so the expected answer is the first one
    // shown and not the one with the lowest index.
    input.shown = {survey.GetQuestion(1), survey.GetQuestion(0)};
    EXPECT_EQ(drawnRoles.GetOrderQuestion(input, index), survey.GetQuestion(1));
}

TEST_F(DrawnObjectRolesTest, NewPageFollowsThePartsSetting)
{
    TitleObject title(nullptr, 12, String(), 0);
    Bind(title);
    ASSERT_FALSE(survey.GetHeader().parts.empty());
    // The only part is the one with Id 12, so front() is the part this title refers to. The
    // setting is read at the time of the call: changing it to -1 changes the answer without
    // binding the title again.
    survey.GetHeader().parts.front().SautPage = 1;
    EXPECT_TRUE(drawnRoles.StartsNewPage(title));
    survey.GetHeader().parts.front().SautPage = -1;
    EXPECT_FALSE(drawnRoles.StartsNewPage(title));
    RelationObject relation(nullptr, &title, &title);
    EXPECT_FALSE(drawnRoles.StartsNewPage(relation));
    EXPECT_EQ(drawnRoles.AsInput(title), nullptr);
}

} // namespace
