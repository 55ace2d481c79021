#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/objects/ObjectPageFixture.h"
#include "tests/dialogs/objects/ResultCardFixture.h"

#include "core/Service.h"
#include "dialogs/objects/content/RelationRulesPage.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/Relation.h"
#include "survey/QuestionTypes.h"
#include "tests/support/SurveyAnswers.h"

#include <memory>

namespace {

using objectsheettest::SteppedPropertySheet;
using Block = RulesBlock;

// The variable card's number of the rule a relation's property 20 stands for.
constexpr int IgnoreMissingCardProperty = 182;

class RelationRulesPageTest : public objectsheettest::ObjectPageFixture<PlainStudySettings, objectsheettest::ResultsStudy>
{
protected:
    RelationRulesPageTest() : ObjectPageFixture({.sheetRoles = true}, {KindRelation}) {}

    void SetUp() override
    {
        ObjectPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        DBase& survey = NewSurvey("");
        for (const char* name : {"AGE", "REVENU", "TAILLE"})
            (void)studytest::AddQuestion(survey, TypeNumeric, name);
        sheet.Rebind();
    }

    VariableObject* AddCard(const char* name) { return Add<VariableObject>(name); }
    RelationObject* Relate(Object* from, Object* to) { return Add<RelationObject>(from, to); }
    int RunRules(const std::function<void(Window&)>& step)
    {
        SteppedPropertySheet propertySheet(sheet, KindRelation, Literal("Calcul"));
        EXPECT_EQ(propertySheet.GetStartPage(), 1);
        return RunOn(propertySheet, 1, step);
    }
};

TEST_F(RelationRulesPageTest, TheRulesGoToBothEndVariablesOfTheRelation)
{
    VariableObject* age = AddCard("AGE");
    VariableObject* income = AddCard("REVENU");
    RelationObject* relation = Relate(age, income);
    age->SetProperty(IgnoreMissingCardProperty, Variant(0));
    income->SetProperty(IgnoreMissingCardProperty, Variant(0));
    EXPECT_EQ(RunRules([&](Window& page) {
                  EXPECT_EQ(page.GetCheckState(RelationRulesPage::IgnoreMissingId), 0);
                  page.SetCheckState(RelationRulesPage::IgnoreMissingId, platform::BST_CHECKED);
                  EXPECT_TRUE(platform::IsWindowEnabled(
                      page.GetItem(RelationRulesPage::BlockBase + Block::ClassLimits).GetHandle()));
              }),
              platform::IDOK);
    EXPECT_EQ(relation->GetProperty(20).ToInt(), 1);
    EXPECT_EQ(age->GetProperty(IgnoreMissingCardProperty).ToInt(), 1);
    EXPECT_EQ(income->GetProperty(IgnoreMissingCardProperty).ToInt(), 1);
}

TEST_F(RelationRulesPageTest, WithTwoRelationsTheValuesOfOneRelationAreDisabled)
{
    VariableObject* age = AddCard("AGE");
    VariableObject* income = AddCard("REVENU");
    VariableObject* size = AddCard("TAILLE");
    Relate(age, income);
    Relate(income, size);
    EXPECT_EQ(RunRules([&](Window& page) {
                  for (int offset : {Block::ClassLimits, Block::CodeCharactersOn, Block::CodeDictionaryOn,
                                     Block::CustomPeriods})
                      EXPECT_FALSE(
                          platform::IsWindowEnabled(page.GetItem(RelationRulesPage::BlockBase + offset).GetHandle()))
                          << offset;
              }),
              platform::IDOK);
}

} // namespace
