/*
 * Runs the tabulation options dialog through queued steps and checks what OK, cancel and the
 * compute button do to the settings. The options live partly in program-wide objects (tabulation
 * options, decimals) and partly in the document (weighting), with the weighting variable also
 * recorded by name in the survey's settings file. The fixture saves the program-wide values and
 * restores them, so the tests can change them freely. The last tests replace the quota tool and
 * the view service to see when they are called.
 */
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/document/ViewRegistry.h"
#include "core/Service.h"
#include "analysis/shell/panels/ManagementPanelDialog.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tools/options/TabulationOptions.h"
#include "analysis/tools/quotas/Quotas.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"

#include <filesystem>

using namespace quorin;
using namespace quorin::tools;
using platform::HWND;

namespace
{

// A closed question C and two numeric ones P and W.
class TabulationOptionsTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        AddQuestion({.type = 1, .name = "C", .categories = "a ; b ;", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "P", .numberKind = 2});
        AddQuestion({.type = 4, .name = "W", .numberKind = 4});
        Open();
        // Saved after the survey is open and before any dialog runs, so these are the values that
        // a cancelled dialog must leave in place.
        savedOptions = Tabulation().options;
        savedNumbers = quorin::Display().numberDecimals;
        savedPercents = CurrentSettings().percentDecimals;
    }
    void TearDown() override
    {
        // These objects outlive the fixture; without the restore, the decimals typed in one test
        // would reach the next.
        Tabulation().options = savedOptions;
        quorin::Display().numberDecimals = savedNumbers;
        CurrentSettings().percentDecimals = savedPercents;
        ToolsDialogFixture::TearDown();
    }
    std::string SettingsFile() const { return Path("s.v50"); }
    TabulationOptions savedOptions;
    int savedNumbers = 2;
    int savedPercents = 1;
};

TEST_F(TabulationOptionsTest, DecimalsAreKeptBetweenZeroAndEight)
{
    struct Case
    {
        const char* numbers;
        const char* percents;
        int storedNumbers;
        int storedPercents;
    };
    // Typed values are brought to the nearest bound and not refused: 12 becomes 8, -3 becomes 0
    // and 9 becomes 8, while 0, 3 and 8 pass unchanged.
    const Case cases[] = {{"12", "-3", 8, 0}, {"3", "8", 3, 8}, {"0", "9", 0, 8}};
    for (const Case& c : cases)
    {
        // The step captures the case by reference, which holds because the dialog runs to its end
        // within the same turn of the loop.
        Step([&](HWND dialog) {
            SetDlgItemString(dialog, 15, c.numbers);
            SetDlgItemString(dialog, 16, c.percents);
            Click(dialog, platform::IDOK);
        });
        EXPECT_EQ(ShowTabulationOptions(doc), platform::IDOK);
        EXPECT_EQ(quorin::Display().numberDecimals, c.storedNumbers);
        EXPECT_EQ(CurrentSettings().percentDecimals, c.storedPercents);
    }
}

TEST_F(TabulationOptionsTest, OnlyANumericVariableWeightsAndIsRecorded)
{
    // Weighting is switched on but points at C, a closed question, so it must count as inactive
    // and an empty name is recorded.
    doc.weightingOn = true;
    doc.weightQuestion = 0;
    EXPECT_EQ(IsWeightingActive(doc), 0) << "a closed question does not weight";
    RecordWeightingVariable(doc);
    EXPECT_EQ(ReadSurveySetting(doc, "weight"), "");

    Step([](HWND dialog) {
        (void)CheckDlgItem(dialog, 6, 1);
        (void)SetComboSelection(dialog, 7, 1); // the numeric questions are P and W
        Click(dialog, platform::IDOK);
    });
    EXPECT_EQ(ShowTabulationOptions(doc), platform::IDOK);
    // The combo lists numeric questions only, so its entry 1 is W, which is question 2 of the
    // survey: position in the list and question index differ.
    EXPECT_EQ(doc.weightQuestion, 2);
    EXPECT_EQ(IsWeightingActive(doc), 1);
    // The name is recorded, not the index.
    EXPECT_EQ(ReadSurveySetting(doc, "weight"), "W");

    Step([](HWND dialog) {
        (void)CheckDlgItem(dialog, 6, 0);
        Click(dialog, platform::IDOK);
    });
    EXPECT_EQ(ShowTabulationOptions(doc), platform::IDOK);
    EXPECT_EQ(IsWeightingActive(doc), 0);
    EXPECT_EQ(ReadSurveySetting(doc, "weight"), "") << "off: written empty";
}

TEST_F(TabulationOptionsTest, CancelChangesNoSetting)
{
    doc.weightingOn = true;
    doc.weightQuestion = 1;
    // Gives the settings file some content first, so that comparing it after the cancel means
    // something.
    RecordWeightingVariable(doc);
    const std::string before = ReadFile(SettingsFile());
    ASSERT_FALSE(before.empty());
    // Several controls are changed before the cancel, each belonging to a different store:
    // tabulation options, weighting and decimals.
    Step([](HWND dialog) {
        (void)CheckDlgItem(dialog, 3, 1);
        (void)CheckDlgItem(dialog, 6, 0);
        SetDlgItemString(dialog, 15, "5");
        Click(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(ShowTabulationOptions(doc), platform::IDCANCEL);
    EXPECT_EQ(Tabulation().options.removeEmpty, savedOptions.removeEmpty);
    EXPECT_EQ(quorin::Display().numberDecimals, savedNumbers);
    EXPECT_TRUE(doc.weightingOn);
    // The whole file is compared, so a rewrite with any different content would also fail.
    EXPECT_EQ(ReadFile(SettingsFile()), before);
}

TEST_F(TabulationOptionsTest, TheWeightingControlsFollowItsCheckBox)
{
    // Both flags start at the opposite of the expected value, so a step that did not run is
    // noticed.
    bool comboWhenOff = true;
    bool comboWhenOn = false;
    Step([&](HWND dialog) {
        comboWhenOff = IsDlgItemEnabled(dialog, 7) != 0;
        (void)CheckDlgItem(dialog, 6, 1);
        // The check mark alone tells the dialog nothing; the click on the same control is what
        // makes it update the weighting controls.
        Click(dialog, 6);
    });
    // A second step on the same dialog, which reads the combo after the click has taken effect and
    // then closes.
    Step([&](HWND dialog) {
        comboWhenOn = IsDlgItemEnabled(dialog, 7) != 0;
        Click(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(ShowTabulationOptions(doc), platform::IDCANCEL);
    EXPECT_FALSE(comboWhenOff);
    EXPECT_TRUE(comboWhenOn);
}

TEST_F(TabulationOptionsTest, ComputeRunsTheQuotaWeightingOnceTheQuotaToolsAreInstalled)
{
    const auto saved = ManagementTools();
    // Installing the quota tools goes through shared tables, so the entry commands are kept along
    // with the tool map and both are put back below.
    const auto savedCommands = Handlers().entry.commands;
    InstallQuotaTools();
    ASSERT_TRUE(ManagementTools().count(QuotaTool) == 1 && ManagementTools()[QuotaTool]);
    // The installed tool is wrapped to see that "Calculer..." reaches it.
    int runs = 0;
    // The replacement refers to a local counter, so it must be out of the map before this test
    // returns.
    ManagementTools()[QuotaTool] = [&runs](int) {
        runs++;
        return 1;
    };
    bool enabledWhenOff = true;
    bool enabledWhenOn = false;
    Step([&](HWND dialog) {
        enabledWhenOff = IsDlgItemEnabled(dialog, 8) != 0;
        (void)CheckDlgItem(dialog, 6, 1);
        Click(dialog, 6);
    });
    Step([&](HWND dialog) {
        enabledWhenOn = IsDlgItemEnabled(dialog, 8) != 0;
        // Button 8 ends the dialog with its own result, different from OK, and the quota tool then
        // runs once.
        Click(dialog, 8);
    });
    EXPECT_EQ(ShowTabulationOptions(doc), ComputeWeightsResult);
    ManagementTools() = saved;
    Handlers().entry.commands = savedCommands;
    EXPECT_FALSE(enabledWhenOff) << "greyed while weighting is off";
    EXPECT_TRUE(enabledWhenOn);
    EXPECT_EQ(runs, 1);
    // The compute button also keeps the choice made in the dialog: weighting stays on.
    EXPECT_TRUE(doc.weightingOn);
}

TEST_F(TabulationOptionsTest, ComputeStaysGreyedWithoutTheQuotaTool)
{
    const auto saved = ManagementTools();
    // Removes only the quota tool, so that weighting being switched on is not enough to enable the
    // button.
    ManagementTools().erase(QuotaTool);
    bool enabled = true;
    Step([&](HWND dialog) {
        (void)CheckDlgItem(dialog, 6, 1);
        Click(dialog, 6);
    });
    Step([&](HWND dialog) {
        enabled = IsDlgItemEnabled(dialog, 8) != 0;
        Click(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(ShowTabulationOptions(doc), platform::IDCANCEL);
    ManagementTools() = saved;
    EXPECT_FALSE(enabled);
}

} // namespace

namespace
{

// One view open until it is closed; the closings counted.
class OneOpenView : public SurveyViews
{
public:
    // Reports the analysis view and no other kind, and only until the first closing, so code that
    // asks again after closing finds nothing open.
    bool IsViewOpen(ViewKind kind) override { return open && kind == ViewKind::Analysis; }
    void SendToView(ViewKind, unsigned) override {}
    void CloseView(ViewKind) override
    {
        // The count and the state change together: a second call would raise closings to 2 and
        // fail the comparison with 1.
        open = false;
        closings++;
    }
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return {}; }
    bool open = true;
    int closings = 0;
};

} // namespace

TEST_F(TabulationOptionsTest, ConfirmingClosesTheViewInFrontAndCancellingKeepsIt)
{
    const auto saved = ManagementTools();
    // A tool that does nothing but succeed; without an entry in the map, button 8 would stay grey
    // and the third case could not run.
    ManagementTools()[QuotaTool] = [](int) { return 1; };
    struct Case
    {
        int button;
        int closings;
        bool confirmed;
    };
    // OK and the compute button both confirm and close the view once; cancel does neither.
    for (const Case c : {Case{platform::IDCANCEL, 0, false}, Case{platform::IDOK, 1, true}, Case{8, 1, true}})
    {
        OneOpenView views;
        // The view service is installed for one turn of the loop, so each case starts with an open
        // view and a count of zero.
        ScopedService<SurveyViews> installed{&views};
        Step([&c](HWND dialog) {
            (void)CheckDlgItem(dialog, 6, 1);
            // Weighting is switched on first in each case, since button 8 is enabled only then.
            Click(dialog, 6);
            Click(dialog, c.button);
        });
        // Preset to the opposite of the expected result, so the dialog has to set it for the
        // comparison to pass.
        LastDialogOk() = !c.confirmed;
        (void)ShowTabulationOptions(doc);
        EXPECT_EQ(views.closings, c.closings) << c.button;
        EXPECT_EQ(LastDialogOk(), c.confirmed) << c.button;
    }
    ManagementTools() = saved;
}
