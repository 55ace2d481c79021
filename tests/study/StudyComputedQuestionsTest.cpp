/*
 * Checks when a Study recomputes questions whose value comes from a script. AddComputed adds such
 * a question to a small database; then UpdateSystemVariables recomputes one record, or Recompute
 * goes through them all and saves the study if it has a path. The Recompute tests first install a
 * VariableComputation service, while the single-record tests install none. Where an unchanged
 * answer must be told from an empty one, a value is stored beforehand.
 */
#include "study/Study.h"

#include "core/Service.h"
#include "core/text/StdString.h"
#include "script/study/StudyVariableComputation.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace studytest;

namespace
{

// The five records of MakeDatabase (Age 20 35 missing 50 17) and computed
// questions (system kind 0) of our own; "[Age]" is the question, not the
// built-in function of that name.
class StudyComputedQuestionsTest : public ::testing::Test
{
protected:
    StudyComputedQuestionsTest()
    {
        study.SetDatabase(MakeDatabase((TestFolder("computed") + "/computed.que").c_str()));
    }

    Question* AddComputed(const char* name, const char* script, int options = 1)
    {
        Question* q = AddQuestion(*study.GetSurvey(), TypeNumeric, name);
        q->SetSystemKind(SystemKindBasic);
        q->GetRecord().Basic = String(script);
        q->GetRecord().OptionsBasic = options;
        return q;
    }

    static std::string Value(const Question& q, int o) { return ToStdString(q.GetValueText(o, -1)); }

    StudyEnvironment environment;
    ShellValuesScope shell;
    DialogsScope dialogs;
    // Declared last, so it is built after the environment, shell values and dialogs and destroyed
    // before them.
    Study study;
};

} // namespace

TEST_F(StudyComputedQuestionsTest, AnObservationsUpdateRecomputesItsComputedQuestionsOnly)
{
    Question* twice = AddComputed("Double", "[Age] * 2");
    Question* broken = AddComputed("Casse", "[Age] +");
    Question* silent = AddComputed("Muet", "X = [Age]");
    // A question with a script but another system kind is not a computed question.
    Question* other = AddComputed("Compteur", "[Age] + 1");
    other->SetSystemKind(SystemKindNone);
    // Record 0 has age 20, so a result stored by mistake would replace the 5, for instance with 21
    // in Compteur.
    for (Question* q : {broken, silent, other})
        q->SetValueText(0, "5", -1);

    study.UpdateSystemVariables(0, 0, 0, nullptr);
    EXPECT_EQ(Value(*twice, 0), "40");
    // Record 1 has age 35 and would show 70 if the update went beyond the requested record.
    EXPECT_EQ(Value(*twice, 1), "");
    // A script that fails or assigns nothing leaves the former value.
    EXPECT_EQ(Value(*broken, 0), "5");
    EXPECT_EQ(Value(*silent, 0), "5");
    EXPECT_EQ(Value(*other, 0), "5");
}

TEST_F(StudyComputedQuestionsTest, AMissingAnswerInMissingModeZeroKeepsTheValue)
{
    // Record 2 has no age: mode 0 gives the record up, mode 1 computes on.
    Question* skipped = AddComputed("Saute", "[Age] * 2", 0);
    Question* computed = AddComputed("Calcule", "[Age] * 2", 1);
    skipped->SetValueText(2, "9", -1);
    study.UpdateSystemVariables(2, 0, 0, nullptr);
    EXPECT_EQ(Value(*skipped, 2), "9");
    // Script and record are the same as for Saute, only the mode differs. The test asks for some
    // value without fixing which one.
    EXPECT_NE(Value(*computed, 2), "");
}

TEST_F(StudyComputedQuestionsTest, AnUpdateOutsideTheRecordsChangesNothing)
{
    Question* twice = AddComputed("Double", "[Age] * 2");
    // Valid records run from 0 to 4, so these two calls lie beyond either end.
    study.UpdateSystemVariables(99, 0, 0, nullptr);
    study.UpdateSystemVariables(-1, 0, 0, nullptr);
    for (int o = 0; o < 5; o++)
        EXPECT_EQ(Value(*twice, o), "");
}

TEST_F(StudyComputedQuestionsTest, RecomputingAStudyWithoutFileComputesEveryRecordAndWritesNothing)
{
    // Declared before the ScopedService that is given its address, so it is destroyed after it.
    StudyVariableComputation computation;
    ScopedService<VariableComputation> installed(&computation);
    Question* twice = AddComputed("Double", "[Age] * 2");
    const std::string folder = TestFolder("computed");
    // The empty path is the condition under which Recompute must compute without saving.
    ASSERT_TRUE(study.path.IsEmpty());
    EXPECT_TRUE(study.Recompute(nullptr, false));
    EXPECT_EQ(Value(*twice, 0), "40");
    EXPECT_EQ(Value(*twice, 3), "100");
    EXPECT_EQ(Value(*twice, 4), "34");
    EXPECT_FALSE(std::filesystem::exists(folder + "/computed.hyp"));
}

TEST_F(StudyComputedQuestionsTest, RecomputingASavedStudySavesIt)
{
    StudyVariableComputation computation;
    ScopedService<VariableComputation> installed(&computation);
    Question* twice = AddComputed("Double", "[Age] + 1");
    const std::string folder = TestFolder("computed_saved");
    study.path = File((folder + "/etude.hyp").c_str());
    // A file left by an earlier run would satisfy the check at the end even if nothing had been
    // saved.
    std::filesystem::remove(folder + "/etude.hyp");
    EXPECT_TRUE(study.Recompute(nullptr, false));
    EXPECT_EQ(Value(*twice, 1), "36");
    EXPECT_TRUE(std::filesystem::exists(folder + "/etude.hyp"));
}
