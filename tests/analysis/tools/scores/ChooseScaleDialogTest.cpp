/*
 * Drives the scale dialog with a typed scale and checks which questions receive it. The fixture
 * prepares the survey's questions and the template that -1 designates, with scores empty and the
 * modified flag down. A prepared step reads the caption and the proposed scales, types a new one
 * and presses a button. The scores and the flag are then compared with the case.
 */
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/scores/Scores.h"
#include "core/que/QuestionnaireRecords.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

// "Choisir un barème" on the designer's working question (-1): the question
// template, a closed question of three categories being defined; the survey
// holds one question with the same categories and one with others.
class ChooseScaleDialogTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        AddQuestion({.type = 1, .name = "A", .categories = "un ; deux ; trois ;", .categoryCount = 3});
        AddQuestion({.type = 1, .name = "B", .categories = "x ; y ;", .categoryCount = 2});
        // NoScore marks a category without a score. Zero would not do, since 0 is a score in its
        // own right.
        for (auto& q : doc.questions)
            q->Ponderations.fill(NoScore);
        Open();
        // Lowered after the survey is built, so that a raised flag at the end can be put down to
        // the dialog.
        doc.modified = false;
        QuestionRecord& working = doc.questionTemplate;
        working.Type = 1;
        working.Variable.Set("NEUVE");
        // The same categories as question A, which is what makes A similar to the working question
        // and leaves B out.
        working.Modalites.Set("un ; deux ; trois ;");
        working.NbModalites = 3;
        working.Ponderations.fill(NoScore);
    }
    // The scores are indexed by category number starting at 1, so callers add 1 to a position
    // counted from 0.
    double Score(const QuestionRecord& q, int category) const { return q.Ponderations[static_cast<std::size_t>(category)]; }
};

struct ChooseCase
{
    const char* name;
    int button;        // OK or Annuler
    bool similar;      // "Appliquer à toutes les questions similaires"
    double working[3]; // the working question's scores afterwards
    double similarA;   // question A's first score afterwards
    bool modified;
};

class ChooseScaleCases : public ChooseScaleDialogTest, public ::testing::WithParamInterface<ChooseCase>
{
};

TEST_P(ChooseScaleCases, TheTypedScaleGoesToTheWorkingQuestionOnlyWhenConfirmed)
{
    const ChooseCase& c = GetParam();
    std::string caption;
    std::vector<std::string> candidates;
    // The caption and the list are read before the scale is typed, and so show what the dialog
    // proposed on opening.
    Step([&](platform::HWND dialog) {
        (void)GetDlgItemString(dialog, 4, &caption, 256);
        for (int k = 0; k < GetComboCount(dialog, 3); k++)
        {
            std::string item;
            GetComboItemText(dialog, 3, k, &item);
            candidates.push_back(item);
        }
        // A scale is a list separated by semicolons, with a decimal comma: this one gives 2, no
        // score for "x", and 0.5.
        SetDlgItemString(dialog, 3, "2 ; x ; 0,5");
        (void)CheckDlgItem(dialog, 5, c.similar ? 1 : 0);
        Click(dialog, c.button);
    });
    EXPECT_EQ(ShowChooseScaleDialog(doc, -1), c.button == platform::IDOK);
    EXPECT_EQ(caption, FillPlaceholders(FrenchText("Sélectionner ou éditer un barème pour '#'"), {"NEUVE"}));
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], " x; x; x;") << "the working question's own scores come first";
    EXPECT_EQ(candidates[1], " 1; 2; 3;");
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(Score(doc.questionTemplate, k + 1), c.working[k]) << k;
    // A takes the scale only when the box was ticked and OK pressed. Its first score is then 2,
    // and that change to the survey raises the flag.
    EXPECT_EQ(Score(doc.Question(0), 1), c.similarA);
    EXPECT_EQ(Score(doc.Question(1), 1), NoScore) << "other categories never take the scale";
    EXPECT_EQ(doc.modified, c.modified) << "the working question is not the survey's yet";
}

// The cancelled case ticks the box as well, to show that Annuler leaves both the working question
// and A without scores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ChooseScaleCases,
    ::testing::Values(ChooseCase{"Confirmed", platform::IDOK, false, {2, NoScore, 0.5}, NoScore, false},
                      ChooseCase{"ConfirmedForSimilar", platform::IDOK, true, {2, NoScore, 0.5}, 2, true},
                      ChooseCase{"Cancelled", platform::IDCANCEL, true, {NoScore, NoScore, NoScore}, NoScore, false}),
    [](const ::testing::TestParamInfo<ChooseCase>& info) { return std::string(info.param.name); });

// The accepted numbers run from -1 to the last question, and the two tried here lie just outside.
// No step is prepared, as no dialog is expected.
TEST_F(ChooseScaleDialogTest, AQuestionBeyondTheSurveyOpensNothing)
{
    EXPECT_FALSE(ShowChooseScaleDialog(doc, -2));
    EXPECT_FALSE(ShowChooseScaleDialog(doc, doc.QuestionCount()));
    EXPECT_FALSE(doc.modified);
}

} // namespace
