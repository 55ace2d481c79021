/*
 * Drives the setup property sheets on a headless display and checks what OK and Cancel leave in
 * the Setup, the Study and the published statistics settings. Run queues a step and then opens the
 * sheet, whose own message loop executes the step; the step reads or edits pages and the button
 * press ends the loop. Results are therefore checked after Run returns. Pages are addressed by
 * index and controls by bare numeric ids, which have to agree with the dialogs.
 */
#include "shell/options/SetupProperties.h"

#include "core/Service.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/PropertySheet.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/settings/Setup.h"
#include "stats/StatisticsSettings.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/StaticColour.h"
#include "ui/window/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

using platform::PropertySheetBase;

class SetupPropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        // The plain pointer is taken before the move, since SetDisplay takes over the ownership.
        screen = display.get();
        platform::SetDisplay(std::move(display));
        // A quit left by an earlier test would end the sheet's loop at once.
        platform::MSG pending;
        while (platform::PeekMessage(&pending, nullptr, 0, 0, platform::PM_REMOVE))
        {
        }
        setup.PublishSettings();
    }
    // Publishing reaches state outside this fixture, so a decimal mark chosen by one test is put
    // back before the next one starts.
    void TearDown() override
    {
        setup.userDecimalChar = '*';
        setup.PublishSettings();
    }

    // Opens the sheet on the page; the step sees the sheet and the window of
    // each page made so far, then the button is pressed.
    bool Run(Study* study, int pageId, std::function<void(PropertySheetBase&)> step, unsigned button = platform::IDOK)
    {
        shown = false;
        // The step has to be queued first: ShowSetupProperties does not return until the sheet is
        // closed. The step and the button are captured by copy.
        screen->QueueStep([this, step, button] {
            auto* sheet = dynamic_cast<PropertySheetBase*>(platform::WindowBase::FromHandle(platform::GetActiveWindow()));
            // A failed assertion leaves this lambda only; shown then stays false and no button is
            // pressed.
            ASSERT_NE(sheet, nullptr);
            shown = true;
            if (step)
                step(*sheet);
            sheet->PressButton(button);
        });
        return ShowSetupProperties(setup, study, pageId);
    }
    // Activates the page when needed, because a page has no window to return until it has been
    // shown. A failed switch is reported with EXPECT, as ASSERT cannot be used in a function that
    // returns a value.
    static Window Page(PropertySheetBase& sheet, int index)
    {
        if (sheet.GetActiveIndex() != index)
        {
            EXPECT_TRUE(sheet.SetActivePage(index));
        }
        return Window(sheet.GetPage(index)->GetHandle());
    }
    // A click on a button as the user makes it: the state flips, the page hears.
    static void Click(const Window& page, int id)
    {
        const platform::HWND button = page.GetItem(id).GetHandle();
        (void)platform::SendMessage(button, platform::BM_CLICK, 0, 0);
    }

    // Not owned; it points into the display handed to the platform in SetUp.
    platform::HeadlessDisplay* screen = nullptr;
    PlainStudySettings studySettings;
    // Declared after the settings it points to, so it is destroyed before them.
    ScopedService<StudySettings> studySettingsService{&studySettings};
    ::Setup setup;
    // True once the step has found the sheet. Run returns false both for a cancelled sheet and for
    // one that never opened, and this tells them apart.
    bool shown = false;
};

TEST_F(SetupPropertiesTest, DecimalsShowTheirButtonAndStoreItsValue)
{
    // One row gives the decimals held before the sheet opens, the button expected to be checked,
    // and the decimals held after OK, first for values and then for percentages.
    struct Case
    {
        int values;
        int valueButton;
        int storedValues;
        int percents;
        int percentButton;
        int storedPercents;
    };
    // A count without a button of its own moves to a neighbouring choice, and OK stores that
    // choice even if nobody clicked: 4 decimals check button 6, which stands for 5, so 5 is
    // stored. Likewise 6 becomes 8, and percentages of 3 or 7 both become 4.
    const Case cases[] = {
        {0, 3, 0, 0, 9, 0}, {1, 4, 1, 1, 10, 1}, {2, 5, 2, 2, 11, 2},
        {4, 6, 5, 3, 12, 4}, {5, 6, 5, 7, 12, 4}, {6, 7, 8, 2, 11, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.values);
        Study study;
        study.decimals = c.values;
        study.percentDecimals = c.percents;
        // Starting from -1, which no button has, a step that never ran cannot pass for a match.
        int valueButton = -1, percentButton = -1;
        ASSERT_TRUE(Run(&study, 33151, [&](PropertySheetBase& sheet) {
            const Window page = Page(sheet, 0);
            valueButton = page.GetCheckedButton(3, 7);
            percentButton = page.GetCheckedButton(9, 12);
        }));
        EXPECT_EQ(valueButton, c.valueButton);
        EXPECT_EQ(percentButton, c.percentButton);
        EXPECT_EQ(study.decimals, c.storedValues);
        EXPECT_EQ(study.percentDecimals, c.storedPercents);
        // OK writes the choice to the settings as well as to the open study.
        EXPECT_EQ(setup.GetIntSetting("Configuration", "NombreDécimalesValeurs"), c.storedValues);
        EXPECT_EQ(setup.GetIntSetting("Configuration", "NombreDécimalesPourcentages"), c.storedPercents);
    }
}

TEST_F(SetupPropertiesTest, DecimalCharacterAndThousandsSeparator)
{
    Study study;
    ASSERT_TRUE(Run(&study, 33151, [&](PropertySheetBase& sheet) {
        const Window page = Page(sheet, 0);
        EXPECT_EQ(page.GetCheckedButton(13, 15), 13);
        Click(page, 15);
        // Control 8 turns the grouping of thousands on, in the study and in the settings alike.
        Click(page, 8);
    }));
    EXPECT_EQ(setup.userDecimalChar, ',');
    EXPECT_EQ(study.thousandsSeparator, 1);
    EXPECT_TRUE(setup.GroupThousands());
}

TEST_F(SetupPropertiesTest, TruncationLengthOf200ShowsAClearedBoxWith20)
{
    // A stored 200 stands for no truncation: box 4 comes up cleared and field 5 offers 20 but is
    // disabled. Ticking the box enables the field, so OK stores the 20 on offer and not the former
    // 200.
    setup.SetSetting("Configuration", "LongeurVariables", "200");
    // What the analysis program writes: a ticked box with its value.
    setup.SetSetting("Configuration", "LongeurWordBreak", "255");
    ASSERT_TRUE(Run(nullptr, 33153, [&](PropertySheetBase& sheet) {
        const Window page = Page(sheet, 1);
        EXPECT_FALSE(page.IsItemChecked(4));
        EXPECT_EQ(page.GetItemText(5), String("20"));
        EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(5).GetHandle()));
        EXPECT_TRUE(page.IsItemChecked(6));
        EXPECT_EQ(page.GetItemText(7), String("255"));
        Click(page, 4);
        EXPECT_TRUE(platform::IsWindowEnabled(page.GetItem(5).GetHandle()));
    }));
    EXPECT_EQ(setup.GetIntSetting("Configuration", "LongeurVariables"), 20);
    EXPECT_EQ(setup.GetIntSetting("Configuration", "LongeurWordBreak"), 255);
}

TEST_F(SetupPropertiesTest, DirectoriesKeepTheFirstFiveRowsAndStoreNonEmptyFolders)
{
    // Rows 0 to 4 are the fixed directories, so the first media folder is row 5.
    setup.userMediaFolders = {"/srv/images"};
    ASSERT_TRUE(Run(nullptr, 33148, [&](PropertySheetBase& sheet) {
        const Window page = Page(sheet, 2);
        EXPECT_EQ(page.GetListSelection(3), 5);
        EXPECT_EQ(page.GetItemText(4), String("/srv/images"));
        // Removing the only folder leaves none selected.
        Click(page, 6);
        // The selection falls back to row 4, the last fixed one, which can be neither edited nor
        // removed here.
        EXPECT_EQ(page.GetListSelection(3), 4);
        EXPECT_EQ(page.GetItemText(4), String());
        EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(4).GetHandle()));
        EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(6).GetHandle()));
        // An added folder starts empty; one given a name is kept.
        Click(page, 5);
        EXPECT_EQ(page.GetListSelection(3), 5);
        EXPECT_TRUE(platform::IsWindowEnabled(page.GetItem(4).GetHandle()));
        // The folder added just before keeps its empty name, and OK drops it; that is why one
        // folder is stored after two additions.
        Click(page, 5);
        page.SetItemText(4, "/srv/sons");
        EXPECT_EQ(String(page.GetItemText(4)), String("/srv/sons"));
    }));
    ASSERT_EQ(setup.userMediaFolders.size(), 1u);
    EXPECT_EQ(setup.userMediaFolders[0], String("/srv/sons"));
}

TEST_F(SetupPropertiesTest, ThresholdsSurviveOkWithADecimalComma)
{
    setup.userDecimalChar = ',';
    // Settings keep the point as decimal mark while the page shows a comma. OK without any edit
    // must read "0,1%" back as 0.1.
    setup.SetSetting("Seuils", "FF1", "0.1");
    setup.SetSetting("Seuils", "NN2", "0.65");
    // Puts the comma in force before the sheet formats its texts.
    setup.PublishSettings();
    Study study;
    String shown1, shownNN2;
    int titleWeight = 0;
    platform::ColorRef noteColour = 0, editColour = 0;
    ASSERT_TRUE(Run(&study, 33154, [&](PropertySheetBase& sheet) {
        const Window page = Page(sheet, 0);
        shown1 = page.GetItemText(4);
        shownNN2 = page.GetItemText(11);
        // The title in bold, the note in blue, the other texts as they are.
        const platform::FontHandle title = platform::controls::ControlFont(page.GetItem(3).GetHandle());
        titleWeight = title ? title->Description().weight : 0;
        noteColour = StaticTextColour(page.GetHandle(), page.GetItem(13).GetHandle());
        editColour = StaticTextColour(page.GetHandle(), page.GetItem(4).GetHandle());
    }));
    EXPECT_EQ(titleWeight, 700);
    // A ColorRef holds blue in its high byte, so 0xFF0000 is blue and not red.
    EXPECT_EQ(noteColour, platform::ColorRef(0xFF0000));
    EXPECT_EQ(editColour, StaticColourUntouched);
    EXPECT_EQ(shown1, String("0,1%"));
    EXPECT_EQ(shownNN2, String("0,65"));
    EXPECT_DOUBLE_EQ(setup.GetRealSetting("Seuils", "FF1"), 0.1);
    EXPECT_DOUBLE_EQ(setup.GetRealSetting("Seuils", "NN2"), 0.65);
    // FF1 is published in slot 3 of the thresholds.
    EXPECT_DOUBLE_EQ(GetStatisticsSettings().thresholds[3], 0.1);
    // A typed value is stored as typed, whichever decimal mark it has.
    ASSERT_TRUE(Run(&study, 33154, [&](PropertySheetBase& sheet) {
        const Window page = Page(sheet, 0);
        // The point is accepted although the comma is in force, and the percent sign is dropped:
        // 2.5 is stored. Text that is no number, as in the next field, is stored as 0.
        page.SetItemText(5, "2.5%");
        page.SetItemText(10, "abc");
    }));
    EXPECT_DOUBLE_EQ(setup.GetRealSetting("Seuils", "FF2"), 2.5);
    EXPECT_DOUBLE_EQ(setup.GetRealSetting("Seuils", "NN1"), 0);
}

TEST_F(SetupPropertiesTest, StrictAndMainItemsPagesStoreTheirValues)
{
    Study study;
    ASSERT_TRUE(Run(&study, 33152, [&](PropertySheetBase& sheet) {
        Window strict = Page(sheet, 1);
        EXPECT_FALSE(strict.IsItemChecked(4));
        // Field 6 follows box 4: it stays disabled until the box is ticked.
        EXPECT_FALSE(platform::IsWindowEnabled(strict.GetItem(6).GetHandle()));
        Click(strict, 4);
        EXPECT_TRUE(platform::IsWindowEnabled(strict.GetItem(6).GetHandle()));
        // Neither entry is clamped: -3 is stored as a negative count and 150% as 150.
        strict.SetItemText(6, "-3");
        strict.SetItemText(8, "150%");
        // Moving to another page keeps the edits of the strict page; OK stores both pages
        // together.
        Window main = Page(sheet, 2);
        EXPECT_EQ(main.GetItemText(7), String("3"));
        Click(main, 6);
        main.SetItemText(5, "12");
    }));
    EXPECT_EQ(setup.GetIntSetting("Calculs", "Strict"), 1);
    EXPECT_EQ(setup.GetIntSetting("Calculs", "CalculsStrictsEffectifMin"), -3);
    EXPECT_DOUBLE_EQ(setup.GetRealSetting("Calculs", "CalculsStrictsPourcentageInf5"), 150);
    EXPECT_EQ(setup.GetIntSetting("Calculs", "PrincipauxElémentsEcart"), 1);
    EXPECT_EQ(setup.GetIntSetting("Calculs", "PrincipauxElémentsEffectif"), 12);
    EXPECT_EQ(GetStatisticsSettings().strictMinimumTotal, -3);
    EXPECT_EQ(GetStatisticsSettings().principalElements[1], 12);
}

TEST_F(SetupPropertiesTest, CancelChangesNothing)
{
    Study study;
    study.decimals = 4;
    setup.SetSetting("Seuils", "FF1", "1");
    setup.userMediaFolders = {"/srv/images"};
    // Changes something on three pages before cancelling: a decimals button, a check box and the
    // folder list.
    EXPECT_FALSE(Run(&study, 33151, [&](PropertySheetBase& sheet) {
        Click(Page(sheet, 0), 3);
        Window text = Page(sheet, 1);
        Click(text, 3);
        Click(Page(sheet, 2), 6);
    }, platform::IDCANCEL));
    EXPECT_TRUE(shown);
    EXPECT_EQ(study.decimals, 4);
    // Still 2: neither the study's 4 nor the 0 of the clicked button has been written.
    EXPECT_EQ(setup.GetIntSetting("Configuration", "NombreDécimalesValeurs"), 2);
    EXPECT_TRUE(setup.GetFlagSetting("Configuration", "NumérotationVariables"));
    EXPECT_EQ(setup.userMediaFolders.size(), 1u);
    EXPECT_FALSE(Run(&study, 33154, [&](PropertySheetBase& sheet) { Page(sheet, 0).SetItemText(4, "7%"); },
                     platform::IDCANCEL));
    EXPECT_DOUBLE_EQ(setup.GetRealSetting("Seuils", "FF1"), 1);
}

TEST_F(SetupPropertiesTest, StartPageAndUnknownIds)
{
    // The ids belong to two sheets, so the index starts again at 0 with 33154. Their numeric order
    // is not the page order: 33148 is the third page of its sheet.
    const struct
    {
        int id;
        int index;
    } pages[] = {{33151, 0}, {33153, 1}, {33148, 2}, {33149, 3}, {33154, 0}, {33152, 1}, {33150, 2}};
    for (const auto& p : pages)
    {
        SCOPED_TRACE(p.id);
        int active = -1;
        EXPECT_TRUE(Run(nullptr, p.id, [&](PropertySheetBase& sheet) { active = sheet.GetActiveIndex(); }));
        EXPECT_EQ(active, p.index);
    }
    // No sheet opens for another id: the queued step stays unused.
    screen->QueueStep([] {});
    // 33147 and 33155 lie just outside the range of valid ids, 33148 to 33154.
    for (int id : {0, 33147, 33155, 32915})
    {
        EXPECT_FALSE(ShowSetupProperties(setup, nullptr, id));
        // A sheet's loop would have consumed the step, so a count still at 1 shows that none ran.
        EXPECT_EQ(screen->PendingSteps(), 1u) << id;
    }
}

} // namespace
