/*
 * Checks how runs of similar two-category variables, such as Q1, Q2, Q3, are found and regrouped
 * into one multiple variable. FindDichotomousRuns reports the runs, and RegroupDichotomous asks
 * for agreement, appends the new variable and then asks whether the old members should be deleted.
 * The fixture scripts the two replies through the prompts and records which views get closed,
 * since the questionnaire view has to close when variables it lists disappear.
 */
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/transform/DichotomousTools.h"
#include "core/que/QuestionnaireRecords.h"
#include "tests/analysis/tools/ToolsTestSupport.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

// Q1, Q2, Q3 dichotomous in a run; R1, R2 a run of only two; S1 has three categories.
// The views as the tools reach them: only the closings are kept.
class ClosingViews : public SurveyViews
{
public:
    // Reports the views as open, so a closing is not skipped because its view seems to be shut.
    bool IsViewOpen(ViewKind) override { return true; }
    void SendToView(ViewKind, unsigned) override {}
    void CloseView(ViewKind kind) override { closed.push_back(kind); }
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return ""; }
    std::vector<ViewKind> closed;
};

// The part of each label after "Q : " is what becomes a category of the regrouped variable. In the
// answers 1 is "Oui", 2 is "Non" and 0 is no answer, which the second observation has for Q3.
class DichotomousToolsTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        for (const char* name : {"Q1", "Q2", "Q3"})
            AddQuestion({.type = 1, .name = name, .categories = "Oui ; Non ;", .categoryCount = 2});
        for (const char* name : {"R1", "R2"})
            AddQuestion({.type = 1, .name = name, .categories = "Oui ; Non ;", .categoryCount = 2});
        AddQuestion({.type = 1, .name = "S1", .categories = "a ; b ; c ;", .categoryCount = 3});
        doc.Question(0).Libelle.Set("Q : rouge");
        doc.Question(1).Libelle.Set("Q : vert");
        doc.Question(2).Libelle.Set("Q : bleu");
        Open();
        AppendObservation(RecordBuilder(doc).Codes(0, {1}).Codes(1, {2}).Codes(2, {1}).Fields());
        AppendObservation(RecordBuilder(doc).Codes(0, {2}).Codes(1, {1}).Codes(2, {0}).Fields());
        PrepareObservations(doc);
    }
    ClosingViews views;
    // Declared after views so that it is destroyed first: the service is released while the object
    // it points to still exists.
    ScopedService<SurveyViews> installedViews{&views};
    // Takes offset and width from the question at the time of the call, so it still finds the
    // field after deletions have moved it.
    std::vector<unsigned char> Field(int i, int q)
    {
        const std::vector<unsigned char> record = Record(i);
        const auto at = record.begin() + doc.Question(q).fieldOffset;
        return {at, at + doc.Question(q).fieldWidth};
    }
};

TEST_F(DichotomousToolsTest, OnlyRunsOfThreeOrMoreAreFound)
{
    const std::vector<DichotomousRun> runs = FindDichotomousRuns(doc, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].baseName, "Q");
    EXPECT_EQ(runs[0].members, (std::vector<int>{0, 1, 2}));
    // Changes the category count of the middle member alone. The strict search then loses the run,
    // because the two variables left around Q2 are too few.
    doc.Question(1).NbModalites = 1;
    EXPECT_TRUE(FindDichotomousRuns(doc, true).empty()) << "the counting pass compares the categories";
    EXPECT_EQ(FindDichotomousRuns(doc, false).size(), 1u) << "the regrouping does not";
}

TEST_F(DichotomousToolsTest, ARunBecomesOneMultipleVariableAndNoKeepsBothSets)
{
    // The first reply accepts the regrouping and the second refuses the deletion.
    prompts.answers = {true, false};
    ASSERT_EQ(RegroupDichotomous(doc), 1);
    ASSERT_EQ(doc.QuestionCount(), 7) << "the dichotomous variables stay";
    const QuestionRecord& q = doc.Question(6);
    EXPECT_EQ(std::string(q.Variable.Get()), "Q");
    EXPECT_EQ(std::string(q.Libelle.Get()), "Q");
    EXPECT_EQ(std::string(q.Modalites.Get()), "rouge ; vert ; bleu ;");
    EXPECT_EQ(q.NbModalites, 3);
    EXPECT_EQ(q.MaxReponses, 3);
    EXPECT_EQ(q.Type, 2);
    // The "Oui" answers become category codes in member order, packed to the left. The codes 1, 2,
    // 1 for Q1 to Q3 cite members 1 and 3, giving {1, 3, 0}; the codes 2, 1, 0 give {2, 0, 0}.
    EXPECT_EQ(Field(0, 6), (std::vector<unsigned char>{1, 3, 0}));
    EXPECT_EQ(Field(1, 6), (std::vector<unsigned char>{2, 0, 0}));
    EXPECT_EQ(prompts.asked.size(), 2u) << "no name dialog";
    EXPECT_TRUE(views.closed.empty()) << "nothing deleted, the questionnaire view stays";
    // The flag lives outside the document, so it must not stay raised for the next variable to be
    // created.
    EXPECT_FALSE(Pipeline().nameGiven);
}

TEST_F(DichotomousToolsTest, YesDeletesTheRegroupedMembers)
{
    prompts.answers = {true, true};
    ASSERT_EQ(RegroupDichotomous(doc), 1);
    // Seven questions less the three members leave R1, R2, S1 and the new Q, which moves from
    // index 6 to 3 with its answers intact.
    ASSERT_EQ(doc.QuestionCount(), 4);
    EXPECT_EQ(std::string(doc.Question(0).Variable.Get()), "R1");
    EXPECT_EQ(std::string(doc.Question(3).Variable.Get()), "Q");
    EXPECT_EQ(Field(0, 3), (std::vector<unsigned char>{1, 3, 0}));
    EXPECT_EQ(views.closed, (std::vector<ViewKind>{ViewKind::Questionnaire})) << "the view listed deleted variables";
}

TEST_F(DichotomousToolsTest, WithoutARunNothingIsAsked)
{
    // With Q3 renamed, Q1 and Q2 are a run of two, so there is nothing to propose.
    doc.Question(2).Variable.Set("P3");
    EXPECT_EQ(RegroupDichotomous(doc), 0);
    EXPECT_TRUE(prompts.asked.empty());
}

} // namespace
