/*
 * Checks ClearAnalyses on a survey that carries analyses, plans, jumps, parts and strata. The
 * fixture fills the document after Open, then each test installs its own prompt, calls
 * ClearAnalyses and compares the document with what SetUp left. The second argument decides
 * whether the user is asked first, and a refusal must leave the document as it was. Prompts and
 * hooks reach the tested code through ScopedService, so the answers and the calls are under the
 * test's control.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/DocumentHooks.h"
#include "analysis/document/opening/SurveyState.h"
#include "core/que/QuestionnaireRecords.h"

using namespace quorin;

namespace
{

class CountingHooks : public DocumentHooks
{
public:
    void ClearEngineCounts() override { counts++; }
    void UpdateQuestionReferences() override {}
    void RefreshDesignerState() override {}
    void ReleaseSpreadsheetEntry() override {}
    void SaveSurvey() override { saves++; }
    bool IsQuestionLibraryOpen() override { return false; }
    void ClearAnalysisHistory() override { history++; }
    int counts = 0;
    int saves = 0;
    int history = 0;
};

class RefusingPrompts : public DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override { return false; }
    // Keeps the text of the question, so an empty asked means that no question was put.
    bool AskYesNo(int, const char* text) override
    {
        asked = text;
        return answer;
    }
    bool answer = false;
    std::string asked;
};

} // namespace

class ClearAnalysesTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        AddQuestion({.type = 1, .name = "A", .categories = "x;y", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "B"});
        Open();
        // The questionnaire file exists: saving writes it without asking for a name.
        WriteFile(doc.surveyFileName, "x");
        doc.Question(0).Plan = 3;
        // The value 129 must not survive: after an agreed clearing the tests expect 32 for both
        // questions.
        doc.Question(0).Attributs = 1 | 128;
        doc.Question(1).Restriction.emplace();
        doc.questionnaire.analyses.emplace_back();
        doc.questionnaire.plans.emplace_back();
        doc.questionnaire.jumps.emplace_back();
        doc.questionnaire.crossTables.push_back({0, 1, 0});
        doc.questionnaire.parts.emplace_back();
        doc.selection.strata.push_back(std::make_unique<FilterRecord>());
        doc.selection.currentStratum = 1;
    }
    // True when all six lists still hold something. A false result tells that at least one is
    // empty, not that all are, so the agreeing test checks the lists one by one.
    bool Structured() const
    {
        const QuestionnaireDescription& d = doc.questionnaire;
        return !d.analyses.empty() && !d.plans.empty() && !d.jumps.empty() && !d.crossTables.empty() &&
               !d.parts.empty() && !doc.selection.strata.empty();
    }
    CountingHooks hooks;
    // Declared after hooks on purpose: members are destroyed in reverse order, so the installation
    // ends while the hooks object still exists.
    ScopedService<DocumentHooks> installedHooks{&hooks};
};

TEST_F(ClearAnalysesTest, ARefusalKeepsEverything)
{
    RefusingPrompts refusing;
    ScopedService<DocumentPrompts> installed(&refusing);
    EXPECT_FALSE(ClearAnalyses(doc, true));
    EXPECT_EQ(refusing.asked, "Supprimer les traitements et la structuration du questionnaire ?");
    EXPECT_TRUE(Structured());
    EXPECT_EQ(doc.Question(0).Plan, 3);
    EXPECT_EQ(hooks.history, 0);
    EXPECT_EQ(ReadFile(doc.surveyFileName), "x");
}

TEST_F(ClearAnalysesTest, YesRemovesTheStructuringOfEveryQuestion)
{
    RefusingPrompts agreeing;
    agreeing.answer = true;
    ScopedService<DocumentPrompts> installed(&agreeing);
    EXPECT_TRUE(ClearAnalyses(doc, true));
    const QuestionnaireDescription& d = doc.questionnaire;
    EXPECT_TRUE(d.analyses.empty() && d.plans.empty() && d.jumps.empty() && d.crossTables.empty() && d.parts.empty());
    EXPECT_TRUE(doc.selection.strata.empty());
    EXPECT_EQ(doc.selection.currentStratum, 0);
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        EXPECT_EQ(doc.Question(q).Plan, 0);
        EXPECT_EQ(doc.Question(q).Attributs, 32);
        EXPECT_FALSE(doc.Question(q).Restriction.has_value());
    }
    EXPECT_EQ(hooks.history, 1);
    EXPECT_EQ(hooks.counts, 1);
    // Saved: the questionnaire file was rewritten.
    EXPECT_FALSE(doc.modified);
    // SetUp wrote a single byte, so a larger file can come only from the save.
    EXPECT_GT(ReadFile(doc.surveyFileName).size(), 1u);
}

TEST_F(ClearAnalysesTest, WithoutAskingNothingIsAsked)
{
    RefusingPrompts refusing;
    ScopedService<DocumentPrompts> installed(&refusing);
    EXPECT_TRUE(ClearAnalyses(doc, false));
    EXPECT_TRUE(refusing.asked.empty());
    EXPECT_FALSE(Structured());
}
