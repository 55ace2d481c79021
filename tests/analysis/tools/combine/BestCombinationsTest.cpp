/*
 * Tests the search for category combinations in a multiple question, from plain enumeration to the
 * dialogs. The tests fill a CombinationSettings, then either count one typed combination (mode 1)
 * or search for the most frequent ones (mode 2), which leaves them in the settings' table. That
 * table feeds the result text and, through the shared Combinations(), a new multiple variable. A
 * longer search on 20 categories covers the wait dialog and stopping with Escape.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/combine/BestCombinations.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"
#include "tests/analysis/tools/ToolsTestSupport.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

// M: a multiple question of 5 categories a..e, 3 answers; nobody chose d.
class BestCombinationsTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 3, .categories = "a ; b ; c ; d ; e ;", .categoryCount = 5});
        AddQuestion({.type = 1, .name = "S", .categories = "x ; y ;", .categoryCount = 2});
        Open();
        // Over these five observations a is chosen 3 times, b 4, c once and e twice. The pair of a
        // and b is met 3 times and that of b and e twice; the other pairs that occur are met once
        // each. The last observation is a non-response, yet it counts in the percentages.
        for (std::vector<unsigned char> answers : std::vector<std::vector<unsigned char>>{
                 {1, 2, 3}, {1, 2, 0}, {2, 5, 0}, {1, 2, 5}, {0, 0, 0}})
            AppendObservation(RecordBuilder(doc).Codes(0, answers).Fields());
        PrepareObservations(doc);
        s.question = 0;
    }
    CombinationSettings s;
};

TEST_F(BestCombinationsTest, CombinationsAreEnumeratedInLexicographicOrder)
{
    std::vector<std::vector<int>> seen;
    // Returning true asks for the next combination. Categories are numbered from 1: 123, 124 and
    // 125 come first, then 134 at index 3.
    EnumerateCombinations(5, 3, [&](const std::vector<int>& c) {
        seen.push_back(c);
        return true;
    });
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen.front(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(seen[1], (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(seen[3], (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(seen.back(), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(CountOfCombinations(5, 3), 10);
    EXPECT_EQ(CountOfCombinations(60, 6), 50063860);
}

TEST_F(BestCombinationsTest, SettingsOutsideTheirBoundsGiveTheirErrorNumber)
{
    struct Case
    {
        int question;
        int mode;
        int best;
        int size;
        const char* text;
        int error;
    };
    // Each refused row breaks a single bound, so the expected number doesn't depend on the order
    // of the checks. The last text has 5 twice and still passes: a repeated category isn't an
    // error, but a seventh number is.
    const Case cases[] = {
        {1, 2, 20, 3, "", 1},  // not a multiple question
        {0, 2, 101, 3, "", 2}, {0, 2, 0, 3, "", 2},
        {0, 2, 20, 1, "", 3},  {0, 2, 20, 7, "", 3},
        {0, 2, 100, 6, "", 0}, // the largest accepted
        {0, 1, 20, 3, "1;2;3;4;5;6;7", 4}, {0, 1, 20, 3, "2;6", 4}, {0, 1, 20, 3, "0", 4},
        {0, 1, 20, 3, "1;2;3;4;5;5", 0}, // six numbers
    };
    for (const Case& c : cases)
    {
        s.question = c.question;
        s.mode = c.mode;
        s.best = c.best;
        s.size = c.size;
        s.text = c.text;
        EXPECT_EQ(CheckCombinationSettings(doc, s), c.error) << c.best << " " << c.size << " " << c.text;
    }
}

TEST_F(BestCombinationsTest, AnEvaluatedCombinationCountsByItsRule)
{
    s.mode = 1;
    s.text = "2 ; 5";
    ASSERT_EQ(CheckCombinationSettings(doc, s), 0);
    // Without whole, one of the two categories is enough, and the first four observations all hold
    // b. With it, only {2, 5} and {1, 2, 5} count.
    s.whole = false;
    EXPECT_EQ(EvaluateCombination(doc, s), 4) << "answered 2 or 5";
    s.whole = true;
    EXPECT_EQ(EvaluateCombination(doc, s), 2) << "answered both";
    // Searching backwards from position 0 can only match at the start, so this checks how the text
    // begins.
    EXPECT_EQ(CombinationResultText(doc, s).rfind("b_e\t2\t", 0), 0u);
}

TEST_F(BestCombinationsTest, TheBestCombinationsAreTheMostMetAndNeverHoldAnUnchosenCategory)
{
    s.mode = 2;
    s.best = 3;
    s.size = 2;
    ASSERT_EQ(CheckCombinationSettings(doc, s), 0);
    ASSERT_TRUE(FindBestCombinations(doc, s));
    ASSERT_GE(s.table.size(), 3u);
    EXPECT_LE(s.table.size(), 4u) << "N + 1 entries at most";
    for (const CombinationEntry& e : s.table)
        for (int c : e.categories)
            EXPECT_NE(c, 4) << "d was never chosen";
    // Only the first two places have a count of their own. The pairs below them are tied at 1, so
    // nothing is asserted about which comes third.
    EXPECT_EQ(s.table[0].count, 3);
    EXPECT_EQ(s.table[1].count, 2);
    const std::string text = CombinationResultText(doc, s);
    EXPECT_EQ(text.rfind(FrenchText("3 combinaisons de 2 modalités") + "\r\n\r\n", 0), 0u);
    // Each entry's categories by decreasing frequency: b (4) before a (3) and e (2).
    const std::size_t first = text.find("b_a\t3\t");
    ASSERT_NE(first, std::string::npos);
    const std::size_t end = text.find("%\r\n", first);
    ASSERT_NE(end, std::string::npos);
    // Six characters for the label, the count and their tabs, then two digits: 3 of 5 observations
    // make 60 percent, the non-response being part of the base.
    EXPECT_EQ(text.substr(first, 6 + 2), "b_a\t3\t60");
    EXPECT_NE(text.find("b_e\t2\t40"), std::string::npos);
}

// The result text and the new variable's name are written in the paper language.
TEST_F(BestCombinationsTest, TheResultsFollowThePaperLanguage)
{
    // The pattern is translated with its # marks still in place; they then receive the number of
    // combinations and their size, both 2 in this test.
    const EnglishPaperTable english(folder, {{FrenchText("# combinaisons de # modalités"), "# combinations of # categories"},
                                             {"COMBINAISONS", "COMBINATIONS"}});
    s.mode = 2;
    s.best = 2;
    s.size = 2;
    ASSERT_TRUE(FindBestCombinations(doc, s));
    EXPECT_EQ(CombinationResultText(doc, s).rfind("2 combinations of 2 categories\r\n\r\n", 0), 0u);
    // The variable is made from the shared settings, so the finished search, table included, is
    // copied there first.
    Combinations() = s;
    const int q = AppendCombinationVariable(doc, Combinations());
    ASSERT_EQ(q, 2);
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), "COMBINATIONS");
    EXPECT_EQ(std::string(doc.Question(q).Libelle.Get()), "COMBINATIONS");
}

TEST_F(BestCombinationsTest, TheCombinationVariableMarksTheCombinationsEachObservationMeets)
{
    s.mode = 2;
    s.best = 2;
    s.size = 2;
    ASSERT_TRUE(FindBestCombinations(doc, s));
    Combinations() = s;
    const int q = AppendCombinationVariable(doc, Combinations());
    ASSERT_EQ(q, 2);
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), "COMBINAISONS");
    EXPECT_EQ(doc.Question(q).Type, 2);
    EXPECT_EQ(std::string(doc.Question(q).Modalites.Get()), "b_a ; b_e");
    // The codes are places in the table, 1 for b_a and 2 for b_e. {1, 2, 5} meets both and gets
    // {1, 2}; {2, 5} meets only the second and gets {2, 0}, because codes are packed from the
    // first byte rather than each having a fixed slot.
    const std::vector<std::vector<unsigned char>> expected = {{1, 0}, {1, 0}, {2, 0}, {1, 2}, {0, 0}};
    for (int i = 0; i < 5; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        ASSERT_EQ(record.size(), static_cast<std::size_t>(doc.recordSize));
        const auto at = record.begin() + doc.Question(q).fieldOffset;
        EXPECT_EQ(std::vector<unsigned char>(at, at + 2), expected[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(BestCombinationsTest, AVeryLargeSearchAsksBeforeItStarts)
{
    std::string sixty;
    for (int k = 1; k <= 60; k++)
        sixty += "k" + std::to_string(k) + " ; ";
    AddQuestion({.type = 2, .name = "L", .maxAnswers = 6, .categories = sixty.c_str(), .categoryCount = 60});
    Open();
    // L is the third question, after M and S.
    s.question = 2;
    s.mode = 2;
    s.best = 5;
    s.size = 6;
    // The one queued answer refuses. The search then returns false with an empty table, unlike a
    // search stopped by Escape, which returns true with what it has found.
    prompts.answers = {false};
    EXPECT_FALSE(FindBestCombinations(doc, s));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0], FrenchText("Le calcul porte sur 50063860 combinaisons. Continuer ?"));
    EXPECT_TRUE(s.table.empty());
}

// The same survey, through the two dialogs.
class BestCombinationsDialogTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 3, .categories = "a ; b ; c ; d ; e ;", .categoryCount = 5});
        Open();
        // a and b go together in two of these three observations, so the single best pair is b_a
        // and only the third observation misses it.
        for (std::vector<unsigned char> answers : std::vector<std::vector<unsigned char>>{{1, 2, 3}, {1, 2, 0}, {2, 5, 0}})
            AppendObservation(RecordBuilder(doc).Codes(0, answers).Fields());
        PrepareObservations(doc);
    }
};

TEST_F(BestCombinationsDialogTest, TheResultsAreShownAndTheVariableCreatedFromThem)
{
    std::string shown;
    // The steps run later, while the dialogs are open, so what they share is kept in locals that
    // outlive the call to ShowBestCombinations.
    platform::HWND chooser = nullptr;
    Step([&](platform::HWND dialog) {
        chooser = dialog;
        // Control 44 takes how many combinations to keep and 43 their size, as the heading of the
        // result confirms. Button 32 leads to the results.
        SetDlgItemString(dialog, 44, "1");
        SetDlgItemString(dialog, 43, "2");
        Click(dialog, 32);
    });
    Step([&](platform::HWND dialog) {
        (void)GetDlgItemString(dialog, 3, &shown, 1000);
        Click(dialog, 5); // "Créer la variable", confirmed
    });
    // The commit's wait window may be the active one when this step runs.
    Step([&](platform::HWND) { Click(chooser, 2); });
    // The call returns when the third step closes the chooser, with the id of the button clicked
    // there. By then the second step has had the variable created.
    EXPECT_EQ(ShowBestCombinations(doc), 2);
    EXPECT_EQ(shown.rfind(FrenchText("1 combinaisons de 2 modalités"), 0), 0u);
    EXPECT_NE(shown.find("b_a\t2\t"), std::string::npos);
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.back(), FrenchText("Créer la variable correspondante ?"));
    ASSERT_EQ(doc.QuestionCount(), 2);
    EXPECT_EQ(doc.Question(1).Type, 2);
    const std::vector<unsigned char> third = Record(2);
    ASSERT_EQ(third.size(), static_cast<std::size_t>(doc.recordSize));
    EXPECT_EQ(third[static_cast<std::size_t>(doc.Question(1).fieldOffset)], 0) << "{2, 5} does not hold a";
}

} // namespace

// A search long enough for the wait dialog: 20 categories, K = 6 (38,760
// combinations). One observation meets the first combination (1 to 6), two
// meet the last (15 to 20).
class LongCombinationSearchTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        std::string twenty;
        for (int k = 1; k <= 20; k++)
            twenty += "k" + std::to_string(k) + " ; ";
        AddQuestion({.type = 2, .name = "L", .maxAnswers = 6, .categories = twenty.c_str(), .categoryCount = 20});
        Open();
        // The counts are chosen so that the result tells how far the search went: 15 to 20 can
        // head the table only if the enumeration reached its very end.
        for (std::vector<unsigned char> answers : std::vector<std::vector<unsigned char>>{
                 {1, 2, 3, 4, 5, 6}, {15, 16, 17, 18, 19, 20}, {15, 16, 17, 18, 19, 20}})
            AppendObservation(RecordBuilder(doc).Codes(0, answers).Fields());
        PrepareObservations(doc);
        s.question = 0;
        s.mode = 2;
        s.best = 3;
        s.size = 6;
        // The wait dialog's state is shared, so its text is emptied here; a text found after the
        // search was then put there by that search.
        WaitDialog().text.clear();
    }
    CombinationSettings s;
};

TEST_F(LongCombinationSearchTest, TheWholeSearchShowsTheWaitDialogAndFindsTheLastCombination)
{
    ASSERT_TRUE(FindBestCombinations(doc, s));
    EXPECT_EQ(WaitDialog().text, FrenchText("Calcul en cours...")) << "the wait dialog was shown";
    EXPECT_EQ(WaitDialog().window, nullptr) << "and closed after the search";
    // Three combinations are asked for, but only two are met by anyone, and one that nobody meets
    // gets no entry in the table.
    ASSERT_EQ(s.table.size(), 2u);
    EXPECT_EQ(s.table[0].count, 2);
    EXPECT_EQ(s.table[0].categories[0], 15);
    EXPECT_EQ(s.table[1].categories[0], 1);
}

// Escape pressed once the search has begun: the wait dialog's clock is read
// as the dialog opens and again at its first refresh, during the search.
class EscapeDuringSearch : public ProgressClock
{
public:
    std::uint64_t NowMilliseconds() override
    {
        // Comparing with exactly 2 presses the key once, however often the clock is read
        // afterwards. The time returned stays fixed, so the test doesn't depend on real time
        // passing.
        if (++reads == 2)
            platform::HeadlessDisplay::PressKey(platform::VK_ESCAPE);
        return 1000;
    }
    int reads = 0;
};

TEST_F(LongCombinationSearchTest, EscapeStopsTheSearchWithTheBestFoundSoFar)
{
    // The key goes to the window that has the focus, as in the program.
    const platform::HWND focus = platform::CreateWindow("Button", "", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0,
                                                        10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(focus, nullptr);
    platform::SetActiveWindow(focus);
    platform::SetFocus(focus);
    // Declared outside the inner block so that the clock outlives its installation, which covers
    // the search alone.
    EscapeDuringSearch clock;
    bool found = false;
    {
        ScopedService<ProgressClock> installed(&clock);
        found = FindBestCombinations(doc, s);
    }
    platform::DestroyWindow(focus);
    ASSERT_TRUE(found);
    EXPECT_GE(clock.reads, 2) << "the search refreshed its wait dialog";
    EXPECT_EQ(WaitDialog().window, nullptr);
    // Stopped at a poll, long before the combinations of 15 to 20.
    ASSERT_EQ(s.table.size(), 1u);
    // The combination 1 to 6 is the first in lexicographic order, so it has already been counted
    // when the search stops.
    EXPECT_EQ(s.table[0].count, 1);
    EXPECT_EQ(s.table[0].categories[0], 1);
    EXPECT_EQ(s.table[0].categories[5], 6);
}
