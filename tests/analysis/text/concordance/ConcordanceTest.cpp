/*
 * Searches small corpora for a pole word and checks the occurrences, contexts and exported text,
 * then the words counted at positions around the pole. Search builds the lexicon and the corpus
 * texts from the same answers before it looks for the pole, so that both agree on the
 * observations. Contexts, exports and relative lexicons then start from the occurrences found and
 * are given that lexicon. The context settings are read when a context is asked for, which lets a
 * test change them without searching again.
 */
#include "analysis/text/concordance/Concordance.h"
#include "analysis/text/concordance/ConcordanceLines.h"
#include "analysis/text/concordance/CorpusTexts.h"
#include "analysis/text/concordance/RelativeLexicons.h"
#include "analysis/shell/settings/Settings.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "tests/analysis/text/TextFixture.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace quorin;

namespace
{

class ConcordanceTest : public TextFixture
{
protected:
    // The ASSERT returns from this helper only. After a failed search the calling test goes on, so
    // tests that index the occurrences check their number first.
    void Search(const std::vector<std::string>& answers, const char* pole)
    {
        Build(answers);
        concordance.blocks = BuildCorpusTexts(static_cast<int>(answers.size()), Corpus(answers));
        ASSERT_TRUE(concordance.Search(pole));
    }
    Concordance concordance;
};

} // namespace

TEST_F(ConcordanceTest, TwoOccurrencesInOneAnswerGiveTwoRanksAndOneObservation)
{
    Search({"le chat et le chat"}, "chat");
    // Each line holds the observation, counted from 0, then the rank of the occurrence inside it,
    // counted from 1.
    EXPECT_EQ(concordance.ListLines(), (std::vector<std::string>{"0\t1", "0\t2"}));
    EXPECT_EQ(concordance.Header(lexicon.tokenCount),
              "Corpus : 5 mots\r\n'chat' appara\xEEt 2 fois dans 1 observations");
    const std::string text = concordance.ExportText(&lexicon);
    // The part compared runs up to and including the closing bracket of the heading. The heading
    // gives the observations here because they are fewer than the occurrences; the next test has
    // two of each and its heading gives the occurrences alone.
    EXPECT_EQ(text.substr(0, text.find(")\r\n") + 1),
              "\r\n\r\nConcordance du mot 'chat' (2 occurrences - 1 observations)");
    concordance.Reset();
    EXPECT_EQ(concordance.Header(5), "Corpus : 5 mots");
}

TEST_F(ConcordanceTest, OccurrencesInDifferentObservationsAndPolesWithoutWords)
{
    Search({"un CHAT", "rien", "Chat noir"}, "chat");
    EXPECT_EQ(concordance.ListLines(), (std::vector<std::string>{"0\t1", "2\t1"})) << "folded like the lexicon";
    const std::string text = concordance.ExportText(&lexicon);
    EXPECT_NE(text.find("Concordance du mot 'chat' (2 occurrences)\r\n"), std::string::npos);
    // A pole made of blanks and separators holds no word: the search fails and also drops the two
    // occurrences found before.
    EXPECT_FALSE(concordance.Search(" ;; "));
    EXPECT_TRUE(concordance.occurrences.empty());
}

TEST_F(ConcordanceTest, ContextsCutWordsAlignThePoleAndStopAtTheEnvironment)
{
    concordance.settings.leftChars = 10;
    concordance.settings.rightChars = 12;
    Search({"abcdefghij klm chat noir et blanc, puis. fin"}, "chat");
    ASSERT_EQ(concordance.occurrences.size(), 1u);
    const ConcordanceOccurrence& o = concordance.occurrences[0];
    // The ten characters before the pole are "fghij klm ". The piece "fghij" is dropped and blanks
    // take its place on the left, so the width stays 10.
    EXPECT_EQ(concordance.LeftContext(o, &lexicon), "      klm ") << "the cut word is dropped, the pole column aligned";
    // The twelve characters after the pole are " noir et bla". "bla" goes and four blanks fill the
    // context up to 12.
    EXPECT_EQ(concordance.RightContext(o, &lexicon), " noir et    ") << "a cut word is dropped, the width kept";
    concordance.settings.rightChars = 40;
    EXPECT_EQ(concordance.RightContext(o, &lexicon), " noir et blanc" + std::string(26, ' ')) << "the group ends it";
    // With 3 the comma no longer stops the context but the full stop does; with 4, below, neither
    // stops it.
    concordance.settings.environmentLimit = 3;
    EXPECT_EQ(concordance.RightContext(o, &lexicon), " noir et blanc, puis" + std::string(20, ' '))
        << "the sentence ends it";
    concordance.settings.environmentLimit = 4;
    EXPECT_EQ(concordance.RightContext(o, &lexicon).substr(0, 25), " noir et blanc, puis. fin");
    EXPECT_EQ(concordance.Suffix(o, ""), " *1*");
    concordance.settings.showObservationNumber = false;
    EXPECT_EQ(concordance.Suffix(o, ""), "");
}

TEST_F(ConcordanceTest, ExportAppendsToTheFile)
{
    Search({"le chat"}, "chat");
    const auto folder = testsupport::PerTestOutput("concordance");
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "export.txt").string();
    // The export appends, so a file left by an earlier run would come before the two expected
    // copies.
    std::filesystem::remove(path);
    ASSERT_TRUE(concordance.Export(path, &lexicon));
    ASSERT_TRUE(concordance.Export(path, &lexicon));
    // Opened as binary so that the "\r\n" line ends are compared as they were written.
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, concordance.ExportText(&lexicon) + concordance.ExportText(&lexicon));
}

TEST_F(ConcordanceTest, ExportLinesEndWithTheObservationAndMayBeTabulated)
{
    // "le gros " has 8 characters, so two blanks come before it. " noir" has 5 and is filled up to
    // 8 before the number; without a number those final blanks are dropped. In the tabulated form,
    // tabs replace the blanks around the pole and nothing is padded.
    concordance.settings.leftChars = 10;
    concordance.settings.rightChars = 8;
    Search({"rien", "le gros chat noir"}, "chat");
    const std::string heading = "\r\n\r\nConcordance du mot 'chat' (1 occurrences)\r\n\r\n";
    struct Case
    {
        const char* name;
        ConcordanceExportForm form;
        const char* line;
    };
    // Without a shape the form gets an empty function, and the line is exported as it is.
    auto form = [](bool number, bool tabulated, std::function<void(std::string&)> shape = nullptr)
    {
        ConcordanceExportForm f;
        f.observationNumber = number;
        f.tabulated = tabulated;
        f.shapeLine = std::move(shape);
        return f;
    };
    const Case cases[] = {
        {"aligned, numbered", form(true, false), "  le gros chat noir    *2*"},
        {"aligned", form(false, false), "  le gros chat noir"},
        {"tabulated", form(false, true), "le gros\tchat\tnoir"},
        {"tabulated, numbered, shaped", form(true, true, [](std::string& line) { line.insert(0, ">"); }),
         ">le gros\tchat\tnoir *2*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(concordance.ExportText(&lexicon, c.form), heading + c.line + "\r\n") << c.name;
    // The concordance's own form follows "Numéro".
    EXPECT_EQ(concordance.ExportText(&lexicon), heading + cases[0].line + "\r\n");
    concordance.settings.showObservationNumber = false;
    EXPECT_EQ(concordance.ExportText(&lexicon), heading + cases[1].line + "\r\n");
}

TEST_F(ConcordanceTest, RelativeSlotHeadersFootersAndCounts)
{
    RelativeLexicons relative;
    struct Header
    {
        int from, to;
        const char* text;
    };
    // An end equal to 0 is left out of the header: 0 to 3 gives "pivot +3", and 0 to 0 gives
    // nothing.
    const Header headers[] = {
        {-1, -1, "pivot -1"}, {-2, -1, "pivot -2 \xE0 -1"}, {1, 2, "pivot +1 \xE0 +2"}, {0, 0, ""}, {0, 3, "pivot +3"}};
    for (const Header& h : headers)
    {
        relative.slots[0].from = h.from;
        relative.slots[0].to = h.to;
        EXPECT_EQ(relative.Header(0), h.text);
    }
    // The loop has overwritten the range of slot 0. Reset brings back the starting ranges, on
    // which the counts below depend.
    relative.Reset();

    Search({"un petit chat", "le petit chat noir", "le le le chat"}, "chat");
    // "le" deleted: it takes no position between the pole and the word before.
    Mark("le");
    lexicon.DeleteMarkedWords();
    relative.Compute(concordance, lexicon);
    // Gives 0 for a word that is not in the list, so a count of 0 below means that the word is
    // absent.
    auto count = [&](int slot, const char* word)
    {
        for (const RelativeItem& item : relative.lists[static_cast<std::size_t>(slot)])
            if (item.word == word)
                return item.count;
        return 0;
    };
    EXPECT_EQ(count(1, "petit"), 2);
    EXPECT_EQ(count(4, "petit"), 2);
    // This list takes words from both sides of the pole: petit twice, un and noir once each, which
    // makes the 3 words and 4 occurrences of its footer.
    EXPECT_EQ(count(6, "petit"), 2);
    EXPECT_EQ(count(0, "un"), 1);
    EXPECT_EQ(count(2, "noir"), 1);
    EXPECT_EQ(count(1, "le"), 0);
    EXPECT_EQ(relative.Footer(1), "1 mots-2 occ");
    EXPECT_EQ(relative.Footer(6), "3 mots-4 occ");
    EXPECT_EQ(relative.Footer(3), "") << "an empty list has no footer";
    EXPECT_EQ(lexicon.words[static_cast<std::size_t>(Word("petit"))].answerFlags, 4 | 2 | 1);
    ASSERT_FALSE(relative.lists[6].empty());
    // After the word come its count in the list, twice, then its count in the whole corpus. Both
    // are 2 here; the percentage test has a third "petit" away from the pole and shows 2 and 3.
    EXPECT_EQ(relative.ItemText(6, 0), "petit\t 2\t2\t2\t0");
}

TEST_F(ConcordanceTest, ACommaAfterThePoleEndsThePositionsAfterIt)
{
    Search({"chat, noir"}, "chat");
    RelativeLexicons relative;
    relative.Compute(concordance, lexicon);
    EXPECT_TRUE(relative.lists[2].empty());
    EXPECT_TRUE(relative.lists[5].empty());
}

TEST_F(ConcordanceTest, EscapeStopsTheCountOfTheRelativeLexiconsAndLeavesThemEmpty)
{
    // The injected key needs a display to go through, and this one needs no screen.
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    Search({"un petit chat", "le petit chat noir"}, "chat");
    RelativeLexicons relative;
    relative.Reset();
    // The key goes down before the count starts, so that Compute finds it while working and
    // returns false.
    platform::InjectKey(platform::VK_ESCAPE, true);
    EXPECT_FALSE(relative.Compute(concordance, lexicon));
    platform::InjectKey(platform::VK_ESCAPE, false);
    // Empties the message queue, so that no message of the Escape key is left for the second
    // count.
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
        (void)platform::DispatchMessage(&msg);
    for (const std::vector<RelativeItem>& list : relative.lists)
        EXPECT_TRUE(list.empty());
    // Without Escape the same count goes to its end.
    EXPECT_TRUE(relative.Compute(concordance, lexicon));
    EXPECT_EQ(relative.Footer(6), "4 mots-5 occ") << "un, petit twice, le, noir";
}

TEST_F(ConcordanceTest, RelativePercentagesTakeTheProgramsDecimalsOfPercentages)
{
    Search({"un petit chat", "le petit chat noir", "petit"}, "chat");
    RelativeLexicons relative;
    relative.Reset();
    relative.showPercent = true;
    // The decimals belong to the program's settings, which outlive this test, so they are put back
    // at the end.
    const int before = CurrentSettings().percentDecimals;
    struct Case
    {
        int decimals;
        const char* text;
    };
    relative.Compute(concordance, lexicon);
    ASSERT_FALSE(relative.lists[4].empty());
    ASSERT_EQ(relative.lists[4][0].word, "petit");
    // 2 of the 3 "petit" stand before the pole: 66.67%, or 67% without decimals, each padded to
    // six characters. The text is made when asked for, so the new decimals need no new Compute.
    for (const Case& c : {Case{2, "petit\t 2 ( 66.67%)\t2\t3\t0"}, Case{0, "petit\t 2 (    67%)\t2\t3\t0"}})
    {
        CurrentSettings().percentDecimals = c.decimals;
        EXPECT_EQ(relative.ItemText(4, 0), c.text);
    }
    CurrentSettings().percentDecimals = before;
}

TEST_F(ConcordanceTest, ALineDrawsThePoleInBoldAndItsContextsByWordStateOrPlain)
{
    // No search is needed: the pieces are made from the lexicon and the context strings given
    // below.
    Build({"le chat dort", "le chien"});
    Mark("dort");
    const auto piece = [](const char* text, int colour, bool bold = false) { return ConcordancePiece{text, colour, bold}; };
    struct Case
    {
        bool formatted;
        std::vector<ConcordancePiece> expected;
    };
    // Formatted, each word, blank and number is a piece of its own, and the marked "dort" gets its
    // own colour and bold. Plain, each context is a single piece. In both, the "\r\n" before the
    // number leaves just one blank.
    const Case cases[] = {
        {true,
         {piece("  ", -12), piece("le", -10), piece(" ", -12), piece("chat", -5, true), piece(" ", -12),
          piece("dort", -1, true), piece(" ", -12), piece("*1*", -2)}},
        {false, {piece("  le ", -10), piece("chat", -5, true), piece(" dort *1*", -10)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.formatted);
        const std::vector<ConcordancePiece> pieces =
            ConcordanceLinePieces(lexicon, "  le ", "chat", " dort\r\n *1*", c.formatted, -1);
        // Compared as strings such as "[chat]-5b", so that a failure prints the pieces in a
        // readable form.
        std::vector<std::string> got, expected;
        for (const ConcordancePiece& p : pieces)
            got.push_back("[" + p.text + "]" + std::to_string(p.colour) + (p.bold ? "b" : ""));
        for (const ConcordancePiece& p : c.expected)
            expected.push_back("[" + p.text + "]" + std::to_string(p.colour) + (p.bold ? "b" : ""));
        EXPECT_EQ(got, expected);
    }
}
