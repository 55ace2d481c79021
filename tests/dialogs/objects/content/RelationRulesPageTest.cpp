#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/DrivenDialog.h"
#include "tests/dialogs/objects/ObjectSheetTestSupport.h"

#include "core/Service.h"
#include "dialogs/objects/content/RelationRulesPage.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/drawn/Relation.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/MessageBox.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/QuestionTypes.h"
#include "survey/files/DBase.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"

#include <memory>

namespace {

using objectsheettest::PageWindow;
using objectsheettest::RecordedSheetSettings;
using objectsheettest::SteppedPropertySheet;
using Block = RulesBlock;

// The variable card's number of the rule a relation's property 20 stands for.
constexpr int IgnoreMissingCardProperty = 182;

class RelationRulesPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        ObjectPropertySheet::RememberedPage(KindRelation) = 0;
        platform::SetMessageBoxEcho(false);
        study.database = std::make_unique<DBase>(File(""), String(""));
        for (const char* name : {"AGE", "REVENU", "TAILLE"})
            (void)studytest::AddQuestion(*study.database, TypeNumeric, name);
        sheet.Rebind();
    }
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    VariableObject* AddCard(const char* name)
    {
        auto made = std::make_unique<VariableObject>(&sheet, name);
        VariableObject* card = made.get();
        sheet.AttachObject(std::move(made));
        return card;
    }
    RelationObject* Relate(Object* from, Object* to)
    {
        auto made = std::make_unique<RelationObject>(&sheet, from, to);
        RelationObject* relation = made.get();
        sheet.AttachObject(std::move(made));
        return relation;
    }
    int RunRules(const std::function<void(Window&)>& step)
    {
        SteppedPropertySheet propertySheet(sheet, KindRelation, Literal("Calcul"));
        EXPECT_EQ(propertySheet.GetStartPage(), 1);
        propertySheet.step = [&](PropSheet&) {
            Window page = PageWindow(propertySheet, 1);
            ASSERT_NE(page.GetHandle(), nullptr);
            step(page);
        };
        return propertySheet.Run();
    }

    PlainStudySettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    dialogtest::PlainResultsSetup resultsSetup;
    dialogtest::PlainResultSettings resultSettings;
    dialogtest::PlainSheetSettings plainSheetSettings;
    ScopedService<ResultsSetup> resultsService{&resultsSetup};
    ScopedService<ResultSettings> resultSettingsService{&resultSettings};
    ScopedService<SheetSettings> plainSheetService{&plainSheetSettings};
    RecordedSheetSettings sheetSettings;
    ScopedService<ObjectSheetSettings> sheetSettingsService{&sheetSettings};
    struct DrawingStart
    {
        DrawingStart()
        {
            StartDrawingObjects(96);
            RegisterDrawnObjectKinds();
            InstallSheetObjectRoles();
        }
    } drawingStart;
    Study study;
    Sheet sheet{&study};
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
