/*
 * Runs the set-up, values and tests dialogs of the characteristics table on a headless display and
 * checks what they show and what they store. A dialog call returns only when the dialog ends, so
 * the tests queue their steps first and then open it; a step finds the active window, reads or
 * changes its controls and sends a command as a click would. Results are read from the return
 * value, from the options behind Characteristics() and from what the steps recorded. A dialog that
 * stays open after a command takes the next queued step.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/support/StaticColour.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/tabulation/characteristics/CharacteristicsDialogs.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// What one look at the open set-up dialog saw.
struct SetupSeen
{
    bool errorShown = false;
    std::string error;
    std::string count;
    int comboCount = 0;
    int listCount = 0;
    int selected = 0;
};

} // namespace

class CharacteristicsDialogsTest : public TabulationFixture
{
protected:
    // X, eleven closed criteria, a multiple question M, a numeric N and a text T.
    void SetUp() override
    {
        TabulationFixture::SetUp();
        // The display comes first, as the controls and dialogs of the test work on it.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        x = AddQuestion({.type = 1, .name = "X", .categories = "x1;x2", .categoryCount = 2});
        // Eleven criteria are one more than the set-up accepts, which the test of the limit needs.
        // They share a name, so tests tell them apart by the index AddQuestion returned.
        for (int i = 0; i < 11; i++)
            criteria.push_back(AddQuestion({.type = 1, .name = "C", .categories = "a;b", .categoryCount = 2}));
        m = AddQuestion({.type = 2, .name = "M", .categories = "a;b;c", .categoryCount = 3, .maxAnswers = 2});
        n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 4});
        AddQuestion({.type = 6, .name = "T"});
        Open();
        // The set-up is global, so each test starts from the defaults whatever ran before.
        Characteristics() = CharacteristicsSetup{};
    }
    void TearDown() override
    {
        Characteristics() = CharacteristicsSetup{};
        TabulationFixture::TearDown();
    }
    // The cast holds because SetUp installed a HeadlessDisplay; a test that replaces the display
    // must not call this.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    // Looks at the open dialog, lets act change it, then sends the command.
    void Step(std::function<void(HWND)> act, int command)
    {
        // The step runs after this function has returned, so act and command are captured by
        // value. It also uses the fixture through this and must run before the test ends.
        Display().QueueStep([this, act, command] {
            HWND dialog = platform::GetActiveWindow();
            SetupSeen s;
            // The look comes before act and the command, so an entry of seen shows the result of
            // the step before it: the error caused by the first OK is found in seen[1].
            s.errorShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, SetupErrorLine)) != 0;
            (void)GetDlgItemString(dialog, SetupErrorLine, &s.error, 256);
            (void)GetDlgItemString(dialog, SetupCountText, &s.count, 256);
            s.comboCount = GetComboCount(dialog, SetupRowCombo);
            s.listCount = GetListCount(dialog, SetupCriteriaList);
            s.selected = GetListSelectedCount(dialog, SetupCriteriaList);
            s.error = Utf8(s.error);
            s.count = Utf8(s.count);
            seen.push_back(s);
            // A nullptr given for act makes an empty function, which must not be called.
            if (act)
                act(dialog);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(command), 0);
        });
    }
    static std::function<void(HWND)> Choose(int comboIndex, std::vector<int> listItems)
    {
        return [comboIndex, listItems](HWND dialog) {
            (void)SetComboSelection(dialog, SetupRowCombo, comboIndex);
            // Adds to the selection and clears nothing, so items that were already selected
            // remain; an empty list keeps the selection as it is.
            for (int i : listItems)
                (void)SelectListItems(dialog, SetupCriteriaList, i, true);
        };
    }

    int x = -1, m = -1, n = -1;
    std::vector<int> criteria;
    // One entry for each step that ran, in order.
    std::vector<SetupSeen> seen;
};

TEST_F(CharacteristicsDialogsTest, SetUpStaysOpenUntilARowAndOneToTenCriteria)
{
    std::vector<int> eleven;
    for (int i = 1; i <= 11; i++)
        eleven.push_back(i);
    // List positions follow the order of the questions: X is 0, the criteria are 1 to 11, M is 12
    // and N is 13. So 1 to 11 selects all the criteria, and {2, 13} selects criteria[1] and n.
    Step(nullptr, platform::IDOK);                   // nothing chosen
    Step(Choose(0, eleven), platform::IDOK);         // eleven criteria
    Step(nullptr, SetupClearButton);                 // "0" deselects them all
    Step(nullptr, platform::IDOK);                   // a row question, no criterion
    Step(Choose(0, {2, 13}), platform::IDOK);        // the second criterion and N
    // If the OK before it were refused, this would close the dialog and the call would return 0
    // instead of waiting for another step.
    Step(nullptr, platform::IDCANCEL);               // not reached: OK ended it
    EXPECT_EQ(OpenCharacteristicsSetup(doc), 1);
    // The checks below index up to seen[4]; stopping here avoids reading past the end.
    ASSERT_GE(seen.size(), 5u);
    // The combo shows the closed questions (X, the criteria, M), the list also N; never T.
    EXPECT_EQ(seen[0].comboCount, 13);
    EXPECT_EQ(seen[0].listCount, 14);
    EXPECT_EQ(seen[0].count, "0 élément sélectionné");
    EXPECT_FALSE(seen[0].errorShown);
    EXPECT_TRUE(seen[1].errorShown);
    EXPECT_EQ(seen[1].error, "Vous n'avez pas indiqué la variable à évaluer.");
    EXPECT_EQ(seen[2].error, "10 critères au maximum");
    // The refused selection is kept, so the user can correct it instead of starting again.
    EXPECT_EQ(seen[2].selected, 11);
    EXPECT_EQ(seen[3].selected, 0);
    EXPECT_EQ(seen[3].count, "0 élément sélectionné");
    // The complaint is now about the criteria and not the row question, so the clear button left
    // the combo's choice alone.
    EXPECT_EQ(seen[4].error, "Vous n'avez pas choisi les critères d'évaluation.");
    EXPECT_EQ(Characteristics().RowQuestion, x);
    EXPECT_EQ(Characteristics().Criteria, (std::vector<int>{criteria[1], n}));
    EXPECT_EQ(Characteristics().options.optionWord, 0) << "ranking by frequency clears the option word";
}

TEST_F(CharacteristicsDialogsTest, SetUpHintAndErrorInTheInterfaceFontAndColours)
{
    CreateInterfaceFonts();
    std::vector<platform::ColorRef> colours;
    std::vector<bool> interfaceFont;
    // Capturing by reference works here because the step runs inside the call that opens the
    // dialog, while these variables still exist.
    Display().QueueStep([&] {
        HWND dialog = platform::GetActiveWindow();
        for (int id : {SetupHintText, SetupErrorLine, SetupCountText})
        {
            colours.push_back(StaticTextColour(dialog, platform::GetDlgItem(dialog, id)));
            interfaceFont.push_back(GetDlgItemFont(dialog, id) == GetSharedFont(SharedFont::Interface));
        }
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(platform::IDCANCEL), 0);
    });
    EXPECT_EQ(OpenCharacteristicsSetup(doc), 0);
    // Without this check, two null fonts would compare equal and the font test would prove
    // nothing. The next line does the same for the colours, which could otherwise be swapped
    // unnoticed.
    ASSERT_NE(GetSharedFont(SharedFont::Interface), nullptr);
    ASSERT_NE(GetPaletteColor(-1), GetPaletteColor(-2));
    // The count line is the control case: the dialog leaves its colour and its font alone.
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-1), GetPaletteColor(-2), StaticColourUntouched}));
    EXPECT_EQ(interfaceFont, (std::vector<bool>{true, true, false}));
}

TEST_F(CharacteristicsDialogsTest, CurrentCriteriaArePreselectedAndCancelKeepsThem)
{
    Characteristics().RowQuestion = x;
    Characteristics().Criteria = {criteria[0], m};
    Characteristics().options.rankingMode = 1;
    Characteristics().options.optionWord = 0;
    // The step changes nothing, so the two selected items it sees come from the criteria set
    // above.
    Step(nullptr, platform::IDCANCEL);
    EXPECT_EQ(OpenCharacteristicsSetup(doc), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].selected, 2);
    EXPECT_EQ(seen[0].count, "2 éléments sélectionnés");
    EXPECT_EQ(Characteristics().Criteria, (std::vector<int>{criteria[0], m}));

    // OK under the ranking by specificity gives a cleared word its default.
    Step(Choose(0, {}), platform::IDOK);
    EXPECT_EQ(OpenCharacteristicsSetup(doc), 1);
    EXPECT_EQ(Characteristics().options.optionWord, 90);
}

TEST_F(CharacteristicsDialogsTest, ValuesDialogStoresItsBoxes)
{
    // A reference to the live options: it shows what the dialog stores without being fetched
    // again.
    CharacteristicsOptions& o = Characteristics().options;
    Characteristics().Criteria = {criteria[0]};
    o = CharacteristicsOptions{};
    // Starts at the opposite of the expected value, so the test also fails if the step never runs.
    bool baseShown = true;
    Display().QueueStep([&baseShown] {
        HWND dialog = platform::GetActiveWindow();
        baseShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 8)) != 0;
        (void)CheckDlgItem(dialog, 6, 1);  // standard deviation
        (void)CheckDlgItem(dialog, 14, 1); // percentages
        (void)CheckDlgItem(dialog, 23, 0); // keep the non-responses
        SetDlgItemString(dialog, 12, "-3");
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // The dialog returns the command that ended it, which lets the caller tell OK, cancel and the
    // tests button apart.
    EXPECT_EQ(RunCharacteristicsValuesDialog(doc), platform::IDOK);
    EXPECT_FALSE(baseShown) << "no multiple closed criterion: no percentage base";
    EXPECT_EQ(o.numericDisplay, 4 | 8);
    EXPECT_EQ(o.closedDisplay, 1 | 2);
    EXPECT_TRUE(o.keepNonResponses);
    EXPECT_EQ(o.MaxListed, 0) << "a negative entry reads as 0";
    EXPECT_EQ(o.percentageBase, 2) << "not read back without a multiple criterion";

    // With a multiple criterion the base is shown and read.
    Characteristics().Criteria = {m};
    Display().QueueStep([&baseShown] {
        HWND dialog = platform::GetActiveWindow();
        baseShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 8)) != 0;
        (void)CheckDlgItem(dialog, 8, 0);
        (void)CheckDlgItem(dialog, 7, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, ValuesTestsButton, 0);
    });
    EXPECT_EQ(RunCharacteristicsValuesDialog(doc), ValuesTestsButton) << "the tests button stores like OK";
    EXPECT_TRUE(baseShown);
    // Box 8 was cleared and box 7 ticked, and the base went from 2 to 1.
    EXPECT_EQ(o.percentageBase, 1);
}

TEST_F(CharacteristicsDialogsTest, RankingClickInTheValuesDialogOutlivesCancel)
{
    CharacteristicsOptions& o = Characteristics().options;
    o.optionWord = 2;
    o.MaxListed = 3;
    Display().QueueStep([] {
        HWND dialog = platform::GetActiveWindow();
        // Typed but never stored: it serves to show that cancel drops the field while the click on
        // the ranking button stays.
        SetDlgItemString(dialog, 12, "7");
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, SetupSpecificRadio, 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(RunCharacteristicsValuesDialog(doc), platform::IDCANCEL);
    // The click writes to the options at once and adds to the word, so the 2 already there remains
    // and the result is 18.
    EXPECT_EQ(o.optionWord, 2 | 16);
    EXPECT_EQ(o.MaxListed, 3) << "cancel stores nothing else";
}

TEST_F(CharacteristicsDialogsTest, TestsDialogFollowsTheIndicatorKind)
{
    CharacteristicsOptions& o = Characteristics().options;
    o = CharacteristicsOptions{};
    o.optionWord = 0;
    o.indicatorKind = 0;
    // Gives the threshold of the kind chosen later a known value, which the step then expects to
    // see as 95%.
    SignificanceThresholds()[2][3] = 0.95;
    std::string firstCaption, secondCaption, firstThreshold, secondThreshold;
    // Starts as true so that a step that never ran cannot pass for a disabled field.
    bool minimumEnabled = true;
    CreateInterfaceFonts();
    std::vector<bool> interfaceFont;
    Display().QueueStep([&] {
        HWND dialog = platform::GetActiveWindow();
        for (int id : {23, 26, 15})
            interfaceFont.push_back(GetDlgItemFont(dialog, id) == GetSharedFont(SharedFont::Interface));
        (void)GetDlgItemString(dialog, 25, &firstCaption, 256);
        (void)GetDlgItemString(dialog, 26, &firstThreshold, 256);
        // Read before box 30 is ticked further down, while the count field is still waiting for
        // it.
        minimumEnabled = IsDlgItemEnabled(dialog, 31) != 0;
        (void)SetComboSelection(dialog, 15, 2);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                    platform::MAKEWPARAM(15, platform::CBN_SELCHANGE), 0);
        (void)GetDlgItemString(dialog, 25, &secondCaption, 256);
        (void)GetDlgItemString(dialog, 26, &secondThreshold, 256);
        (void)CheckDlgItem(dialog, 25, 1);
        SetDlgItemString(dialog, 26, "90%");
        (void)CheckDlgItem(dialog, 30, 1);
        // Far above the handful of observations in the test, to make the dialog limit it.
        SetDlgItemString(dialog, 31, "100000");
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_EQ(RunCharacteristicsTestsDialog(), platform::IDOK);
    EXPECT_EQ(Utf8(firstCaption), "Uniquement si f1/f2 > s ou \r\nf1/f2 < 1/s");
    // The ratio of frequencies keeps its own retained level, 1.2.
    EXPECT_EQ(Utf8(firstThreshold), "1,20");
    EXPECT_FALSE(minimumEnabled) << "the count field waits for its box";
    EXPECT_EQ(Utf8(secondCaption), "Uniquement si les fréquences sont différentes au risque de s%");
    EXPECT_EQ(Utf8(secondThreshold), "95%");
    EXPECT_EQ(o.indicatorKind, 2);
    // The text 90% is stored as the fraction 0.90, in the entry of the kind that was selected when
    // OK came.
    EXPECT_DOUBLE_EQ(SignificanceThresholds()[2][3], 0.90);
    EXPECT_EQ(o.optionWord, 16 | 128);
    EXPECT_EQ(o.MinCount, SelectedObservationCount()) << "kept within the selected observations";
    // Both threshold combos in the interface font; the kind combo keeps the dialog's.
    EXPECT_EQ(interfaceFont, (std::vector<bool>{true, true, false}));
}

TEST_F(CharacteristicsDialogsTest, ValuesAndTestsOpenEachOther)
{
    std::vector<std::string> captions;
    // Queues one step that notes the caption of whichever dialog is then open and presses the
    // given button. The button is captured by value because the step runs after this lambda has
    // returned, while captions lives as long as the test.
    auto step = [this, &captions](int button) {
        Display().QueueStep([&captions, button] {
            HWND dialog = platform::GetActiveWindow();
            char caption[256] = "";
            platform::GetWindowText(dialog, caption, sizeof caption);
            captions.push_back(caption);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    };
    step(ValuesTestsButton);
    step(TestsValuesButton);
    step(platform::IDOK);
    // One call goes through three dialogs: values, tests, then values again, and ends with 1 on
    // the OK of the last one. The captions prove which dialog each step met.
    EXPECT_EQ(OpenCharacteristicsValues(doc), 1);
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(Utf8(captions[0]), "Valeurs du tableau de caractéristiques");
    EXPECT_EQ(Utf8(captions[1]), "Indicateur de spécificité");
    EXPECT_EQ(Utf8(captions[2]), "Valeurs du tableau de caractéristiques");

    captions.clear();
    // The same chain entered from the other side: the tests dialog opens the values dialog, and
    // the cancel there decides the result of the whole call.
    step(TestsValuesButton);
    step(platform::IDCANCEL);
    EXPECT_EQ(OpenCharacteristicsTests(doc), 0) << "the last dialog was cancelled";
    EXPECT_EQ(captions.size(), 2u);
}
