/*
 * Drives the SPSS import options dialog on a headless display and checks what it leaves in the
 * shared exchange settings. Each test queues a step with Answer, then calls RunSpssImportOptions;
 * the step works on the open dialog through its control numbers and posts OK or Cancel, which ends
 * the call. OK stores the choices as bits in importOptions, along with testCount, and Cancel
 * leaves both alone. The first test goes on to import a file, to show that the stored options take
 * effect.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/exchange/SpssReadBack.h"

#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/document/exchange/spss/SpssImport.h"
#include "analysis/document/exchange/spss/SpssImportOptions.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <functional>

using namespace quorin;

namespace
{

class SpssImportOptionsTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        // Every test starts from the default options, importOptions 1 and testCount 100. TearDown
        // does the same for the tests that follow.
        TheSpssExchange() = SpssExchangeState{};
    }
    void TearDown() override
    {
        TheSpssExchange() = SpssExchangeState{};
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Acts on the dialog once it is shown, then presses the button.
    void Answer(std::function<void(platform::HWND)> act, int button)
    {
        // The step keeps its own copy of act, but the tests' lambdas refer to their local
        // variables. That works because the dialog runs, and the step with it, before those
        // variables go out of scope.
        Screen().QueueStep([act, button] {
            platform::HWND dialog = platform::GetActiveWindow();
            // A failure here leaves the step only, not the test that queued it.
            ASSERT_NE(dialog, nullptr);
            if (act)
                act(dialog);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    // Changing the box does not notify the dialog, so the command a real click would give is sent
    // as well. It has been handled when Click returns, so the enabled states can be read at once.
    static void Click(platform::HWND dialog, int id)
    {
        (void)CheckDlgItem(dialog, id, IsDlgItemChecked(dialog, id) == 1 ? 0 : 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static bool Enabled(platform::HWND dialog, int id) { return IsDlgItemEnabled(dialog, id) == 1; }
    static bool Checked(platform::HWND dialog, int id) { return IsDlgItemChecked(dialog, id) == 1; }
    // The cases alternate between 1 and 2. A hundred of them make a test import of 25 visibly
    // shorter than the file.
    std::string HundredCases()
    {
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < 100; i++)
            rows.push_back({std::to_string(i % 2 + 1)});
        const std::string source = Path("cas.sav");
        EXPECT_TRUE(WriteSpssFixture(source, {{.name = "SAT", .label = "Satisfait", .labels = {{1, "Oui"}, {2, "Non"}}}},
                                     rows, "Cas"));
        return source;
    }
};

} // namespace

TEST_F(SpssImportOptionsTest, OpensOnTheOptionsAndOkKeepsTheTickedOnes)
{
    const std::string source = HundredCases();
    std::string count;
    // Each flag starts as the opposite of what is expected, so a step that never ran cannot pass.
    bool byName = false, byLabel = true, labels = false, zero = true, single = false, test = true;
    Answer(
        [&](platform::HWND dialog) {
            byName = Checked(dialog, 5);
            byLabel = Checked(dialog, 6);
            labels = Checked(dialog, 7);
            zero = Checked(dialog, 8);
            single = Checked(dialog, 21);
            test = Checked(dialog, 3);
            (void)GetDlgItemString(dialog, 4, &count, 16);
            Click(dialog, 6);
            // Ticked before the count is typed, because the edit is disabled until then.
            Click(dialog, 3);
            SetDlgItemString(dialog, 4, "25");
            Click(dialog, 7);
        },
        platform::IDOK);
    ASSERT_EQ(1, RunSpssImportOptions(source));
    EXPECT_TRUE(byName);
    EXPECT_FALSE(byLabel);
    EXPECT_TRUE(labels);
    EXPECT_FALSE(zero);
    EXPECT_TRUE(single);
    EXPECT_FALSE(test);
    EXPECT_EQ("100", count);
    // Names give 1 and labels as names give 2. The 4 comes from box 7 being unticked, not ticked.
    EXPECT_EQ(1 + 2 + 4 + 16, TheSpssExchange().importOptions);
    EXPECT_EQ(25, TheSpssExchange().testCount);
    std::filesystem::create_directories(Path("cas"));
    ASSERT_EQ(1, ImportSpssFile(doc, source, Path("cas/cas.que")));
    // The count typed in the dialog limits the import to 25 of the 100 cases.
    EXPECT_EQ(25, doc.observationCount);
    // Both names, and the labelled number stays a number (bit 4).
    ASSERT_EQ(1, doc.QuestionCount());
    EXPECT_STREQ("SAT (Satisfait)", doc.Question(0).Variable.Get());
    EXPECT_EQ(4, doc.Question(0).Type);
}

TEST_F(SpssImportOptionsTest, TheEditAndTheLabelChoicesFollowTheirBoxes)
{
    struct Case
    {
        bool test;
        bool labels;
    };
    // All four combinations of the two boxes, beginning with the state in which the dialog opens.
    const Case cases[] = {{false, true}, {true, true}, {true, false}, {false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.test) + " " + std::to_string(c.labels));
        TheSpssExchange() = SpssExchangeState{};
        bool countEnabled = false, zeroEnabled = false, singleEnabled = false, scaleEnabled = false;
        Answer(
            [&](platform::HWND dialog) {
                // Box 3 opens unticked and box 7 ticked, so each is clicked only when the case
                // wants the other state.
                if (c.test)
                    Click(dialog, 3);
                if (!c.labels)
                    Click(dialog, 7);
                countEnabled = Enabled(dialog, 4);
                zeroEnabled = Enabled(dialog, 8);
                singleEnabled = Enabled(dialog, 21);
                scaleEnabled = Enabled(dialog, 22);
            },
            platform::IDCANCEL);
        // The test creates no such file: the dialog opens without needing it.
        EXPECT_EQ(0, RunSpssImportOptions(Path("cas.sav")));
        EXPECT_EQ(c.test, countEnabled);
        EXPECT_EQ(c.labels, zeroEnabled);
        EXPECT_EQ(c.labels, singleEnabled);
        EXPECT_EQ(c.labels, scaleEnabled);
        // Cancel keeps the options as they were.
        EXPECT_EQ(1, TheSpssExchange().importOptions);
        EXPECT_EQ(100, TheSpssExchange().testCount);
    }
}

TEST_F(SpssImportOptionsTest, TheScaleChoiceAndTheZeroLabelGiveTheirBits)
{
    Answer(
        [&](platform::HWND dialog) {
            // Box 8 opens unticked, so one click turns it on. The radio call then selects 22 and
            // clears 21.
            Click(dialog, 8);
            (void)platform::CheckRadioButton(dialog, 21, 22, 22);
        },
        platform::IDOK);
    ASSERT_EQ(1, RunSpssImportOptions(Path("cas.sav")));
    // Box 5, ticked from the start, gives 1, box 8 gives 8 and radio button 22 gives 32. There is
    // no 4, since box 7 stays ticked.
    EXPECT_EQ(1 + 8 + 32, TheSpssExchange().importOptions);
}

TEST_F(SpssImportOptionsTest, WithoutTheViewerItsButtonSaysWhyAndTheDialogStays)
{
    bool open = false;
    Answer(
        [&](platform::HWND dialog) {
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, 9, 0);
            // Read inside the step, while Cancel has not been posted yet; after the call the
            // window would be gone in any case.
            open = platform::IsWindow(dialog);
        },
        platform::IDCANCEL);
    EXPECT_EQ(0, RunSpssImportOptions(Path("cas.sav")));
    EXPECT_TRUE(open);
    EXPECT_EQ(1u, messages.shown.size());
}
