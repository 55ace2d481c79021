/*
 * Tests lemmatisation below the dialogs, first the engine called directly and then the exchange
 * with it as a separate program. In the exchange, answers become records in an input file, the
 * program writes an output file, corrections are applied to that file, and the records are indexed
 * back to observations by position. One record per observation is therefore the rule that holds
 * the chain together. The last test builds on this to create the main lexical variables of a
 * survey.
 */
#include "tests/analysis/text/variables/LexicalFixture.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/lemma/LemmatiserExchange.h"
#include "analysis/text/lemma/MainVariables.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/KnownFolders.h"
#include "tools/qvnlemma/Lemmatiser.h"
#include "tests/support/LoadStretch.h"

#include <chrono>
#include <filesystem>

using namespace quorin;

// A lemma is followed by an underscore and a category letter, and a word the dictionary lacks
// keeps its form with the letter I. In a sentence the capital of "Les" does not prevent the match,
// and punctuation stays attached to the word before it.
TEST(QvnLemmatiser, FrenchLemmasAndCategoriesComeFromTheDictionary)
{
    qvnlemma::LemmaOptions options;
    qvnlemma::Lemmatiser lemmatiser(options);
    // Without the dictionary every expectation on French words below would fail, so the test stops
    // here instead.
    ASSERT_TRUE(lemmatiser.HasDictionary());
    const std::pair<const char*, const char*> words[] = {
        {"chantaient", "chanter_V"}, {"enfants", "enfant_N"}, {"le", "le_G"},
        {"xqzt", "xqzt_I"},         {"rapidement", "rapidement_B"},
    };
    for (const auto& [word, lemma] : words)
        EXPECT_EQ(lemma, lemmatiser.Word(word)) << word;
    EXPECT_EQ("le_G enfant_N chanter_V, xqzt_I.", lemmatiser.Lemmatise("Les enfants chantaient, xqzt."));
    // The letter comes from the po: field wherever it stands in the analysis, before or after st:.
    // An analysis with no such field gives I.
    EXPECT_EQ('N', qvnlemma::CategoryLetter("st:enfant po:nom is:epi is:pl"));
    EXPECT_EQ('V', qvnlemma::CategoryLetter("st:chanter po:v1_it____a po:iimp"));
    EXPECT_EQ('A', qvnlemma::CategoryLetter("st:grand po:adj"));
    EXPECT_EQ('G', qvnlemma::CategoryLetter("po:mg po:det st:le"));
    EXPECT_EQ('I', qvnlemma::CategoryLetter(""));

    // Without categories the lemma alone; with the grammatical words filtered they go.
    options.categories = false;
    options.grammaticalWords = false;
    qvnlemma::Lemmatiser plain(options);
    // The filtered "les" leaves behind the blank that separated it from the next word, hence the
    // leading blank.
    EXPECT_EQ(" enfant chanter", plain.Lemmatise("les enfants chantaient"));

    // English has no dictionary here: every word comes back as it is, unknown.
    options = qvnlemma::LemmaOptions{};
    options.language = "en";
    qvnlemma::Lemmatiser english(options);
    EXPECT_EQ("children_I sing_I", english.Lemmatise("children sing"));
}

// Reading a record drops the leading mark and the line ending, and turns a carriage return inside
// the text into a blank. A text of only two characters, as in "* ab", comes back empty, and so
// does a record that is the mark alone.
TEST(LemmatisedRecords, TheTextOfARecord)
{
    const std::pair<const char*, const char*> cases[] = {
        {"* bonjour", "bonjour"},
        {"* bonjour\r\n", "bonjour"},
        {"* ab\r\n", ""},
        {"* \r\n", ""},
        {"* a\rb c\r\n", "a b c"},
        {"*", ""},
    };
    for (const auto& [record, text] : cases)
        EXPECT_EQ(text, LemmatisedRecordText(record)) << record;
}

namespace
{

// Needs no display, since these tests call the exchange functions directly. The shared lemmatiser
// state is reset on both sides of each test, so that options and paths do not carry over.
class LemmatiserTest : public LexicalFixture
{
protected:
    void SetUp() override
    {
        LexicalFixture::SetUp();
        Lemmatiser() = LemmatiserState{};
        (void)WriteIniString("LEXICAL", "LEMMATISEUR", QVN_LEMMATISER, QuorinIni());
    }
    void TearDown() override
    {
        Lemmatiser() = LemmatiserState{};
        LexicalFixture::TearDown();
    }
    // Returns one text per observation. If the variable does not exist, the failure is recorded
    // and the list stays empty, because the loop condition keeps index -1 from being read.
    std::vector<std::string> Texts(const char* name)
    {
        std::vector<std::string> texts;
        const int q = Find(name);
        EXPECT_GE(q, 0) << name;
        for (int i = 0; q >= 0 && i < doc.observationCount; i++)
            texts.push_back(ReadAnswerText(doc, q, i));
        return texts;
    }
};

} // namespace

// Goes through one run file by file: the input, the parameters, the output, then the index over
// the output.
TEST_F(LemmatiserTest, TheExchangeFilesOfARun)
{
    ASSERT_EQ(1, Make("Les enfants chantaient\r\n\r\nle xqzt\r\n\r\nbonjour  "));
    ASSERT_TRUE(FindLemmatiser(true));
    LemmatiserState& s = Lemmatiser();
    EXPECT_EQ(Path("data") + "/Quorin/lemmatiser", s.folder);
    // The folder must be open to its owner alone. Any other set of permissions turns the right
    // side into 0 and fails the comparison.
    EXPECT_EQ(0700u, std::filesystem::status(s.folder).permissions() == std::filesystem::perms::owner_all ? 0700u : 0u);
    EXPECT_TRUE(std::filesystem::is_directory(s.folder + "/CONTROL"));

    s.options = LemmaCategories | LemmaCompoundWords;
    const std::string input = s.folder + "/corpus.dat";
    // An observation outside the selection gives an empty record; a '*' inside an answer would start one.
    doc.selection.filterActive = true;
    // The second observation is masked out but still gets an empty record. Leaving it out would
    // move "bonjour" from record 2 to record 1 and give its result to the wrong observation.
    doc.filterMask = {1, 0, 1};
    ASSERT_TRUE(WriteLemmatiserInput(doc, 0, input));
    EXPECT_EQ("* Les enfants chantaient\r\n* \r\n* bonjour\r\n", ReadFile(input));
    doc.selection.filterActive = false;
    ASSERT_TRUE(WriteLemmatiserInput(doc, 0, input));
    EXPECT_EQ("* Les enfants chantaient\r\n* le xqzt\r\n* bonjour\r\n", ReadFile(input));
    ASSERT_TRUE(WriteLemmatiserParameters(s.folder + "/wlemb.ini", input, s.folder + "/corpus.res"));
    // The comparison covers the order of the keys as well as their names.
    EXPECT_EQ((std::vector<std::string>{"lexiques", "user lexique", "separation character", "input file", "Grammaire",
                                        "output file", "language", "categories", "morphological prefixes",
                                        "compound words", "grammatical words"}),
              platform::IniFile::ReadKeyNames(s.folder + "/wlemb.ini", "OPTIONS"));
    // The options chosen above decide these values: categories and compound words are on, hence
    // "yes", while the traits were not asked for, hence Grammaire at 0.
    const std::pair<const char*, std::string> values[] = {
        {"separation character", "_"}, {"input file", input}, {"Grammaire", "0"}, {"language", "fr"},
        {"categories", "yes"},         {"morphological prefixes", "0"}, {"compound words", "yes"},
        {"grammatical words", "yes"},
    };
    for (const auto& [key, value] : values)
        EXPECT_EQ(value, platform::IniFile::ReadString(s.folder + "/wlemb.ini", "OPTIONS", key, "?")) << key;

    ASSERT_TRUE(RunLemmatiser(input));
    // The output path is derived from the input: corpus.dat gives corpus.res in the same folder.
    EXPECT_EQ(s.folder + "/corpus.res", s.output);
    // The last record has no line ending, so the index must also accept a record closed by the end
    // of the file.
    EXPECT_EQ("* le_G enfant_N chanter_V\r\n* le_G xqzt_I\r\n* bonjour_N", ReadFile(s.output));
    // The marker of a completed run. A program that ends without leaving it counts as failed, even
    // if it ended normally.
    EXPECT_TRUE(std::filesystem::exists(s.folder + "/CONTROL/wlemb.rok"));
    ASSERT_EQ(0, IndexLemmatiserOutput(doc.observationCount));
    EXPECT_EQ("le_G enfant_N chanter_V", GetLemmatisedAnswer(0));
    EXPECT_EQ("bonjour_N", GetLemmatisedAnswer(2));

    // A count of records that differs from the observations: the message and -1.
    messages.shown.clear();
    // Asks for 4 records where the output holds 3. The message reports the number found.
    EXPECT_EQ(-1, IndexLemmatiserOutput(doc.observationCount + 1));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ(0u, messages.shown[0].find("Erreur au cours de la lemmatisation : seules 3 r\xE9ponses")) << messages.shown[0];
}

// One input file serves three runs, first without corrections, then with the folder's own file,
// then with a file named in the settings.
TEST_F(LemmatiserTest, TheCorrectionsApplyToEveryOutput)
{
    ASSERT_EQ(1, Make("Les enfants chantaient\r\n\r\nle chat"));
    ASSERT_TRUE(FindLemmatiser(true));
    LemmatiserState& s = Lemmatiser();
    s.options = LemmaCategories | LemmaCompoundWords;
    const std::string input = s.folder + "/corpus.dat";
    ASSERT_TRUE(WriteLemmatiserInput(doc, 0, input));
    // Without a corrections file the output is the program's.
    EXPECT_EQ(s.folder + "/postlem.txt", LemmatiserCorrectionsPath());
    ASSERT_TRUE(RunLemmatiser(input));
    EXPECT_EQ("* le_G enfant_N chanter_V\r\n* le_G chat_N", ReadFile(s.output));

    // Each variant becomes the line's first form, inside longer words too; the
    // dictionary the lexicon window had loaded is still there afterwards.
    WriteFile(s.folder + "/postlem.txt", "aboyer_V=chanter_V\r\nchien=chat\r\n");
    // Loads a dictionary into the shared state before the run. The corrections must not leave
    // their own text, lines or join mode behind in it.
    Dictionary().text = "pomme de terre\r\n";
    BuildDictionaryLines();
    Dictionary().expressionJoinMode = 1;
    ASSERT_TRUE(RunLemmatiser(input));
    // chat_N becomes chien_N because the replacement also works inside a longer word, and the
    // category is kept.
    EXPECT_EQ("* le_G enfant_N aboyer_V\r\n* le_G chien_N", ReadFile(s.output));
    EXPECT_EQ("pomme de terre\r\n", Dictionary().text);
    EXPECT_EQ(1u, Dictionary().lines.size());
    EXPECT_EQ(1, Dictionary().expressionJoinMode);

    // A companion file the settings name is the one applied.
    WriteFile(Path("Postlem.txt"), "oiseau=chat\r\n");
    (void)WriteIniString("FICHIERS", "Postlem", Path("Postlem.txt").c_str(), QuorinIni());
    // The file named in the settings takes the place of the folder's postlem.txt and is not added
    // to it, so chanter_V is back in the result below.
    EXPECT_EQ(Path("Postlem.txt"), LemmatiserCorrectionsPath());
    ASSERT_TRUE(RunLemmatiser(input));
    EXPECT_EQ("* le_G enfant_N chanter_V\r\n* le_G oiseau_N", ReadFile(s.output));
    // The dictionary is shared state too, so the text put in above is cleared before another test
    // can meet it.
    Dictionary() = DictionaryState{};
}

// /bin/true ends at once without writing anything, which stands for a lemmatiser that fails
// silently. The run must notice the end of the process instead of waiting on for the marker.
TEST_F(LemmatiserTest, AProgramThatEndsWithoutItsMarkerEndsTheWaitAtOnce)
{
    ASSERT_EQ(1, Make("un\r\n\r\ndeux"));
    (void)WriteIniString("LEXICAL", "LEMMATISEUR", "/bin/true", QuorinIni());
    ASSERT_TRUE(FindLemmatiser(false));
    const std::string input = Lemmatiser().folder + "/s.dat";
    ASSERT_TRUE(WriteLemmatiserInput(doc, 0, input));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunLemmatiser(input));
    // Its end ends the wait, which has no limit of its own.
    EXPECT_LT(std::chrono::steady_clock::now() - start, testsupport::Stretched(std::chrono::seconds(30)));
    EXPECT_EQ((std::vector<std::string>{"Erreur interne du lemmatiseur"}), messages.shown);

    // A program that is not there is not installed.
    messages.shown.clear();
    (void)WriteIniString("LEXICAL", "LEMMATISEUR", Path("absent").c_str(), QuorinIni());
    // The configured path and the program folder now both point at nothing, so the search has to
    // fail.
    platform::SetProgramFolder(Path("nowhere"));
    EXPECT_FALSE(FindLemmatiser(true));
    platform::SetProgramFolder("");
    EXPECT_EQ((std::vector<std::string>{"Le lemmatiseur n'est pas install\xE9."}), messages.shown);
}

// Creates the whole set of variables for three short answers, the last of which is a single
// unknown word. That answer shows what each variable holds when it has nothing to count.
TEST_F(LemmatiserTest, TheMainLexicalVariablesOfACorpusSurvey)
{
    ASSERT_EQ(1, Make("Les enfants chantaient une belle chanson\r\n\r\nLe chat mange rapidement\r\n\r\nxqzt"));
    MainVariableOptions options;
    options.lemmatisedText = true;
    options.categoryTexts = true;
    options.lexicalMeasures = true;
    options.mainWordVariables = true;
    const std::vector<std::string> created = CreateMainLexicalVariablesWith(doc, 0, options);
    EXPECT_EQ((std::vector<std::string>{"TEXTE_LC", "TEXTE_L", "TEXTE_VERBES", "TEXTE_NOMS", "TEXTE_ADJECTIFS",
                                        "TEXTE_INCONNUS", "TEXTE_50VERBES", "TEXTE_50NOMS", "TEXTE_50MOTS", "TEXTE_LONGUEUR", "TEXTE_RICHESSE", "TEXTE_BANALITE"}),
              created);
    // The dictionary's first analysis decides: "belle" is first a noun ("beau"), so no adjective is
    // met and there is no closed variable on the adjectives. The answers are stored without their leading blank.
    EXPECT_EQ((std::vector<std::string>{"le enfant chanter une beau chanson", "le chat manger rapidement", "xqzt"}),
              Texts("TEXTE_L"));
    EXPECT_EQ((std::vector<std::string>{"chanter", "manger", ""}), Texts("TEXTE_VERBES"));
    EXPECT_EQ((std::vector<std::string>{"enfant beau chanson", "chat", ""}), Texts("TEXTE_NOMS"));
    EXPECT_EQ((std::vector<std::string>{"", "", ""}), Texts("TEXTE_ADJECTIFS"));
    EXPECT_EQ((std::vector<std::string>{"", "", "xqzt"}), Texts("TEXTE_INCONNUS"));
    // Codes follow the closed list of verbs: 1 for chanter, 2 for manger, and 0 for the third
    // answer, which has no verb.
    EXPECT_EQ((std::vector<int>{1, 2, 0}), Bytes("TEXTE_50VERBES"));
    // The length counts the lemmatised text's words (the shortest kept are of 2 characters).
    EXPECT_EQ((std::vector<int>{6, 4, 1}), Ints("TEXTE_LONGUEUR"));
    EXPECT_FALSE(ComputationLexicon().options.ignoreWordsWithDigits) << "the workshop's filters come back";
    EXPECT_FALSE(ComputationLexicon().options.ignoreShortWords);

    // A second run replaces the variables instead of adding copies.
    const int count = doc.QuestionCount();
    EXPECT_EQ(created, CreateMainLexicalVariablesWith(doc, 0, options));
    EXPECT_EQ(count, doc.QuestionCount());
    EXPECT_EQ((std::vector<std::string>{"chanter", "manger", ""}), ReopenedTexts("TEXTE_VERBES"));
}
