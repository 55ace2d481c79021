/*
 * Drives the modal selection dialogs on a headless display and checks the settings they leave
 * behind. A test queues a step, then calls the Ask function that opens the dialog; the step runs
 * inside it, copies control states into the test's locals, changes some controls and presses a
 * button. The step therefore has to be queued before the call, and the locals are read after it
 * returns. Verbatim() and SimilarAnswerRules() are shared by all tests, so the fixture resets both
 * before and after each one.
 */
#include "analysis/text/verbatim/FullSelection.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/text/verbatim/SimilarAnswers.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorin;

namespace
{

using platform::HWND;

class FullSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The headless display must be installed first: Display() below casts whatever display is
        // current without checking its type.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        Verbatim() = VerbatimSettings{};
        SimilarAnswerRules() = SimilarityRules{};
    }
    // Puts the shared settings back to their defaults, so that later tests in the same process do
    // not inherit flags left here.
    void TearDown() override
    {
        Verbatim() = VerbatimSettings{};
        SimilarAnswerRules() = SimilarityRules{};
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Queues one dialog visit. The dialog is whatever window is active when the step runs, and the
    // button command is sent after act returns, so act sees the controls before the dialog handles
    // the button. Steps often capture locals by reference, so the dialog must run while those are
    // still in scope.
    void Step(std::function<void(HWND)> act, int button = platform::IDOK)
    {
        Display().QueueStep(
            [act, button]
            {
                const HWND dialog = platform::GetActiveWindow();
                act(dialog);
                (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
            });
    }
    static bool Ticked(HWND dialog, int id) { return IsDlgItemChecked(dialog, id) != 0; }
    static bool Enabled(HWND dialog, int id) { return IsDlgItemEnabled(dialog, id) != 0; }
};

} // namespace

TEST_F(FullSelectionTest, TheFullSelectionOpensFromTheConfirmedFlagsAndReadsThemBack)
{
    // 0x501E: texts, numbers, several columns, upper-case, only the elements concerned, cut to pieces.
    bool texts = false, number = false, columns = false, upper = false, concerned = false, pieces = false, main = false;
    // Each local starts at the opposite of the value expected below, so a step that did not run
    // fails the test.
    bool upperEnabled = true, measuresEnabled = false;
    Step(
        [&](HWND dialog)
        {
            texts = Ticked(dialog, 31), number = Ticked(dialog, 20), columns = Ticked(dialog, 24);
            upper = Ticked(dialog, 27), concerned = Ticked(dialog, 35), pieces = Ticked(dialog, 56);
            main = Ticked(dialog, 22);
            upperEnabled = Enabled(dialog, 27);
            measuresEnabled = Enabled(dialog, 18);
            // "Variable principale" unticked: the text itself is not shown.
            (void)CheckDlgItem(dialog, 22, 0);
            (void)CheckDlgItem(dialog, 42, 1);
            // The limit is typed as text; the dialog turns it into answerLimit 25.
            SetDlgItemString(dialog, 43, "25");
        });
    ASSERT_TRUE(AskVerbatimSelection(FullSelectionContext, {}));
    EXPECT_TRUE(texts && number && columns && upper && concerned && pieces && main);
    EXPECT_FALSE(upperEnabled) << "no marked word: nothing to upper-case";
    EXPECT_TRUE(measuresEnabled);
    const VerbatimSettings& v = Verbatim();
    // Box 22 works in reverse: unticking it sets HideAnswerText. The upper-case flag inside 0x501E
    // survives although its box is disabled.
    EXPECT_EQ(v.flags, 0x501E | HideAnswerText | LimitAnswers);
    EXPECT_EQ(v.confirmedFlags, v.flags);
    EXPECT_EQ(v.answerLimit, 25);

    // Cancel leaves the settings; the texts unticked disable their presentation.
    bool numberEnabled = true;
    // Changing the tick is followed by the command a click would send (identifier 31, notification
    // 0), which makes the dialog update the dependent boxes.
    Step(
        [&](HWND dialog)
        {
            (void)CheckDlgItem(dialog, 31, 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, 31, 0);
            numberEnabled = Enabled(dialog, 20);
        },
        platform::IDCANCEL);
    EXPECT_FALSE(AskVerbatimSelection(FullSelectionContext, {.markedCount = 2}));
    EXPECT_FALSE(numberEnabled);
    // These are the flags confirmed by the first dialog; the tick removed before Cancel has left
    // no trace.
    EXPECT_EQ(Verbatim().flags, 0x501E | HideAnswerText | LimitAnswers);
}

TEST_F(FullSelectionTest, TheSortKeysFollowTheModeAndAChoiceTicksItsBox)
{
    Verbatim().sortKey = SortByIntensity;
    Verbatim().groupingVariable = 3; // not a closed question of the open survey
    // The dialog opens from confirmedFlags, so the grouping request is put there and not in flags.
    Verbatim().confirmedFlags |= GroupAnswers;
    int keys = 0, shown = -1;
    bool grouped = true, ordered = false;
    // The new choice is announced with CBN_SELCHANGE, control identifier 37 in the low word and
    // the notification in the high word. The dialog answers by ticking box 36, which is read
    // before the two direction buttons are changed.
    Step(
        [&](HWND dialog)
        {
            keys = GetComboCount(dialog, 37);
            shown = GetComboSelection(dialog, 37);
            grouped = Ticked(dialog, 40);
            (void)SetComboSelection(dialog, 37, 1);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                        static_cast<platform::WPARAM>(37 | (platform::CBN_SELCHANGE << 16)), 0);
            ordered = Ticked(dialog, 36);
            (void)CheckDlgItem(dialog, 38, 1);
            (void)CheckDlgItem(dialog, 39, 0);
        });
    ASSERT_TRUE(AskVerbatimSelection(FullSelectionContext, {.expressionMode = true, .expressionCount = 2}));
    EXPECT_EQ(keys, 3) << "expression mode offers three keys";
    EXPECT_EQ(shown, 2) << "a larger key is brought down to 2";
    EXPECT_FALSE(grouped) << "the grouping variable is no closed question";
    EXPECT_TRUE(ordered);
    EXPECT_EQ(Verbatim().sortKey, 1);
    EXPECT_TRUE(Verbatim().sortAscending);
    EXPECT_TRUE(Verbatim().Has(OrderAnswers));
    // GroupAnswers was requested above, yet OK drops it because box 40 opened unticked.
    EXPECT_FALSE(Verbatim().Has(GroupAnswers));
}

TEST_F(FullSelectionTest, TheCharacteristicAnswersReadOnlyTheirOwnControls)
{
    // The preset fills the flags, the grouping variable and the sort key together; the dialog must
    // hand back what it has no control for.
    PresetCharacteristicAnswers(Verbatim(), 2);
    ASSERT_EQ(Verbatim().confirmedFlags, 0x14A42);
    bool comboEnabled = true;
    Step(
        [&](HWND dialog)
        {
            comboEnabled = Enabled(dialog, 48);
            (void)CheckDlgItem(dialog, 42, 0);
            (void)CheckDlgItem(dialog, 20, 1);
        });
    ASSERT_TRUE(AskVerbatimSelection(CharacteristicSelectionContext, {.markedCount = 3}));
    EXPECT_FALSE(comboEnabled) << "the illustrative variable comes with its box";
    // The limit is off and the number on; order, grouping, cut and no header stay.
    EXPECT_EQ(Verbatim().flags, (0x14A42 & ~LimitAnswers) | ShowObservationNumber);
    EXPECT_EQ(Verbatim().groupingVariable, 2);
    EXPECT_EQ(Verbatim().sortKey, SortByCharacteristicScore);
}

TEST_F(FullSelectionTest, TheEnvironmentKeepsItsOwnFlags)
{
    std::string cited;
    Step(
        [&](HWND dialog)
        {
            (void)GetDlgItemString(dialog, 30, &cited, 100);
            (void)CheckDlgItem(dialog, 30, 0);
            (void)CheckDlgItem(dialog, 20, 1);
        });
    ASSERT_TRUE(AskVerbatimSelection(EnvironmentSelectionContext, {.markedCount = 1}));
    // The expected label goes through the same translation as the dialog's, so the check does not
    // depend on the screen language.
    EXPECT_EQ(cited, TranslateScreenText(FrenchText("Lexiques relatifs du mot")));
    // Environment choices go to a field of their own, which is why confirmedFlags still holds its
    // default 0x501E.
    EXPECT_EQ(Verbatim().environmentFlags, ListAnswerTexts | ShowObservationNumber);
    EXPECT_EQ(Verbatim().confirmedFlags, 0x501E) << "the other selections' flags stay";
}

TEST_F(FullSelectionTest, TheSimilarityRules)
{
    bool markedShown = false;
    Step(
        [&](HWND dialog)
        {
            // Visibility is read, not the tick: the step then ticks box 4 although it is hidden,
            // and markedOnly must still come out false.
            markedShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 4)) != 0;
            (void)CheckDlgItem(dialog, 3, 1);
            (void)CheckDlgItem(dialog, 4, 1);
            (void)CheckDlgItem(dialog, 5, 0);
        });
    ASSERT_TRUE(AskSimilarityRules(true));
    EXPECT_FALSE(markedShown) << "from the results window the marked words take no part";
    EXPECT_TRUE(SimilarAnswerRules().orderAndCountIgnored);
    EXPECT_FALSE(SimilarAnswerRules().markedOnly);
    EXPECT_FALSE(SimilarAnswerRules().showCount);
    // A second dialog ticks box 6 and cancels, so orderByCount has to keep its default.
    Step([](HWND dialog) { (void)CheckDlgItem(dialog, 6, 1); }, platform::IDCANCEL);
    EXPECT_FALSE(AskSimilarityRules(false));
    EXPECT_FALSE(SimilarAnswerRules().orderByCount);
}
