/*
 * Checks that repeated segments, runs of words that recur across the answers, become single words
 * joined by underscores in a new variable. The same linking is reached in three ways: from a
 * segments file, from the recode button of the results window, and from the reduced text of the
 * main variables. Dialogs run on a headless display, so a test queues its steps first and then
 * makes the call that opens them. The results lexicon, segment options, dictionary and lemmatiser
 * are shared state, reset around the tests.
 */
#include "tests/analysis/text/variables/LexicalFixture.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/lemma/LemmatiserExchange.h"
#include "analysis/text/lemma/MainVariables.h"
#include "analysis/text/results/LexicalResultWindow.h"
#include "analysis/text/results/SegmentWindows.h"
#include "analysis/text/segments/RepeatedSegments.h"
#include "analysis/text/variables/LinkedSegments.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <functional>

using namespace quorin;

namespace
{

// An empty line parts the answers. "prix trop \xE9lev\xE9" is in all six, once with "PRIX" in
// capitals to exercise the letter case. The last answer adds a second "trop" outside the segment,
// which must stay unlinked.
const char* const SixAnswers = "un prix trop \xE9lev\xE9\r\n\r\ndeux prix trop \xE9lev\xE9\r\n\r\ntrois prix trop "
                               "\xE9lev\xE9\r\n\r\nquatre prix trop \xE9lev\xE9\r\n\r\ncinq PRIX trop \xE9lev\xE9\r\n\r\n"
                               "six prix trop \xE9lev\xE9 et trop cher";

class LinkedSegmentsTest : public LexicalFixture
{
protected:
    void SetUp() override
    {
        LexicalFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        // These settings and the results lexicon outlive a test; fresh ones keep an earlier test's
        // options out of the search.
        SegmentOptions() = SegmentSettings{};
        ResultsLexicon().Free();
        ResultsLexicon().studiedQuestion = -1;
    }
    void TearDown() override
    {
        // The workshop window goes first, while the lexicon it works on still exists; the base
        // TearDown frees that lexicon.
        CloseTextWorkshop();
        ResultsLexicon().Free();
        ResultsLexicon().studiedQuestion = -1;
        Dictionary() = DictionaryState{};
        LexicalFixture::TearDown();
    }
    // The cast holds because SetUp installs a HeadlessDisplay before anything asks for it.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Queues one step for a dialog that is not open yet. act and button are copied, since the step
    // runs after this function has returned, but whatever act itself captures by reference must
    // live until then. The button is posted, not sent, so its command is handled after the step
    // has ended; button 0 presses nothing.
    void Step(std::function<void(platform::HWND)> act, int button)
    {
        Display().QueueStep([act, button] {
            const platform::HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            if (button != 0)
                (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    // Reads the answers of the open document, where ReopenedTexts goes through the file.
    std::vector<std::string> Texts(int q)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < doc.observationCount; i++)
            texts.push_back(ReadAnswerText(doc, q, i));
        return texts;
    }
};

} // namespace

TEST_F(LinkedSegmentsTest, TheSegmentsOfAFileAreLinkedInTheReducedText)
{
    ASSERT_EQ(1, Make(SixAnswers));
    // A lexicon apart from the workshop's, on the same question. The test follows both, as the
    // call must leave each of them usable.
    TextLexicon lexicon;
    lexicon.studiedQuestion = 0;
    PrepareObservations(doc);
    ASSERT_TRUE(BuildLexicon(lexicon, doc.observationCount, DocumentAnswerReader(doc, 0)));
    BuildLexiconOf(0);
    const std::size_t workshopWords = Workshop().lexicon.words.size();
    WriteFile(Path("segments.txt"), "prix trop \xE9lev\xE9 : 6\r\n");
    // A dictionary the lexicon window had loaded comes back.
    Dictionary().text = "chou fleur\r\n";
    BuildDictionaryLines();

    const int created = CreateLinkedSegmentsVariable(doc, 0, lexicon, Path("segments.txt"));
    ASSERT_GE(created, 0);
    EXPECT_EQ("TEXTE_R", std::string(doc.Question(created).Variable.Get()));
    EXPECT_EQ("'TEXTE' : texte r\xE9" "duit (segments reli\xE9s)", std::string(doc.Question(created).Libelle.Get()));
    // Reduced to the lexicon's words, lower-cased, then each segment one word (its letter case ignored).
    const std::vector<std::string> expected = {
        "un prix_trop_\xE9lev\xE9",     "deux prix_trop_\xE9lev\xE9", "trois prix_trop_\xE9lev\xE9",
        "quatre prix_trop_\xE9lev\xE9", "cinq prix_trop_\xE9lev\xE9", "six prix_trop_\xE9lev\xE9 et trop cher"};
    EXPECT_EQ(expected, ReopenedTexts("TEXTE_R"));
    EXPECT_EQ("chou fleur\r\n", Dictionary().text);
    EXPECT_EQ(workshopWords, Workshop().lexicon.words.size()) << "the workshop keeps its own lexicon";
    EXPECT_FALSE(lexicon.words.empty()) << "the caller's lexicon comes back";

    // A segments file that does not load links nothing and leaves the answers as they were.
    EXPECT_FALSE(LinkSegmentsInAnswers(doc, created, Path("absent.txt")));
    // Read from the open document, the very answers the failed call was given.
    EXPECT_EQ(expected, Texts(created));
}

TEST_F(LinkedSegmentsTest, RecodeLinkedMakesTheVariableAndOpensTheWorkshopOnIt)
{
    ASSERT_EQ(1, Make(SixAnswers));
    PrepareObservations(doc);
    ResultsLexicon().options.ignoreToolWords = false;
    bool enabled = false;
    // Both steps are queued before the call: the first answers the options dialog, the second the
    // results window that follows it.
    Step(nullptr, platform::IDOK); // the search options as they are
    // The button's state is noted while the window is open, since the window is gone once the call
    // returns.
    Step([&](platform::HWND results) { enabled = IsDlgItemEnabled(results, SegmentRecodeButton) != 0; },
         SegmentRecodeButton);
    EXPECT_EQ(1, RunRepeatedSegments(doc, 0));
    EXPECT_TRUE(enabled);
    ASSERT_EQ(2, doc.QuestionCount());
    EXPECT_EQ("TEXTE_R", std::string(doc.Question(1).Variable.Get()));
    // Observations count from 0, so 5 is the sixth answer.
    EXPECT_EQ("six prix_trop_\xE9lev\xE9 et trop cher", ReadAnswerText(doc, 1, 5));
    EXPECT_NE(nullptr, TextWorkshopWindow());
    EXPECT_EQ(1, Workshop().lexicon.studiedQuestion) << "the workshop studies the new variable";

    // With the tool words ignored the segments are quasi-segments: no recoding.
    CloseTextWorkshop();
    ResultsLexicon().options.ignoreToolWords = true;
    // Starts as true so that the check below passes only if the step ran and found the button
    // disabled.
    enabled = true;
    Step(nullptr, platform::IDOK);
    Step([&](platform::HWND results) { enabled = IsDlgItemEnabled(results, SegmentRecodeButton) != 0; },
         SegmentCloseButton);
    (void)RunRepeatedSegments(doc, 0);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(2, doc.QuestionCount());
}

TEST_F(LinkedSegmentsTest, TheMainVariablesReducedTextLinksItsRepeatedSegments)
{
    ASSERT_EQ(1, Make(SixAnswers));
    (void)WriteIniString("LEXICAL", "LEMMATISEUR", QVN_LEMMATISER, QuorinIni());
    Lemmatiser() = LemmatiserState{};
    MainVariableOptions options;
    options.categoryTexts = false;
    options.reducedText = true;
    const std::vector<std::string> created = CreateMainLexicalVariablesWith(doc, 0, options);
    // Without the category texts three variables remain: categorised, lemmatised and reduced.
    EXPECT_EQ((std::vector<std::string>{"TEXTE_LC", "TEXTE_L", "TEXTE_LR"}), created);
    const std::vector<std::string> reduced = ReopenedTexts("TEXTE_LR");
    ASSERT_EQ(6u, reduced.size());
    // The reduced text keeps the nouns, verbs and adjectives ("prix \xE9lever"), a segment of every answer.
    for (const std::string& text : reduced)
        EXPECT_NE(std::string::npos, text.find("prix_\xE9lever")) << text;
    EXPECT_EQ(std::string::npos, ReopenedTexts("TEXTE_L")[0].find('_')) << "the lemmatised text stays unlinked";
    // Neither fixture's TearDown resets the lemmatiser, so the test does it itself.
    Lemmatiser() = LemmatiserState{};
}
