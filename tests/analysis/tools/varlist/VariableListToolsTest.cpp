/*
 * Exercises the variable list tools on a small survey of three questions: label import, computed
 * marks, hiding and showing variables, the selection file and the outside editor. The tools work
 * on the fixture's doc, so the results are read from its questions or from the files written
 * beside it. Where a dialog is involved, the step is queued before the call that opens it and its
 * findings are checked after the call. Answers to file choices and prompts are likewise put in
 * place beforehand.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tools/varlist/VariableListTools.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace quorin;
using namespace quorin::tools;
using platform::HWND;

namespace
{

class VariableListToolsTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        // The indices used by the tests follow from this order: Q1 is question 0, Q2 question 1
        // and the numeric N question 2.
        ToolsDialogFixture::SetUp();
        AddQuestion({.type = 1, .name = "Q1", .categoryCount = 2});
        AddQuestion({.type = 2, .name = "Q2", .maxAnswers = 2, .categoryCount = 3});
        AddQuestion({.type = 4, .name = "N", .numberKind = 2});
        Open();
    }
};

TEST_F(VariableListToolsTest, LabelsAreImportedByNameIntoTheChosenField)
{
    struct Case
    {
        const char* text;
        // 76 directs the import to LibelleCourt and 0 to Libelle; the field lambda below reads
        // back by the same rule.
        int target;
        // Counts the lines whose variable was found. The first text gives 2: its blank line and
        // its XX line do not count.
        int count;
        const char* q1;
        const char* q2;
    };
    const Case cases[] = {
        {"Q1\tAge\r\n\r\nXX\tfoo\r\nq2\tSexe\r\n", 76, 2, "Age", "Sexe"}, // XX skipped, names without case
        {"Q1\tAge\nQ2\tSexe", 0, 2, "Age", "Sexe"},                       // LF alone, label field
        {"Q1\r\n", 76, 1, "", "Q2"},                                       // no TAB: an empty label
        {" Q1 \tA\tB\r\n", 76, 1, "A\tB", "Q2"},                           // the first TAB splits
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Both labels go back to the variable's name before each case, which is why an untouched
        // second question is expected to read "Q2".
        for (int q = 0; q < 2; q++)
        {
            doc.Question(q).Libelle.Set(doc.Question(q).Variable.Get());
            doc.Question(q).LibelleCourt.Set(doc.Question(q).Variable.Get());
        }
        EXPECT_EQ(ImportLabelsText(doc, c.text, c.target), c.count);
        const auto& field = [&](int q) {
            return std::string(c.target != 0 ? doc.Question(q).LibelleCourt.Get() : doc.Question(q).Libelle.Get());
        };
        EXPECT_EQ(field(0), c.q1);
        EXPECT_EQ(field(1), c.q2);
    }
}

TEST_F(VariableListToolsTest, TheImportShowsTheCountOfChangedLabels)
{
    WriteFile(Path("l.txt"), "Q1\tAge\r\n\r\nXX\tfoo\r\nq2\tSexe\r\n");
    messages.chosenFile = Path("l.txt");
    EXPECT_EQ(ImportLabels(doc, 76), 2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "2 libell\xE9s modifi\xE9s");
    EXPECT_STREQ(doc.Question(0).LibelleCourt.Get(), "Age");
    messages.chosenFile.clear();
    EXPECT_EQ(ImportLabels(doc, 76), 0) << "no file chosen";
}

TEST_F(VariableListToolsTest, ClearingComputedMarksTouchesOnlyNumericQuestions)
{
    doc.Question(0).Calculee = 1;
    doc.Question(2).Calculee = 1;
    // The call gives -1 instead of a question index. Question 2, of type 4, loses its mark while
    // question 0, of type 1, keeps the one set on it.
    ClearComputedFlags(doc, -1);
    EXPECT_EQ(doc.Question(0).Calculee, 1);
    EXPECT_EQ(doc.Question(2).Calculee, 0);
}

TEST_F(VariableListToolsTest, HidingAndShowingVariablesUpdatesTheListLines)
{
    // Q2 starts hidden, so its list line begins with an empty mark before the TAB; command 14
    // shows it and the line then begins with "x".
    doc.Question(1).Cachee = 1;
    std::string before;
    std::string after;
    bool showEnabled = false;
    bool hideEnabled = true;
    std::string count;
    platform::LRESULT extent = 0;
    Step([&](HWND dialog) {
        extent = platform::SendDlgItemMessage(dialog, 4, platform::LB_GETHORIZONTALEXTENT, 0, 0);
        // Row 1 is read before and after command 14, inside the same step, because the list is
        // gone once the dialog has closed.
        GetListItemText(dialog, 4, 1, &before);
        (void)SelectListItems(dialog, 4, 1, true);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 4, 0);
        showEnabled = IsDlgItemEnabled(dialog, 14) != 0;
        hideEnabled = IsDlgItemEnabled(dialog, 13) != 0;
        (void)GetDlgItemString(dialog, 15, &count, 64);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 14, 0);
        GetListItemText(dialog, 4, 1, &after);
        (void)SelectListItems(dialog, 4, 0, true);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 13, 0);
        (void)CheckDlgItem(dialog, 5, 1);
        Click(dialog, 2);
    });
    // Cleared first, so that the true found after the call can come from check box 5 in the
    // dialog; cleared again at the end because the option outlives the test.
    HideOption() = false;
    EXPECT_EQ(ShowHideVariables(doc), 1);
    EXPECT_EQ(extent, 800) << "the list scrolls sideways over its long labels";
    EXPECT_EQ(before, "\t2-Q2\tF (multiples)\tQ2");
    EXPECT_EQ(after, "x\t2-Q2\tF (multiples)\tQ2");
    EXPECT_TRUE(showEnabled) << "a hidden variable is selected";
    EXPECT_FALSE(hideEnabled);
    EXPECT_EQ(count, "1 \xE9l\xE9ment s\xE9lectionn\xE9");
    EXPECT_EQ(doc.Question(1).Cachee, 0);
    EXPECT_EQ(doc.Question(0).Cachee, 1);
    EXPECT_TRUE(HideOption());
    HideOption() = false;
}

TEST_F(VariableListToolsTest, TheSelectionFileHoldsOneMarkPerObservation)
{
    for (int i = 0; i < 3; i++)
        AppendObservation({1, 0, 0, 0, 0, 0, 0});
    PrepareObservations(doc);
    // One stratum is added and currentStratum set to 1. The mask {1, 0, 1} then has to come out as
    // the three characters "101", in observation order.
    doc.selection.strata.push_back(std::make_unique<FilterRecord>());
    doc.selection.currentStratum = 1;
    doc.stratumMask = {1, 0, 1};
    ASSERT_TRUE(WriteSelectionFile(doc));
    EXPECT_EQ(SelectionFilePath(doc), Path("s.que") + ".sel");
    EXPECT_EQ(ReadFile(SelectionFilePath(doc)), "101");
}

TEST_F(VariableListToolsTest, TheOutsideEditorRunsOnTheOpenTextsAndIsWaitedFor)
{
    // Called by class name, so the survey is prepared afresh without this fixture's SetUp adding
    // its three questions again. The lists are then emptied, leaving the open question T as
    // question 0.
    ToolsFixture::TearDown();
    ToolsFixture::SetUp();
    doc.questions.clear();
    doc.runtime.clear();
    doc.observationCount = 0;
    AddQuestion({.type = 6, .name = "T"});
    Open();
    AppendObservation({}, "avant*");
    PrepareObservations(doc);
    const std::string script = Path("edit.sh");
    // The script waits a second before appending its x. Had the tool returned without waiting for
    // the editor, the file would still read "avant*" at the check.
    WriteFile(script, "#!/bin/sh\nsleep 1\nprintf x >> \"$1\"\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    setenv("VISUAL", script.c_str(), 1);
    const std::string texts = doc.openAnswersFileName;
    prompts.answers = {true};
    const int ran = EditOpenAnswersText(doc);
    // Removed before the expectations, so the variable does not stay set for later tests.
    unsetenv("VISUAL");
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ReadFile(texts), "avant*x") << "the tool returned after the editor ended";
}

TEST_F(VariableListToolsTest, WithoutAnEditorNothingHappens)
{
    AddQuestion({.type = 6, .name = "T"});
    Open();
    // Both variables may be set in the environment of whoever runs the tests, so both are removed
    // before TextEditorCommand() is expected to be empty.
    unsetenv("VISUAL");
    unsetenv("EDITOR");
    EXPECT_EQ(TextEditorCommand(), "");
    prompts.answers = {true};
    EXPECT_EQ(EditOpenAnswersText(doc), 0);
}

} // namespace
