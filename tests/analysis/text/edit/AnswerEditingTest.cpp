/*
 * Checks search and replace, direct modification and dictionary recoding of open answers, on a
 * small survey whose answers are stored in a file. Options travel through the shared TextEditing()
 * state, which a test fills before calling the function. Results are read back through the
 * document, and in one test from the answers file itself, so that both views are covered.
 * Confirmations and the wait dialog are replaced by queued answers and a recording object.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/PassProgress.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/edit/AnswerEditing.h"
#include "core/Service.h"
#include "platform/win/MessageBox.h"

#include <fstream>

using namespace quorin;

namespace
{

// Sets the separators and folding that word matching depends on, and resets the editing options,
// so that no test inherits another's choices.
class AnswerEditingTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        Words().wordSeparators = "\\ \" ' - = + & # % ^ \xA7 @ ~  \xBB \xAB \x92 \x96 ` \x85";
        Words().groupSeparators = " , / ( ) { } [ ] < > ";
        Words().sentenceSeparators = " . ? \xBF ! : ; ";
        BuildFoldingTables(false, false);
        TextEditing() = TextEditState{};
        platform::SetMessageBoxEcho(false);
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    // AVIS and NOTE (texts) around a closed question.
    void Survey(const std::vector<std::pair<std::string, std::string>>& texts)
    {
        AddQuestion({.type = 6, .name = "AVIS"});
        AddQuestion({.type = 1, .name = "SEXE", .categories = "H ; F ;", .categoryCount = 2});
        AddQuestion({.type = 6, .name = "NOTE"});
        Open();
        for (const auto& [avis, note] : texts)
        {
            // Sized from the document's recordSize, so Open() has to come first. The zeros leave
            // the closed question unanswered. The answers go in as one string: "|" separates the
            // two questions and "*" ends the observation.
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            AppendObservation(fields, avis + "|" + note + "*");
        }
        PrepareObservations(doc);
    }
    // The text is fetched into doc.openAnswers.current, which the next fetch reuses, so a copy is
    // returned. Questions count from 0: 0 is AVIS and 2 is NOTE.
    std::string Answer(int q, int i)
    {
        (void)GetOpenAnswerText(doc, q, i);
        return doc.openAnswers.current;
    }
    // Rewrites AVIS, question 0, and returns the message meant for the user. With all false, only
    // the edited observation is changed.
    std::string Replace(const char* search, const char* replacement, bool all = true)
    {
        TextEditing().searchText = search;
        TextEditing().replacementText = replacement;
        return ReplaceInAnswers(doc, all, 0);
    }
};

// Records what the rewriting tells its progress display. stoppable starts true, so that finding it
// false proves Open was called with false.
class RecordingProgress : public PassProgress
{
public:
    void Open(const std::string& text, bool canStop) override
    {
        caption = text;
        stoppable = canStop;
    }
    bool Step(int, int) override
    {
        steps++;
        return false;
    }
    void Close() override { closed = true; }
    std::string caption;
    bool stoppable = true;
    int steps = 0;
    bool closed = false;
};

} // namespace

TEST_F(AnswerEditingTest, TheRewritingShowsItsWaitDialogForEveryObservation)
{
    Survey({{"x et x", "x"}, {"encore x", "autre"}, {"rien", "fin"}});
    RecordingProgress progress;
    // The service holds the address of a local object, so it must be uninstalled before the test
    // returns.
    Service<PassProgress>::Install(&progress);
    const std::string message = Replace("x", "y");
    Service<PassProgress>::Install(nullptr);
    // Two occurrences come from the first AVIS answer and one from the second; the x in NOTE is
    // not counted. The three steps below count observations instead, including the one without a
    // match.
    EXPECT_EQ(message, "3 occurrences de 'x' remplac\xE9" "es par 'y'");
    EXPECT_EQ(progress.caption, "Modification des textes...");
    EXPECT_FALSE(progress.stoppable);
    EXPECT_EQ(progress.steps, 3);
    EXPECT_TRUE(progress.closed);
}

TEST_F(AnswerEditingTest, OneAnswerTakesTheReplacementByTheOptions)
{
    struct Case
    {
        const char* answer;
        const char* search;
        const char* replacement;
        bool wholeWord;
        bool matchCase;
        const char* expected;
        int count;
    };
    // In these strings ^p stands for the line break \r\n, on either side. An empty search matches
    // only an empty answer, and "*" takes the whole answer as one occurrence. The characters "|"
    // and "*" in a replacement become blanks, since they delimit answers in the file: "ab" with a
    // replaced by "b|c*" gives "b c " followed by "b".
    const Case cases[] = {
        {"x et x puis x", "x", "", false, false, " et  puis ", 3},
        {"un axe et x", "x", "y", true, false, "un axe et y", 1},
        {"un axe et x", "x", "y", false, false, "un aye et y", 2},
        {"Chat chat", "chat", "chien", false, true, "Chat chien", 1},
        {"Chat chat", "chat", "chien", false, false, "chien chien", 2},
        {"ligne\r\nsuite", "e^ps", "e s", false, false, "ligne suite", 1},
        {"a", "a", "b^pc", false, false, "b\r\nc", 1},
        {"ab", "a", "b|c*", false, false, "b c b", 1},
        {"", "", "vide", false, false, "vide", 1},
        {"mot", "", "vide", false, false, "mot", 0},
        {"tout", "*", "rien", false, false, "rien", 1},
        {"rien ici", "z", "y", false, false, "rien ici", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.answer) + " / " + c.search);
        TextEditing().searchText = c.search;
        TextEditing().replacementText = c.replacement;
        TextEditing().wholeWordReplace = c.wholeWord;
        TextEditing().matchCase = c.matchCase;
        std::string answer = c.answer;
        EXPECT_EQ(ReplaceInAnswerText(answer), c.count);
        EXPECT_EQ(answer, c.expected);
    }
    EXPECT_EQ(CompareFoldedChars('a', 'A'), 0) << "the lexicon's folding comes back";
}

TEST_F(AnswerEditingTest, TheReplacementRewritesTheStoredAnswersAndReportsIt)
{
    Survey({{"x et x", "x"}, {"encore x", "autre"}, {"rien", "fin"}});
    EXPECT_EQ(Replace("x", ""), "3 occurrences de 'x' supprim\xE9" "es");
    // The document keeps no blank beside a separator of its file.
    EXPECT_EQ(Answer(0, 0), " et");
    EXPECT_EQ(Answer(0, 1), "encore");
    EXPECT_EQ(Answer(2, 0), "x") << "another question keeps its text";
    // NOTE of the first observation still holds an x, but only the chosen question is searched.
    EXPECT_EQ(Replace("x", "y"), "'x' n'est pas dans le texte");
    // The message quotes the replacement as typed, while the stored text is "b c": both delimiters
    // turn into blanks and the last blank is dropped before the separator.
    EXPECT_EQ(Replace("rien", "b|c*"), "1 occurrences de 'rien' remplac\xE9" "es par 'b|c*'");
    EXPECT_EQ(Answer(0, 2), "b c");
    EXPECT_EQ(Answer(2, 2), "fin");

    // The survey read again from its files finds the new texts.
    const std::string ouv = ReadFile(doc.openAnswersFileName);
    EXPECT_EQ(ouv, " et|x*encore|autre*b c|fin*");
}

TEST_F(AnswerEditingTest, ReplacingHereChangesOnlyTheEditedObservation)
{
    Survey({{"chat", ""}, {"chat", ""}, {"chat", ""}});
    // editedObservation counts from 0, so 1 is the second answer.
    TextEditing().editedObservation = 1;
    EXPECT_EQ(Replace("chat", "chien", false), "1 occurrences de 'chat' remplac\xE9" "es par 'chien'");
    EXPECT_EQ(Answer(0, 0), "chat");
    EXPECT_EQ(Answer(0, 1), "chien");
    EXPECT_EQ(Answer(0, 2), "chat");

    // firstObservation counts from 1: 3 starts at index 2, the last answer. The first one also
    // holds "chat" and must stay as it is.
    TextEditing().firstObservation = 3;
    EXPECT_EQ(Replace("chat", "loup"), "1 occurrences de 'chat' remplac\xE9" "es par 'loup'") << "from observation 3";
    EXPECT_EQ(Answer(0, 0), "chat");
}

TEST_F(AnswerEditingTest, AModifiedAnswerIsStoredInItsLayout)
{
    Survey({{"un", "a"}, {"deux", "b"}});
    // Each of "|", "*" and the tab becomes one blank, hence the two blanks before cinq. Left as
    // they are, the first two would shift the answers that follow in the file.
    ASSERT_TRUE(ModifyAnswer(doc, 0, 1, "trois|quatre*\tcinq"));
    EXPECT_EQ(Answer(0, 1), "trois quatre  cinq");
    EXPECT_EQ(Answer(0, 0), "un");
    EXPECT_EQ(Answer(2, 1), "b");
}

TEST_F(AnswerEditingTest, RecodingByADictionaryReplacesWholeWordsOnly)
{
    Survey({{"une auto et une automobile", "auto"}});
    const std::string dictionary = Path("recode.dic");
    std::ofstream(dictionary, std::ios::binary) << "voiture=auto\r\n";
    Dictionary().expressionJoinMode = 1;
    // The recoding asks for confirmation, and the queued answer is what it receives. After No the
    // answers are unchanged; after Yes auto is recoded but automobile is kept.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_FALSE(RecodeAnswersByDictionary(doc, dictionary, 0));
    EXPECT_EQ(Answer(0, 0), "une auto et une automobile");
    platform::QueueMessageBoxAnswer(platform::IDYES);
    EXPECT_TRUE(RecodeAnswersByDictionary(doc, dictionary, 0));
    EXPECT_EQ(Answer(0, 0), "une voiture et une automobile");
    EXPECT_EQ(Answer(2, 0), "auto");
    EXPECT_FALSE(RecodeAnswersByDictionary(doc, dictionary, 1)) << "not a text question";
    EXPECT_FALSE(RecodeAnswersByDictionary(doc, Path("absent.dic"), 0));
}

TEST_F(AnswerEditingTest, AnyOtherModeGivesTheStoredText)
{
    Survey({{"garde", "moi"}});
    // The old content shows that the buffer is replaced, not appended to.
    std::string buffer = "ancien";
    TextEditing().textEditMode = 7;
    EditedAnswerText(doc, 0, 0, buffer);
    EXPECT_EQ(buffer, "garde");
}
