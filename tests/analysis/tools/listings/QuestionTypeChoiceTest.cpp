/*
 * Checks how a choice of question types changes which questions are marked, first directly on the
 * document and then through the "..." button of the variables dialog. Marks are the selected flags
 * in doc.runtime, which Mark sets and Marked reads back in index order. In the dialog tests the
 * steps are queued in the order in which the dialogs will need them: variables, types, variables
 * again, and so on until OK. They must all be queued before ShowListingVariablesDialog, which
 * returns only when its dialog ends.
 */
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/selection/QuestionTypeChoice.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tools/listings/ListingBuild.h"
#include "analysis/tools/listings/ListingDialogs.h"
#include "platform/win/Dialogs.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

// One question of each type: single, multiple, ordered, numeric, scale, text, code, date.
class QuestionTypeChoiceTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        Listing() = ListingChoice();
        // Type t gets index t - 1, so U is 0 and the date D is 7; the expected lists in the tests
        // rely on this order.
        AddQuestion({.type = 1, .name = "U", .categories = "a ; b ;", .categoryCount = 2});
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 2, .categories = "a ; b ;", .categoryCount = 2});
        AddQuestion({.type = 3, .name = "O", .maxAnswers = 2, .categories = "a ; b ;", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "N"});
        AddQuestion({.type = 5, .name = "E", .categories = "a ; b ;", .categoryCount = 2});
        AddQuestion({.type = 6, .name = "T"});
        AddQuestion({.type = 7, .name = "C", .codeLength = 4});
        AddQuestion({.type = 8, .name = "D"});
        Open();
    }
    // Clears before it sets, so a case starts from exactly the given marks and not from the result
    // of the one before.
    void Mark(const std::vector<int>& marked)
    {
        for (QuestionRuntime& r : doc.runtime)
            r.selected = 0;
        for (int q : marked)
            doc.runtime[static_cast<std::size_t>(q)].selected = 1;
    }
    std::vector<int> Marked() const
    {
        std::vector<int> marked;
        for (std::size_t q = 0; q < doc.runtime.size(); q++)
            if (doc.runtime[q].selected != 0)
                marked.push_back(static_cast<int>(q));
        return marked;
    }
};

TEST_F(QuestionTypeChoiceTest, EachModeCombinesTheTickedTypesWithTheMarksAlreadySet)
{
    QuestionTypeChoice closed;
    closed.closed = true;
    QuestionTypeChoice numericAndCodes;
    numericAndCodes.numeric = numericAndCodes.codes = true;
    QuestionTypeChoice scalesAndTexts;
    scalesAndTexts.scales = scalesAndTexts.texts = true;
    QuestionTypeChoice nothing;
    struct Case
    {
        std::vector<int> before;
        QuestionTypeChoice choice;
        int mode;
        std::vector<int> after;
    };
    // Closed covers single, multiple and ordered, thus 0, 1 and 2. Narrow also marks questions of
    // a ticked type that were unmarked: {0, 3, 5, 7} becomes {0, 1, 2, 7}, with 1 and 2 new, 3 and
    // 5 gone, and 7 kept as a date.
    const std::vector<Case> cases = {
        // Replace: the old marks go, date questions included.
        {{3, 7}, closed, QuestionTypeChoice::Replace, {0, 1, 2}},
        {{0, 7}, scalesAndTexts, QuestionTypeChoice::Replace, {4, 5}},
        // Complete: added to the old marks.
        {{5}, numericAndCodes, QuestionTypeChoice::Complete, {3, 5, 6}},
        {{0}, nothing, QuestionTypeChoice::Complete, {0}},
        // Narrow: the other types 1 to 7 are unmarked, a date keeps its mark.
        {{0, 3, 5, 7}, closed, QuestionTypeChoice::Narrow, {0, 1, 2, 7}},
        {{0, 3, 6, 7}, nothing, QuestionTypeChoice::Narrow, {7}},
    };
    for (std::size_t i = 0; i < cases.size(); i++)
    {
        Mark(cases[i].before);
        QuestionTypeChoice choice = cases[i].choice;
        choice.mode = cases[i].mode;
        ApplyQuestionTypeChoice(doc, choice);
        EXPECT_EQ(Marked(), cases[i].after) << "case " << i;
    }
}

// "..." of "Variables présentées dans la liste": the list's selection is
// completed by the chosen types, then narrowed, and the marks are left clear.
TEST_F(QuestionTypeChoiceTest, TheListingsChoiceByTypeSelectsTheQuestionsOfTheTickedTypes)
{
    std::vector<std::string> modes;
    auto chooseTypes = [&](int mode, std::vector<int> checks) {
        // mode and checks are copied, since the step runs after chooseTypes has returned; modes is
        // taken by reference and lives until the end of the test.
        Step([&modes, mode, checks](platform::HWND types) {
            char caption[100] = {};
            (void)platform::GetWindowText(types, caption, sizeof caption);
            modes.push_back(caption);
            (void)SetComboSelection(types, 3, mode);
            for (int id : checks)
                (void)CheckDlgItem(types, id, 1);
            Click(types, platform::IDOK);
        });
    };
    // The variables dialog, kept: the active window right after a nested dialog closes may be none.
    platform::HWND variables = nullptr;
    Step([&variables](platform::HWND dialog) {
        variables = dialog;
        (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETSEL, 1, 5); // T
        Click(dialog, 6);
    });
    chooseTypes(QuestionTypeChoice::Complete, {6}); // numeric
    std::vector<int> completed;
    Step([&](platform::HWND) {
        // Read before control 6 opens the types dialog again; list position k is question k. T was
        // selected by hand and N came with the numeric type, hence {3, 5}.
        for (int k = 0; k < 8; k++)
            if (IsListItemSelected(variables, 3, k) > 0)
                completed.push_back(k);
        Click(variables, 6);
    });
    chooseTypes(QuestionTypeChoice::Narrow, {7}); // texts
    Step([&variables](platform::HWND) { Click(variables, platform::IDOK); });
    EXPECT_EQ(ShowListingVariablesDialog(doc), platform::IDOK);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0], FrenchText("Sélectionner des types de variables"));
    EXPECT_EQ(completed, (std::vector<int>{3, 5}));
    // Narrowing to texts drops N (3) and keeps T (5).
    EXPECT_EQ(Listing().settings.questions, (std::vector<int>{5}));
    EXPECT_TRUE(Marked().empty()) << "no mark is left for another tool";
}

TEST_F(QuestionTypeChoiceTest, CancellingTheChoiceChangesNeitherTheListNorTheMarks)
{
    Mark({});
    platform::HWND variables = nullptr;
    Step([&variables](platform::HWND dialog) {
        variables = dialog;
        (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETSEL, 1, 1);
        Click(dialog, 6);
    });
    // A type is ticked before Cancel, so the test would notice if the ticks were applied anyway:
    // the list must keep item 1 alone.
    Step([](platform::HWND types) {
        (void)CheckDlgItem(types, 4, 1);
        Click(types, platform::IDCANCEL);
    });
    Step([&variables](platform::HWND) { Click(variables, platform::IDOK); });
    EXPECT_EQ(ShowListingVariablesDialog(doc), platform::IDOK);
    EXPECT_EQ(Listing().settings.questions, (std::vector<int>{1}));
    EXPECT_TRUE(Marked().empty());
}

} // namespace
