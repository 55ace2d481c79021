/*
 * Checks when UpdateComputedVariables starts a recomputation. It needs a question with a non-empty
 * formula and, if asking is requested, a yes from the user. The hooks record the actions that were
 * run and the prompts record the questions that were put, so the test can tell "not asked" from
 * "asked and refused".
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/questionnaire/ComputedVariables.h"
#include "analysis/document/DocumentHooks.h"
#include "core/que/QuestionnaireRecords.h"

using namespace quorin;

namespace
{

class ActionHooks : public DocumentHooks
{
public:
    void ClearEngineCounts() override {}
    void UpdateQuestionReferences() override {}
    void RefreshDesignerState() override {}
    void ReleaseSpreadsheetEntry() override {}
    void SaveSurvey() override {}
    bool IsQuestionLibraryOpen() override { return false; }
    int RunCompanionAction(int action) override
    {
        actions.push_back(action);
        return 1;
    }
    std::vector<int> actions;
};

class AnsweringPrompts : public DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override { return false; }
    // Stores the text number and the wording as one string, such as "13017:Mettre...", so one
    // comparison covers both.
    bool AskYesNo(int id, const char* text) override
    {
        asked.push_back(std::to_string(id) + ":" + text);
        return answer;
    }
    bool answer = false;
    std::vector<std::string> asked;
};

} // namespace

class ComputedVariablesTest : public DocumentFixture
{
};

TEST_F(ComputedVariablesTest, RecomputedOnlyWhenThereAreSomeAndTheUserAgrees)
{
    AddQuestion({.type = 4, .name = "A"});
    AddQuestion({.type = 4, .name = "B"});
    Open();
    ActionHooks hooks;
    AnsweringPrompts answers;
    ScopedService<DocumentHooks> installedHooks(&hooks);
    ScopedService<DocumentPrompts> installedPrompts(&answers);
    // No question carries a formula: nothing is asked, nothing runs.
    EXPECT_FALSE(UpdateComputedVariables(doc, true));
    EXPECT_TRUE(answers.asked.empty());
    // A formula that is present but empty counts as no formula.
    doc.Question(1).Basic = String("");
    EXPECT_FALSE(UpdateComputedVariables(doc, true));
    EXPECT_TRUE(answers.asked.empty());

    doc.Question(1).Basic = String("B = A * 2");
    EXPECT_FALSE(UpdateComputedVariables(doc, true));
    // The literal is split after \xE9 because a hexadecimal escape takes every hex digit that
    // follows, and the "e" of "es" would become part of it.
    EXPECT_EQ(answers.asked, std::vector<std::string>{"13017:Mettre \xE0 jour les variables calcul\xE9" "es ?"});
    EXPECT_TRUE(hooks.actions.empty());
    answers.answer = true;
    EXPECT_TRUE(UpdateComputedVariables(doc, true));
    EXPECT_EQ(hooks.actions, std::vector<int>{RecomputeVariablesAction});
    // Without asking, the recomputation runs at once.
    answers.asked.clear();
    EXPECT_TRUE(UpdateComputedVariables(doc, false));
    EXPECT_TRUE(answers.asked.empty());
    // The list was not cleared after the agreed run, so the second run brings it to two.
    EXPECT_EQ(hooks.actions.size(), 2u);
}
