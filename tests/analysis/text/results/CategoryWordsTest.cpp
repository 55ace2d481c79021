/*
 * Runs the results window's computation on a real survey, for the main words by category, the word
 * list and the repeated segments. Each test builds a survey with the fixture, reopens it as the
 * program's own, sets the current question, the mode and the options in shared state, then calls
 * ComputeLexicalResult and reads LexicalResultText. The options question is replaced by a function
 * that records the dialog's name and accepts. The lemmatised or categorised text is a new variable
 * of the survey, so the tests also check when it is created, reused or replaced.
 */
#include "tests/analysis/text/variables/LexicalFixture.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/text/lemma/LemmatiserExchange.h"
#include "analysis/text/results/LexicalResultWindow.h"

using namespace quorin;

namespace
{

// The survey of the fixture opened as the program's own, for the results
// window's computations that read it.
class CategoryWordsTest : public LexicalFixture
{
protected:
    void SetUp() override
    {
        LexicalFixture::SetUp();
        (void)WriteIniString("LEXICAL", "LEMMATISEUR", QVN_LEMMATISER, QuorinIni());
        // The lemmatiser's state is cleared after its setting is written, so nothing held from an
        // earlier test is used in its place.
        Lemmatiser() = LemmatiserState{};
        // The replacement captures this object, so the original must be saved here and put back
        // before the fixture is destroyed; otherwise the shared function would point at a dead
        // test.
        savedAsker = AskResultOptions();
        AskResultOptions() = [this](const char* name) {
            asked.push_back(name);
            return true;
        };
        LexicalResultOptions() = LexicalResultSettings{};
        // A minimum of 0 lets through words found once, such as "chantons" in the grouping test.
        LexicalResultOptions().minFrequency = 0;
        ResultsLexicon().Free();
    }
    // The shared survey is closed before the base fixture tears down. The lexicon's studied
    // question goes back to -1, so that no index into the closed survey is left for the next test.
    void TearDown() override
    {
        AskResultOptions() = savedAsker;
        if (TheSurvey().surveyOpen)
            (void)CloseSurvey(TheSurvey());
        ResultsLexicon().Free();
        ResultsLexicon().studiedQuestion = -1;
        Lemmatiser() = LemmatiserState{};
        LexicalFixture::TearDown();
    }
    // The fixture's own document is closed first, so the same file is not open twice. A failed
    // ASSERT only leaves this function, which is why the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void OpenAsTheSurvey()
    {
        (void)CloseSurvey(doc);
        TheSurvey().surveyFileName = target;
        OpenSurvey(TheSurvey(), OpenNamed);
        ASSERT_TRUE(TheSurvey().surveyOpen);
    }
    ResultOptionsAsker savedAsker;
    std::vector<std::string> asked;
};

} // namespace

TEST_F(CategoryWordsTest, TheMainWordsByCategoryComeFromTheCategorisedTextMadeOnce)
{
    ASSERT_EQ(1, Make("Les enfants chantaient\r\n\r\nLes enfants chantent encore\r\n\r\nxqzt"));
    ASSERT_NO_FATAL_FAILURE(OpenAsTheSurvey());
    SurveyDocument& survey = TheSurvey();
    CurrentQuestion() = 0;
    TextResultsMode() = CategoryWordsResult;
    // A result of -1 means that no categorised variable exists yet, so the one found after the
    // computation must have been made by it.
    EXPECT_EQ(-1, CategorisedVariable(survey, 0));
    ASSERT_EQ(1, ComputeLexicalResult());
    EXPECT_EQ((std::vector<std::string>{CategoryOptionsTemplate}), asked);
    const int categorised = CategorisedVariable(survey, 0);
    ASSERT_GE(categorised, 0) << "the lemmatiser made the categorised text";
    EXPECT_EQ("TEXTE_LC", std::string(survey.Question(categorised).Variable.Get()));
    EXPECT_EQ(categorised, ResultsLexicon().studiedQuestion);
    const std::string& text = LexicalResultText();
    EXPECT_EQ(0u, text.find("'TEXTE' : Principales cat\xE9gories grammaticales")) << text;
    const std::size_t verbs = text.find("Verbes :");
    const std::size_t nouns = text.find("Noms :");
    ASSERT_NE(std::string::npos, verbs);
    ASSERT_NE(std::string::npos, nouns);
    // "chantaient" and "chantent" are both counted under "chanter", and "enfants" twice under
    // "enfant". Each search starts at the category's label, so the word has to come after it.
    EXPECT_NE(std::string::npos, text.find("chanter\t   2", verbs)) << text;
    EXPECT_NE(std::string::npos, text.find("enfant\t   2", nouns)) << text;
    EXPECT_EQ(std::string::npos, text.find("xqzt")) << "the unknown words are not asked for";

    // Again: the variable is read, not made twice; a new run asked replaces it.
    const int questions = survey.QuestionCount();
    // The number of questions is the evidence here: it stays the same when the variable is read
    // again, and also when a new run replaces it.
    ASSERT_EQ(1, ComputeLexicalResult());
    EXPECT_EQ(questions, survey.QuestionCount());
    // The request to lemmatise again holds for one run and is cleared by it. Category 4 is that of
    // the unknown words, so "xqzt" now appears.
    LexicalResultOptions().relemmatise = true;
    LexicalResultOptions().categories[4] = true;
    ASSERT_EQ(1, ComputeLexicalResult());
    EXPECT_EQ(questions, survey.QuestionCount());
    EXPECT_FALSE(LexicalResultOptions().relemmatise);
    EXPECT_NE(std::string::npos, LexicalResultText().find("xqzt")) << LexicalResultText();
}

TEST_F(CategoryWordsTest, TheWordsOfTheLexiconAreGroupedByRootWhenAsked)
{
    ASSERT_EQ(1, Make("chanter chantait maison\r\n\r\nchantons maisons chat\r\n\r\nchat"));
    ASSERT_NO_FATAL_FAILURE(OpenAsTheSurvey());
    CurrentQuestion() = 0;
    TextResultsMode() = WordListResult;
    LexicalResultOptions().firstUse = false;
    // A maximum of 0 means no limit.
    LexicalResultOptions().maxWords = 0;
    LexicalResultOptions().groupByRoot = true;
    LexicalResultOptions().rootLength = 5;
    ASSERT_EQ(1, ComputeLexicalResult());
    // "chant" gathers three words under the first in alphabetical order, "maiso" two; "chat" stays alone.
    const std::string grouped = LexicalResultText();
    // Counts are added within a group: "chanter", "chantait" and "chantons" occur once each,
    // giving 3 under "chantait".
    EXPECT_NE(std::string::npos, grouped.find("chantait\t   3  \tchat\t   2  \tmaison\t   2  ")) << grouped;
    EXPECT_EQ(std::string::npos, grouped.find("chantons")) << grouped;

    // The grouping touches only the words taken for the result: computing again without it brings
    // the separate words back.
    LexicalResultOptions().groupByRoot = false;
    ASSERT_EQ(1, ComputeLexicalResult());
    EXPECT_NE(std::string::npos, LexicalResultText().find("chantons\t   1")) << LexicalResultText();
}

TEST_F(CategoryWordsTest, TheWordsAndSegmentsReadTheLemmatisedTextWhenAsked)
{
    ASSERT_EQ(1, Make("Les enfants chantaient\r\n\r\nLes enfants chantent encore\r\n\r\nxqzt"));
    ASSERT_NO_FATAL_FAILURE(OpenAsTheSurvey());
    SurveyDocument& survey = TheSurvey();
    CurrentQuestion() = 0;
    LexicalResultOptions().useLemmatised = true;
    LexicalResultOptions().maxWords = 0;
    // One row for each kind of result: the options dialog expected, and the title the text must
    // begin with. An empty title means that the text is not checked.
    struct Case
    {
        int kind;
        const char* template_;
        const char* title;
    };
    const Case cases[] = {
        // No tool-word dictionary here: the tool words cannot be ignored, the text is only lemmatised.
        {WordListResult, "IDD_205_LEXIQUES", "'TEXTE' : Liste des 5 mots du lexique lemmatis\xE9\r\n"},
        {SegmentsResult, "IDD_205_SEGREP", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // The recorder only appends, so it is emptied to compare this case's question alone.
        asked.clear();
        TextResultsMode() = c.kind;
        // The outcome is kept rather than asserted, as only the word list is required to give a
        // result from these short answers. The lemmatised variable must exist in both cases.
        const int made = ComputeLexicalResult();
        EXPECT_EQ((std::vector<std::string>{c.template_}), asked);
        const int lemmatised = LemmatisedVariable(survey, 0);
        ASSERT_GE(lemmatised, 0) << "the lemmatiser made the lemmatised text";
        EXPECT_EQ("TEXTE_L", std::string(survey.Question(lemmatised).Variable.Get()));
        EXPECT_EQ(lemmatised, ResultsLexicon().studiedQuestion);
        if (made == 1 && *c.title != 0)
            EXPECT_EQ(0u, LexicalResultText().find(c.title)) << LexicalResultText();
        if (c.kind == WordListResult)
        {
            ASSERT_EQ(1, made);
            EXPECT_NE(std::string::npos, LexicalResultText().find("chanter\t   2")) << LexicalResultText();
        }
    }
}
