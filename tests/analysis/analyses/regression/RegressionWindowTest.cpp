/*
 * Drives the regression's windows and dialogs on the headless display much as a user would:
 * control changes and commands go in as messages, and the outcome is read from the controls, the
 * model, the notes and rendered images. A modal dialog is answered by a step queued beforehand,
 * because the call that opens it returns only once it has been answered. The multiple regression
 * and the two-variable plot share the chosen question list, the map block and the current result,
 * so a test fills the list, or has a dialog fill it, before looking at a window.
 */
#include "tests/analysis/analyses/regression/RegressionWindowSupport.h"

#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/output/PrintResult.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/regression/RegressionChartDialogs.h"
#include "analysis/analyses/regression/RegressionCommands.h"
#include "analysis/analyses/regression/RegressionDialogs.h"
#include "analysis/analyses/regression/RegressionDisplays.h"
#include "analysis/analyses/regression/RegressionRun.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionVariableDialog.h"
#include "analysis/analyses/regression/RegressionWindow.h"
#include "analysis/analyses/regression/TwoVariableCorrelation.h"
#include "analysis/analyses/regression/TwoVariableWindow.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/ResultTable.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "tests/analysis/analyses/LegendAnswer.h"
#include "tests/analysis/analyses/RecordingClipboard.h"

using namespace quorin;
using platform::HWND;

// Adds to the window fixture a known starting value for the alert sound and the closing of both
// windows after each test, whether or not the test closed them.
class RegressionWindowTest : public RegressionWindowFixture
{
protected:
    void SetUp() override
    {
        RegressionWindowFixture::SetUp();
        // -1 stands for no alert yet; the tests of refused or cut choices expect 3 afterwards,
        // which a value left by an earlier test could otherwise fake.
        Messages().lastSoundKind = -1;
    }
    void TearDown() override
    {
        // The windows go first, because the base class then frees the regression work and the
        // result table they display.
        CloseRegressionWindow();
        CloseTwoVariableWindow();
        RegressionWindowFixture::TearDown();
    }
    // Reads the model list as shown. The first character of a line tells the state of the
    // variable: "#x1" is in the model, " x2" is out of it.
    static std::vector<std::string> ModelLines(HWND window)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < GetListCount(window, RegModelList); i++)
        {
            std::string line;
            GetListItemText(window, RegModelList, i, &line);
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(RegressionWindowTest, TheVariablesDialogKeeps254ExplanatoryVariablesAndSkipsTheOneToExplain)
{
    for (int q = 0; q < 301; q++)
        AddNumeric(("v" + std::to_string(q)).c_str());
    Open();
    // Queued before the dialog exists. The step picks the first question as the one to explain,
    // presses the button that selects the whole list, then confirms.
    Step(
        [](HWND dialog) {
            (void)SetComboSelection(dialog, RegVarFirstCombo, 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(RegVarAllButton, 0), 0);
        },
        platform::IDOK);
    ASSERT_EQ(1, RunVariablesDialog(RegressionMode));
    const std::vector<int>& chosen = RegressionQuestionList();
    // One variable to explain and 254 explanatory ones. Of the 301 questions, numbers 0 to 254 are
    // kept; 255 and above are dropped, and the sound of kind 3 tells the user.
    ASSERT_EQ(255u, chosen.size());
    EXPECT_EQ(0, chosen[0]);
    // Question 0 was selected in the list as well; that the next entry is 1 shows it was not taken
    // a second time.
    EXPECT_EQ(1, chosen[1]);
    EXPECT_EQ(254, chosen[254]);
    EXPECT_EQ(3, Messages().lastSoundKind);
}

TEST_F(RegressionWindowTest, AnIncompleteChoiceKeepsTheDialogOpen)
{
    MakeSurvey({"y", "x1"}, {{1, 2}, {2, 1}});
    RegressionQuestionList().clear();
    // Only the variable to explain: an alert, the dialog stays; then "Valeur 0" and x1.
    Step([](HWND dialog) { (void)SetComboSelection(dialog, RegVarFirstCombo, 0); }, platform::IDOK);
    // This step meets the same dialog, still open after the refused OK, so the variable to explain
    // is already set. The old radio button is cleared by hand because setting a check from code
    // does not clear the others of its group.
    Step(
        [](HWND dialog) {
            (void)SelectListItems(dialog, RegVarList, 1, true);
            (void)CheckDlgItem(dialog, RegVarIgnoreRadio, 0);
            (void)CheckDlgItem(dialog, RegVarZeroRadio, 1);
        },
        platform::IDOK);
    ASSERT_EQ(1, RunVariablesDialog(RegressionMode));
    EXPECT_EQ(3, Messages().lastSoundKind);
    EXPECT_EQ((std::vector<int>{0, 1}), RegressionQuestionList());
    // The fixture starts this setting at 1, so 0 can only come from the "Valeur 0" button.
    EXPECT_EQ(0, RegressionNonResponseSetting());
}

TEST_F(RegressionWindowTest, TheVariableToExplainIsNotPreselectedAmongTheExplanatoryOnes)
{
    MakeSurvey({"y", "x1", "x2"}, {{1, 2}, {2, 1}, {3, 4}});
    RegressionQuestionList() = {0, 2};
    std::vector<int> selected;
    int explained = -1;
    Step(
        [&](HWND dialog) {
            // Runs inside RunVariablesDialog below, while the locals captured by reference are
            // still alive, and reads the controls before anything changes them.
            explained = GetComboSelection(dialog, RegVarFirstCombo);
            for (int i = 0; i < 3; i++)
                if (IsListItemSelected(dialog, RegVarList, i) > 0)
                    selected.push_back(i);
        },
        platform::IDOK);
    ASSERT_EQ(1, RunVariablesDialog(RegressionMode));
    EXPECT_EQ(0, explained);
    EXPECT_EQ((std::vector<int>{2}), selected);
    // Confirming without a change gives back the list the dialog was opened with.
    EXPECT_EQ((std::vector<int>{0, 2}), RegressionQuestionList());
}

// The printed page shows what the window shows: its own drawing (the
// correlation matrix with its values), not the result's empty table.
TEST_F(RegressionWindowTest, ThePrintedPageTakesTheWindowsOwnDrawing)
{
    MakeSurvey({"y", "x1", "x2"}, {{12, 15, 11, 19}, {1, 2, 3, 4}, {3, 1, 4, 1}});
    RegressionQuestionList() = {0, 1, 2};
    InstallRegressionCommands();
    HWND window = OpenRegressionWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(OwnDrawingOfTheView());
    // The first pair of parentheses fetches the stored function, the second calls it to get the
    // picture.
    const std::shared_ptr<platform::Bitmap> drawing = OwnDrawingOfTheView()();
    ASSERT_TRUE(drawing);
    auto page = platform::Bitmap::Create(800, 1100);
    auto dc = platform::DeviceContext::CreateForBitmap(page);
    ASSERT_TRUE(dc);
    const ContentBoxes boxes = LayOutPrintPage(*dc, {40, 40, 760, 1060}, PrintTable | PrintHeader, 1.0, 40);
    // The table is asked for by its flag and still gets no room: the window's drawing takes its
    // place in the chart box.
    EXPECT_TRUE(boxes.table.IsEmpty()) << "the result's own table is not what the screen shows";
    EXPECT_FALSE(boxes.chart.IsEmpty());
    CloseRegressionWindow();
    // The stored function outlives the window, so it is the picture it returns that must be null.
    EXPECT_FALSE(OwnDrawingOfTheView()()) << "no drawing once the window is closed";
}

TEST_F(RegressionWindowTest, TheWindowEditsTheModelAndReordersTheVariables)
{
    // x3 correlates most with y, then x1, then x2 (cor(y, x) in R: 0.940, 0.895, 0.184).
    MakeSurvey({"y", "x1", "x2", "x3"},
               {{12, 15, 11, 19, 22, 18, 25, 27}, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 1, 4, 1, 5, 9, 2, 6}, {10, 12, 9, 15, 14, 11, 16, 18}});
    RegressionQuestionList() = {0, 1, 2, 3};
    HWND window = OpenRegressionWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(RegressionView(), nullptr);
    // A new regression starts with all its explanatory variables in the model, in the order of the
    // chosen list.
    EXPECT_EQ((std::vector<std::string>{"#x1", "#x2", "#x3"}), ModelLines(window));
    // x2 taken out: the model has two terms, the list shows it.
    (void)SelectListItems(window, RegModelList, 1, true);
    (void)platform::SendMessage(window, platform::WM_COMMAND, platform::MAKEWPARAM(RegModelList, platform::LBN_SELCHANGE), 0);
    // Selecting from code sends no notification, hence the message above. The selected x2 is in
    // the model, so it can be taken out but not put in.
    EXPECT_EQ(0, IsDlgItemEnabled(window, RegPutButton));
    EXPECT_NE(0, IsDlgItemEnabled(window, RegTakeOutButton));
    Command(window, RegTakeOutButton);
    // Terms are positions in the chosen list, where 0 is the variable to explain: 1 is x1 and 3 is
    // x3. The remaining variables are not renumbered when one leaves.
    EXPECT_EQ((std::vector<int>{1, 3}), Regression().model.terms);
    EXPECT_EQ(" x2", ModelLines(window)[1]);
    // R: coef(summary(lm(y ~ x1 + x3)))
    EXPECT_NEAR(1.0292415169660687, Regression().model.variables[1].coefficient, 1e-9);
    EXPECT_NEAR(1.1425149700598805, Regression().model.variables[3].coefficient, 1e-9);
    // Every variable out: the equation stays.
    for (int i = 0; i < 3; i++)
        (void)SelectListItems(window, RegModelList, i, true);
    // All three are selected, which would leave a model without terms. The request is refused and
    // the last model stays, coefficients included.
    Command(window, RegTakeOutButton);
    EXPECT_EQ((std::vector<int>{1, 3}), Regression().model.terms);
    EXPECT_NEAR(1.0292415169660687, Regression().model.variables[1].coefficient, 1e-9);
    // Ordered by |r|: the chosen list and the window's list follow.
    Step([](HWND dialog) { (void)CheckDlgItem(dialog, RegOrderQuestionnaireRadio, 0); (void)CheckDlgItem(dialog, RegOrderAbsoluteRadio, 1); },
         platform::IDOK);
    // The button opens the order dialog, which the queued step answers before Command returns.
    Command(window, RegOrderButton);
    EXPECT_EQ(RegOrderByAbsolute, RegressionOrderCriterion());
    // By absolute correlation: x3 (0.940) is question 3, x1 (0.895) question 1 and x2 (0.184)
    // question 2. The variable to explain keeps the first place.
    EXPECT_EQ((std::vector<int>{0, 3, 1, 2}), RegressionQuestionList());
    // x2 is marked again: reordering makes the regression anew with all the variables, so the
    // earlier removal is lost.
    EXPECT_EQ((std::vector<std::string>{"#x3", "#x1", "#x2"}), ModelLines(window));
    // "Pas à pas": x3 enters first, then x1 (gain 0.081), then x2 (0.0023) last.
    (void)CheckDlgItem(window, RegStepwiseCheck, 1);
    // The box is ticked first because the command alone does not tick it here; the handler finds
    // it in its new state.
    Command(window, RegStepwiseCheck);
    EXPECT_TRUE(Regression().model.stepwise);
    // Positions now refer to the new order: 1 is x3, 2 is x1 and 3 is x2, which is also the order
    // in which they enter.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Regression().model.terms);
    EXPECT_EQ(1, Regression().model.variables[1].entryOrder);
    // A change of the selection makes the regression again (stepwise off).
    (void)platform::SendMessage(window, SelectionChangedMessage, 0, 0);
    EXPECT_FALSE(Regression().model.stepwise);
    EXPECT_EQ(3, Regression().model.TermCount());
    // Closing it frees the work and leaves no current result.
    (void)platform::SendMessage(window, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, RegressionWindow());
    EXPECT_FALSE(Regression().allocated);
    EXPECT_EQ(nullptr, CurrentResult());
    // Opened again, the window keeps the new order.
    window = OpenRegressionWindow();
    // The chosen list is not part of the work freed on closing, which is why the order survives.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ((std::vector<std::string>{"#x3", "#x1", "#x2"}), ModelLines(window));
}

TEST_F(RegressionWindowTest, ALabelOfTheTwoCriteriaChartIsDragged)
{
    MakeSurvey({"y", "x1", "x2"}, {{3, 5, 4, 8, 9}, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}});
    RegressionQuestionList() = {0, 1, 2};
    HWND window = OpenRegressionWindow();
    ASSERT_NE(window, nullptr);
    Command(window, RegProfilesRadio);
    Command(window, RegSecondKindRadio);
    HWND view = RegressionView();
    ASSERT_NE(view, nullptr);
    // The places of the labels are recorded while the chart is drawn, so the window has to be
    // rendered before they are read.
    ASSERT_NE(platform::RenderWindowImage(window), nullptr);
    ASSERT_GE(RegressionLabelPlaces().size(), 2u);
    // A copy, since the second rendering below records the places again.
    const RegressionLabelPlace before = RegressionLabelPlaces()[1];
    ASSERT_GT(before.right, before.left);
    // The middle of the label, so that the press falls on it and not beside it.
    const int x = (before.left + before.right) / 2;
    const int y = (before.top + before.bottom) / 2;
    (void)platform::SendMessage(view, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(x, y));
    (void)platform::SendMessage(view, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(x + 6, y + 2));
    (void)platform::SendMessage(view, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(x + 10, y + 5));
    // The offset is the release point less the point of the press: (10, 5). The move on the way,
    // (6, 2), is not added, which would have given (16, 7).
    EXPECT_EQ(10, RegressionLabelOffsets()[1].dx);
    EXPECT_EQ(5, RegressionLabelOffsets()[1].dy);
    // The offset reaches the recorded places only with the next drawing.
    ASSERT_NE(platform::RenderWindowImage(window), nullptr);
    EXPECT_EQ(before.left + 10, RegressionLabelPlaces()[1].left);
    EXPECT_EQ(before.top + 5, RegressionLabelPlaces()[1].top);
    // A new regression puts the labels back.
    ASSERT_EQ(1, RunRegression());
    // Offsets belong to the labels of one run; kept longer, they would shift the labels of other
    // variables.
    EXPECT_TRUE(RegressionLabelOffsets().empty());
}

TEST_F(RegressionWindowTest, TheNewVariableHoldsTheFittedValuesOrTheResiduals)
{
    // Answers whatever the saving of the questionnaire may ask; it stays installed until the end
    // of the test.
    RegressionQuietOpening quiet;
    MakeSurvey({"y", "x1", "x2"}, {{3, 5, 4, 8, 9}, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}});
    // The new question is saved with the questionnaire, which must exist.
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    RegressionQuestionList() = {0, 1, 2};
    ASSERT_EQ(1, RunRegression());
    // No change to the dialog, just OK: its first choice, the fitted values, is taken.
    Step(nullptr, platform::IDOK);
    ASSERT_EQ(1, RunRegressionVariableDialog()) << (messages.shown.empty() ? "" : messages.shown.back());
    // The survey had questions 0 to 2, so the new one is number 3.
    ASSERT_EQ(4, doc.QuestionCount());
    const QuestionRecord& made = doc.Question(3);
    EXPECT_EQ(4, made.Type);
    EXPECT_EQ(0u, Utf8(made.Libelle.Get()).find("Valeur calcul\xC3\xA9" "e d'apr\xC3\xA8s l'\xC3\xA9quation de r\xC3\xA9gression :  y = "
                                                 "+2,167 * x1 -0,833 * x2 +1,800"))
        << made.Libelle.Get();
    // R: fitted(lm(y ~ x1 + x2))
    const double fitted[] = {2.2999999999999998, 5.3000000000000007, 4.9666666666666686, 7.9666666666666659, 8.4666666666666668};
    // The first record by hand: 1.8 + 2.1666667 * 1 - 0.8333333 * 2 = 2.3.
    for (int i = 0; i < 5; i++)
        EXPECT_NEAR(fitted[i], GetAnswerValue(doc, 3, GetAnswerField(doc, -1, i)), 1e-9) << i;
    // The residuals, from the dialog's second choice.
    Step([](HWND dialog) { (void)CheckDlgItem(dialog, RecComputedRadio, 0); (void)CheckDlgItem(dialog, RecResidualRadio, 1); },
         platform::IDOK);
    ASSERT_EQ(1, RunRegressionVariableDialog());
    // A second variable is added beside the first, not in its place, so the residuals are question
    // 4.
    ASSERT_EQ(5, doc.QuestionCount());
    // R: residuals(lm(y ~ x1 + x2))
    EXPECT_NEAR(0.7, GetAnswerValue(doc, 4, GetAnswerField(doc, -1, 0)), 1e-9);
    // Observed less fitted: the third record has y = 4 and a fitted value of 4.9666667, hence
    // -0.9666667. The sign would be the other way round if the difference were reversed.
    EXPECT_NEAR(-0.966666666666668339, GetAnswerValue(doc, 4, GetAnswerField(doc, -1, 2)), 1e-9);
}

TEST_F(RegressionWindowTest, Commands67And74OpenTheirWindows)
{
    MakeSurvey({"y", "x"}, {{2, 5, 3, 4, 8}, {1, 2, 3, 4, 5}});
    // The handler tables are program-wide. Full copies are taken before the regression installs
    // its own, and put back at the end for the tests that follow.
    const std::map<int, CommandHandler> before = Handlers().analysis.commands;
    const SurveyOperations savedSurvey = Handlers().survey;
    InstallRegressionCommands();
    // find, not the index operator, which would add an empty entry and hide a command that was
    // never installed.
    const auto command67 = Handlers().analysis.commands.find(CorrelationCommand);
    ASSERT_NE(command67, Handlers().analysis.commands.end());
    Step(
        [](HWND dialog) {
            (void)SetComboSelection(dialog, RegVarFirstCombo, 0);
            (void)SetComboSelection(dialog, RegVarSecondCombo, 1);
        },
        platform::IDOK);
    // The ordinate and the abscissa come from the dialog, not from a list set beforehand: the
    // command opens the dialog, prepares the data and then opens the window.
    ASSERT_EQ(1, command67->second(CorrelationCommand));
    HWND plot = TwoVariableWindow();
    ASSERT_NE(plot, nullptr);
    // The survey's handlers must report the plot as the active view, since closing the active view
    // goes through them too.
    EXPECT_EQ(plot, Handlers().survey.getActiveView());
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CorrelationResultKind, CurrentResult()->Kind);
    char plotCaption[256] = {};
    (void)platform::GetWindowText(plot, plotCaption, static_cast<int>(sizeof plotCaption));
    EXPECT_NE(std::string(plotCaption).find("(5 observations)"), std::string::npos) << plotCaption;
    auto image = platform::RenderWindowImage(plot);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(platform::SavePng(*image, std::string(SUITE_OUTPUT_DIR) + "/correlation_plot.png"), platform::ImageError::None);
    // Command 74 closes the plot first.
    Step(
        [](HWND dialog) {
            (void)SetComboSelection(dialog, RegVarFirstCombo, 0);
            (void)SelectListItems(dialog, RegVarList, 1, true);
        },
        platform::IDOK);
    ASSERT_EQ(1, Handlers().analysis.commands[RegressionCommand](RegressionCommand));
    // The two windows share the chosen list and the current result, so the plot may not stay open
    // beside the regression.
    EXPECT_EQ(nullptr, TwoVariableWindow());
    ASSERT_NE(RegressionWindow(), nullptr);
    // Both captions give the sample their own pass read: five observations.
    char caption[256] = {};
    (void)platform::GetWindowText(RegressionWindow(), caption, static_cast<int>(sizeof caption));
    EXPECT_NE(std::string(caption).find("(5 observations)"), std::string::npos) << caption;
    // Closes the window through the survey's handler and not by a message to the window, so the
    // link between the two is tested as well.
    EXPECT_EQ(1, Handlers().survey.closeActiveView(false));
    EXPECT_EQ(nullptr, RegressionWindow());
    Handlers().analysis.commands = before;
    Handlers().survey = savedSurvey;
}

namespace
{

// R's lm of the first column on the others of a text file of values ("NA"
// for a missing one): the coefficients, then R², as R writes them.
std::vector<std::string> RegressionByR(const std::string& data, int columns)
{
    // The answer file lies beside the data file, with ".r" added to its name.
    const std::string out = data + ".r";
    // read.table names the columns V1, V2 and so on. Three columns give "V1 ~ V2 + V3": the first
    // is explained by the others.
    std::string formula = "V1 ~ V2";
    for (int k = 3; k <= columns; k++)
        formula += " + V" + std::to_string(k);
    // The words written are the constant, one coefficient per further column, then R²: four words
    // for three columns, three for two. Seventeen significant digits are enough to read a double
    // back unchanged.
    const std::string call = "Rscript -e 'd <- read.table(\"" + data + "\"); m <- lm(" + formula +
                             ", data = d); cat(sprintf(\"%.17g\", c(coef(m), summary(m)$r.squared)), file = \"" + out + "\")'";
    std::vector<std::string> values;
    // A failed call, for example without Rscript on the machine, gives an empty list, which the
    // callers notice by its size.
    if (std::system(call.c_str()) != 0)
        return values;
    std::FILE* file = std::fopen(out.c_str(), "r");
    char word[64];
    // The width of 63 leaves room for the closing null in the buffer of 64.
    while (file != nullptr && std::fscanf(file, "%63s", word) == 1)
        values.push_back(word);
    if (file != nullptr)
        std::fclose(file);
    return values;
}

} // namespace

// The whole road: the sample survey, command 74 on its numeric questions,
// the equation in the window; the coefficients are those of R's lm over the
// same records written as text, and the two-criteria chart's picture lands
// in the test output.
TEST_F(RegressionWindowTest, TheSampleSurveysRegressionFromCommand74MatchesR)
{
    // Installed before the survey is opened, so that the opening shows no dialog.
    RegressionQuietOpening quiet;
    OpenSampleSurvey();
    ASSERT_TRUE(doc.surveyOpen);
    std::vector<int> numeric;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 4 || doc.Question(q).Type == 5)
            numeric.push_back(q);
    // The indexes used further on count on exactly three numeric questions in the sample.
    ASSERT_EQ(3u, numeric.size());
    // Writes one line per record with the values separated by spaces. A missing answer becomes NA,
    // and lm leaves out a record that has one.
    const auto write = [this](const std::vector<int>& questions, const std::string& path) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        for (int i = 0; file != nullptr && i < doc.observationCount; i++)
            for (std::size_t k = 0; k < questions.size(); k++)
            {
                const double v = GetAnswerValue(doc, questions[k], GetAnswerField(doc, -1, i));
                char value[64];
                std::snprintf(value, sizeof value, "%.17g", v);
                std::fprintf(file, k + 1 < questions.size() ? "%s " : "%s\n", v == RegressionMissing ? "NA" : value);
            }
        if (file != nullptr)
            std::fclose(file);
    };
    const std::map<int, CommandHandler> before = Handlers().analysis.commands;
    const SurveyOperations savedSurvey = Handlers().survey;
    InstallRegressionCommands();
    const auto choose = [this](const std::vector<int>& questions) {
        // The step runs after choose has returned, so it holds its own copy of the question
        // numbers.
        Step(
            [this, questions](HWND dialog) {
                (void)SetComboSelection(dialog, RegVarFirstCombo,
                                        FindComboString(dialog, RegVarFirstCombo, GetQuestionListLabel(doc, questions[0])));
                (void)SelectListItems(dialog, RegVarList, -1, false);
                // Entries are looked up by their label, because a question's number in the sample
                // need not be its place in the list. The selection was cleared just before, so a
                // choice kept from an earlier opening does not mix in.
                for (std::size_t k = 1; k < questions.size(); k++)
                    (void)SelectListItems(dialog, RegVarList,
                                          FindListString(dialog, RegVarList, GetQuestionListLabel(doc, questions[k]), -1), true);
            },
            platform::IDOK);
    };

    // The sample's two numeric questions are exactly linear in each other:
    // the model is refused, as R leaves the second one's coefficient out (NA).
    const std::string all = std::string(SUITE_OUTPUT_DIR) + "/regression_sample_all.txt";
    write(numeric, all);
    const std::vector<std::string> aliased = RegressionByR(all, 3);
    ASSERT_EQ(4u, aliased.size());
    // After the constant and the coefficient of V2, index 2 is the coefficient of V3, which lm
    // cannot estimate.
    EXPECT_EQ("NA", aliased[2]);
    choose(numeric);
    // The refusal shows in three ways: the command returns 0, no window opens and a message names
    // the reason.
    EXPECT_EQ(0, Handlers().analysis.commands[RegressionCommand](RegressionCommand));
    EXPECT_EQ(nullptr, RegressionWindow());
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(std::string::npos, messages.shown.back().find("sont lin\xC3\xA9" "airement d\xC3\xA9pendantes"));

    // The first on the second: the window, its equation and R's coefficients.
    const std::vector<int> pair = {numeric[0], numeric[1]};
    const std::string two = std::string(SUITE_OUTPUT_DIR) + "/regression_sample_two.txt";
    write(pair, two);
    const std::vector<std::string> r = RegressionByR(two, 2);
    ASSERT_EQ(3u, r.size());
    choose(pair);
    ASSERT_EQ(1, Handlers().analysis.commands[RegressionCommand](RegressionCommand));
    HWND window = RegressionWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(pair, RegressionQuestionList());
    // Switches the window to the equation, whose text then stands in the notes of the current
    // result.
    Command(window, RegRegressionRadio);
    ASSERT_NE(CurrentResult(), nullptr);
    const std::string comment = Utf8(CurrentResult()->Notes);
    EXPECT_EQ(0u, comment.find("Equation de la r\xC3\xA9gression :\r\n" + GetQuestionName(doc, numeric[0]) + " = ")) << comment;
    // The equation as printed, from R's coefficients, signed, three decimals after a comma.
    const auto coefficient = [&r](std::size_t k) {
        // Gives a coefficient the form of the equation: 2.1666667 becomes "+2,167". The sign is
        // part of the number, so no separate plus is written between the terms.
        char text[64];
        std::snprintf(text, sizeof text, "%+.3f", std::atof(r[k].c_str()));
        std::string written = text;
        std::replace(written.begin(), written.end(), '.', ',');
        return written;
    };
    // R lists the constant first, the equation has it last: r[1] goes with the variable and r[0]
    // ends the line.
    const std::string printed = GetQuestionName(doc, numeric[0]) + " = " + coefficient(1) + " * " +
                                GetQuestionName(doc, numeric[1]) + " " + coefficient(0) + "\r\n";
    EXPECT_NE(std::string::npos, comment.find(Utf8(printed))) << comment;
    const RegressionModel& m = Regression().model;
    // Index 0 is the constant in both lists. The tolerance grows with the coefficient: 1e-9 up to
    // a size of 1, and 5e-7 for one of 500.
    for (std::size_t k = 0; k < 2; k++)
        EXPECT_NEAR(std::atof(r[k].c_str()), m.variables[k].coefficient, 1e-9 * std::max(1.0, std::fabs(std::atof(r[k].c_str())))) << k;
    EXPECT_NEAR(std::atof(r[2].c_str()), m.R2(), 1e-9);

    auto equation = platform::RenderWindowImage(window);
    ASSERT_NE(equation, nullptr);
    EXPECT_EQ(platform::SavePng(*equation, std::string(SUITE_OUTPUT_DIR) + "/regression_equation.png"), platform::ImageError::None);

    // The two-criteria chart: "Profils", then "x = Moy. / y = Corr.".
    Command(window, RegProfilesRadio);
    Command(window, RegSecondKindRadio);
    // The mask keeps the two bits of the profile displays: the chart's bit must be set and that of
    // the profile cleared.
    EXPECT_EQ(RegressionTwoCriteriaBit, RegressionMap().displayFlags & (RegressionTwoCriteriaBit | RegressionProfileBit));
    EXPECT_NE(0, platform::IsWindowVisible(platform::GetDlgItem(window, RegOptionsButton)));
    auto image = platform::RenderWindowImage(window);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(platform::SavePng(*image, std::string(SUITE_OUTPUT_DIR) + "/regression_two_criteria.png"),
              platform::ImageError::None);
    // The rectangle is set by drawing, so it is read after the window has been rendered.
    EXPECT_GT(RegressionGraphRect().Width(), 0);
    CloseRegressionWindow();
    Handlers().analysis.commands = before;
    Handlers().survey = savedSurvey;
}

TEST_F(RegressionWindowTest, EachDisplayDrawsWhereItSaysAndTheEquationDrawsNothing)
{
    MakeSurvey({"y", "x1", "x2"}, {{3, 5, 4, 8, 9}, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}});
    RegressionQuestionList() = {0, 1, 2};
    ASSERT_EQ(1, RunRegression());
    // No window is needed: the displays draw on any device context, here that of a bitmap.
    auto bitmap = platform::Bitmap::Create(900, 900);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    struct Case
    {
        const char* name;
        int mode;
        int flags;
        bool drawn;
    };
    // The last case keeps the matrix bit on purpose: the mode decides, and in equation mode the
    // flag draws nothing.
    const Case cases[] = {
        {"matrix", RegressionCorrelationsMode, RegressionMatrixBit, true},
        {"diagram", RegressionCorrelationsMode, RegressionDiagramBit, true},
        {"profile", RegressionProfilesMode, RegressionProfileBit, true},
        {"two criteria", RegressionProfilesMode, RegressionTwoCriteriaBit, true},
        {"equation", RegressionEquationMode, RegressionMatrixBit, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RegressionMap().displayMode = c.mode;
        RegressionMap().displayFlags = c.flags;
        const platform::Rect r = DrawRegressionDisplay(*dc, platform::Point{0, 0});
        // The drawing starts one margin away from the origin it is given, even when it turns out
        // empty.
        EXPECT_EQ(RegressionMargin, r.left);
        EXPECT_EQ(RegressionMargin, r.top);
        EXPECT_EQ(c.drawn, r.Width() > 0 && r.Height() > 0);
        // The rectangle returned is also the one remembered for later questions about the drawing.
        EXPECT_EQ(r, RegressionGraphRect());
    }
    // The matrix is as wide as its name column and one column per variable.
    RegressionMap().displayMode = RegressionCorrelationsMode;
    RegressionMap().displayFlags = RegressionMatrixBit;
    const int narrow = DrawRegressionDisplay(*dc, platform::Point{0, 0}).Width();
    RegressionMap().columnWidth += 10;
    // The matrix has three variables, y included, so 10 more for a column makes it 30 wider.
    EXPECT_EQ(narrow + 30, DrawRegressionDisplay(*dc, platform::Point{0, 0}).Width());
}

// The two-criteria chart's settings are the regression table's: its map
// block, its title; the next regression starts from what the last one left.
TEST_F(RegressionWindowTest, TheChartDialogsStoreTheirSettingsInTheRegressionTable)
{
    MakeSurvey({"y", "x1", "x2"}, {{3, 5, 4, 8, 9}, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}});
    RegressionQuestionList() = {0, 1, 2};
    // Set before the run, to show that a new regression keeps the block's values instead of
    // starting from the defaults.
    RegressionMap().pointScale = 25;
    ASSERT_EQ(1, RunRegression());
    ASSERT_NE(RegressionTable(), nullptr);
    // The addresses are compared: the current block is the regression's own and not a copy, so
    // what the dialogs store is what the chart reads.
    ASSERT_EQ(&RegressionMap(), CurrentMapBlock());
    // The width shows 4 x pointScale and stores a quarter of the entry; a negative size reads as 0.
    Step(
        [](HWND dialog) {
            std::string shown;
            (void)GetDlgItemString(dialog, TwoCritWidthEdit, &shown, 16);
            // 4 * 25 = 100.
            EXPECT_EQ("100", shown);
            SetDlgItemString(dialog, TwoCritWidthEdit, "203");
            SetDlgItemString(dialog, TwoCritHeightEdit, "-5");
            SetDlgItemString(dialog, TwoCritMarkerEdit, "7");
        },
        platform::IDOK);
    ASSERT_EQ(1, RunTwoCriteriaDimensionsDialog(RegressionResultKind));
    // 203 / 4 is 50.75, and the fraction is dropped.
    EXPECT_EQ(50, RegressionMap().pointScale);
    EXPECT_EQ(0, RegressionMap().criteriaScale);
    EXPECT_EQ(7, RegressionMap().criteriaMarkerSize);
    // The option word is made again from the boxes.
    RegressionMap().twoCriteriaOptions = TwoCritAlternate;
    // The word starts with the alternate option alone. That box is cleared and two others are set,
    // so an option merely added to the old word would show up in the comparison.
    Step(
        [](HWND dialog) {
            (void)CheckDlgItem(dialog, TwoCritAlternateCheck, 0);
            (void)CheckDlgItem(dialog, TwoCritLinkCheck, 1);
            (void)CheckDlgItem(dialog, TwoCritExtremeRadio, 0);
            (void)CheckDlgItem(dialog, TwoCritFixedLimitsRadio, 1);
            SetDlgItemString(dialog, TwoCritXMinEdit, "1,5");
            SetDlgItemString(dialog, TwoCritTitleEdit, "Titre:Axe x");
        },
        platform::IDOK);
    ASSERT_EQ(1, RunTwoCriteriaOptionsDialog(RegressionResultKind));
    EXPECT_EQ(TwoCritLinkCorrelated | TwoCritFixedLimits, RegressionMap().twoCriteriaOptions);
    // The entry "1,5" uses the decimal comma that SetUp restores.
    EXPECT_EQ(1.5, RegressionDisplaySettings().xMin);
    EXPECT_EQ("Titre:Axe x", RegressionTable()->subtitle);
    // Annuler changes nothing.
    Step([](HWND dialog) { SetDlgItemString(dialog, TwoCritWidthEdit, "400"); }, platform::IDCANCEL);
    // Had the entry been taken, 400 would have been stored as 100.
    EXPECT_EQ(0, RunTwoCriteriaDimensionsDialog(RegressionResultKind));
    EXPECT_EQ(50, RegressionMap().pointScale);
    // Freed, then a new regression: the same sizes and options.
    FreeRegressionWork();
    EXPECT_EQ(RegressionTable(), nullptr);
    // Freeing the work drops the table but not the map block, which is how the settings reach the
    // next regression.
    EXPECT_EQ(50, RegressionMap().pointScale);
    ASSERT_EQ(1, RunRegression());
    EXPECT_EQ(50, CurrentMapBlock()->pointScale);
    EXPECT_EQ(7, CurrentMapBlock()->criteriaMarkerSize);
    EXPECT_EQ(TwoCritLinkCorrelated | TwoCritFixedLimits, CurrentMapBlock()->twoCriteriaOptions);
}

// Both windows' "Légende...": the typed title shows above the drawing and,
// frozen, survives the next refresh; unticked, the built title returns.
TEST_F(RegressionWindowTest, TheLegendTitleShowsAboveTheDrawingAndStaysWhileFrozen)
{
    struct Case
    {
        const char* name;
        // Both windows open through a function of the same form, so one loop can test them with
        // their own control numbers.
        HWND (*open)();
        int legend;
        int titleText;
        int refreshCommand; // a command that rebuilds the texts
        std::vector<int> questions;
    };
    const Case cases[] = {
        {"regression", OpenRegressionWindow, RegLegendButton, RegTitleText, RegCorrelationsRadio, {0, 1, 2}},
        {"correlation", OpenTwoVariableWindow, ScatterLegendButton, ScatterTitleText, ScatterLineCheck, {0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeSurvey({"y", "x1", "x2"}, {{3, 5, 4, 8, 9}, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}});
        RegressionQuestionList() = c.questions;
        HWND window = c.open();
        ASSERT_NE(window, nullptr);
        EXPECT_NE(0, IsDlgItemEnabled(window, c.legend));
        // A copy, since the current result's title changes with the legend.
        const std::string builtTitle = CurrentResult()->Title;
        LegendAnswer seen;
        QueueLegendAnswer(seen, "Titre choisi", "Commentaire choisi", true);
        Command(window, c.legend);
        ASSERT_TRUE(seen.opened);
        // The legend dialog must open on the title the window had built.
        EXPECT_EQ(seen.shownTitle, builtTitle);
        std::string shown;
        (void)GetDlgItemString(window, c.titleText, &shown, 256);
        EXPECT_EQ(shown, "Titre choisi");
        // This command makes the window build its texts again; the frozen title and comment must
        // not be overwritten.
        Command(window, c.refreshCommand);
        (void)GetDlgItemString(window, c.titleText, &shown, 256);
        EXPECT_EQ(shown, "Titre choisi");
        EXPECT_EQ(CurrentResult()->Notes, "Commentaire choisi");
        // The last argument now leaves the legend unfrozen, so the typed "Autre" gives way to the
        // built title.
        QueueLegendAnswer(seen, "Autre", "Autre", false);
        Command(window, c.legend);
        (void)GetDlgItemString(window, c.titleText, &shown, 256);
        EXPECT_EQ(shown, builtTitle);
        (void)platform::SendMessage(window, platform::WM_CLOSE, 0, 0);
    }
}

TEST_F(RegressionWindowTest, TheCorrelationWindowTogglesItsLineAndTakesNewScalesAndVariables)
{
    MakeSurvey({"y", "x", "z"}, {{2, 5, 3, 4, 8}, {1, 2, 3, 4, 5}, {-1, 3, 2, -4, 6}});
    RegressionQuestionList() = {0, 1};
    HWND window = OpenTwoVariableWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_NE(std::string::npos, CurrentResult()->Notes.find("Equation de la droite"));
    // "&Régression" hides the line and its sentences.
    Command(window, ScatterLineCheck);
    // Here the command is sent without touching the box first: the handler turns the setting over
    // and then clears the box to match.
    EXPECT_FALSE(RegressionLineShown());
    EXPECT_EQ(0, IsDlgItemChecked(window, ScatterLineCheck));
    EXPECT_EQ(std::string::npos, CurrentResult()->Notes.find("Equation de la droite"));
    // "&Echelles...": a plot half-size of 120, the same scale on both axes.
    Step(
        [](HWND dialog) {
            SetDlgItemString(dialog, ScatterSizeEdit, "120");
            (void)CheckDlgItem(dialog, ScatterSameScaleCheck, 1);
        },
        platform::IDOK);
    Command(window, ScatterScalesButton);
    ASSERT_NE(CurrentMapBlock(), nullptr);
    // The plot keeps its half-size in pointScale, the same field that holds the width of the
    // two-criteria chart.
    EXPECT_EQ(120, CurrentMapBlock()->pointScale);
    EXPECT_TRUE(RegressionDisplaySettings().sameScale);
    // The criteria again: z has negative values, the plot takes four quadrants.
    Step(
        [](HWND dialog) {
            (void)SetComboSelection(dialog, RegVarFirstCombo, 0);
            (void)SetComboSelection(dialog, RegVarSecondCombo, 2);
        },
        platform::IDOK);
    Command(window, ScatterCriteriaButton);
    // The ordinate comes first in the list: y is 0 and z is 2.
    EXPECT_EQ((std::vector<int>{0, 2}), RegressionQuestionList());
    // z holds -1 and -4; one negative value is enough to need the other quadrants.
    EXPECT_FALSE(TwoVariableData().nonNegative);
    EXPECT_EQ("Corr\xC3\xA9lation y / z", Utf8(CurrentResult()->Title));
    auto image = platform::RenderWindowImage(window);
    ASSERT_NE(image, nullptr);
    // Four quadrants of 120 and a cell: 270 pixels, the frame half a label wider each side.
    EXPECT_GT(RegressionGraphRect().Width(), 2 * 120 + 30);
    (void)platform::SendMessage(window, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, TwoVariableWindow());
    EXPECT_EQ(nullptr, CurrentResult());
}

TEST_F(RegressionWindowTest, AWiderWindowWidensTheDrawingAndMovesTheButtons)
{
    MakeSurvey({"y", "x1", "x2"}, {{3, 5, 4, 8, 9}, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}});
    RegressionQuestionList() = {0, 1, 2};
    HWND window = OpenRegressionWindow();
    ASSERT_NE(window, nullptr);
    HWND view = RegressionView();
    ASSERT_NE(view, nullptr);
    platform::Rect before, button, windowRect;
    (void)platform::GetWindowRect(view, &before);
    (void)platform::GetWindowRect(platform::GetDlgItem(window, RegOrderButton), &button);
    (void)platform::GetWindowRect(window, &windowRect);
    // The size is changed by 100 across and 40 down, two different numbers, so that a mix-up of
    // the directions would show.
    ASSERT_TRUE(platform::MoveWindow(window, windowRect.left, windowRect.top, windowRect.Width() + 100, windowRect.Height() + 40, true));
    (void)platform::SendMessage(window, platform::WM_SIZE, 0, 0);
    platform::Rect after, moved;
    (void)platform::GetWindowRect(view, &after);
    (void)platform::GetWindowRect(platform::GetDlgItem(window, RegOrderButton), &moved);
    // The view takes the whole growth of the window, in both directions.
    EXPECT_EQ(before.Width() + 100, after.Width());
    EXPECT_EQ(before.Height() + 40, after.Height());
    // The button keeps its distance from the right edge and its height from the top: it moves 100
    // across and nothing down.
    EXPECT_EQ(button.left + 100, moved.left);
    EXPECT_EQ(button.top, moved.top);
}

TEST_F(RegressionWindowTest, TheTwoVariablesDialogNeedsBothAxesAndCountsTheSelection)
{
    MakeSurvey({"y", "x", "z"}, {{1, 2}, {2, 1}, {3, 1}});
    RegressionQuestionList().clear();
    std::string count;
    // With nothing chosen before, the first two questions stand as ordinate
    // and abscissa. "@" selects the three questions; no abscissa: an alert,
    // the dialog stays.
    int ordinate = -1, abscissa = -1;
    // Reads the two preset axes first, then changes them: the "@" button would otherwise hide what
    // the dialog had shown on opening.
    Step(
        [&](HWND dialog) {
            ordinate = GetComboSelection(dialog, RegVarFirstCombo);
            abscissa = GetComboSelection(dialog, RegVarSecondCombo);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(RegVarAllButton, 0), 0);
            (void)GetDlgItemString(dialog, RegVarCountText, &count, 64);
            (void)SetComboSelection(dialog, RegVarFirstCombo, 0);
            (void)SetComboSelection(dialog, RegVarSecondCombo, -1);
        },
        platform::IDOK);
    // The dialog is still open with y as ordinate, so the missing abscissa is all this step adds.
    Step([](HWND dialog) { (void)SetComboSelection(dialog, RegVarSecondCombo, 2); }, platform::IDOK);
    ASSERT_EQ(1, RunVariablesDialog(TwoVariablesMode));
    EXPECT_EQ(0, ordinate);
    EXPECT_EQ(1, abscissa);
    // Taken while three questions were selected in the list; the two axes that end up chosen do
    // not enter into this count.
    EXPECT_EQ(Utf8(SelectionCountText(3)), Utf8(count));
    EXPECT_EQ(3, Messages().lastSoundKind);
    EXPECT_EQ((std::vector<int>{0, 2}), RegressionQuestionList());
    // Annuler leaves the choice as it was.
    Step([](HWND dialog) { (void)SetComboSelection(dialog, RegVarSecondCombo, 1); }, platform::IDCANCEL);
    // 0 tells the caller that nothing was chosen, and the list is left untouched.
    EXPECT_EQ(0, RunVariablesDialog(TwoVariablesMode));
    EXPECT_EQ((std::vector<int>{0, 2}), RegressionQuestionList());
}

// The copy commands on the regression window: "Copier" puts the drawing with
// its comment as a picture; "Copier en texte" with the legend carries the
// equation printed under the drawing.
TEST_F(RegressionWindowTest, TheCopiesOfTheWindowCarryItsPictureAndItsEquation)
{
    MakeSurvey({"y", "x1", "x2"}, {{3, 5, 4, 8, 9}, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}});
    // The map of copy functions is program-wide, like the handlers; its copy is taken before the
    // regression adds its entries.
    const auto transfers = ActiveViewTransfers();
    const std::map<int, CommandHandler> before = Handlers().analysis.commands;
    const SurveyOperations savedSurvey = Handlers().survey;
    InstallRegressionCommands();
    Step(
        [](HWND dialog) {
            (void)SetComboSelection(dialog, RegVarFirstCombo, 0);
            (void)SelectListItems(dialog, RegVarList, 1, true);
            (void)SelectListItems(dialog, RegVarList, 2, true);
        },
        platform::IDOK);
    ASSERT_EQ(1, Handlers().analysis.commands[RegressionCommand](RegressionCommand));
    const HWND window = RegressionWindow();
    ASSERT_NE(window, nullptr);
    Command(window, RegRegressionRadio);
    ASSERT_EQ(RegressionMap().displayMode, RegressionEquationMode);
    ASSERT_EQ(ActiveViewTransfers().count(ViewKind::Regression), 1u);
    ASSERT_EQ(ActiveViewTransfers().count(ViewKind::Correlation), 1u);
    // A reference into the shared map, used up before that map is put back at the end.
    const ActiveViewTransfer& transfer = ActiveViewTransfers()[ViewKind::Regression];
    RecordingClipboard clipboard;
    {
        // The recording clipboard takes the place of the real one for this block and must be
        // declared outside it, so that it outlives its installation and can be read afterwards.
        ScopedService<ClipboardSession> installed{&clipboard};
        transfer.copy();
        ASSERT_EQ(clipboard.pictures.size(), 1u);
        // The comment lies under the empty drawing of the equation display.
        EXPECT_GT(clipboard.pictures[0].second, 3 * RegressionMargin);
        EXPECT_EQ(transfer.text(), "???");
        // Asks for the title and the legend: the equation reaches the text through the legend, not
        // through the body passed in.
        CopyChosenElements(TransferTitle | TransferLegend, transfer.text());
    }
    ASSERT_FALSE(clipboard.texts.empty());
    const std::string& text = clipboard.texts.back();
    // R: coef(lm(y ~ x1 + x2)) 1.8, 2.1666667, -0.8333333, signed, three decimals.
    EXPECT_NE(text.find("y = +2,167 * x1 -0,833 * x2 +1,800"), std::string::npos) << text;
    // The copied text has one byte per character, so "gression" starts at index 2, after the R and
    // the accented e. A title that is missing or comes later gives a larger position and fails
    // too.
    EXPECT_LT(text.find("gression multiple de y"), 3u) << "the title first: " << text;
    // The window closes before its handlers and copy functions are taken away.
    CloseRegressionWindow();
    ActiveViewTransfers() = transfers;
    Handlers().analysis.commands = before;
    Handlers().survey = savedSurvey;
}
