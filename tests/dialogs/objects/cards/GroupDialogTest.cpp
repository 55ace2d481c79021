/*
 * Drives the one-page group dialog and its hand-over to the full property sheet, with steps run
 * against headless windows. Some tests run a sheet built directly by the fixture, while the switch
 * test goes through ShowGroupProperties and queues its steps before that blocking call. Results
 * are read back from the card's numbered properties, its rules and the remembered page and
 * position. Those remembered values, like the selector state, outlive a sheet, so the fixture or
 * the test sets them before relying on them.
 */
#include "tests/dialogs/objects/cards/CardFixture.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/cards/GroupDialog.h"
#include "platform/win/Input.h"

#include <string>
#include <vector>

namespace {

using Simple = GroupDialog;
using Block = RulesBlock;
using cardpagetest::CardPageTest;
using objectsheettest::SteppedPropertySheet;

class GroupDialogTest : public CardPageTest
{
protected:
    void SetUp() override
    {
        CardPageTest::SetUp();
        // Returned by reference and shared between sheets, so a value left by an earlier test
        // would carry over into this one.
        RulesBlock::SelectorState() = 0;
        // Makes ShowGroupProperties begin with the one-page dialog; pressing the switch turns the
        // flag off again.
        sheetSettings.simple = true;
        // The full sheet opens on the tab the last group sheet of the run closed on.
        ObjectPropertySheet::RememberedPage(KindGroupCard) = 0;
    }
    // Builds the sheet in its simple form, checks that page 0 really is the group dialog, then
    // runs the step on that page and returns the button that closed it.
    int RunSimple(const std::function<void(Window&)>& step, unsigned button = platform::IDOK)
    {
        SteppedPropertySheet simple(sheet, KindGroupCard, ObjectPropertySheet::SimpleForm{});
        EXPECT_NE(dynamic_cast<Simple*>(&simple.GetPage(0)), nullptr);
        return RunOn(simple, 0, step, button);
    }
};

TEST_F(GroupDialogTest, TheRulesOfEveryQuestionAndTheSortOrder)
{
    GroupObject* card = AddGroup({"SEXE", "REGION"});
    // Both questions' rules start at 1, so the final loop fails if unticking the box reaches only
    // one of them.
    for (StatisticRules& r : card->rules)
        r.ignoreMissing = 1;
    card->SetProperty(146, Variant(0));
    EXPECT_EQ(RunSimple([](Window& page) {
                  EXPECT_FALSE(dialogtest::IsShown(page, Simple::ChartId)) << "the cards show no chart";
                  EXPECT_TRUE(page.IsItemChecked(Simple::BlockBase - 2));
                  Press(page, Simple::BlockBase - 2, false);
                  Press(page, Simple::SortId, true);
                  Choose(page, Simple::SortOrderId, 2);
              }),
              platform::IDOK);
    for (const StatisticRules& r : card->rules)
        EXPECT_EQ(r.ignoreMissing, 0);
    // The combo counts from 0 and the property from 1: selection 2 is stored as 3.
    EXPECT_EQ(card->GetProperty(265).ToInt(), 3);
}

TEST_F(GroupDialogTest, TheSwitchOpensTheSheetOnTheSameCards)
{
    GroupObject* card = AddGroup({"SEXE"});
    card->SetProperty(265, Variant(0));
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::vector<std::string> shown;
    // Looks the window up at each call, so the first step gets the small dialog and the second the
    // full sheet that replaced it.
    const auto active = [] {
        return dynamic_cast<platform::PropertySheetBase*>(platform::WindowBase::FromHandle(platform::GetActiveWindow()));
    };
    display.QueueStep([&] {
        platform::PropertySheetBase* sheetShown = active();
        ASSERT_NE(sheetShown, nullptr);
        shown.push_back(objectsheettest::Utf8(Window(sheetShown->GetHandle()).GetText()));
        Window page(sheetShown->GetActivePage()->GetHandle());
        // An edit left pending at the switch: property 265 must still be 0 at the end, since the
        // full sheet is cancelled.
        page.CheckItem(Simple::SortId, true);
        dialogtest::Driven<Dialog>::Click(page, Simple::SwitchId);
    });
    display.QueueStep([&] {
        platform::PropertySheetBase* sheetShown = active();
        ASSERT_NE(sheetShown, nullptr);
        shown.push_back(objectsheettest::Utf8(Window(sheetShown->GetHandle()).GetText()));
        sheetShown->PressButton(platform::IDCANCEL);
    });
    EXPECT_EQ(ShowGroupProperties(sheet, String(), String()), platform::IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"Groupe", "Propriétés des groupes"}));
    EXPECT_FALSE(sheetSettings.simple);
    EXPECT_EQ(card->GetProperty(265).ToInt(), 0) << "nothing applied";
}

TEST_F(GroupDialogTest, TheDialogOpensWhereTheSheetClosedAndLeavesTheSheetsTab)
{
    AddGroup({"SEXE"});
    ObjectPropertySheet::RememberedPage(KindGroupCard) = 0;
    ObjectProperties::RememberedPosition() = {0, 0};
    SteppedPropertySheet full(sheet, KindGroupCard, String());
    // The step activates page index 2, which needs at least three pages.
    ASSERT_GT(full.GetPageCount(), 2);
    full.button = platform::IDCANCEL;
    full.step = [](PropSheet& run) {
        (void)run.SetActivePage(2);
        const platform::Rect frame = run.Window::GetWindowRect();
        (void)platform::MoveWindow(run.Window::GetHandle(), 60, 45, frame.Width(), frame.Height(), false);
    };
    EXPECT_EQ(full.Run(), platform::IDCANCEL);
    ASSERT_EQ(ObjectPropertySheet::RememberedPage(KindGroupCard), 2);
    platform::Rect opened;
    // The page's parent is the sheet frame, the window whose position is remembered.
    EXPECT_EQ(RunSimple([&opened](Window& page) {
                  opened = Window(platform::GetParent(page.GetHandle())).GetWindowRect();
              }),
              platform::IDOK);
    EXPECT_EQ(opened.left, 60) << "where the sheet closed";
    EXPECT_EQ(opened.top, 45);
    EXPECT_EQ(ObjectPropertySheet::RememberedPage(KindGroupCard), 2) << "the sheet's tab is kept for it";
    // Starts at -1 so that a step that never ran cannot pass for tab 2.
    int shown = -1;
    SteppedPropertySheet again(sheet, KindGroupCard, String());
    again.button = platform::IDCANCEL;
    again.step = [&shown](PropSheet& run) { shown = run.GetActiveIndex(); };
    EXPECT_EQ(again.Run(), platform::IDCANCEL);
    EXPECT_EQ(shown, 2);
    // Shared with later sheets, so the 60, 45 of this test is cleared.
    ObjectProperties::RememberedPosition() = {};
}

} // namespace
