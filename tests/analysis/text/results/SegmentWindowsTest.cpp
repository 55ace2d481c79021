/*
 * Drives the dialogs of the repeated segments on a headless display: the search options, the
 * results with their sort order, and the copy into the list of expressions. The dialogs are modal,
 * so a test queues what to do with Step before it calls the function that opens one, and the
 * queued action has to close it. Values seen inside are copied to local variables and checked
 * after the call returns. The lexicon, the source and the result must come from the same answers,
 * which Search ensures.
 */
#include "analysis/text/results/SegmentWindows.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/text/segments/RepeatedSegments.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/text/TextFixture.h"

#include <fstream>
#include <functional>
#include <sstream>

using namespace quorin;
using platform::HWND;

namespace
{

// Keeps the copied expressions in the order received, so that a test can compare both their text
// and their order.
class FakeExpressions : public ExpressionList
{
public:
    int Count() const override { return static_cast<int>(items.size()); }
    void Clear() override { items.clear(); }
    void Add(const std::string& expression) override { items.push_back(expression); }
    std::vector<std::string> items;
};

// Each answer starts with a different word and ends with the same tail, so the tail is what
// repeats, count times. There are eight first words, so count must not go above 8.
std::vector<std::string> Answers(const std::string& tail, int count)
{
    static const char* const heads[] = {"un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit"};
    std::vector<std::string> answers;
    for (int k = 0; k < count; k++)
        answers.push_back(std::string(heads[k]) + " " + tail);
    return answers;
}

class SegmentWindowsTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        // The sort dialog writes its choice into these shared options, so they are reset for each
        // test.
        SegmentOptions() = SegmentSettings{};
        Prefs().expert = 1;
    }
    // A search leaves a file on disk, named in the result, and it is deleted here. The name is
    // empty in tests that never searched.
    void TearDown() override
    {
        if (!result.resultFile.empty())
            (void)DeleteNamedFile(result.resultFile);
        TextFixture::TearDown();
    }
    // The active window is looked up when the action runs, not when it is queued, so an action
    // meant for an inner dialog receives that dialog. Actions capture the test's variables by
    // reference and must therefore run before the test returns.
    void Step(std::function<void(HWND)> action)
    {
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep(
            [action] { action(platform::GetActiveWindow()); });
    }
    // The command is posted, not sent, so the dialog handles it after the current action has
    // ended. An action can therefore click the closing button as its last step while its window
    // still exists.
    static void Click(HWND dialog, int id)
    {
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static std::string Field(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 100000);
        return text;
    }
    // The lexicon and the source are given the same answers, since the search uses both. A failed
    // ASSERT only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Search(const std::vector<std::string>& answers)
    {
        Build(answers);
        source.observationCount = static_cast<int>(answers.size());
        source.read = Corpus(answers);
        result = SearchRepeatedSegments(lexicon, source, SegmentOptions());
        ASSERT_EQ(result.status, SegmentStatus::Found);
    }
    SegmentSource source;
    SegmentSearchResult result;
};

} // namespace

TEST_F(SegmentWindowsTest, TheOptionsAreClampedAndTheWordsLookedUp)
{
    Build(Answers("prix trop \xE9lev\xE9", 6));
    std::string warningBefore;
    std::string warningAfter;
    bool endsEnabledAfter = true;
    Step([&](HWND dialog) {
        warningBefore = Field(dialog, 14);
        // The lengths typed are out of range on both sides: 1 must come back as 2, and 40 as
        // SegmentLengthBound. The frequency of 7 is accepted as it is.
        SetDlgItemString(dialog, 3, "1");
        SetDlgItemString(dialog, 4, "40");
        SetDlgItemString(dialog, 5, "7");
        SetDlgItemString(dialog, 9, "trop inconnu prix");
        SetDlgItemString(dialog, 12, "six");
        (void)platform::CheckDlgButton(dialog, 20, platform::BST_CHECKED);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 20, 0);
        warningAfter = Field(dialog, 14);
        endsEnabledAfter = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 15));
        Click(dialog, platform::IDOK);
    });
    SegmentSettings settings;
    ASSERT_TRUE(AskSegmentSearchOptions(lexicon, settings));
    EXPECT_EQ(warningBefore, "") << "exact segments need no warning";
    EXPECT_NE(warningAfter.find("quasi-segments"), std::string::npos) << warningAfter;
    EXPECT_FALSE(endsEnabledAfter) << "the ends' switch goes with the ignored tool words";
    EXPECT_TRUE(lexicon.options.ignoreToolWords) << "the switch is the lexicon's option";
    EXPECT_EQ(settings.minLength, 2);
    EXPECT_EQ(settings.maxLength, SegmentLengthBound);
    EXPECT_EQ(settings.minFrequency, 7);
    // The words are turned into lexicon numbers in the order typed, so "trop" stays before "prix".
    EXPECT_EQ(settings.required, (std::vector<int>{Word("trop"), Word("prix")})) << "an unknown word is skipped";
    EXPECT_EQ(settings.excluded, (std::vector<int>{Word("six")}));

    // "Toutes" widens the search; Cancel keeps the settings.
    Step([&](HWND dialog) {
        // This click is only posted, so the fields cannot be read yet. The reading is queued as a
        // second step, which finds the widened values and then cancels.
        Click(dialog, 16);
        Step([&](HWND d) {
            EXPECT_EQ(Field(d, 4), "15");
            EXPECT_EQ(Field(d, 5), "2");
            EXPECT_EQ(Field(d, 9), "");
            Click(d, platform::IDCANCEL);
        });
    });
    EXPECT_FALSE(AskSegmentSearchOptions(lexicon, settings));
    // The dialog showed 2 when it was cancelled, yet the caller's settings keep their 7. The
    // lexicon's switch is different: it was on after the first dialog and is off now, in spite of
    // the cancel.
    EXPECT_EQ(settings.minFrequency, 7);
    EXPECT_FALSE(lexicon.options.ignoreToolWords) << "Toutes does not ignore the tool words";
}

TEST_F(SegmentWindowsTest, TheResultWindowSortsAndCopiesIntoTheExpressions)
{
    // Two tails with different counts, 6 and 7, whose order by occurrences is the reverse of their
    // alphabetical order, so the sort is visible in the text.
    std::vector<std::string> answers = Answers("prix trop \xE9lev\xE9", 6);
    for (const std::string& a : Answers("vraiment bon", 7))
        answers.push_back(a);
    ASSERT_NO_FATAL_FAILURE(Search(answers));
    FakeExpressions expressions;
    // The list is in place only while this object lives; the next test relies on there being none.
    ScopedService<ExpressionList> installed(&expressions);
    std::string header;
    std::string shown;
    std::string sorted;
    bool recodeEnabled = true;
    Step([&](HWND dialog) {
        header = Field(dialog, 11);
        shown = Field(dialog, 4);
        recodeEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, SegmentRecodeButton));
        // The order dialog runs inside the command, so its step is queued first.
        Step([&](HWND order) {
            (void)platform::CheckDlgButton(order, 7, platform::BST_UNCHECKED);
            (void)platform::CheckDlgButton(order, 8, platform::BST_CHECKED);
            // The command that opens the order dialog is sent, not posted, so it returns only
            // after this OK. The text read next is then already sorted again.
            Click(order, platform::IDOK);
        });
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, SegmentSortButton, 0);
        sorted = Field(dialog, 4);
        Click(dialog, SegmentListButton);
    });
    // The function returns the number of the button that closed the window.
    EXPECT_EQ(ShowSegmentResults(lexicon, source, result), SegmentListButton);
    EXPECT_EQ(header, result.header);
    EXPECT_EQ(shown, "vraiment bon : 7\r\nprix trop \xE9lev\xE9 : 6\r\n") << "by occurrences first";
    EXPECT_EQ(sorted, "prix trop \xE9lev\xE9 : 6\r\nvraiment bon : 7\r\n") << "then alphabetical";
    EXPECT_EQ(SegmentOptions().displayOrder, 2);
    EXPECT_TRUE(recodeEnabled) << "the tool words are kept";
    // The segments are copied in the order last shown, one expression for each line, with the
    // count kept and the line end removed.
    EXPECT_EQ(expressions.items, (std::vector<std::string>{"prix trop \xE9lev\xE9 : 6", "vraiment bon : 7"}));
}

TEST_F(SegmentWindowsTest, WithoutAListOfExpressionsTheCopyIsOff)
{
    ASSERT_NO_FATAL_FAILURE(Search(Answers("prix trop \xE9lev\xE9", 6)));
    bool listEnabled = true;
    Step([&](HWND dialog) {
        // No list of expressions is installed here, so the button must be disabled. The copy
        // function is also called directly below, and has to refuse by itself.
        listEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, SegmentListButton));
        Click(dialog, SegmentOtherButton);
    });
    EXPECT_EQ(ShowSegmentResults(lexicon, source, result), SegmentOtherButton);
    EXPECT_FALSE(listEnabled);
    EXPECT_FALSE(CopySegmentsToExpressions(lexicon, result.resultFile, false));
}

TEST_F(SegmentWindowsTest, AGroupHeadRequiredStaysRequiredWhenTheOptionsOpenAgain)
{
    Build(Answers("prix trop \xE9lev\xE9", 6));
    int form = -1;
    (void)lexicon.FindWord("prix", &form);
    // "prix" is marked alone and then grouped under the name "cout", so it heads a group whose
    // name differs from its own.
    lexicon.SetMarked(form, true);
    lexicon.GroupMarkedWords("cout");
    SegmentSettings settings;
    // The number is looked up after the grouping, so it is the one the dialog will have to show
    // and find again.
    settings.required = {Word("prix")};
    std::string shown;
    Step([&](HWND dialog) {
        shown = Field(dialog, 9);
        Click(dialog, platform::IDOK);
    });
    ASSERT_TRUE(AskSegmentSearchOptions(lexicon, settings));
    // The number goes out as text and is looked up again on OK. The field shows the word itself,
    // not "cout", and the lookup gives back the same number.
    EXPECT_EQ(shown, "prix");
    EXPECT_EQ(settings.required, (std::vector<int>{Word("prix")}));
}
