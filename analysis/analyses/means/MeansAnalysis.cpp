/*
 * Connects tables of means to the analysis window: it opens them, answers the window's buttons and
 * registers services, charts and commands. A button reaches MeansWindowCommand, which checks the
 * current result and passes tables of means on to CategoryMeansCommand; true means the button is
 * dealt with, false leaves it to the window. The tabulation calls back through MeansServices,
 * which chooses between the two kinds of table. InstallMeansAnalyses has to run first, since it
 * puts the services and the command handlers in place.
 */
#include "analysis/analyses/means/MeansAnalysis.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansChartDialogs.h"
#include "analysis/analyses/means/MeansCharts.h"
#include "analysis/analyses/means/MeansComparison.h"
#include "analysis/analyses/means/MeansComputation.h"
#include "analysis/analyses/means/MeansDialogs.h"
#include "analysis/analyses/means/MeansEditing.h"
#include "analysis/analyses/means/MeansLayout.h"
#include "analysis/analyses/means/MeansMapAxes.h"
#include "analysis/analyses/means/MeansTexts.h"
#include "analysis/analyses/means/MeansTwoCriteria.h"
#include "analysis/analyses/means/TwoEvaluations.h"
#include "analysis/analyses/means/TwoEvaluationsDialog.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/means/CategoryMeansServices.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/means/MeansVariablesDialog.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/Service.h"

namespace quorin
{

namespace
{

constexpr int NotAllowedMessage = 47;
constexpr int CompareSelectionMessage = 56;
constexpr int ReductionMessage = 1039;
constexpr int ChartForm = 1;
constexpr int MeansMapForm = 3;
constexpr int CrossedMeansKind = 20;

// Runs only after the order, values or tests choice reports success. The table is computed before
// its notes are reset and its titles updated.
void Recompute()
{
    ComputeResultTable();
    ResetResultNotes();
    UpdateResultTitles();
}

// One selected row is enough for a comparison, while columns need two. The command counts as
// handled either way, so the window adds nothing after the message.
bool CompareCommand(const ResultTable& t)
{
    const int selected = SelectedElementCount(t);
    if ((t.SelectionAxis == SelectionRows && selected >= 1) || (t.SelectionAxis == SelectionColumns && selected >= 2))
        (void)CompareSelectedMeans();
    else
        (void)ShowMessage(CompareSelectionMessage, 1);
    return true;
}

bool DeleteCommand(const ResultTable& t)
{
    const int selected = SelectedElementCount(t);
    // Nothing selected: the choice by calculation is the window's own.
    if (selected == 0)
        return false;
    const bool rows = t.SelectionAxis == SelectionRows;
    // RowCount takes in the total row, hence the - 1. With RowCount 5 there are 4 categories:
    // deleting 2 leaves 2 and passes, deleting 3 leaves 1 and is refused. Columns have no total,
    // and one of them must remain.
    if ((rows && t.RowCount - 1 - selected < 2) || (!rows && t.ColumnCount - selected < 1))
    {
        (void)ShowMessage(ReductionMessage, 1);
        return true;
    }
    DeleteSelectedMeansRowsOrColumns();
    return true;
}

bool MergeCommand(const ResultTable& t)
{
    if (t.SelectionAxis != SelectionRows)
    {
        (void)ShowMessage(NotAllowedMessage, 1);
        return true;
    }
    const int selected = SelectedElementCount(t);
    // Fewer than two rows give nothing to merge, and the button ends without a message.
    if (selected < 2)
        return true;
    // The merged rows come back as one, hence the + 1. With RowCount 5, merging 3 of the 4
    // categories leaves 2 and passes; merging all 4 would leave 1 and is refused.
    if (t.RowCount - 1 - selected + 1 < 2)
    {
        (void)ShowMessage(ReductionMessage, 1);
        return true;
    }
    (void)GroupSelectedMeansRows();
    return true;
}

// False outside the chart form and for chart types without a dialog here, so that the window can
// act. Once a dialog has run the answer is true, even after Cancel.
bool ChartOptionsCommand(const ResultTable& t)
{
    if (t.DisplayForm != ChartForm)
        return false;
    const int type = MeansChartType(t);
    int accepted = 0;
    if (type == 7 || type == ProfilesChart || type == 13)
        accepted = EditProfileOptions();
    else if (type == CriteriaDispersionChart || type == RowsDispersionChart)
        accepted = EditDispersionOptions();
    else
        return false;
    (void)accepted;
    return true;
}

bool CategoryMeansCommand(ResultTable& t, int button)
{
    switch (button)
    {
    case ButtonCompare: return CompareCommand(t);
    case ButtonOrder:
        if (OrderMeansTable())
            Recompute();
        return true;
    case ButtonValues:
    case ButtonTests:
        // The button picks the dialog, and only an accepted one leads to a new computation.
        if (button == ButtonValues ? EditMeansValueOptions() : EditMeansTestOptions())
            Recompute();
        return true;
    case ButtonDelete: return DeleteCommand(t);
    case ButtonMerge: return MergeCommand(t);
    // Success gives false here, which lets the window go on with its own handling. After a failure
    // the user has already had a message, and true ends the command.
    case ButtonFactorial: return ComputeMeansPca() == 0;
    // On the map, "Axes" chooses its components; elsewhere it swaps two elements.
    case ButtonPermute: return t.DisplayForm == MeansMapForm && ChooseMeansMapAxes(t);
    case ButtonDimensions: return ChartOptionsCommand(t);
    default: return false;
    }
}

// Holds no state: each call chooses by kind, and whatever is not CategoryMeansKind is taken as two
// evaluations.
class MeansServices : public CategoryMeansServices
{
public:
    void Layout(int kind) override
    {
        if (kind == CategoryMeansKind)
            (void)SetUpMeansTable();
        else
            ComputeTwoEvaluations();
    }
    // The values of two evaluations are computed once, when the table is built.
    void Compute(int kind) override
    {
        if (kind == CategoryMeansKind)
            ComputeCategoryMeans();
    }
    void Title(int kind) override { kind == CategoryMeansKind ? BuildMeansTitle() : BuildTwoEvaluationsTitle(); }
    void Comment(int kind) override { kind == CategoryMeansKind ? BuildMeansComment() : BuildTwoEvaluationsComment(); }
    std::string CellText(int kind, int row, int column) override
    {
        return kind == CategoryMeansKind ? FormatMeansCell(row, column) : FormatTwoEvaluationsCell(row, column);
    }
    bool WindowCommand(int kind, int button) override { return MeansWindowCommand(kind, button); }
    int Open(int kind) override { return kind == CategoryMeansKind ? OpenMeansAnalysis() : OpenTwoEvaluationsWindow(); }
    int Rebuild(int kind) override
    {
        if (kind != CategoryMeansKind)
            return CreateTwoEvaluationsTable();
        // The table's own questions, whatever another dialog chose since.
        if (const CategoryMeansRecord* m = CurrentCategoryMeans())
        {
            // Row question, criteria and count are written together, so that the count always
            // matches the list the rebuild reads.
            QuestionChoice& chosen = ChosenQuestions();
            chosen.MeansRowQuestion = m->counts.rowQuestion;
            chosen.CriteriaList = m->criteria;
            chosen.CriteriaCount = static_cast<int>(m->criteria.size());
        }
        return BuildCategoryMeansTable();
    }
};

int MeansTableCommandRun()
{
    // Any answer but 3 ends the command before OpenMeansAnalysis closes the window on show.
    if (ChooseMeansVariables(0) != 3)
        return 0;
    return OpenMeansAnalysis();
}

} // namespace

int OpenMeansAnalysis()
{
    // Closing comes before building, so a failed build returns 0 with the former window already
    // gone.
    CloseAnalysisWindow();
    if (BuildCategoryMeansTable() != 1)
        return 0;
    return OpenAnalysisWindowOnResult() != nullptr ? 1 : 0;
}

bool MeansWindowCommand(int kind, int button)
{
    ResultTable* t = CurrentResult();
    // The handlers below work on the current result, so a button meant for another kind of table
    // must not reach them.
    if (!t || t->Kind != kind)
        return false;
    // The two-criteria chart's options and dimensions are the chart dialogs'.
    if (t->DisplayForm == ChartForm && MeansChartType(*t) == TwoCriteriaChart &&
        (button == ButtonTests || button == ButtonDimensions))
        return false;
    if (kind == CategoryMeansKind)
        return CurrentCategoryMeans() && CategoryMeansCommand(*t, button);
    // The crossed means of two variables share the values and tests dialogs.
    if (kind == CrossedMeansKind && (button == ButtonValues || button == ButtonTests))
    {
        if (button == ButtonValues ? EditMeansValueOptions() : EditMeansTestOptions())
            Recompute();
        return true;
    }
    if (kind != TwoEvaluationsKind)
        return false;
    switch (button)
    {
    // These three are refused with a message, while values and tests are taken as handled and do
    // nothing.
    case ButtonCompare:
    case ButtonOrder:
    case ButtonMerge: (void)ShowMessage(NotAllowedMessage, 1); return true;
    case ButtonValues:
    case ButtonTests: return true;
    default: return false;
    }
}

void InstallMeansAnalyses()
{
    // Static, because only the address is handed over and the object must outlive the calls made
    // through it.
    static MeansServices services;
    Service<CategoryMeansServices>::Install(&services);
    // Tables of means draw their own charts; the others go to the charts
    // installed before.
    static MeansResultCharts charts;
    charts.InstallInFront();
    static TwoCriteriaChartDialogs chartDialogs;
    chartDialogs.InstallInFront();
    std::map<int, CommandHandler>& analysis = Handlers().analysis.commands;
    analysis[MeansTableCommand] = [](int) { return MeansTableCommandRun(); };
    // A choice that does not end in 1 returns 0 and opens no window.
    analysis[TwoEvaluationsCommand] = [](int) { return ChooseTwoEvaluations() == 1 ? OpenTwoEvaluationsWindow() : 0; };
}

} // namespace quorin
