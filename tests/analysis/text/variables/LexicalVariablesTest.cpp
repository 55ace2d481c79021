/*
 * Follows a lexical variable from its name to its stored values. The first test feeds the naming
 * function a document that exists in memory only. The second makes a survey, builds and marks the
 * workshop's lexicon, creates variables from it and reads them back, the linked text after
 * reopening the survey. The last asks which observations hold a selected expression. Marks, filter
 * and expression list are shared state that the tested calls read, so they are set before each
 * call.
 */
#include "tests/analysis/text/variables/LexicalFixture.h"

#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/variables/LexicalNames.h"
#include "analysis/text/variables/LexicalValues.h"
#include "analysis/text/variables/TextVariableServices.h"

using namespace quorin;

namespace
{

// Gives these tests a suite name of their own, as other suites derive from the same fixture.
class LexicalVariablesTest : public LexicalFixture
{
};

// Replaces the questions of d with bare ones bearing the given names. questions and runtime grow
// together, so that an index is good for both, and clearing both lets a test call this twice on
// one document.
void NameQuestions(SurveyDocument& d, const std::vector<std::string>& names)
{
    d.questions.clear();
    d.runtime.clear();
    for (const std::string& name : names)
    {
        auto q = InitQuestion();
        q->Type = 6;
        q->Variable.Set(name.c_str());
        q->index = d.QuestionCount();
        d.questions.push_back(std::move(q));
        d.runtime.emplace_back();
    }
}

} // namespace

TEST_F(LexicalVariablesTest, TheNamingRule)
{
    SurveyDocument d;
    NameQuestions(d, {"A", "B", "C", "D", "Q_TEXT", "UNE_QUESTION_AU_NOM_LONG"});
    struct Case
    {
        int question;
        int kind;
        const char* dictionary;
        const char* name;
        const char* label;
    };
    // Question numbers start at 0 here but at 1 in a name: question 5 becomes "V6" because its own
    // name is too long. The underscore of "Q_TEXT" goes from the name but stays in the label, and
    // a dictionary contributes its file name without folder or extension. A null label is not
    // compared.
    const Case cases[] = {
        {4, NameLength, "", "QTEXT_LONGUEUR", "Q_TEXT : Longueur de la r\xE9ponse"},
        {4, NameMainWords, "", "QTEXT_50MOTS", "Q_TEXT : Les 50 principaux mots"},
        {4, NameLemmatised, "", "QTEXT_L", nullptr},
        {4, NameDictionaryIntensity, "/x/themes/prix.dic", "QTEXT_prix_I", "Q_TEXT : _prix_I"},
        {4, NameDictionaries, "", "QTEXT_dicos", "Q_TEXT : _dicos"},
        {5, NameLength, "", "V6_LONGUEUR", "UNE_QUESTION_AU_NOM_LONG : Longueur de la r\xE9ponse"},
    };
    for (const Case& c : cases)
    {
        std::string name, label;
        BuildLexicalVariableName(d, c.question, c.kind, c.dictionary, &name, &label);
        EXPECT_EQ(c.name, name) << c.kind;
        if (c.label != nullptr)
        {
            EXPECT_EQ(c.label, label) << c.kind;
        }
    }
    // The settings' main-word count stands for '#'.
    (void)WriteIniString("PARAMETRES", "nbmotautolex", "30", QuorinIni());
    std::string name;
    BuildLexicalVariableName(d, 4, NameMainVerbs, "", &name, nullptr);
    EXPECT_EQ("QTEXT_30VERBES", name);
    // A question name of 20 characters or more gives "V" and the number.
    NameQuestions(d, {"A", "B", "C", "D", "TWENTY_CHARACTERS_XX"});
    // "TWENTY_CHARACTERS_XX" has exactly 20 characters, the shortest length that takes the "V"
    // form.
    BuildLexicalVariableName(d, 4, NameLength, "", &name, nullptr);
    EXPECT_EQ("V5_LONGUEUR", name);
    // Characters not allowed in a name are dropped, not replaced: neither "#" nor the blank leaves
    // an underscore behind.
    EXPECT_EQ("prix_I", MakeValidVariableName("#prix_I"));
    EXPECT_EQ("chatnoir", MakeValidVariableName("chat noir"));
}

TEST_F(LexicalVariablesTest, VariablesOfTheMarkedWordsAreComputedAndReadBackAfterReopening)
{
    ASSERT_EQ(1, Make("chat noir\r\n\r\nchien gris\r\n\r\nle chat gris et le chat noir\r\n\r\nzz"));
    BuildLexiconOf(0);
    MarkWord("chat");
    MarkWord("noir");
    Navigation().filter = AnyMarkedWord;

    const int yesNo = CreateRecodedVariable(doc, 0, RecodeYesNo);
    ASSERT_GE(yesNo, 0);
    EXPECT_EQ("TEXTE_R", std::string(doc.Question(yesNo).Variable.Get()));
    // 1 is yes and 2 is no: the first and third answers hold "chat" or "noir", the other two hold
    // neither.
    EXPECT_EQ((std::vector<int>{1, 2, 1, 2}), Bytes("TEXTE_R"));

    const int linked = CreateRecodedVariable(doc, 0, RecodeLinkedText);
    ASSERT_GE(linked, 0);
    // Kept by name because the last check looks the variable up in a newly opened document.
    const std::string linkedName = doc.Question(linked).Variable.Get();
    EXPECT_NE("TEXTE_R", linkedName) << "made unique";

    const int length = CreateRecodedVariable(doc, 0, RecodeLength);
    ASSERT_GE(length, 0);
    // The length counts unmarked words as well: the third answer has seven words, and "zz" alone
    // gives 1.
    EXPECT_EQ((std::vector<int>{2, 2, 7, 1}), Ints(doc.Question(length).Variable.Get()));

    // A marked group gets a valid name.
    TextLexicon& lexicon = Workshop().lexicon;
    lexicon.GroupMarkedWords("#prix");
    // "chat" now stands for the whole group, so marking it marks "#prix", and a single variable is
    // created below.
    lexicon.SetMarked(lexicon.FindWord("chat"), true);
    ASSERT_EQ("#prix", lexicon.DisplayText(lexicon.FindWord("noir")));
    ASSERT_EQ(1, CreateWordVariables(doc, 0, RecodeWordOccurrences));
    const std::string group = doc.Question(doc.QuestionCount() - 1).Variable.Get();
    EXPECT_EQ(std::string::npos, group.find('#')) << group;
    // The occurrences of the group's words are added up: "chat" and "noir" make 2 in the first
    // answer, two "chat" and one "noir" make 3 in the third.
    EXPECT_EQ((std::vector<int>{2, 0, 3, 0}), Ints(group.c_str()));

    EXPECT_EQ((std::vector<std::string>{"chat_noir", "chien gris", "le chat gris et le chat_noir", "zz"}),
              ReopenedTexts(linkedName.c_str()));
}

// "Caract." of the lexicon window in expression mode: the observations that
// hold a selected expression, under the expression filter's text.
TEST_F(LexicalVariablesTest, TheMatchingObservationsInExpressionModeFollowTheExpressionFilter)
{
    ASSERT_EQ(1, Make("le chat noir dort\r\n\r\nun chat gris\r\n\r\nle chat noir"));
    BuildLexiconOf(0);
    // The expression list outlives a test and the fixture does not reset it, so it is saved here.
    // No ASSERT stands between the change and the restoring lines, which therefore run even when
    // the result is wrong.
    const ExpressionListState kept = Expressions();
    Expressions() = ExpressionListState{};
    Expressions().items = {"chat noir"};
    // One flag for each item, at the same position.
    Expressions().selected = {1};
    Expressions().filter = 1;
    Workshop().expressionMode = true;
    std::vector<std::int32_t> marks;
    const std::string title = MatchingObservations(doc, marks);
    Workshop().expressionMode = false;
    Expressions() = kept;
    // The second answer has "chat" but not the expression "chat noir", so it is not counted.
    EXPECT_EQ((std::vector<std::int32_t>{1, 0, 1}), marks);
    // Position 0 means the title starts with this text; what follows the parenthesis is not
    // checked. The literal is cut after \xE9 because the "e" that follows would be read as another
    // hexadecimal digit.
    EXPECT_EQ(0u, title.find("'TEXTE' : Observations ayant une des expressions marqu\xE9" "es (")) << title;
}
