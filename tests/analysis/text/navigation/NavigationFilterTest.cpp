/*
 * Checks which answers navigation lets through, given the marked words, the active word, word
 * distances, a precomputed set of remarkable observations or a list of expressions. The filter
 * tests build a lexicon from a small corpus, mark words in it, then query MatchesObservationFilter
 * with settings of their own. The dialog tests instead go through ChooseNavigationFilter and read
 * back the shared Navigation() settings. Expression state is shared too, so the tests that change
 * it save and restore it themselves.
 */
#include "tests/analysis/text/TextFixture.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/navigation/NavigationDialogs.h"
#include "analysis/text/navigation/NavigationFilter.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;

namespace
{

// Settings belong to the fixture object, which GoogleTest creates anew for each test, so changes
// add up within a test but never reach the next one.
class NavigationFilterTest : public TextFixture
{
protected:
    // Leaves out the last argument of MatchesObservationFilter, which selects word mode. The
    // observation index is given by the tests of the remarkable filter, whose verdict is stored by
    // index.
    bool Passes(const std::string& answer, int observation = 0)
    {
        return MatchesObservationFilter(lexicon, settings, observation, answer);
    }
    NavigationSettings settings;
};

} // namespace

TEST_F(NavigationFilterTest, WithoutAMarkedWordTheFiltersOneToSixPassEveryAnswer)
{
    // Mark is never called here, so even the filters that ask for marked words have nothing to
    // test against and let the answers through.
    Build({"chat noir", "le chien", "une souris grise"});
    for (int filter = 1; filter <= 6; filter++)
    {
        settings.filter = filter;
        for (const std::string& answer : corpus)
            EXPECT_TRUE(Passes(answer)) << filter << " " << answer;
    }
    // An answer without a word character fails every filter but 0.
    settings.filter = AnyMarkedWord;
    EXPECT_FALSE(Passes(" , ."));
    settings.filter = AllObservations;
    EXPECT_TRUE(Passes(" , ."));
}

TEST_F(NavigationFilterTest, TheFiltersOnTheMarkedWords)
{
    // Build comes first because Mark and FindWord work on the lexicon it fills. "gris" has to be
    // in the corpus: as a known word it breaks the adjacency of "chat gris noir", whereas "xyzzy"
    // is unknown and is passed over.
    Build({"chat noir", "chat, noir", "chat. noir", "chien gris", "chat gris noir", "noir chat chat"});
    Mark("chat");
    Mark("noir");
    lexicon.activeWord = lexicon.FindWord("gris");
    struct Case
    {
        int filter;
        const char* answer;
        bool passes;
    };
    // AllMarkedWords ignores order, as "noir et chat" shows; ConsecutiveMarkedWords is stopped by
    // a comma as well as by a full stop. ActiveWordFilter looks for "gris" alone, so "chat noir"
    // fails although both its words are marked.
    const Case cases[] = {
        {AnyMarkedWord, "chien gris", false},
        {AnyMarkedWord, "le chat", true},
        {AllMarkedWords, "chat gris", false},
        {AllMarkedWords, "noir et chat", true},
        {ConsecutiveMarkedWords, "chat noir", true},
        {ConsecutiveMarkedWords, "chat, noir", false},
        {ConsecutiveMarkedWords, "chat. noir", false},
        {ConsecutiveMarkedWords, "chat gris noir", false},
        // A word outside the lexicon does not break the adjacency.
        {ConsecutiveMarkedWords, "chat xyzzy noir", true},
        {NoMarkedWord, "chien gris", true},
        {NoMarkedWord, "chien noir", false},
        {ActiveWordFilter, "chien gris", true},
        {ActiveWordFilter, "chat noir", false},
    };
    for (const Case& c : cases)
    {
        settings.filter = c.filter;
        EXPECT_EQ(c.passes, Passes(c.answer)) << c.filter << " " << c.answer;
    }
}

TEST_F(NavigationFilterTest, CooccurrenceCountsMarkedWordsWithinTheDistance)
{
    Build({"chat gris noir", "chat gros gris noir", "chat chat", "chat. noir"});
    Mark("chat");
    Mark("noir");
    settings.filter = CooccurrenceFilter;
    settings.minMarkedWords = 2;
    // The distance counts the words in between: "chat gris noir" has one and passes, "chat gros
    // gris noir" has two and fails.
    settings.maxDistance = 1;
    EXPECT_TRUE(Passes("chat gris noir"));
    EXPECT_FALSE(Passes("chat gros gris noir"));
    settings.maxDistance = 0;
    EXPECT_TRUE(Passes("chat gros gris noir")) << "no limit";

    // "chat chat" holds two marked occurrences but one distinct word, so it reaches the minimum of
    // 2 only when repeats count.
    settings.distinctMarkedWords = true;
    EXPECT_FALSE(Passes("chat chat"));
    settings.distinctMarkedWords = false;
    EXPECT_TRUE(Passes("chat chat"));

    // The sentence is the environment unless the whole answer is asked for.
    settings.sameSentence = true;
    EXPECT_FALSE(Passes("chat. noir"));
    settings.sameSentence = false;
    EXPECT_TRUE(Passes("chat. noir"));

    // The active word is required on top of the two marked words, so "chat noir gros" fails for
    // lack of "gris". The distance is still unlimited and the whole answer still the environment,
    // from the steps above.
    settings.activeWordRequired = true;
    lexicon.activeWord = lexicon.FindWord("gris");
    EXPECT_FALSE(Passes("chat noir gros"));
    EXPECT_TRUE(Passes("chat gris noir"));
}

TEST_F(NavigationFilterTest, AnswerStatisticsAndTheRemarkableObservations)
{
    Build({"chat noir chat", "chien", "chat gris", "souris"});
    Mark("chat");
    const AnswerStatistics s = ComputeAnswerStatistics(lexicon, "chat noir chat zzz");
    EXPECT_EQ(4, s.words);
    EXPECT_EQ(3, s.lexiconWords) << "zzz is not in the lexicon";
    EXPECT_EQ(2, s.distinctWords);
    EXPECT_EQ(2, s.markedWords);
    // Mean corpus frequency of the lexicon words: "chat" occurs three times in the corpus and
    // "noir" once, giving 7/3. The unknown "zzz" counts in neither the sum nor the divisor.
    EXPECT_DOUBLE_EQ((3 + 1 + 3) / 3.0, s.banality);
    // Two marked occurrences over the three lexicon words, not over all four words.
    EXPECT_DOUBLE_EQ(2.0 / 3.0, s.intensity);
    EXPECT_DOUBLE_EQ(-1, ComputeAnswerStatistics(lexicon, "chien").intensity);

    // The smallest intensities: the answers without marked words (-1) come first.
    settings.filter = RemarkableFilter;
    settings.remarkableMeasure = 3;
    settings.remarkableSmallest = true;
    settings.remarkableCount = 2;
    // Measure 3 is the intensity: 2/3, -1, 1/2 and -1 for the four answers, so the two smallest
    // are observations 1 and 3. The set has one entry per observation, and computing it clears the
    // stale flag.
    ComputeRemarkableSet(lexicon, settings, 4, Corpus(corpus));
    EXPECT_EQ((std::vector<char>{0, 1, 0, 1}), settings.remarkableSet);
    EXPECT_FALSE(settings.remarkableStale);
    EXPECT_TRUE(Passes("souris", 3));
    EXPECT_FALSE(Passes("chat noir chat", 0));

    // More asked for than there are defined values: all of them.
    settings.remarkableMeasure = 1;
    // Under this measure answers 1 and 3 have no defined value and stay out even with room for
    // ten, unlike the -1 intensities above, which do take part.
    settings.remarkableCount = 10;
    ComputeRemarkableSet(lexicon, settings, 4, Corpus(corpus));
    EXPECT_EQ((std::vector<char>{1, 0, 1, 0}), settings.remarkableSet);
}

namespace
{

class NavigationDialogsTest : public TextFixture
{
protected:
    // Navigation() outlives the fixture, so it is set to its defaults here as well as in TearDown;
    // the first dialog test relies on them when it expects "3" in the count field.
    void SetUp() override
    {
        TextFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        Navigation() = NavigationSettings{};
    }
    void TearDown() override { Navigation() = NavigationSettings{}; }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // The step finds the dialog when it runs, lets act fill in the controls, then sends the button
    // that closes it, so act must not close the dialog itself.
    void Step(std::function<void(platform::HWND)> act, int button)
    {
        Display().QueueStep([act, button] {
            const platform::HWND dialog = platform::GetActiveWindow();
            act(dialog);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
};

} // namespace

TEST_F(NavigationDialogsTest, TheFiltersSetInTheirDialogs)
{
    Step(
        [](platform::HWND dialog) {
            EXPECT_EQ("3", [&] { std::string t; GetDlgItemString(dialog, CooccurrenceCount, &t, 10); return t; }());
            SetDlgItemString(dialog, CooccurrenceCount, "2");
            SetDlgItemString(dialog, CooccurrenceDistance, "-1");
            platform::CheckDlgButton(dialog, CooccurrenceDistinct, platform::BST_UNCHECKED);
        },
        platform::IDOK);
    ChooseNavigationFilter(CooccurrenceFilter);
    EXPECT_EQ(CooccurrenceFilter, Navigation().filter);
    EXPECT_EQ(2, Navigation().minMarkedWords);
    // In the co-occurrence filter a distance of 0 means no limit.
    EXPECT_EQ(0, Navigation().maxDistance) << "a negative count reads 0";
    EXPECT_FALSE(Navigation().distinctMarkedWords);

    // Cancelled, the combo goes back to the first filter on the marked words.
    Step([](platform::HWND) {}, platform::IDCANCEL);
    // The filter was CooccurrenceFilter before this call, so cancelling does not bring back the
    // previous choice.
    ChooseNavigationFilter(RemarkableFilter);
    EXPECT_EQ(AnyMarkedWord, Navigation().filter);

    // Cleared beforehand so that the true expected below can only come from accepting the dialog,
    // which makes any earlier remarkable set out of date.
    Navigation().remarkableStale = false;
    Step(
        [](platform::HWND dialog) {
            SetComboSelection(dialog, RemarkableMeasureCombo, 3);
            // Both radio buttons are set by hand because CheckDlgButton does not clear the others
            // in a group.
            platform::CheckDlgButton(dialog, RemarkableLargestRadio, platform::BST_UNCHECKED);
            platform::CheckDlgButton(dialog, RemarkableSmallestRadio, platform::BST_CHECKED);
            SetDlgItemString(dialog, RemarkableCountEdit, "5");
        },
        platform::IDOK);
    ChooseNavigationFilter(RemarkableFilter);
    EXPECT_EQ(RemarkableFilter, Navigation().filter);
    EXPECT_EQ(3, Navigation().remarkableMeasure);
    EXPECT_TRUE(Navigation().remarkableSmallest);
    EXPECT_EQ(5, Navigation().remarkableCount);
    EXPECT_TRUE(Navigation().remarkableStale);
}

// In the workshop's expression mode the expression filter replaces the
// filters on the marked words; the workshop's own current answer is kept.
TEST_F(NavigationFilterTest, InExpressionModeTheExpressionFilterDecides)
{
    Build({"le chat noir dort", "un chat gris", " , ."});
    ExpressionListState& list = Expressions();
    // list refers to the shared state, so this copy is needed to put it back at the end.
    const ExpressionListState kept = list;
    list = ExpressionListState{};
    list.items = {"chat noir"};
    // Flags run parallel to items: entry 0 selects "chat noir".
    list.selected = {1};
    list.texts.answer = "le chien";
    // The word filter accepts every answer, so a refusal below can come only from the expression
    // filter.
    settings.filter = AllObservations;
    const struct
    {
        int filter;
        bool passes[3];
    } cases[] = {{0, {true, true, true}}, {1, {true, false, false}}, {2, {false, true, false}}};
    for (const auto& c : cases)
    {
        list.filter = c.filter;
        for (std::size_t i = 0; i < corpus.size(); i++)
            EXPECT_EQ(c.passes[i], MatchesObservationFilter(lexicon, settings, 0, corpus[i], true))
                << c.filter << " " << corpus[i];
        EXPECT_TRUE(Passes(corpus[1])) << "word mode keeps its own filter";
    }
    EXPECT_EQ("le chien", list.texts.answer);
    // No selected expression: every answer passes.
    list.selected = {0};
    list.filter = 1;
    EXPECT_TRUE(MatchesObservationFilter(lexicon, settings, 0, corpus[1], true));
    list = kept;
}

TEST_F(NavigationDialogsTest, InExpressionModeTheComboChoosesTheExpressionFilter)
{
    // The fixture resets Navigation() but not Expressions(), so this test restores the latter
    // itself.
    const ExpressionListState kept = Expressions();
    // This flag decides where ChooseNavigationFilter stores its number: in Expressions().filter
    // while set, in Navigation().filter otherwise.
    Workshop().expressionMode = true;
    Navigation().filter = CooccurrenceFilter;
    ChooseNavigationFilter(2);
    EXPECT_EQ(2, Expressions().filter);
    EXPECT_EQ(CooccurrenceFilter, Navigation().filter) << "no dialog, the word filter unchanged";
    EXPECT_EQ("Observations sans aucune des expressions", CurrentFilterText(true));
    ChooseNavigationFilter(RemarkableFilter);
    EXPECT_EQ(2, Expressions().filter) << "an entry the combo does not have";
    // Must be switched back before the next choice, which would otherwise go to the expression
    // filter, and so that later tests start in word mode.
    Workshop().expressionMode = false;
    ChooseNavigationFilter(AllMarkedWords);
    EXPECT_EQ(AllMarkedWords, Navigation().filter);
    EXPECT_EQ("Observations ayant tous les mots marqu\xE9s", CurrentFilterText(false));
    Expressions() = kept;
}
