/*
 * Checks the listing of open answers, character by character, on corpora small enough to work out
 * by hand. Use builds the lexicon and points the source at the answers; a test then marks words or
 * sets grouping, and List runs ListVerbatimAnswers over the fixture's lexicon, settings, rules and
 * source. Marks come after Use, since they apply to words of the corpus just built. Other tests
 * call VerbatimResultText, the signature functions or the short selection directly. Progress
 * service, expression list and regional settings are shared state, which the tests or SetUp put
 * back.
 */
#include "analysis/text/verbatim/VerbatimListing.h"

#include "analysis/document/PassProgress.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/text/dict/DictionaryTexts.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/verbatim/LexicalResultFile.h"
#include "analysis/text/verbatim/SimilarAnswers.h"
#include "analysis/text/verbatim/VerbatimSelection.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "analysis/text/workshop/LexicalSummary.h"
#include "core/Service.h"
#include "tests/analysis/text/TextFixture.h"

using namespace quorin;

namespace
{

// Keeps the inputs of a listing as members, so that successive runs in one test differ by just
// what the test changes in between.
class VerbatimListingTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        // The expected strings hold figures such as 1.67, so the decimal point and two decimals
        // are fixed here. One test switches to the comma, and this line undoes it for the next.
        Display().decimalComma = false;
        CurrentSettings().ratioDecimals = 2;
    }

    // Replaces the corpus, the observation count and the question name. Grouping, settings and
    // rules stay as they are, which lets a test call it once per case.
    void Use(const std::vector<std::string>& answers)
    {
        Build(answers);
        source.observationCount = static_cast<int>(answers.size());
        source.read = Corpus(answers);
        source.questionName = "AVIS";
    }

    // Cuts at each CRLF and also keeps what follows the last one, even when empty: "a\r\nb" gives
    // two entries, and "a\r\n" gives "a" and an empty string. The result therefore has at least
    // one entry, and index 0 can be read without a check.
    std::vector<std::string> AnswerLines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::size_t at = 0;
        for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        lines.push_back(text.substr(at));
        return lines;
    }

    // Overwrites settings.flags and leaves the other settings alone, so sort key, limits and
    // direction must be set before the call.
    VerbatimListing List(int flags)
    {
        settings.flags = flags;
        return ListVerbatimAnswers(lexicon, settings, rules, source);
    }

    VerbatimSource source;
    VerbatimSettings settings;
    SimilarityRules rules;
};

// The texts the wait dialog opened with and the steps it was shown.
class ListingProgress : public PassProgress
{
public:
    void Open(const std::string& caption, bool stoppable) override
    {
        texts.push_back(caption);
        open++;
        // Stays true once any opening has offered a stop, so one check at the end covers them all.
        offeredStop = offeredStop || stoppable;
    }
    bool Step(int done, int total) override
    {
        steps.push_back(std::to_string(done) + "/" + std::to_string(total));
        return false;
    }
    void Close() override { open--; }
    std::vector<std::string> texts;
    std::vector<std::string> steps;
    // Goes up on Open and down on Close; zero at the end means that each opening was matched by a
    // closing.
    int open = 0;
    bool offeredStop = false;
};

} // namespace

TEST_F(VerbatimListingTest, TheWaitDialogNamesEachStepAndCountsTenStepsAGroup)
{
    Use({"le chat", "le chat", "un chien", "le chat dort"});
    ListingProgress progress;
    // The service is handed the address of a local, so it has to be uninstalled before the test
    // ends. Assigning a fresh ListingProgress later keeps the same address, and the installation
    // remains valid.
    Service<PassProgress>::Install(&progress);
    (void)List(ListAnswerTexts | TreatSimilarAnswers | OrderAnswers | NoHeaderLines);
    // Without groups, merging, ordering and extraction each open the dialog with their own text.
    EXPECT_EQ(progress.texts, (std::vector<std::string>{LexiconScreenText("Suppression des réponses similaires..."),
                                                        LexiconScreenText("Classement des réponses..."),
                                                        LexiconScreenText("Extraction des réponses...")}));
    EXPECT_EQ(progress.steps, (std::vector<std::string>{"0/10", "3/10", "6/10", "10/10"}));
    EXPECT_EQ(progress.open, 0);
    EXPECT_FALSE(progress.offeredStop);

    // By groups: each group's extraction names its category, 10 steps each.
    progress = ListingProgress{};
    // Observations alternate between the two categories: indexes 0 and 2 get code 1, indexes 1 and
    // 3 code 2.
    source.groupingCodes = [](int i, std::vector<int>& codes) { codes = {i % 2 + 1}; };
    source.groupingCategoryCount = 2;
    source.groupingName = "SEXE";
    source.groupingLabel = [](int c) { return std::string(c == 1 ? "H" : "F"); };
    (void)List(ListAnswerTexts | TreatSimilarAnswers | OrderAnswers | GroupAnswers | NoHeaderLines);
    Service<PassProgress>::Install(nullptr);
    // With groups, merging and ordering open no dialog of their own; just the extraction of each
    // category is announced, with its label in front.
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"H : " + LexiconScreenText("Extraction des réponses..."),
                                                        "F : " + LexiconScreenText("Extraction des réponses...")}));
    // Two categories give a total of 30, ten for each code from 0 to 2. No answer has code 0 and
    // no step is reported for it, so category 1 shows 16 and 20, category 2 shows 26 and 30.
    EXPECT_EQ(progress.steps, (std::vector<std::string>{"16/30", "20/30", "26/30", "30/30"}));
    EXPECT_EQ(progress.open, 0);
}

TEST_F(VerbatimListingTest, TheObservationNumberTakesTheDigitsOfTheCount)
{
    // 1234 answers make the number four characters wide, so observation 7 is written with three
    // spaces in front.
    std::vector<std::string> answers(1234, "bonjour");
    Use(answers);
    struct Case
    {
        int flags;
        std::string start;
    };
    for (const Case& c : {Case{ListAnswerTexts | ShowObservationNumber | NoHeaderLines, "   7 \tbonjour"},
                          Case{ListAnswerTexts | ShowObservationNumber | NoHeaderLines | ElementsNotTabulated, "   7  : bonjour"}})
    {
        SCOPED_TRACE(c.flags);
        const VerbatimListing listing = List(c.flags);
        // Observation numbers start at 1, so index 6 holds number 7.
        EXPECT_EQ(AnswerLines(listing.text)[6], c.start);
        EXPECT_EQ(listing.listed, 1234);
    }
}

TEST_F(VerbatimListingTest, TheLimitHoldsInEveryGroup)
{
    std::vector<std::string> answers;
    for (int i = 0; i < 60; i++)
        answers.push_back("mot " + std::to_string(i));
    Use(answers);
    // Codes run 1, 2, 3, 1, 2, 3 and so on, which puts 20 of the 60 answers in each group. A limit
    // of 10 applied per group lists 30 answers; applied to the whole it would list 10.
    source.groupingCodes = [](int i, std::vector<int>& codes) { codes = {i % 3 + 1}; };
    source.groupingCategoryCount = 3;
    source.groupingName = "REGION";
    source.groupingLabel = [](int c) { return "r" + std::to_string(c); };
    settings.answerLimit = 10;
    const VerbatimListing listing = List(ListAnswerTexts | LimitAnswers | GroupAnswers | NoHeaderLines);
    EXPECT_EQ(listing.listed, 30);
    // A rank of 32767 marks an answer that was not listed. The others hold their position inside
    // their own group: index 27 is in group 1 at 27 / 3 + 1 = 10, the last place allowed, while
    // index 30 would be the eleventh and is left out.
    int ranked = 0;
    for (int i = 0; i < 60; i++)
        if (listing.ranks[static_cast<std::size_t>(i)] != 32767)
        {
            ranked++;
            EXPECT_EQ(listing.ranks[static_cast<std::size_t>(i)], i / 3 + 1) << i;
        }
    EXPECT_EQ(ranked, 30);
    // A group opens with two line breaks, its name and label, then an empty line. "mot 1" has
    // index 1, hence code 1 % 3 + 1 = 2, and is the first answer of r2.
    EXPECT_NE(listing.text.find("\r\n\r\nREGION = r2 :\r\n\r\nmot 1\r\n"), std::string::npos);
    // The count ends the listing after two line breaks.
    const std::string end = FrenchText("\r\n\r\n(30 réponses citées)");
    // Checked first because the subtraction below is unsigned and would wrap on a shorter text.
    ASSERT_GE(listing.text.size(), end.size());
    EXPECT_EQ(listing.text.substr(listing.text.size() - end.size()), end);
}

TEST_F(VerbatimListingTest, AnswersWithoutIntensityComeLastInBothDirections)
{
    // With chat marked, the intensities are 2 / 3 = 0.67 for the second answer and 1 / 4 = 0.25
    // for the third. The first and the last hold no marked word.
    Use({"rien ici", "chat chat chien", "chat poisson oiseau bleu", "autre chose"});
    Mark("chat");
    settings.sortKey = SortByIntensity;
    for (const bool ascending : {false, true})
    {
        SCOPED_TRACE(ascending);
        settings.sortAscending = ascending;
        const std::vector<std::string> lines =
            AnswerLines(List(ListAnswerTexts | OrderAnswers | NoHeaderLines | ShowObservationNumber).text);
        // The direction swaps just the two answers that have an intensity.
        const std::vector<std::string> expected =
            ascending ? std::vector<std::string>{"3 \tchat poisson oiseau bleu", "2 \tchat chat chien"}
                      : std::vector<std::string>{"2 \tchat chat chien", "3 \tchat poisson oiseau bleu"};
        EXPECT_EQ(lines[0], expected[0]);
        EXPECT_EQ(lines[1], expected[1]);
        // Answers without a marked word keep their observation order, 1 before 4, in both
        // directions. A plain ascending sort on the value would put them first.
        EXPECT_EQ(lines[2], "1 \trien ici");
        EXPECT_EQ(lines[3], "4 \tautre chose");
    }
}

TEST_F(VerbatimListingTest, MeasuresAndIllustrativeValuesAreSeparatedByTabsOrWrapped)
{
    Use({"chat chat chien"});
    Mark("chat");
    // The spaces around 42 are deliberate: the expected lines show the value trimmed.
    source.illustrativeText = [](int) { return " 42 "; };
    // chat 2 occurrences, chien 1: B = (2 + 2 + 1) / 3, I = 2 / 3.
    struct Case
    {
        int flags;
        std::string line;
    };
    const int base = ListAnswerTexts | ShowLexicalMeasures | ShowIllustrativeValue | NoHeaderLines;
    // By default a tab closes each field. ElementsNotTabulated puts the fields in parentheses and
    // a colon before the answer. Upper-casing touches both occurrences of chat and leaves chien
    // alone, and a hidden text still leaves the tab that precedes it.
    for (const Case& c : {Case{base, "M=  3, MM=  2, B= 1.67, I=0.67\t42\tchat chat chien"},
                          Case{base | ElementsNotTabulated, "(M=  3, MM=  2, B= 1.67, I=0.67) (42) : chat chat chien"},
                          Case{base | UpperCaseMarked, "M=  3, MM=  2, B= 1.67, I=0.67\t42\tCHAT CHAT chien"},
                          Case{base | HideAnswerText, "M=  3, MM=  2, B= 1.67, I=0.67\t42\t"}})
    {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(AnswerLines(List(c.flags).text)[0], c.line);
    }
    // The same answers are listed again with just the separator changed; both ratios follow it.
    Display().decimalComma = true;
    EXPECT_EQ(AnswerLines(List(base).text)[0], "M=  3, MM=  2, B= 1,67, I=0,67\t42\tchat chat chien");
}

TEST_F(VerbatimListingTest, CuttingKeepsThePiecesHoldingAMarkedWord)
{
    // The comma and the period part the first answer into three pieces, and the middle one alone
    // holds chien. The second answer has no marked word at all.
    Use({"le chat dort, le chien aboie. rien", "pas un mot"});
    Mark("chien");
    const std::vector<std::string> lines =
        AnswerLines(List(ListAnswerTexts | CutToPieces | ShowObservationNumber | NoHeaderLines).text);
    EXPECT_EQ(lines[0], "1 \tle chien aboie");
    // Nothing of the second answer is kept: only the fields before the text.
    EXPECT_EQ(lines[1], "2 \t");
    // With this limit the extract reaches back over the comma and takes in "le chat dort"; it
    // still stops at the period, so "rien" stays out.
    settings.environmentLimit = 3;
    EXPECT_EQ(AnswerLines(List(ListAnswerTexts | CutToPieces | NoHeaderLines).text)[0], "le chat dort, le chien aboie");
}

TEST_F(VerbatimListingTest, SimilarAnswersAreListedOnce)
{
    struct Case
    {
        std::vector<std::string> answers;
        bool orderAndCountIgnored;
        std::vector<std::string> lines;
    };
    // Case and punctuation do not keep answers apart, as the first pair shows. The other two cases
    // use one pair of answers, which differ in word order and in the count of chat: they merge
    // when the rule ignores both and stay two lines otherwise. A merged line shows the text of the
    // first answer, with the number of answers it stands for.
    const std::vector<Case> cases = {
        {{"Le chat dort.", "le CHAT, dort"}, false, {"(#2) Le chat dort."}},
        {{"chat chat dort", "dort chat"}, true, {"(#2) chat chat dort"}},
        {{"chat chat dort", "dort chat"}, false, {"chat chat dort", "dort chat"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answers[0]);
        Use(c.answers);
        rules.orderAndCountIgnored = c.orderAndCountIgnored;
        const VerbatimListing listing = List(ListAnswerTexts | TreatSimilarAnswers | NoHeaderLines);
        std::vector<std::string> lines = AnswerLines(listing.text);
        // Drops the closing lines after the answers so that the vectors can be compared. Were
        // there too few lines, resize would add empty strings and the comparison would fail.
        lines.resize(c.lines.size());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(listing.listed, static_cast<int>(c.lines.size()));
    }
    rules = SimilarityRules{};
    // Without the count, the line of the merged answers starts directly with the text.
    rules.showCount = false;
    Use({"Le chat dort.", "le CHAT, dort"});
    EXPECT_EQ(AnswerLines(List(ListAnswerTexts | TreatSimilarAnswers | NoHeaderLines).text)[0], "Le chat dort.");
}

TEST_F(VerbatimListingTest, AnswersOfDeletedWordsOnlyAreNeverMerged)
{
    Use({"zut zut", "zut", "chat"});
    Mark("zut");
    // Deletes the word marked just above, so the first two answers are left with no word to
    // compare.
    lexicon.DeleteMarkedWords();
    const VerbatimListing listing = List(ListAnswerTexts | TreatSimilarAnswers | NoHeaderLines);
    // The two answers made of deleted words have equally empty signatures, yet each is listed on
    // its own.
    EXPECT_EQ(listing.listed, 3);
    const AnswerSignature empty = BuildAnswerSignature(lexicon, 0, "zut zut", rules);
    EXPECT_TRUE(IsEmptySignature(empty));
    SignatureStore store;
    // An empty signature gets -1 in place of an index. Asking twice shows that the second does not
    // match the first.
    EXPECT_EQ(store.FindOrAdd(empty), -1);
    EXPECT_EQ(store.FindOrAdd(empty), -1);
    // Only the first 50 counted words take part.
    Use({"chat", "chien"});
    std::string fifty;
    for (int i = 0; i < 50; i++)
        fifty += "chat ";
    // fifty holds 50 times "chat ", so chien is word 51 and is not looked at: the signatures are
    // equal.
    EXPECT_TRUE(SameSignature(BuildAnswerSignature(lexicon, 0, fifty + "chien", rules),
                              BuildAnswerSignature(lexicon, 1, fifty, rules), SignatureEntries));
    // substr(5) takes away one "chat ", which leaves 49 of them. Now chien is word 50 and counts,
    // so the signatures differ.
    EXPECT_FALSE(SameSignature(BuildAnswerSignature(lexicon, 0, fifty.substr(5) + "chien", rules),
                               BuildAnswerSignature(lexicon, 1, fifty, rules), SignatureEntries));
}

TEST_F(VerbatimListingTest, MarkedOnlySignaturesLeaveUnmarkedAnswersApart)
{
    Use({"chat dort", "chat mange", "rien", "rien"});
    Mark("chat");
    // Signatures are built from marked words alone: "chat dort" and "chat mange" both come down to
    // chat, while the two identical "rien" have nothing left to compare.
    rules.markedOnly = true;
    const VerbatimListing listing = List(ListAnswerTexts | TreatSimilarAnswers | NoHeaderLines);
    // The two chat answers merge; the two without a marked word stay apart.
    EXPECT_EQ(listing.listed, 3);
    EXPECT_EQ(AnswerLines(listing.text)[0], "(#2) chat dort");
}

TEST_F(VerbatimListingTest, TheHeaderBlockSaysWhatTheListingHolds)
{
    Use({"chat"});
    Mark("chat");
    settings.answerLimit = 10;
    // NoHeaderLines is absent here, so the header block is written. The sort key is left at its
    // default, which the header names 'Nombre de mots'.
    const std::string text = List(ListAnswerTexts | LimitAnswers | TreatSimilarAnswers | OrderAnswers |
                                  ShowLexicalMeasures | CutToPieces)
                                 .text;
    // The header is what precedes the first "M=", the start of the measures of the first answer.
    // The legend writes "M :" with a space, so the search does not stop inside it.
    EXPECT_EQ(text.substr(0, text.find("M=")),
              FrenchText("- Les réponses sont classées par rapport à 'Nombre de mots'\r\n"
                         "- Les réponses voisines ont été groupées\r\n"
                         "- Seules les 10 premières réponses ont été conservées\r\n"
                         "- Les extraits sont réduits aux groupes de mots.\r\n\r\n"
                         "- Légende des mesures lexicales pour chaque réponse :\r\n"
                         "M : Nombre total de mots\r\nB : Banalité\r\n"
                         "MM : Nombre de mots marqués parmi ces M mots\r\nI : Intensité des mots marqués\r\n\r\n"));
}

TEST_F(VerbatimListingTest, TheResultFilesEndWithABlankLine)
{
    Use({"chat chien", "chat"});
    // VerbatimResultText is called without going through List, so the flags have to be set by
    // hand.
    settings.flags = ListCitedElements;
    const std::string words = VerbatimResultText(lexicon, settings, rules, source, nullptr);
    // One word per line, followed by a tab and its number of occurrences: chat appears in both
    // answers, chien in one. The text ends with a line holding a single space.
    EXPECT_EQ(words, FrenchText("Textes extraits de 'AVIS'\r\n\r\nListe des 2 mots du lexique \r\n"
                                "(avec les nombres d'occurrences pour chaque mot)\r\nchat\t2\r\nchien\t1\r\n\r\n \r\n"));
    settings.flags = ListCitedElements | CitedOnColumns;
    settings.elementsPerLine = 4;
    // Up to four words share a line here, so both fit on one. Each count is followed by a tab, the
    // last one included, before the line break.
    EXPECT_NE(VerbatimResultText(lexicon, settings, rules, source, nullptr).find("chat\t2\tchien\t1\t\r\n \r\n"),
              std::string::npos);
}

// The lexical summary stands between the title and the cited words, asked
// by its box or by the flag.
TEST_F(VerbatimListingTest, TheLexicalSummaryOpensTheResultWhenAsked)
{
    Use({"chat chien", "chat"});
    source.questionLabel = "Votre avis";
    const std::string title = FrenchText("Textes extraits de 'AVIS'\r\n\r\n");
    const std::string summary = "AVIS - Votre avis\r\n\r\n" + LexiconFiguresText(lexicon, 2) + "\r\n\r\n";
    // The expected summary comes from LexiconFiguresText itself, so one known line is checked to
    // be sure that it is not empty or counted on another corpus.
    EXPECT_NE(summary.find(FrenchText("Nombre d'observations         \t   : 2\r\n")), std::string::npos) << summary;
    struct Case
    {
        int flags;
        bool box;
        bool shown;
    };
    // Either the flag or the box is enough to show the summary; the first case has neither.
    for (const Case& c : {Case{ListCitedElements, false, false}, Case{ListCitedElements | LexicalSummaryFlag, false, true},
                          Case{ListCitedElements, true, true}})
    {
        SCOPED_TRACE(c.flags);
        settings.flags = c.flags;
        settings.lexicalSummary = c.box;
        const std::string text = VerbatimResultText(lexicon, settings, rules, source, nullptr);
        const std::string words = CitedWordsText(lexicon, settings);
        // Comparing the whole text also fixes the place of the summary, after the title and before
        // the words.
        EXPECT_EQ(text, title + (c.shown ? summary : std::string()) + words);
    }
}

TEST_F(VerbatimListingTest, PanelWordsMarkTheLexicon)
{
    Use({"chat chien oiseau"});
    // Both the semicolon and the comma separate words, with or without a space after them.
    // "inconnu" is not in the lexicon and is not counted, hence 2 for three words.
    settings.panelWords = "chat; oiseau,inconnu";
    settings.flags = 0;
    EXPECT_EQ(MarkPanelWords(lexicon, settings), 2);
    EXPECT_EQ(lexicon.markedCount, 2);
    // The flags were 0 before the call, so it is MarkPanelWords that turned this one on.
    EXPECT_TRUE(settings.Has(OnlyConcernedElements));
    // The preset replaces the flags as a whole: the result is exactly 0x14A42 whatever was set
    // before.
    PresetCharacteristicAnswers(settings, 3);
    EXPECT_EQ(settings.flags, 0x14A42);
    EXPECT_EQ(settings.groupingVariable, 3);
    EXPECT_EQ(settings.sortKey, SortByCharacteristicScore);
}

TEST_F(VerbatimListingTest, TheShortSelectionCutsAndColumnsByTheMarkedWords)
{
    struct Case
    {
        int marked;
        bool columns;
    };
    // The cases stand on both sides of the limit: 3 and 8 marked words are listed without columns,
    // 9 goes to columns. No marked word at all goes to columns too, so the rule is not a simple
    // comparison with 8.
    for (const Case& c : {Case{3, false}, Case{8, false}, Case{9, true}, Case{0, true}})
    {
        SCOPED_TRACE(c.marked);
        VerbatimSettings s;
        ShortSelectionChoices choices = OpenShortSelection(s);
        EXPECT_FALSE(choices.onlyWithWords);
        choices.onlyWithWords = true;
        choices.words = "chat";
        AcceptShortSelection(s, choices, c.marked);
        // Compared with the full mask because all three bits, 0x4000, 0x1000 and 0x10, must be
        // set; a test against zero would pass with just one of them.
        EXPECT_EQ(s.flags & 0x5010, 0x5010);
        EXPECT_EQ((s.flags & CitedOnColumns) != 0, c.columns);
        EXPECT_EQ(s.flags & (ListCitedElements | TreatSimilarAnswers | HideAnswerText), 0);
        EXPECT_EQ(s.navigationFilter, 1);
        // Accepting also stores the flags as confirmed.
        EXPECT_EQ(s.confirmedFlags, s.flags);
    }
}

TEST_F(VerbatimListingTest, CharacteristicOrderWithGroupingScoresAfterTheSelectionStep)
{
    // Category 1: "chien" then "chat chat"; chat is exclusive to 1, chien is shared.
    const std::vector<std::string> answers{"chien", "chat chat", "chien chien oiseau"};
    const std::vector<int> categories{1, 1, 2};
    Use(answers);
    // The categories are captured by value, because source is a fixture member and outlives this
    // local.
    source.groupingCodes = [categories](int i, std::vector<int>& codes) { codes = {categories[static_cast<std::size_t>(i)]}; };
    source.groupingCategoryCount = 2;
    source.groupingName = "SEXE";
    // The scores need words counted by category, so the table gets its own description of the same
    // corpus: the same reader and the same codes as the grouping.
    source.groupingTable.observationCount = 3;
    source.groupingTable.read = source.read;
    source.groupingTable.criterionCodes = source.groupingCodes;
    source.groupingTable.categoryCount = 2;
    // Indexed by category code: no observation has code 0, two have code 1 and one has code 2.
    source.groupingTable.categoryCounts = {0, 2, 1};
    settings.sortKey = SortByCharacteristicScore;
    const std::vector<std::string> lines =
        AnswerLines(List(ListAnswerTexts | OrderAnswers | GroupAnswers | NoHeaderLines | ShowObservationNumber).text);
    // The group header takes four lines; the exclusive answer comes first.
    ASSERT_GE(lines.size(), 6u);
    // Observation 2 comes before observation 1, so the score and not the observation order has
    // decided.
    EXPECT_EQ(lines[4], "2 \tchat chat");
    EXPECT_EQ(lines[5], "1 \tchien");
    // The table counted for the scores is not the workshop's: it is freed.
    EXPECT_FALSE(CurrentLexicalTable().countsValid);
}

TEST_F(VerbatimListingTest, EachCategoryOfTheCharacteristicAnswersIsCutByItsOwnWords)
{
    const std::vector<std::string> answers{"chat noir, chien blanc", "chien, oiseau", "oiseau bleu, chat"};
    const std::vector<int> categories{1, 2, 2};
    Use(answers);
    source.groupingCodes = [categories](int i, std::vector<int>& codes) { codes = {categories[static_cast<std::size_t>(i)]}; };
    source.groupingCategoryCount = 2;
    source.groupingName = "SEXE";
    // Category 1 marks chat, category 2 oiseau; a category with none is left out.
    std::vector<int> asked;
    // Called with a category code before its answers are cut; it replaces the marks and returns
    // whether the category has words of its own. It captures asked by reference, so it must not be
    // called after this test.
    source.markGroupWords = [&](int category)
    {
        asked.push_back(category);
        // Without this, the mark on chat set for category 1 would remain, and "oiseau bleu, chat"
        // in category 2 would keep its second piece as well.
        lexicon.ClearMarks();
        const char* word = category == 1 ? "chat" : category == 2 ? "oiseau" : nullptr;
        if (word != nullptr)
            Mark(word);
        return word != nullptr;
    };
    settings.characteristicAnswers = true;
    const std::string text = List(ListAnswerTexts | GroupAnswers | CutToPieces | NoHeaderLines).text;
    // Category 1 keeps "chat noir" out of its one answer. Category 2 keeps "oiseau" from the
    // second answer and "oiseau bleu" from the third. No label function is set, so the headers
    // show the bare codes.
    EXPECT_EQ(text, "\r\n\r\nSEXE = 1 :\r\n\r\nchat noir\r\n"
                    "\r\n\r\nSEXE = 2 :\r\n\r\noiseau\r\noiseau bleu\r\n" +
                        FrenchText("\r\n\r\n(3 réponses citées)"));
    // Code 0 is asked for too; the callback returns false for it and the text has no header for
    // that group.
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    // Outside the characteristic answers the marks stay as they are.
    asked.clear();
    settings.characteristicAnswers = false;
    (void)List(ListAnswerTexts | GroupAnswers | NoHeaderLines);
    EXPECT_TRUE(asked.empty());
}

// In expression mode the cited elements are the expressions counted again,
// the answers are ordered by their count of expressions and the cited
// expressions upper-cased; no word measure is shown.
TEST_F(VerbatimListingTest, TheExpressionModeListsTheExpressionsAndOrdersByTheirCount)
{
    const std::vector<std::string> answers = {"le petit chat", "un petit chien et un petit chat", "rien du tout",
                                              "le gros chien"};
    Use(answers);
    source.expressionMode = true;
    // The expression list is shared by the whole process: it is emptied here before use and again
    // at the end of the test.
    ExpressionListState& list = Expressions();
    list = ExpressionListState{};
    list.texts.corpus = answers;
    // An item can join several expressions with "=", and they are counted together. The 9 is
    // deliberately wrong: "petit chien" and "gros chien" occur once each in the answers, so the
    // recount must give 2.
    list.items = {"petit chat", "gros chien=petit chien : 9"};
    // One entry per item, in the same order; zeros mean that nothing is selected.
    list.selected = {0, 0};

    const std::string cited = CitedExpressionsText(settings);
    EXPECT_EQ(cited, "Liste d'expressions\r\n\r\npetit chat : 2\r\ngros chien=petit chien : 2\r\n \r\n")
        << "counted again, the stale count replaced";
    // With the first item selected and OnlyConcernedElements set, the second item disappears from
    // the list.
    list.selected = {1, 0};
    settings.flags = OnlyConcernedElements;
    EXPECT_EQ(CitedExpressionsText(settings), "Liste d'expressions\r\n\r\npetit chat : 2\r\n \r\n");
    list.selected = {0, 0};
    settings.flags = ListCitedElements;
    const std::string result = VerbatimResultText(lexicon, settings, rules, source, nullptr);
    EXPECT_EQ(result, "Textes extraits de 'AVIS'\r\n\r\n" + cited) << "the expressions stand for the words";

    // In this mode the key counts expressions: the second answer holds two, the first and the last
    // one each, the third none. The two equal answers keep their observation order.
    settings.sortKey = SortByMarkedCount;
    const VerbatimListing listing =
        List(ListAnswerTexts | OrderAnswers | UpperCaseMarked | ShowLexicalMeasures | NoHeaderLines);
    std::vector<std::string> lines = AnswerLines(listing.text);
    // The iterators below go four lines in, so a shorter listing has to stop the test here.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"un PETIT CHIEN et un PETIT CHAT", "le PETIT CHAT", "le GROS CHIEN", "rien du tout"}))
        << listing.text;
    EXPECT_EQ(listing.text.find("M="), std::string::npos) << "no word measure";
    // Banality and intensity are word measures: without them the observation order stays.
    for (const int key : {SortByBanality, SortByIntensity})
    {
        settings.sortKey = key;
        lines = AnswerLines(List(ListAnswerTexts | OrderAnswers | NoHeaderLines).text);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), answers) << key;
    }
    // With the filter keeping the answers holding a selected expression, only those count.
    list.filter = 1;
    // The second item alone is selected: the answer holds "petit chien" from it, and its "petit
    // chat" no longer counts.
    list.selected = {0, 1};
    EXPECT_EQ(AnswerExpressionCount(answers[1]), 1);
    list.selected = {0, 0};
    EXPECT_EQ(AnswerExpressionCount(answers[1]), 2) << "no selection: every expression";
    list = ExpressionListState{};
}
