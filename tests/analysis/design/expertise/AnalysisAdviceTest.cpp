/*
 * Scores pieces of analysis advice for a survey and checks which of them are shown. Most tests go
 * through Scored, which computes indicators from the questions in doc, then lets a rule text add
 * points to the scores and rank the advice numbers. Questions must therefore be added before
 * Scored is called. Rule and advice texts are cut at the byte A7, and their first piece is a
 * heading. In an advice text, piece n thus belongs to advice n, which is why scores, order and
 * pieces are read from index 1.
 */
#include "analysis/design/expertise/AnalysisAdvice.h"
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "tests/analysis/design/expertise/ExpertiseTestSupport.h"
#include "tests/analysis/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorin;

namespace
{

class AnalysisAdviceTest : public DocumentFixture
{
protected:
    void DeleteQuestions()
    {
        doc.questions.clear();
        doc.runtime.clear();
    }
    // n questions, the first `texts` of them open text questions, the rest closed.
    void Questions(int n, int texts)
    {
        for (int q = 0; q < n; q++)
            AddQuestion({.type = q < texts ? 6 : 1, .name = "Q", .categories = "a;b", .categoryCount = 2});
        // Counted once the last question is in, so that the type counts cover all n.
        CountQuestionTypes(doc);
    }
    AdviceScoring Scored(const std::string& rules)
    {
        // The rules see the survey only through scoring.indicators, so these must be filled before
        // the text is scored.
        AdviceScoring scoring;
        ComputeAdviceIndicators(doc, scoring.indicators);
        ScoreAdviceText(rules, scoring);
        return scoring;
    }
    // Splits at CR LF; text after the last CR LF is dropped, so "a\r\nb" gives just "a".
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from))
        {
            lines.push_back(text.substr(from, at - from));
            from = at + 2;
        }
        return lines;
    }
    ExpertiseSetupGuard guard;
};

// A rule's fields are the advice number, indicator, points below the minimum, minimum, points in
// between, maximum and points above it. Here 1 of 4 gives 25 and 2 points, 1 of 10 gives 10 and
// none, and exactly 20 already counts as inside.
TEST_F(AnalysisAdviceTest, ARuleAddsItsPointsByWhereTheIndicatorFalls)
{
    struct Case
    {
        int questions, texts, points;
    };
    for (const Case& c : std::vector<Case>{{4, 1, 2}, {10, 1, 0}, {5, 1, 2}, {10, 2, 2}})
    {
        SCOPED_TRACE(std::to_string(c.texts) + "/" + std::to_string(c.questions));
        DeleteQuestions();
        Questions(c.questions, c.texts);
        // The literal is broken after \xA7 because a hex escape takes in every hex digit that
        // follows; "\xA73" would be read as one character.
        const AdviceScoring s = Scored("barème\xA7" "3\tPOURC_OT\t0\t20\t2\t100\t0");
        EXPECT_EQ(s.scores[3], c.points);
    }
}

TEST_F(AnalysisAdviceTest, RulesAddUpAndAnUnknownNameReadsZero)
{
    Questions(4, 1);
    // With 4 questions, one of them text, advice 3 gets 2 for POURC_OT at 25 and 5 for Nb_Q at 4,
    // hence 7. The rule for advice 30 has a number beyond the last advice.
    const AdviceScoring s = Scored("x\xA7" "3\tPOURC_OT\t0\t20\t2\t100\t0\xA7" "3\tNb_Q\t0\t1\t5\t10\t0\xA7"
                                   "7\tAUCUN\t4\t1\t1\t10\t0\xA7" "30\tNb_Q\t9\t0\t9\t0\t9\xA7" "8\tNb_Q\t1\t2");
    EXPECT_EQ(s.scores[3], 7);
    EXPECT_EQ(s.scores[7], 4) << "the value 0 lies below the minimum";
    EXPECT_EQ(s.scores[8], 0) << "a piece with fewer than six tabs is no rule";
    EXPECT_EQ(s.order[1], 3);
    EXPECT_EQ(s.order[2], 7);
}

TEST_F(AnalysisAdviceTest, DoubledTabsAndATabBeforeALineEndAreCollapsed)
{
    EXPECT_EQ(CollapseRuleText("3\t\t\tPOURC_OT\t\r\n0\t\r\r20"), "3\tPOURC_OT\t\n0\t20");
    Questions(4, 1);
    // The line feed left in front of the 2 does not stop that field from being read as 2 points.
    EXPECT_EQ(Scored("x\xA7" "3\t\tPOURC_OT\t\t0\t20\t\r\n2\t100\t0\r\n").scores[3], 2);
}

TEST_F(AnalysisAdviceTest, TheBestPiecesShowInTheirOwnOrderAndUnscoredOnesAreLeftOut)
{
    AdviceScoring s;
    for (int i = 0; i <= AdviceCount; i++)
        s.order[static_cast<std::size_t>(i)] = i;
    s.scores[14] = 9;
    s.scores[6] = 8;
    s.scores[22] = 7;
    s.scores[9] = 6;
    s.scores[17] = 5;
    s.scores[3] = 1;
    // Sorting starts at slot 1, so slot 0 keeps its 0. The five best are 14, 6, 22, 9 and 17,
    // which the selection then shows by ascending number.
    std::stable_sort(s.order.begin() + 1, s.order.end(),
                     [&s](int a, int b) { return s.scores[static_cast<std::size_t>(a)] > s.scores[static_cast<std::size_t>(b)]; });
    std::vector<std::string> pieces{"titre"};
    for (int a = 1; a <= AdviceCount; a++)
        pieces.push_back("conseil " + std::to_string(a));
    const std::string& separator = ExpertiseSeparator();
    EXPECT_EQ(SelectedAdvice(pieces, s, 5), "conseil 6" + separator + "conseil 9" + separator + "conseil 14" + separator +
                                                "conseil 17" + separator + "conseil 22" + separator);
    // The order is not sorted again, so 17 still holds fifth place and only its score of 0 can
    // keep it out.
    s.scores[17] = 0;
    EXPECT_EQ(SelectedAdvice(pieces, s, 5).find("conseil 17"), std::string::npos) << "a piece of score 0";
    pieces[9] = " \r\n ";
    EXPECT_EQ(SelectedAdvice(pieces, s, 5).find("conseil 9"), std::string::npos);
    EXPECT_NE(SelectedAdvice(pieces, s, 6).find("conseil 3"), std::string::npos) << "six pieces asked for";
    // Ten pieces end at index 9: 14, 17 and 22 have no text and 9 is blank, which leaves 6 alone.
    pieces.resize(10);
    EXPECT_EQ(SelectedAdvice(pieces, s, 5), "conseil 6" + separator) << "pieces missing from the file are skipped";
}

TEST_F(AnalysisAdviceTest, RunsOfSectionSignsGiveNoEmptyPiece)
{
    EXPECT_EQ(SplitAdvicePieces("heading\xA7text 1\xA7\xA7text 2", 30),
              (std::vector<std::string>{"heading", "text 1", "text 2"}));
    // A leading sign does leave an empty piece 0, which keeps the later indexes in step; the limit
    // of 3 cuts off "c".
    EXPECT_EQ(SplitAdvicePieces("\xA7" "a\xA7" "b\xA7" "c", 3), (std::vector<std::string>{"", "a", "b"}));
}

TEST_F(AnalysisAdviceTest, IndicatorsCountTheQuestionsAndTheKeyVariables)
{
    AddQuestion({.type = 1, .name = "A", .categories = "a;b", .categoryCount = 2});
    AddQuestion({.type = 6, .lines = 1, .name = "T1"});
    AddQuestion({.type = 4, .name = "N"});
    AddQuestion({.type = 6, .lines = 3, .name = "T2"});
    AddQuestion({.type = 5, .name = "E", .categories = "a;b;c", .categoryCount = 3});
    doc.Question(0).Attributs = 2;
    doc.Question(3).Libelle.Set(std::string(52, 'x').c_str());
    doc.questionnaire.groups.resize(3);
    doc.questionnaire.groups[1].Type = 3000;
    CountQuestionTypes(doc);
    StudyContext& context = ExpertiseSetup().context;
    context.items[1].value = 5;
    // Key variables are question indexes from zero: 2 is N, 4 is E and 1 is T1, one each of the
    // numeric, closed and text kinds counted below.
    context.items[8].value = 2;
    context.items[9].value = 4;
    context.items[10].value = 1;
    // One slot more than there are indicators, since IndicatorIndex gives 0 for a name it does not
    // know.
    std::array<int, AdviceIndicatorCount + 1> v{};
    ComputeAdviceIndicators(doc, v);
    EXPECT_EQ(v[IndicatorIndex("Nb_Q")], 5);
    EXPECT_EQ(v[IndicatorIndex("TYPEENQ")], 1);
    EXPECT_EQ(v[IndicatorIndex("POURC_F")], 40);
    EXPECT_EQ(v[IndicatorIndex("POURC_OT")], 40);
    EXPECT_EQ(v[IndicatorIndex("Nb_OT1")], 1) << "the complement of A";
    EXPECT_EQ(v[IndicatorIndex("Nb_OT3")], 1);
    // The 52 characters of one label spread over five questions make 10.4, expected as 10.
    EXPECT_EQ(v[IndicatorIndex("Nb_carQ")], 10);
    EXPECT_EQ(v[IndicatorIndex("Nb_carR")], 0) << "no observation";
    EXPECT_EQ(v[IndicatorIndex("Nb_gFE")], 2);
    EXPECT_EQ(v[IndicatorIndex("Nb_gON")], 1);
    EXPECT_EQ(v[19], 1) << "Nb_vON";
    EXPECT_EQ(v[20], 1) << "Nb_vF";
    EXPECT_EQ(v[IndicatorIndex("Nb_vOT")], 1);
    EXPECT_EQ(v[IndicatorIndex("Nb_FxNb_gFE")], 4);
    EXPECT_EQ(v[IndicatorIndex("Nb_gFExNb_ON")], 2);
    EXPECT_EQ(IndicatorIndex("nb_q"), 0) << "names compare exactly";
}

TEST_F(AnalysisAdviceTest, TheAppendixListsEveryIndicatorAndEveryScore)
{
    Questions(3, 1);
    const AdviceScoring s = Scored("x\xA7" "12\tNb_Q\t0\t1\t4\t10\t0");
    std::string text;
    BuildDiagnosticAppendix(s, text);
    const std::vector<std::string> lines = Lines(text);
    // Score lines also contain " : ", so the leading A7 byte is what tells the two kinds apart.
    const auto indicators = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return !l.empty() && l[0] != '\xA7' && l.find(" : ") != std::string::npos;
    });
    const auto scores = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty() && l[0] == '\xA7'; });
    EXPECT_EQ(indicators, 26);
    EXPECT_EQ(scores, 29);
    EXPECT_EQ(lines[2], "Nb_Q : 3");
    EXPECT_NE(text.find("\r\n\xA7" "12 : 4\r\n"), std::string::npos) << "the best score comes first";
}

TEST_F(AnalysisAdviceTest, TheShippedFilesScoreAdviceForTheirOwnIndicators)
{
    ExpertiseSetupGuard::UseShippedOptions();
    const std::string rules = ExpertiseSetupGuard::ShippedFile("BaremeConseils.txt");
    std::ifstream in(rules, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::vector<std::string> pieces = SplitAdvicePieces(text, 1000);
    std::vector<char> named(AdviceIndicatorCount + 1, 0);
    for (std::size_t i = 1; i < pieces.size(); i++)
    {
        // The indicator name stands between the first and second tab. An unknown name marks slot
        // 0, which the count below leaves out.
        const std::size_t a = pieces[i].find('\t') + 1;
        named[static_cast<std::size_t>(IndicatorIndex(pieces[i].substr(a, pieces[i].find('\t', a) - a)))] = 1;
    }
    EXPECT_EQ(std::count(named.begin() + 1, named.end(), 1), AdviceIndicatorCount) << "every indicator has a rule";
    std::ifstream advice(ExpertiseSetupGuard::ShippedFile("ConseilsAnalyse.txt"), std::ios::binary);
    const std::string advices((std::istreambuf_iterator<char>(advice)), {});
    // The limit of 100 lies well above the expected heading plus 29 pieces, so a surplus piece
    // would show up.
    EXPECT_EQ(SplitAdvicePieces(advices, 100).size(), static_cast<std::size_t>(AdviceCount + 1));
    Questions(10, 2);
    EXPECT_GT(Scored(text).scores[3], 0) << "open text questions call for the text analysis";
}

} // namespace
