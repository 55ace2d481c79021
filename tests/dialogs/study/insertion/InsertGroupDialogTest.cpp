/*
 * Tests the dialog that adds a group card to a sheet, along with the block of counting rules it
 * embeds. Two plain tests cover the block's static helpers: the code-character masks and the
 * selector's mapping from question types. The fixture tests open the dialog modally on a headless
 * display. A step callback works the controls from inside the modal run, and the assertions after
 * DoModal read the card left on the sheet. The block's selector state is static and outlives each
 * dialog, so tests have to reset it.
 */
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/DrivenDialog.h"
#include "tests/dialogs/ListViewRows.h"

#include "core/Service.h"
#include "dialogs/study/insertion/InsertGroupDialog.h"
#include "dialogs/study/computation/RulesBlock.h"
#include "dialogs/study/computation/SimplifyRulesDialogs.h"
#include "dialogs/study/computation/TextSeparatorsDialog.h"
#include "forms/pages/FormPageServices.h"
#include "objects/Object.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/formats/TableStyle.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "sheets/groups/GroupCardServices.h"
#include "sheets/groups/GroupCards.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "shell/settings/Setup.h"
#include "stats/StatisticRules.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/window/DialogBases.h"

#include <memory>

namespace
{

// The helpers below take offsets within the rules block and add this base. Bare numbers such as 5
// or 12 in the steps are ids used without it.
constexpr int GroupTestBase = InsertGroupDialog::RulesBase;

// Imitates a control notifying its parent: id in the low word, notification code in the high word,
// control handle in lParam. It is sent, not posted, so the handler has finished when this returns
// and the next line can check its effect.
void GroupTestNotify(Window& w, int id, unsigned code)
{
    (void)platform::SendMessage(w.GetHandle(), platform::WM_COMMAND, platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(w.GetItem(id).GetHandle()));
}

// Setting a combo selection from code raises no CBN_SELCHANGE in Win32, so the notification is
// sent by hand. The selection comes first because the handler reads it.
void GroupTestChoose(Window& w, int offset, int index)
{
    w.SetComboSelection(GroupTestBase + offset, index);
    GroupTestNotify(w, GroupTestBase + offset, platform::CBN_SELCHANGE);
}

// The box gets its new state before the click is announced, so the handler sees the state after
// the click.
void GroupTestPress(Window& w, int offset, bool check)
{
    w.CheckItem(GroupTestBase + offset, check);
    GroupTestNotify(w, GroupTestBase + offset, platform::BN_CLICKED);
}

// Drives the dialog that a button of the block opens: a message posted
// before the click reaches the probe from inside the inner dialog's loop.
class GroupDialogProbe : public dialogtest::Driven<InsertGroupDialog>
{
public:
    using Driven::Driven;
    // WM_APP and above is reserved for an application's private messages, so this value cannot
    // clash with a system message.
    static constexpr platform::UINT InnerMessage = platform::WM_APP + 7;
    // Must be set before each OpenAndDrive and must close the dialog it receives, since the click
    // that opened that dialog returns only once it has ended.
    std::function<void(Window&)> inner;
    // Counts the inner dialogs actually reached, so a button that opens nothing shows up as a
    // missing run.
    int innerRuns = 0;

    // The click is sent synchronously and blocks while the inner dialog runs, so nothing placed
    // after it could drive that dialog. The message posted beforehand waits in the queue until the
    // inner loop dispatches it to this window.
    void OpenAndDrive(Window& w, int offset)
    {
        ASSERT_TRUE(platform::PostMessage(w.GetHandle(), InnerMessage, 0, 0));
        GroupTestNotify(w, GroupTestBase + offset, platform::BN_CLICKED);
    }

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (message != InnerMessage)
            return Driven::WindowProc(message, wParam, lParam);
        Window innerDialog(platform::GetActiveWindow());
        // The message is addressed to the outer dialog, but the inner one is active while its loop
        // runs. If no other window is active, the click opened nothing: the callback is skipped
        // and innerRuns stays unchanged.
        if (innerDialog.GetHandle() != nullptr && innerDialog.GetHandle() != Window::GetHandle() && inner)
        {
            ++innerRuns;
            inner(innerDialog);
        }
        return 0;
    }
};

bool GroupTestShown(Window& w, int offset) { return dialogtest::IsShown(w, GroupTestBase + offset); }

class InsertGroupDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        // Configured before the move, after which the local pointer is empty.
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        // Starts the log empty, so a test can count exactly the boxes it caused.
        platform::ClearMessageBoxLog();
        RegisterResultCardKinds();
        // Read before the install below replaces it; TearDown puts it back.
        previousGroups = Service<GroupCardServices>::Find();
        InstallGroupCardServices();
        // This state and the filter below are shared by every dialog in the process. Without the
        // reset, a selector left at 4 by an earlier test would open the block on codes instead of
        // closed questions.
        RulesBlock::SelectorState() = 0;
        ExplorerVariablesList::RememberedFilter() = ExplorerVariablesList::AllVariables;
        study.database = std::make_unique<DBase>(File(""), String(""));
        study.sheets = std::make_unique<SheetList>(&study);
        studytest::AddQuestion(*study.database, TypeClosed, "Sexe", "H;F");
        studytest::AddQuestion(*study.database, TypeNumeric, "Age");
        studytest::AddQuestion(*study.database, TypeCode, "Ville");
        // The list takes ownership of the sheet; the fixture keeps only a plain pointer, valid as
        // long as the study holds it.
        sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
        sheet->kind = 0;
        sheet->Rebind();
    }
    // Runs before the fixture's members are destroyed, so the study and the scoped services still
    // exist here.
    void TearDown() override
    {
        Service<GroupCardServices>::Install(previousGroups);
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }

    // Gives null both when the sheet holds no group card and when the object found is not a
    // GroupObject, so callers assert on it before use.
    GroupObject* Card() const { return dynamic_cast<GroupObject*>(sheet->FindFirstObject(KindGroupCard, false, true)); }

    // Declaration order matters: members are destroyed in reverse. The settings come before the
    // scoped services that point to them, and the study comes last, so it goes while those
    // services are still installed.
    PlainStudySettings studySettings;
    dialogtest::PlainSheetSettings sheetSettings;
    dialogtest::PlainPageSettings pageSettings;
    dialogtest::PlainResultsSetup resultsSetup;
    dialogtest::PlainResultSettings resultSettings;
    DrawnObjectRoles roles;
    ScopedService<ResultsSetup> resultsService{&resultsSetup};
    ScopedService<ResultSettings> resultSettingsService{&resultSettings};
    ScopedService<SheetObjectRoles> rolesService{&roles};
    ScopedService<StudySettings> studyService{&studySettings};
    ::Setup setup;
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    ScopedService<FormPageSettings> pageService{&pageSettings};
    GroupCardServices* previousGroups = nullptr;
    Study study;
    Sheet* sheet = nullptr;
};

TEST(RulesBlockCodeCharacters, FormatAndParse)
{
    // Bit n-1 stands for character n: 0b11101 has bits 0, 2, 3 and 4 set, hence 1 and the run 3 to
    // 5.
    EXPECT_EQ(RulesBlock::FormatCodeCharacters(0b11101), "1;3-5");
    EXPECT_EQ(RulesBlock::FormatCodeCharacters(0), "");
    struct Case
    {
        const char* text;
        int mask;
    };
    // A repeated number sets its bit once, a number above 32 or a reversed range adds nothing, and
    // an unreadable part does not stop the rest from being read. Character 32 lands on the top
    // bit, which makes the int negative.
    const Case cases[] = {
        {"1;3-5", 0b11101}, {"2;2", 0b10}, {"33;5-3", 0}, {"", 0}, {"x;1", 1}, {"32", static_cast<int>(0x80000000U)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RulesBlock::ParseCodeCharacters(c.text), c.mask);
    }
}

TEST(RulesBlockSelector, FollowsTheQuestionType)
{
    // The multiple type comes last on purpose of order: the state is then 5, so the expected 0 can
    // only come from a real write.
    const std::pair<unsigned, int> cases[] = {{TypeScale, 1}, {TypeNumeric, 2}, {TypeText, 3},
                                              {TypeCode, 4},  {TypeDate, 5},    {TypeMultiple, 0}};
    for (const auto& [type, state] : cases)
    {
        RulesBlock::SetTypeFromQuestion(type);
        EXPECT_EQ(RulesBlock::SelectorState(), state) << type;
    }
    // No fixture cleans up after a plain test, so the shared state is reset here.
    RulesBlock::SelectorState() = 0;
}

TEST_F(InsertGroupDialogTest, TheLayoutFollowsTheTypeAndTheBoxes)
{
    dialogtest::Driven<InsertGroupDialog> dialog(*sheet, setup, 0);
    // Selects the button that ends the run; the other dialog tests leave it alone and expect IDOK.
    dialog.press = platform::IDCANCEL;
    dialog.step = [](Window& w) {
        EXPECT_TRUE(GroupTestShown(w, RulesBlock::RankOn)) << "closed questions first";
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(GroupTestBase + RulesBlock::Rank).GetHandle()));
        // Ranks are stored from 0 but shown from 1.
        EXPECT_EQ(w.GetItemText(GroupTestBase + RulesBlock::Rank), "1") << "rank 0 shows 1";
        // Selector indexes match the states tested above: 1 scale, 2 numeric, 3 text, 4 code, 5
        // date.
        GroupTestChoose(w, RulesBlock::TypeSelector, 2);
        EXPECT_FALSE(GroupTestShown(w, RulesBlock::RankOn));
        EXPECT_TRUE(GroupTestShown(w, RulesBlock::NumberClasses));
        EXPECT_FALSE(GroupTestShown(w, RulesBlock::EqualWidthCount)) << "no classes yet";
        GroupTestPress(w, RulesBlock::NumberClasses, true);
        GroupTestChoose(w, RulesBlock::ClassKind, 2);
        EXPECT_TRUE(GroupTestShown(w, RulesBlock::MeanClassWidth));
        EXPECT_TRUE(GroupTestShown(w, RulesBlock::DeviationLabel));
        EXPECT_FALSE(GroupTestShown(w, RulesBlock::ClassLimits));
        GroupTestChoose(w, RulesBlock::ClassKind, 4);
        EXPECT_TRUE(GroupTestShown(w, RulesBlock::ClassLimits));
        EXPECT_TRUE(GroupTestShown(w, RulesBlock::LimitsHint));
        // The number box was ticked a moment ago, yet the class controls hide again: scales depend
        // on their own box.
        GroupTestChoose(w, RulesBlock::TypeSelector, 1);
        EXPECT_FALSE(GroupTestShown(w, RulesBlock::NumberClasses)) << "scales have no number box";
        EXPECT_FALSE(GroupTestShown(w, RulesBlock::ClassKind)) << "until their classes are used";
        GroupTestPress(w, RulesBlock::ScaleClasses, true);
        EXPECT_TRUE(GroupTestShown(w, RulesBlock::ClassKind));
        GroupTestChoose(w, RulesBlock::TypeSelector, 5);
        EXPECT_FALSE(GroupTestShown(w, RulesBlock::DatePeriod));
        GroupTestPress(w, RulesBlock::GroupDates, true);
        EXPECT_TRUE(GroupTestShown(w, RulesBlock::DatePeriod));
        EXPECT_FALSE(GroupTestShown(w, RulesBlock::CustomPeriods));
        GroupTestChoose(w, RulesBlock::DatePeriod, 9);
        EXPECT_TRUE(GroupTestShown(w, RulesBlock::CustomPeriods));
        GroupTestChoose(w, RulesBlock::TypeSelector, 4);
        EXPECT_FALSE(GroupTestShown(w, RulesBlock::CodeCharacters));
        GroupTestPress(w, RulesBlock::CodeCharactersOn, true);
        EXPECT_TRUE(GroupTestShown(w, RulesBlock::CodeHint));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(sheet->FindFirstObject(KindGroupCard, false, true), nullptr);
    EXPECT_EQ(RulesBlock::SelectorState(), 4) << "the selector is kept for the next block";
}

TEST_F(InsertGroupDialogTest, OkRefusesNoVariableThenAddsOneCardUnderTheRulesRead)
{
    dialogtest::Driven<InsertGroupDialog> dialog(*sheet, setup, 0);
    dialog.step = [](Window& w) {
        // Id 1 is IDOK, pressed here with nothing selected. The dialog must stay open, and the
        // refusal accounts for the single message box expected after the run.
        GroupTestNotify(w, 1, platform::BN_CLICKED);
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle())) << "no variable chosen";
        dialogtest::SelectListViewRows(w, 5, {0, 1, 2});
        w.SetItemText(12, "Profil");
        w.CheckItem(14, true);
        w.SetItemText(GroupTestBase + RulesBlock::Rank, "4"); // ignored: its box is unchecked
        GroupTestChoose(w, RulesBlock::TypeSelector, 2);
        GroupTestPress(w, RulesBlock::NumberClasses, true);
        GroupTestChoose(w, RulesBlock::ClassKind, 2);
        w.SetItemText(GroupTestBase + RulesBlock::MeanClassWidth, "0,57"); // 56.999... hundredths in binary
        // Leaving the numeric type hides its controls but does not drop their values: the class
        // settings are still expected in the card's rules below.
        GroupTestChoose(w, RulesBlock::TypeSelector, 4);
        GroupTestPress(w, RulesBlock::CodeCharactersOn, true);
        // 33 is out of range and is dropped, leaving the mask 0b11101.
        w.SetItemText(GroupTestBase + RulesBlock::CodeCharacters, "1;3-5;33");
        GroupTestPress(w, RulesBlock::Simplify, false);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    GroupObject* card = Card();
    ASSERT_NE(card, nullptr);
    // One set of rules per selected variable, three here. The assert also protects the access to
    // the first one.
    ASSERT_EQ(card->rules.size(), 3u);
    const StatisticRules& rules = card->rules[0];
    EXPECT_EQ(rules.answerRank, 0);
    // The step touches neither of these two settings, so 1 is what the dialog gives by default.
    EXPECT_EQ(rules.ignoreMissing, 1);
    EXPECT_EQ(rules.ignoreNotConcerned, 1);
    EXPECT_EQ(rules.numbersInClasses, 1);
    EXPECT_EQ(rules.classMode, 2);
    // Kept in hundredths: 0,57 must be rounded to 57, as cutting off the fraction would give 56.
    EXPECT_EQ(rules.sdClassWidth, 57);
    EXPECT_EQ(rules.codeCharacters, 0b11101);
    EXPECT_EQ(rules.simplifyFlags, 0) << "unchecking the simplification clears its bits";
    EXPECT_EQ(rules.maxRows, 255) << "and keeps its thresholds";
    EXPECT_NE(card->selected, 0);
    EXPECT_EQ(card->GetName(), "Profil");
}

TEST_F(InsertGroupDialogTest, TheBlockButtonsEditWhatTheCardIsCountedUnder)
{
    GroupDialogProbe dialog(*sheet, setup, 0);
    dialog.step = [&dialog](Window& w) {
        dialogtest::SelectListViewRows(w, 5, {0});
        // Unticking the box disables its button, so it is ticked again before the button is used.
        GroupTestPress(w, RulesBlock::Simplify, false);
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(GroupTestBase + RulesBlock::SimplifyButton).GetHandle()));
        GroupTestPress(w, RulesBlock::Simplify, true);
        dialog.inner = [](Window& inner) {
            EXPECT_EQ(inner.GetItemText(14), "255") << "the simplification dialog, on the record's row limit";
            inner.CheckItem(13, false);
            inner.CheckItem(9, true);
            inner.SetItemText(10, "3");
            inner.SetComboSelection(15, 1);
            inner.SetItemText(16, "Autres");
            // Ends the inner loop, which lets OpenAndDrive return to the step.
            dialogtest::Driven<SimplifyRulesDialog>::Click(inner, platform::IDOK);
        };
        dialog.OpenAndDrive(w, RulesBlock::SimplifyButton);
        EXPECT_TRUE(w.IsItemChecked(GroupTestBase + RulesBlock::Simplify));
        dialog.inner = [](Window& inner) {
            inner.SetItemText(5, "A = \"H\" = \"F\"\r\n");
            dialogtest::Driven<SelectItemsDialog>::Click(inner, platform::IDOK);
        };
        GroupTestPress(w, RulesBlock::Grouping, true);
        dialog.OpenAndDrive(w, RulesBlock::GroupingButton);
        GroupTestChoose(w, RulesBlock::TypeSelector, 3);
        EXPECT_TRUE(GroupTestShown(w, RulesBlock::Separators));
        dialog.inner = [](Window& inner) {
            inner.SetItemText(5, "^w;");
            dialogtest::Driven<TextSeparatorsDialog>::Click(inner, platform::IDOK);
        };
        dialog.OpenAndDrive(w, RulesBlock::Separators);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    // One run for each button: simplification, grouping and separators.
    EXPECT_EQ(dialog.innerRuns, 3);
    GroupObject* card = Card();
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(card->rules.empty());
    const StatisticRules& rules = card->rules[0];
    EXPECT_EQ(rules.simplifyFlags, 1 | 4);
    EXPECT_DOUBLE_EQ(rules.minPercentage, 3);
    EXPECT_EQ(rules.otherLabel, "Autres");
    // The line break typed at the end of the grouping text is not kept.
    EXPECT_EQ(rules.items, "A = \"H\" = \"F\"");
    // The typed ^w is stored as a space, so "^w;" becomes a space and a semicolon.
    EXPECT_EQ(rules.wordSeparators, " ;");
}

} // namespace
