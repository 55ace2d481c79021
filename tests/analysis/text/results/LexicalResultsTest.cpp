/*
 * Checks the texts of the lexical results, then the window and the options dialog that present
 * them. A result is plain text with tabs between cells and "\r\n" between rows, and
 * FillListViewFromText turns it into a caption, columns and items. The table has five pairs of
 * word and count, so header and rows must agree on ten columns. The window tests run on a headless
 * display, which has to be set before controls and dialogs are used.
 */
#include "analysis/text/results/LexicalResultWindow.h"

#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/ListViewText.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/text/results/ResultTexts.h"
#include "analysis/text/segments/RepeatedSegments.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/text/TextFixture.h"

using namespace quorin;

namespace
{

class LexicalResultsTest : public TextFixture
{
protected:
    // The display comes first, then the control classes and the program's resources: the dialogs
    // opened by the tests are created from templates and need all three.
    void SetUp() override
    {
        TextFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
    }

    // A dialog procedure that answers only WM_INITDIALOG and returns 0 for the rest, which leaves
    // those messages to the default handling. The window's own procedure thus takes no part in the
    // test.
    static platform::INT_PTR Plain(platform::HWND, platform::UINT message, platform::WPARAM, platform::LPARAM)
    {
        return message == platform::WM_INITDIALOG ? 1 : 0;
    }

    static int Width(platform::HWND list, int column)
    {
        return static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, column, 0));
    }
};

} // namespace

TEST_F(LexicalResultsTest, TheWordTableRunsDownItsColumns)
{
    std::vector<std::pair<std::string, int>> words;
    // Seven words over five pairs need two rows. They are filled downwards, so w1 and w2 share the
    // first pair and w7 stands alone in the fourth. The places left over are filled with blanks to
    // keep every row at ten cells.
    for (int i = 1; i <= 7; i++)
        words.emplace_back("w" + std::to_string(i), 10 - i);
    EXPECT_EQ(WordTableRows(words), "w1\t   9  \tw3\t   7  \tw5\t   5  \tw7\t   3  \t \t   \r\n"
                                    "w2\t   8  \tw4\t   6  \tw6\t   4  \t \t   \t \t   \r\n");
    EXPECT_EQ(WordTableHeader(), "  \tNb\t  \tNb\t  \tNb\t  \tNb\t  \tNb");
    // Exactly five words fill one row, with no empty second one.
    words.resize(5);
    EXPECT_EQ(WordTableRows(words), "w1\t   9  \tw2\t   8  \tw3\t   7  \tw4\t   6  \tw5\t   5  \r\n");
    EXPECT_EQ(WordTableRows({}), "");
}

TEST_F(LexicalResultsTest, TheWordListStopsAtTheFrequencyAndTheMaximum)
{
    Build({"a a a a b b b c c #d"});
    struct Case
    {
        int maxWords;
        int minFrequency;
        std::size_t taken;
    };
    // The counts are a 4, b 3, c 2 and d 1. A minimum of 3 takes a and b, a maximum of 1 takes a,
    // a maximum of 0 sets no limit, and a minimum of 5 takes none.
    for (const Case& c : {Case{50, 3, 2}, Case{1, 0, 1}, Case{0, 0, 4}, Case{0, 5, 0}})
    {
        SCOPED_TRACE(std::to_string(c.maxWords) + " " + std::to_string(c.minFrequency));
        const auto taken = TakeTableWords(lexicon, c.maxWords, c.minFrequency);
        EXPECT_EQ(taken.size(), c.taken);
        int flagged = 0;
        // TakeTableWords also flags the words it takes in the lexicon. The cases share that
        // lexicon, so the sum matches only if each call clears the flags of the one before: the
        // first leaves two set and the second must end with one.
        for (const LexiconWord& w : lexicon.words)
            flagged += w.answerFlags;
        EXPECT_EQ(flagged, static_cast<int>(c.taken));
    }
    // Without any limit the title gives the number of words. With a limit, as in the next check,
    // it speaks of the most frequent words and gives no number.
    EXPECT_EQ(WordListResultText(lexicon, "AVIS", 0, 0),
              FrenchText("'AVIS' : Liste des 4 mots du lexique \r\n") + WordTableHeader() +
                  "\r\na\t   4  \tb\t   3  \tc\t   2  \td\t   1  \t \t   \r\n");
    EXPECT_EQ(WordListResultText(lexicon, "AVIS", 2, 0).substr(0, 40),
              FrenchText("'AVIS' : Liste des mots les plus fréquents du lexique ").substr(0, 40));
}

TEST_F(LexicalResultsTest, TheMainWordsByCategoryTakeTheWordsOfEachTickedCategory)
{
    // Each word ends in an underscore and the letter of its category. Ticks 2 and 4 are off, so
    // "beau" and "xqzt" must be left out, while "le_G" and "de_B" share one heading.
    Build({"enfant_N chanter_V enfant_N le_G chanter_V enfant_N beau_A xqzt_I de_B"});
    const std::string blanks = "\t \t \t \t \r\n";
    const bool ticked[GrammaticalCategoryCount] = {true, true, false, true, false};
    const std::string text = CategoryWordsResultText(lexicon, "AVIS", ticked, 0, 0);
    // Each category under its label after two empty rows, the letter cut off;
    // the grammatical words are those of either letter.
    const std::string expected =
        FrenchText("'AVIS' : Principales catégories grammaticales\r\n") + WordTableHeader() + "\r\n" + " " + blanks +
        " " + blanks + "Verbes :" + blanks + " " + blanks + "chanter\t   2  \t \t   \t \t   \t \t   \t \t   \r\n" + " " +
        blanks + " " + blanks + "Noms :" + blanks + " " + blanks + "enfant\t   3  \t \t   \t \t   \t \t   \t \t   \r\n" + " " +
        blanks + " " + blanks + "Mots grammaticaux :" + blanks + " " + blanks +
        "de\t   1  \tle\t   1  \t \t   \t \t   \t \t   \r\n";
    EXPECT_EQ(text, expected);
    // The minimum frequency stops each category's words.
    const bool nouns[GrammaticalCategoryCount] = {false, true, true, false, true};
    // With a minimum of 2, "enfant" passes with 3 while "beau" and "xqzt", found once each, do
    // not. The heading of the unknown words is printed all the same, with no word under it.
    const std::string frequent = CategoryWordsResultText(lexicon, "AVIS", nouns, 0, 2);
    EXPECT_NE(frequent.find("enfant\t   3"), std::string::npos) << frequent;
    EXPECT_EQ(frequent.find("beau"), std::string::npos) << frequent;
    EXPECT_EQ(frequent.find("xqzt"), std::string::npos) << frequent;
    EXPECT_NE(frequent.find("Mots inconnus :"), std::string::npos);
}

TEST_F(LexicalResultsTest, SegmentsSplitIntoTheSegmentAndItsCount)
{
    SegmentSearchResult result;
    // One blank segment is enough: the title takes only the number of segments from the result,
    // and the rows come from the text passed last.
    result.segments.resize(1);
    const std::string text = SegmentsResultText("AVIS", result, false, "prix trop \xE9lev\xE9 : 6\r\n");
    // The tab takes the place of the colon alone, so the spaces on both sides of it remain in the
    // cells.
    EXPECT_EQ(text, FrenchText("'AVIS' \t 1 Principaux segments répétés\r\nSegments répétés\tNb\r\nprix trop élevé \t 6\r\n"));
    EXPECT_NE(SegmentsResultText("AVIS", result, true, "").find("quasi-segments"), std::string::npos);
}

TEST_F(LexicalResultsTest, TheListOfTheWindowWidensAndItsControlsFollowTheResize)
{
    const platform::HWND window = CreateModelessDialog(LexicalResultTemplate, Plain);
    ASSERT_NE(window, nullptr);
    const platform::HWND list = platform::GetDlgItem(window, ResultListView);
    ASSERT_NE(list, nullptr);
    // Seven distinct words make two rows of the table, hence the two items expected below.
    Build({"a a b c d e f g"});
    (void)FillListViewFromText(platform::GetDlgItem(window, ResultCaption), list,
                               "'AVIS'\tmots\r\n" + WordTableHeader() + "\r\n" +
                                   WordTableRows(TakeTableWords(lexicon, 0, 0)),
                               nullptr, 0, true);
    char caption[64] = "";
    platform::GetWindowText(platform::GetDlgItem(window, ResultCaption), caption, sizeof caption);
    // The first line of the text becomes the caption, with its tab shown as a colon. The second
    // line gives the ten columns.
    EXPECT_STREQ(caption, "'AVIS':mots");
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(CountListViewColumns(list), 10);
    struct Case
    {
        int command;
        bool ctrl;
        int change;
    };
    // Function keys 3 and 5 widen by 5, and 2 narrows by 5. With Ctrl the step is 1: key 3 widens
    // and key 4 narrows.
    for (const Case& c : {Case{3, false, 5}, Case{5, false, 5}, Case{2, false, -5}, Case{4, true, -1}, Case{3, true, 1}})
    {
        SCOPED_TRACE(c.command);
        // The widths are read again for each case because the steps add up on the same list.
        std::vector<int> before;
        for (int column = 0; column < 10; column++)
            before.push_back(Width(list, column));
        ApplyResultFunctionKey(window, c.command, c.ctrl);
        // Every column takes the step.
        for (int column = 0; column < 10; column++)
            EXPECT_EQ(Width(list, column) - before[static_cast<std::size_t>(column)], c.change) << column;
    }
    platform::Rect listBefore{};
    platform::Rect captionBefore{};
    platform::Rect buttonBefore{};
    (void)platform::GetWindowRect(list, &listBefore);
    (void)platform::GetWindowRect(platform::GetDlgItem(window, ResultCaption), &captionBefore);
    (void)platform::GetWindowRect(platform::GetDlgItem(window, ResultOptionsButton), &buttonBefore);
    // The window's controls are told of a growth of 40 by 30. The range in which a control's
    // number falls decides whether it takes both, the width alone or neither; the button must keep
    // its whole rectangle, position included.
    ArrangeByIdRanges(window, 40, 30);
    platform::Rect listAfter{};
    platform::Rect captionAfter{};
    platform::Rect buttonAfter{};
    (void)platform::GetWindowRect(list, &listAfter);
    (void)platform::GetWindowRect(platform::GetDlgItem(window, ResultCaption), &captionAfter);
    (void)platform::GetWindowRect(platform::GetDlgItem(window, ResultOptionsButton), &buttonAfter);
    EXPECT_EQ(listAfter.Width() - listBefore.Width(), 40); // 100-199 grow both ways
    EXPECT_EQ(listAfter.Height() - listBefore.Height(), 30);
    EXPECT_EQ(captionAfter.Width() - captionBefore.Width(), 40); // 200-299 grow in width
    EXPECT_EQ(captionAfter.Height(), captionBefore.Height());
    EXPECT_EQ(buttonAfter, buttonBefore);
    (void)platform::DestroyWindow(window);
}

TEST_F(LexicalResultsTest, TheLemmatisedTextAndRootLengthChoicesShowWithTheirBoxes)
{
    platform::HeadlessDisplay& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.SetStallLimit(3000);
    LexicalResultOptions() = LexicalResultSettings{};
    LexicalResultOptions().groupByRoot = false;
    struct Seen
    {
        bool rerunShown, rootEnabled;
    };
    std::vector<Seen> seen;
    // The step is queued before the dialog opens because RunResultOptionsDialog returns only once
    // the dialog is closed, which the step itself brings about with the posted OK.
    display.QueueStep([&seen] {
        const platform::HWND dialog = platform::GetActiveWindow();
        const auto look = [&] {
            seen.push_back({platform::IsWindowVisible(platform::GetDlgItem(dialog, 6)) != 0,
                            platform::IsWindowEnabled(platform::GetDlgItem(dialog, 14)) != 0});
        };
        look();
        // Checking a box by code sends no click notice, so the command is sent by hand.
        // SendMessage waits for the handler, which means the second look sees its effect: box 5
        // shows control 6, and box 7 enables control 14.
        for (int box : {5, 7})
        {
            (void)platform::CheckDlgButton(dialog, box, platform::BST_CHECKED);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(box), 0);
        }
        look();
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ASSERT_TRUE(RunResultOptionsDialog("IDD_205_LEXIQUES"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].rerunShown);
    EXPECT_FALSE(seen[0].rootEnabled);
    EXPECT_TRUE(seen[1].rerunShown);
    EXPECT_TRUE(seen[1].rootEnabled);
    EXPECT_TRUE(LexicalResultOptions().useLemmatised);
    EXPECT_FALSE(LexicalResultOptions().relemmatise) << "no lemmatised text to run again";
    // The options are shared by the whole program, so the ticks made here are cleared for the
    // tests that follow.
    LexicalResultOptions() = LexicalResultSettings{};
}
