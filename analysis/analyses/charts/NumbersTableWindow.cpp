/*
 * Serves the tables of numbers by placing a handler in front of the installed
 * CategoryMeansServices. The handler answers for NumbersTableKind and passes other kinds to the
 * service it displaced, so both work side by side. The table being shown is the current result,
 * and its questions come from one shared current group, which rebuilding and reopening use again.
 * BuildNumbersTable replaces the result, and OpenNumbersTable adds the closing and opening of the
 * window around it.
 */
#include "analysis/analyses/charts/NumbersTableWindow.h"

#include "analysis/analyses/charts/NumbersTable.h"
#include "analysis/analyses/charts/NumbersValuesDialog.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/means/CategoryMeansServices.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "core/Service.h"

#include <algorithm>

namespace quorin
{

namespace
{

constexpr int ChartForm = 1;

bool ValidContent(int content) { return content >= NumbersMeans && content <= NumbersShareOfColumn; }

// The values again after a change of the statistic, then the texts.
void RecomputeNumbersTable()
{
    // The notes are emptied before the texts are made again, because Comment appends to them and
    // the sentences would otherwise pile up.
    ComputeResultTable();
    ResetResultNotes();
    UpdateResultTitles();
}

class NumbersTableServices : public CategoryMeansServices
{
public:
    void InstallInFront()
    {
        // Installing twice in a row must do nothing: with itself as next, the handler would pass
        // foreign kinds to itself without end.
        if (CategoryMeansServices* installed = Service<CategoryMeansServices>::Find(); installed != this)
        {
            // The displaced service has to be remembered before Install puts this one in its
            // place.
            next = installed;
            Service<CategoryMeansServices>::Install(this);
        }
    }

    void Layout(int kind) override
    {
        if (kind != NumbersTableKind)
            return Next([&](CategoryMeansServices& s) { s.Layout(kind); });
        if (ResultTable* t = CurrentResult())
            FillNumbersTable(*t, CurrentNumbersGroup());
    }
    void Compute(int kind) override
    {
        if (kind != NumbersTableKind)
            return Next([&](CategoryMeansServices& s) { s.Compute(kind); });
        if (ResultTable* t = CurrentResult())
            ComputeNumbersTable(*t, SelectedObservationCount());
    }
    void Title(int kind) override
    {
        if (kind != NumbersTableKind)
            return Next([&](CategoryMeansServices& s) { s.Title(kind); });
        if (ResultTable* t = CurrentResult())
            t->Title = NumbersTableTitle(*t);
    }
    void Comment(int kind) override
    {
        if (kind != NumbersTableKind)
            return Next([&](CategoryMeansServices& s) { s.Comment(kind); });
        // Appends, so that notes already written by other steps are kept.
        if (ResultTable* t = CurrentResult())
            t->Notes += NumbersTableComment(*t);
    }
    std::string CellText(int kind, int row, int column) override
    {
        if (kind == NumbersTableKind)
            return CurrentResult() ? NumbersCellText(*CurrentResult(), row, column) : std::string();
        // Without a next service, a foreign kind gets an empty text.
        return next ? next->CellText(kind, row, column) : std::string();
    }
    bool WindowCommand(int kind, int button) override
    {
        if (kind != NumbersTableKind)
            return next && next->WindowCommand(kind, button);
        ResultTable* t = CurrentResult();
        if (t == nullptr)
            return false;
        if (button == ButtonValues)
        {
            // Leaving the dialog without OK recomputes and saves nothing, yet the button still
            // counts as handled.
            if (OpenNumbersValues(*t))
            {
                RecomputeNumbersTable();
                // Resumed from the history as it is now shown.
                SaveDisplayProfile(*t);
                FollowCurrentAnalysisSettings(NumbersTableKind);
            }
            return true;
        }
        // The chart's own options answer "Tests" in the chart form.
        if (button == ButtonTests && t->DisplayForm != ChartForm)
        {
            NumbersNoTests();
            return true;
        }
        // False tells the caller that the button was not handled here.
        return false;
    }
    int Open(int kind) override
    {
        if (kind != NumbersTableKind)
            return next ? next->Open(kind) : 0;
        return OpenNumbersTable(CurrentNumbersGroup());
    }
    int Rebuild(int kind) override
    {
        if (kind != NumbersTableKind)
            return next ? next->Rebuild(kind) : 0;
        const ResultTable* t = CurrentResult();
        // The settings are copied to locals before the build, which frees the table t points to.
        // Without a table, the defaults are form 2, means, and non-responses left out.
        const int form = t ? t->DisplayForm : 2;
        const int content = t ? t->Profile[14] : NumbersMeans;
        const int asZero = t ? t->Profile[19] : 0;
        // A group without a full row fails before anything is freed, so the old result remains.
        if (!BuildNumbersTable(CurrentNumbersGroup()))
            return 0;
        ResultTable& made = *CurrentResult();
        made.DisplayForm = form;
        made.CellContentMode() = content;
        made.NonResponsesAsZero() = asZero;
        // The build computed its values with the new table's own settings, so values and notes
        // must be made again after the user's choices are put back.
        RecomputeNumbersTable();
        return 1;
    }

private:
    template <class Step>
    void Next(Step step)
    {
        if (next)
            step(*next);
    }

    // The service displaced at installation, or null if there was none; it is not owned.
    CategoryMeansServices* next = nullptr;
};

} // namespace

NumbersGroup& CurrentNumbersGroup()
{
    static NumbersGroup group;
    return group;
}

int BuildNumbersTable(const NumbersGroup& group)
{
    const int columns = std::max(1, group.columns);
    // Tested before any change, so a refused group leaves both the current group and the current
    // result as they were.
    if (static_cast<int>(group.questions.size()) < columns)
        return 0;
    // Rebuild and Open pass the current group itself, which needs no copy.
    if (&group != &CurrentNumbersGroup())
        CurrentNumbersGroup() = group;
    FreeResultTable();
    ResultTable& t = NewResultTable(NumbersTableKind);
    // Group 5 gets tag 2005 and group 0 gets 2000, while a group without a number gets 0. The tag
    // must be set before the titles are made, since NumbersTableTitle tests it.
    t.originTag = group.number >= 0 ? 2000 + group.number : 0;
    // A statistic outside 1 to 7 would compute as zeros, so it falls back to the means before the
    // layout runs.
    if (!ValidContent(t.CellContentMode()))
        t.CellContentMode() = NumbersMeans;
    ResetTableSelection(t);
    BuildResultLayout();
    ResetResultNotes();
    UpdateResultTitles();
    return 1;
}

int OpenNumbersTable(const NumbersGroup& group)
{
    // The view is closed before the build frees the result it shows; it stays closed if the build
    // then returns 0.
    CloseAnalysisWindow();
    if (!BuildNumbersTable(group))
        return 0;
    return OpenAnalysisWindowOnResult() != nullptr ? 1 : 0;
}

void NumbersNoTests()
{
    MessageBuffer() = LoadScreenString(15111);
    (void)ShowMessage(0, 1);
}

void InstallNumbersTables()
{
    // Static because the installed service is kept by pointer and must outlive this call.
    static NumbersTableServices services;
    services.InstallInFront();
}

} // namespace quorin
