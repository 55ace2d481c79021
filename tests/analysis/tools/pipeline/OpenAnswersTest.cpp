/*
 * Checks what happens to the open answers, the texts kept in a file beside the fixed-size records,
 * when variables are added or deleted. A test builds a small survey, opens it, appends
 * observations and calls PrepareObservations, then starts the rewrite with AppendNewVariable or
 * ApplyVariableChanges. The result is judged on the bytes of doc.openAnswersFileName, where "|"
 * separates the texts of one observation and "*" ends them. The last test lets a forked child do
 * the rewrite and die halfway, and compares the files from the parent.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorin;

namespace
{

class OpenAnswersTest : public ToolsFixture
{
protected:
    void TextTemplate(const char* name)
    {
        // The template is overwritten with a new question first, so that only the type and names
        // set below differ from the defaults.
        auto fresh = InitQuestion();
        CopyQuestion(*fresh, doc.questionTemplate);
        doc.questionTemplate.Type = 6;
        doc.questionTemplate.Variable.Set(name);
        doc.questionTemplate.Libelle.Set(name);
        Pipeline().nameGiven = true;
    }
};

TEST_F(OpenAnswersTest, TheOnlyTextVariableCreatesTheOpenAnswersFile)
{
    AddQuestion({.type = 1, .name = "A", .categoryCount = 2});
    Open();
    AppendObservation({1});
    AppendObservation({2});
    PrepareObservations(doc);
    ASSERT_FALSE(std::filesystem::exists(doc.openAnswersFileName));
    TextTemplate("T");
    std::string shown;
    // A text kind returns its text through the reference it is given. Observations count from 0
    // here, so two of them give "obs0*obs1*". The wait text is taken inside the computation
    // because it has to be seen while the rewrite is running.
    RegisterKindComputation(21, {}, [&shown](SurveyDocument&, std::string& text) {
        shown = WaitDialog().text;
        text = "obs" + std::to_string(Pipeline().currentObservation);
    });
    Pipeline().combinationKind = 21;
    ASSERT_EQ(tools::AppendNewVariable(doc, ReformatWaitKind), 1);
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), "obs0*obs1*");
    EXPECT_EQ(shown, FrenchText("Modification des textes...")) << "the texts are rewritten under their own wait text";
    // The registered lambda refers to the local variable shown, so kind 21 gets an empty
    // computation before that variable goes out of scope.
    RegisterKindComputation(21, {});
}

TEST_F(OpenAnswersTest, TextsAreWrittenOneObservationALine)
{
    AddQuestion({.type = 6, .name = "T1"});
    AddQuestion({.type = 1, .name = "A", .categoryCount = 2});
    AddQuestion({.type = 6, .name = "T2"});
    AddQuestion({.type = 6, .name = "T3"});
    Open();
    AppendObservation({0}, "a|x|b*");
    AppendObservation({0}, "c|y|d*");
    PrepareObservations(doc);
    PendingMark(doc, 2) = MarkDeleted; // the middle text goes
    ASSERT_TRUE(tools::ApplyVariableChanges(doc, ReformatWaitKind));
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), "a|b*c|d*");
    ASSERT_EQ(doc.QuestionCount(), 3);
    PrepareObservations(doc);
    // The survey is now T1, A, T3. The second observation lost its "y" and reads "c|d*", so the
    // text of T3 is found in second place.
    ASSERT_GE(GetOpenAnswerText(doc, 2, 1), 0);
    EXPECT_EQ(doc.openAnswers.current, "d") << "the file reads back in the new layout";
}

TEST_F(OpenAnswersTest, DeletingTheLastTextQuestionDeletesTheFile)
{
    AddQuestion({.type = 6, .name = "T"});
    AddQuestion({.type = 1, .name = "A", .categoryCount = 2});
    Open();
    AppendObservation({0}, "hello*");
    PrepareObservations(doc);
    ASSERT_TRUE(std::filesystem::exists(Path("s.ouv")));
    PendingMark(doc, 0) = MarkDeleted;
    ASSERT_TRUE(tools::ApplyVariableChanges(doc, ReformatWaitKind));
    EXPECT_FALSE(std::filesystem::exists(Path("s.ouv")));
    EXPECT_TRUE(doc.openAnswersFileName.empty()) << "its name is forgotten";
    EXPECT_EQ(doc.QuestionCount(), 1);
}

TEST_F(OpenAnswersTest, ARewriteKilledInTheMiddleLeavesTheOldFilesWhole)
{
    AddQuestion({.type = 1, .name = "A", .categoryCount = 9});
    AddQuestion({.type = 6, .name = "T"});
    Open();
    // Codes run from 1 to 9 and every text carries its number, so a lost or shifted record would
    // show in the comparison of the bytes.
    for (int i = 0; i < 2000; i++)
        AppendObservation({static_cast<unsigned char>(i % 9 + 1)}, "texte " + std::to_string(i) + "*");
    PrepareObservations(doc);
    // Both files are read before the fork. The child works on its own copy of doc, but the files
    // on disk are shared with the parent.
    const std::string answers = ReadFile(doc.answersFileName);
    const std::string texts = ReadFile(doc.openAnswersFileName);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Dies at the 1,500th record, after blocks of the new file were written.
        RegisterKindComputation(40, [](SurveyDocument&, const unsigned char*) {
            if (Pipeline().currentObservation == 1500)
                raise(SIGKILL);
        });
        auto fresh = InitQuestion();
        CopyQuestion(*fresh, doc.questionTemplate);
        doc.questionTemplate.Type = 4;
        doc.questionTemplate.TypeNombre = 4;
        doc.questionTemplate.Variable.Set("W");
        Pipeline().combinationKind = 40;
        Pipeline().nameGiven = true;
        // T is the only text question. Deleting it in the commit that appends W makes the change
        // concern the open answers as well as the answers.
        PendingMark(doc, 1) = MarkDeleted;
        (void)tools::AppendNewVariable(doc, ReformatWaitKind);
        // Reached only if the kill did not happen. The child must not return into the test runner,
        // and its normal exit makes the WIFSIGNALED check fail in the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the rewrite was interrupted";
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(ReadFile(doc.answersFileName), answers) << "the old answers are whole";
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), texts) << "the open answers were not replaced before the answers";
}

} // namespace
