/*
 * Tests the simple form of the variable properties: its chart picker, its sort and rule controls,
 * and the switch to and from the full sheet. RunSimple opens the form over every variable card,
 * runs a step on its page and presses a button; the tests then read the cards. Which chart picker
 * is shown depends on the cards and on NumericShown, a value that outlives the dialog. Where a
 * click opens another window, the action for that window is queued on the headless display
 * beforehand.
 */
#include "tests/dialogs/objects/ResultCardFixture.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/results/ChartModelItems.h"
#include "dialogs/objects/variable/VariableDialog.h"
#include "objects/results/ChartModels.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/PropertySheet.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"

namespace {

using Simple = VariableDialog;
using Click = dialogtest::Driven<Dialog>;
using dialogtest::IsShown;
using objectsheettest::SteppedPropertySheet;
using objectsheettest::Utf8;

class VariableDialogTest : public objectsheettest::ResultCardTest
{
protected:
    void SetUp() override
    {
        ResultCardTest::SetUp();
        // The flag is shared by all dialogs and keeps its last value, so it is reset to keep one
        // test from changing the next.
        Simple::NumericShown() = false;
        sheetSettings.simple = true;
    }
    // The simple dialog over the cards with the step on its page.
    int RunSimple(const std::function<void(Simple&, Window&)>& step, unsigned button = platform::IDOK)
    {
        SteppedPropertySheet simple(sheet, KindVariableCard, ObjectPropertySheet::SimpleForm{});
        // The simple form has its controls on page 0. The cast gives the step the dialog's own
        // type, for calls such as ChooseChart.
        auto* page = dynamic_cast<Simple*>(&simple.GetPage(0));
        EXPECT_NE(page, nullptr);
        return RunOn(simple, 0, [&](Window& window) { step(*page, window); }, button);
    }
    static platform::PropertySheetBase* ActiveSheet()
    {
        // Gives null when the active window is not a property sheet, which the callers assert
        // against before using it.
        return dynamic_cast<platform::PropertySheetBase*>(platform::WindowBase::FromHandle(platform::GetActiveWindow()));
    }
};

TEST_F(VariableDialogTest, TheChartButtonFollowsTheQuestionTypeAndMixedCardsKeepTheLastOne)
{
    VariableObject* age = AddCard("AGE");
    // Property 146 turns the card's chart on. With 0 the chart controls are hidden, as the last
    // run here checks.
    age->SetProperty(146, Variant(1));
    EXPECT_EQ(RunSimple([&](Simple&, Window& page) {
                  EXPECT_TRUE(IsShown(page, Simple::NumericChartId));
                  EXPECT_FALSE(IsShown(page, Simple::NominalChartId));
              }),
              platform::IDOK);
    EXPECT_TRUE(Simple::NumericShown());
    // A numeric card and a closed one: the numeric picker still.
    VariableObject* sex = AddCard("SEXE");
    sex->SetProperty(146, Variant(1));
    // The two cards ask for different pickers, so the flag left true by the first run decides, and
    // the numeric one stays.
    EXPECT_EQ(RunSimple([&](Simple&, Window& page) { EXPECT_TRUE(IsShown(page, Simple::NumericChartId)); }),
              platform::IDOK);
    sheet.RemoveObject(age);
    EXPECT_EQ(RunSimple([&](Simple&, Window& page) {
                  EXPECT_TRUE(IsShown(page, Simple::NominalChartId));
                  EXPECT_FALSE(IsShown(page, Simple::NumericChartId));
              }),
              platform::IDOK);
    // With only the closed question left, the nominal picker is shown and the flag turns false,
    // which a later mixed selection would then follow.
    EXPECT_FALSE(Simple::NumericShown());
    // Without a chart shown, none of its controls.
    sex->SetProperty(146, Variant(0));
    EXPECT_EQ(RunSimple([&](Simple&, Window& page) {
                  // Relies on the ids of the chart controls being consecutive from the label to
                  // the last placement button.
                  for (int id = Simple::ChartLabelId; id <= Simple::BelowId; ++id)
                      EXPECT_FALSE(IsShown(page, id)) << id;
              }),
              platform::IDOK);
}

TEST_F(VariableDialogTest, BothChartNamesStayOnTheCardAndTheChoiceIsWritten)
{
    VariableObject* card = AddCard("AGE");
    card->nominalChart = "col0";
    card->numericChart = "boxplot0";
    card->SetProperty(212, Variant(0));
    EXPECT_EQ(RunSimple([&](Simple& dialog, Window& page) {
                  // The numeric picker is the one for AGE, yet the dialog still carries the
                  // nominal name, so that OK does not lose it.
                  EXPECT_EQ(dialog.GetChart(Simple::NominalChartId).ToString(), String("col0"));
                  dialog.ChooseChart(Simple::NumericChartId, String("curve0"));
                  page.CheckRadio(Simple::BesideId, Simple::BelowId, Simple::BesideId);
                  page.CheckItem(Simple::SortId, true);
                  page.SetComboSelection(Simple::SortOrderId, 1);
              }),
              platform::IDOK);
    EXPECT_EQ(card->nominalChart, String("col0"));
    EXPECT_EQ(card->numericChart, String("curve0"));
    // Property 60 is the placement, 0 for beside. Property 212 joins the box and the list of the
    // sort: 0 is unsorted, and ticked with the second order (index 1) gives 2.
    EXPECT_EQ(card->GetProperty(60).ToInt(), 0);
    EXPECT_EQ(card->GetProperty(212).ToInt(), 2);
}

// The chart picker shows each model's picture; clicking a thumbnail gives
// the card the model, as choosing the model by its name does.
TEST_F(VariableDialogTest, AChartThumbnailChoosesItsModelAsItsNameDoes)
{
    // The model list is shared beyond this test, so it is kept here and put back once both runs
    // are done.
    const std::vector<GraphicModel> saved = GetChartModels();
    std::vector<GraphicModel> models;
    for (const char* name : {"curve0", "boxplot0", "area0"})
    {
        GraphicModel model;
        // The mask makes the models available to variable cards; the item count below confirms
        // that all three are offered.
        model.mask = ChartModelsVariables;
        model.name = name;
        model.picture = platform::Bitmap::Create(32, 24);
        model.pictureTried = true;
        models.push_back(model);
    }
    SetChartModels(models);
    const std::vector<SelectMenuIcon::Item> items = BuildChartModelItems(KindVariableCard);
    ASSERT_EQ(items.size(), 3U);
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    VariableObject* card = AddCard("AGE");
    EXPECT_EQ(RunSimple([&](Simple&, Window& page) {
                  screen.QueueStep([&] {
                      // Item 1 is "boxplot0", as the items keep the order of the models. The
                      // rectangle comes from a grid built only for its layout, and the click goes
                      // to the middle of that cell in the open picker.
                      const platform::Rect cell = SelectMenuIcon(items).GetItemRect(1);
                      platform::HeadlessDisplay::ClickWindow(platform::GetActiveWindow(),
                                                             {cell.left + cell.Width() / 2, cell.top + cell.Height() / 2});
                  });
                  Click::Click(page, Simple::NumericChartId);
              }),
              platform::IDOK);
    const String byThumbnail = card->numericChart;
    // Puts another name on the card first. Otherwise it would still hold "boxplot0" from the
    // thumbnail, and the final comparison would pass even if ChooseChart did nothing.
    card->numericChart = "curve0";
    EXPECT_EQ(RunSimple([&](Simple& dialog, Window&) { dialog.ChooseChart(Simple::NumericChartId, items[1].name); }),
              platform::IDOK);
    SetChartModels(saved);
    EXPECT_EQ(byThumbnail, String("boxplot0"));
    EXPECT_EQ(byThumbnail, card->numericChart);
}

TEST_F(VariableDialogTest, TheRulesOfSeveralCardsKeepWhatOnlyOneCardHas)
{
    VariableObject* first = AddCard("AGE");
    VariableObject* second = AddCard("AGE");
    // The class limits differ while ignoreMissing is 0 on both cards, so one run covers a rule
    // they disagree on and one they share.
    first->rules.classLimits = "1;2";
    second->rules.classLimits = "3";
    first->rules.ignoreMissing = 0;
    second->rules.ignoreMissing = 0;
    EXPECT_EQ(RunSimple([&](Simple&, Window& page) {
                  // Differing limits disable their control. Its id is the base of the block plus
                  // the place of the control within it.
                  EXPECT_FALSE(platform::IsWindowEnabled(
                      page.GetItem(int(Simple::BlockBase) + int(RulesBlock::ClassLimits)).GetHandle()));
                  // The rule controls also use ids below the block base: the one at -2 is the box
                  // for ignoreMissing.
                  EXPECT_FALSE(page.IsItemChecked(Simple::BlockBase - 2));
                  page.CheckItem(Simple::BlockBase - 2, true);
              }),
              platform::IDOK);
    EXPECT_EQ(first->rules.ignoreMissing, 1);
    EXPECT_EQ(second->rules.ignoreMissing, 1);
    // The shared rule was written to both cards, while each kept its own limits, although OK was
    // pressed on one form for both.
    EXPECT_EQ(first->rules.classLimits, String("1;2"));
    EXPECT_EQ(second->rules.classLimits, String("3"));
}

TEST_F(VariableDialogTest, TheSwitchesOpenTheOtherFormWithoutApplying)
{
    VariableObject* card = AddCard("SEXE");
    card->SetProperty(212, Variant(0));
    std::vector<std::string> shown;
    platform::HeadlessDisplay& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The simple dialog: a change, then its switch.
    display.QueueStep([&] {
        // All three steps are queued before anything is shown. Each looks up the active sheet when
        // it runs, because every switch replaces the window before it.
        platform::PropertySheetBase* active = ActiveSheet();
        ASSERT_NE(active, nullptr);
        shown.push_back(Utf8(Window(active->GetHandle()).GetText()));
        Window page(active->GetActivePage()->GetHandle());
        // Gives the form a change that could be lost or applied: the sort starts at 0, and ticking
        // it would store another value if the switch applied the page.
        page.CheckItem(Simple::SortId, true);
        // In the simple form the switch is a control of the page, whereas the sheet has its mode
        // button on the frame, hence the different windows in these steps.
        Click::Click(page, Simple::SwitchId);
    });
    // The sheet: its mode button back to the simple dialog.
    display.QueueStep([&] {
        platform::PropertySheetBase* active = ActiveSheet();
        ASSERT_NE(active, nullptr);
        Window frame(active->GetHandle());
        shown.push_back(Utf8(frame.GetText()));
        Click::Click(frame, ObjectProperties::ModeButtonId);
    });
    display.QueueStep([&] {
        platform::PropertySheetBase* active = ActiveSheet();
        ASSERT_NE(active, nullptr);
        shown.push_back(Utf8(Window(active->GetHandle()).GetText()));
        // Back in the simple form, Cancel ends the exchange and becomes the result of
        // ShowVariableProperties.
        active->PressButton(platform::IDCANCEL);
    });
    // Returns only after the last form is closed, so the queued steps do all the work in between.
    EXPECT_EQ(ShowVariableProperties(sheet, String(), String()), platform::IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"Variable", "Propriétés des variables", "Variable"}));
    // Two switches lead back to the start, so the remembered form is the simple one again.
    EXPECT_TRUE(sheetSettings.simple);
    EXPECT_EQ(card->GetProperty(212).ToInt(), 0) << "nothing applied";
}

} // namespace
