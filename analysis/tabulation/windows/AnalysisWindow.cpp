#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/CellListing.h"

#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/characteristics/CharacteristicsCommands.h"
#include "analysis/tabulation/characteristics/CharacteristicsDialogs.h"
#include "analysis/tabulation/windows/ChartTypes.h"
#include "analysis/tabulation/windows/AnotherTable.h"
#include "analysis/tabulation/windows/ResultDialogs.h"
#include "analysis/tabulation/windows/ResultKeys.h"
#include "analysis/tabulation/windows/ResultWindow.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/tabulation/windows/ChartOptionDialogs.h"
#include "analysis/tabulation/windows/MapDialogs.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/CategoryMeansServices.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/summary/SummaryDialogs.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/tables/CalculatedSelectionDialog.h"
#include "analysis/tabulation/tables/TableEditDialogs.h"
#include "analysis/tabulation/tables/TableOptionDialogs.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <utility>
#include <optional>
#include <cmath>

namespace quorin
{

namespace
{

constexpr int AnalysisTableForm = 2;
constexpr int AnalysisChartForm = 1;
constexpr int AnalysisMapForm = 3;
constexpr int AnalysisViewGap = 4;
constexpr int TwoCriteriaChart = 15;
// After new options: the texts made again, the selection kept.
constexpr int TableOptionsRefresh = 11;

// An edited cross table turned around: what the user made of it (merges,
// renames, order), laid out for the reversed pair's table that replaces it.
struct TransposedEdits
{
    int rows = 0, columns = 0;
    std::vector<std::string> rowLabels, columnHeaders;
    std::vector<std::uint32_t> rowFlags, columnFlags;
    std::vector<int> rowOrder, columnOrder, rowRule, columnRule;
    ResultGrid<double> cells;
};

TransposedEdits TurnedAround(const ResultTable& t)
{
    TransposedEdits e;
    e.rows = t.ColumnCount;
    e.columns = t.RowCount;
    e.rowLabels = t.ColumnHeaders;
    e.columnHeaders = t.RowLabels;
    e.rowFlags = t.ColumnFlags;
    e.columnFlags = t.RowFlags;
    e.rowOrder = t.ColumnOrder;
    e.columnOrder = t.RowOrder;
    e.rowRule = t.columnRule;
    e.columnRule = t.rowRule;
    for (int i = 0; i <= t.RowCount && i < ResultSlots; i++)
        for (int j = 0; j <= t.ColumnCount && j < ResultSlots; j++)
            e.cells[j][i] = t.Cells[i][j];
    return e;
}

void ApplyEdits(ResultTable& t, TransposedEdits&& e)
{
    t.RowCount = e.rows;
    t.ColumnCount = e.columns;
    t.RowLabels = std::move(e.rowLabels);
    t.ColumnHeaders = std::move(e.columnHeaders);
    t.RowFlags = std::move(e.rowFlags);
    t.ColumnFlags = std::move(e.columnFlags);
    t.RowOrder = std::move(e.rowOrder);
    t.ColumnOrder = std::move(e.columnOrder);
    t.rowRule = std::move(e.rowRule);
    t.columnRule = std::move(e.columnRule);
    t.Cells = std::move(e.cells);
    t.edited = 1;
}

struct AnalysisWindowState
{
    platform::HWND window = nullptr;
    platform::HWND view = nullptr;
    // What opens once the window has closed: -1 nothing, 1 a flat table, 2 a
    // cross table, 4 and 13 the question list as joined flat tables or as a
    // table of numeric questions, 19 the compound table nextIndex.
    int nextRequest = -1;
    int nextIndex = 0;
    std::vector<int> nextList;
    // The form of the last closed table: kinds 1 and 2 open as charts after a chart.
    int lastForm = AnalysisTableForm;
    int tableIndex = 0;
    // The edits the transposed cross table that opens next takes over.
    std::optional<TransposedEdits> transposed;
    // The transposed table was shown as a map: its map is asked for again.
    bool transposedMap = false;
};

AnalysisWindowState& AnalysisState()
{
    static AnalysisWindowState state;
    return state;
}

// The questions of a table of joined flat tables (kind 4) or of numeric
// questions (kind 13), as their definition record keeps them.
std::vector<int> ResultQuestionList(const ResultTable& t)
{
    const CompoundDefinition* d = t.compoundBlock.get();
    if (d == nullptr)
        return {};
    const std::vector<std::int32_t>& list = d->lists[t.Kind == MultipleJoined ? 0 : 2];
    return {list.begin(), list.end()};
}

// Compound table `index` of the set made current and shown; the multiple
// tables keep the kind their dialog chose.
int OpenCompoundTableAt(int index)
{
    CompoundTables().current = index;
    MultipleTablesState& m = MultipleTables();
    const int chosen = m.kind;
    m.kind = MultipleCompound;
    const int opened = OpenJuxtaposedTable();
    m.kind = chosen;
    return opened;
}

// The question list shown as joined flat tables or as a table of numeric
// questions; the multiple tables keep the kind their dialog chose.
int OpenQuestionListTable(int kind, std::vector<int> questions)
{
    MultipleTablesState& m = MultipleTables();
    const int chosen = m.kind;
    m.kind = kind;
    m.rowVariables = std::move(questions);
    const int opened = kind == MultipleJoined ? OpenJuxtaposedTable() : OpenNumericJuxtaposedTable();
    m.kind = chosen;
    return opened;
}

// Buttons whose dialogs (values, tests, ordering, dimensions, permutation,
// carousel, classes) are not built yet for some kinds: greyed rather than
// offering a command that would do nothing. The tables of means, the flat
// and cross tables enable their own, and "Autre" is enabled where its
// command is installed (UpdateAnalysisButtons).
constexpr int AnalysisPendingButtons[] = {ButtonValues, ButtonOrder,  ButtonTests,   ButtonDimensions,
                                          ButtonRevert, ButtonCoding, ButtonAnother, ButtonCarousel};

// Element 0 of the table's statistics, the chi-square (-1 when it could not be computed).
double AnalysisChiSquare(const ResultTable& t) { return t.Source ? t.Source->stats[0] : t.OwnStatistics[0]; }
// Element 5: -1 when the principal components of crossed means cannot be computed.
double AnalysisComponentsStatus(const ResultTable& t) { return t.Source ? t.Source->stats[5] : t.OwnStatistics[5]; }

bool AnalysisKindHasSourceList(int kind) { return kind == 1 || kind == 2; }

int AnalysisCrossPairIndex(const ResultTable& t)
{
    const auto& pairs = Counts().programmedPairs;
    for (std::size_t i = 0; i < pairs.size(); i++)
        if (pairs[i].first == t.RowQuestion() && pairs[i].second == t.ColumnQuestion())
            return static_cast<int>(i);
    return -1;
}

void AnalysisLayoutView(platform::HWND window)
{
    AnalysisWindowState& s = AnalysisState();
    if (s.view == nullptr)
        return;
    platform::Rect client;
    (void)platform::GetClientRect(window, &client);
    platform::Rect combo;
    GetDlgItemRect(window, ButtonNext, &combo);
    const int top = combo.bottom + AnalysisViewGap;
    (void)platform::MoveWindow(s.view, 0, top, std::max(1, client.Width()), std::max(1, client.Height() - top), true);
}

void AnalysisCreateView(platform::HWND window)
{
    AnalysisWindowState& s = AnalysisState();
    s.view = platform::CreateWindow(TableViewClass, "",
                                    platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER |
                                        platform::WS_HSCROLL | platform::WS_VSCROLL,
                                    0, 0, 10, 10, window, nullptr, nullptr, nullptr);
}

// The table as it stands, its texts and selection kept.
void AnalysisRedraw(platform::HWND window)
{
    AnalysisWindowState& s = AnalysisState();
    if (s.view != nullptr)
    {
        RefreshResultWindow(RefreshKeepTexts);
        (void)platform::UpdateWindow(s.view);
    }
    UpdateAnalysisButtons(window);
}

void AnalysisSetForm(platform::HWND window, int form)
{
    if (ResultTable* t = CurrentResult())
    {
        t->DisplayForm = form;
        if (form == AnalysisChartForm)
            PrepareChartSelection(*t);
    }
    AnalysisRedraw(window);
}

void AnalysisShowChartTypes(platform::HWND window, const ResultTable& t)
{
    ClearCombo(window, ChartTypeCombo);
    int shown = -1;
    const std::vector<ChartTypeItem> items = FillChartTypes(t.Kind, t.DisplayForm);
    for (std::size_t i = 0; i < items.size(); i++)
    {
        AddComboString(window, ChartTypeCombo, FrenchText(items[i].label));
        // Profile position 23 is the chart type.
        if (items[i].code == t.Profile[23])
            shown = static_cast<int>(i);
    }
    (void)SetComboSelection(window, ChartTypeCombo, shown);
}

void AnalysisChartTypeChosen(platform::HWND window)
{
    ResultTable* t = CurrentResult();
    const int chosen = GetComboSelection(window, ChartTypeCombo);
    if (!t || chosen < 0)
        return;
    const std::vector<ChartTypeItem> items = FillChartTypes(t->Kind, t->DisplayForm);
    if (chosen >= static_cast<int>(items.size()))
        return;
    std::string refusal;
    (void)ChooseChartType(*t, items[static_cast<std::size_t>(chosen)].code, &refusal);
    if (!refusal.empty())
    {
        MessageBuffer() = refusal;
        (void)ShowMessage(0, 1);
    }
    AnalysisRedraw(window);
}

// Message 1039 when a deletion or a merge would leave fewer rows (columns)
// than the kind's minimum.
bool AnalysisRefusesReduction(bool rows, int left, ReductionMinimum minimum)
{
    if (left >= (rows ? minimum.rows : minimum.columns))
        return false;
    (void)ShowMessage(1039, 1);
    return true;
}

// Kinds 15 (a table of counts) and 21 (a numeric chart table): no test of
// significance, but a table of at least three rows and columns.
int CheckCountTableAnalysis(const ResultTable& t)
{
    if (t.Kind == 15 && AnalysisChiSquare(t) == -1.0)
    {
        (void)ShowMessage(1022, 1);
        return 0;
    }
    // A row or column without counts is refused without a message.
    for (int i = 1; t.Kind == 15 && i < t.RowCount; i++)
        if (t.Cells[i][t.ColumnCount] == 0.0)
            return 0;
    for (int j = 1; t.Kind == 15 && j < t.ColumnCount; j++)
        if (t.Cells[t.RowCount][j] == 0.0)
            return 0;
    if (std::min(t.ColumnCount, t.RowCount) - 1 < 2)
    {
        (void)ShowMessage(51, 1);
        return 0;
    }
    if (t.Kind == 15)
        return 1;
    MessageBuffer() = LoadScreenString(13552);
    return AskYesNo(0) == 1 ? 1 : 0;
}

// "Afc" of crossed means with two criteria: the two-criteria chart instead.
bool AnalysisOffersTwoCriteriaChart(platform::HWND window, ResultTable& t)
{
    if (t.Kind != 3 || ChosenQuestions().CriteriaCount != 2)
        return false;
    MessageBuffer() = LoadScreenString(13161);
    if (AskYesNo(0) == 1)
    {
        t.ChartType() = TwoCriteriaChart;
        AnalysisSetForm(window, AnalysisChartForm);
    }
    return true;
}

// The correspondence map of a cross table: its options ("Options", the
// tests button) and its dimensions.
MapDialogs* AnalysisMapDialogs(const ResultTable& t)
{
    return t.DisplayForm == AnalysisMapForm && t.Kind != 3 ? Service<MapDialogs>::Find() : nullptr;
}

bool AnalysisMapDialog(ResultTable& t, int id)
{
    MapDialogs* dialogs = AnalysisMapDialogs(t);
    if (dialogs == nullptr)
        return false;
    if (id == ButtonPermute)
        return dialogs->ChooseAxes(t);
    return id == ButtonTests ? dialogs->EditOptions(t) : dialogs->EditDimensions(t);
}

// The chart's options ("Tests") and dimensions in the chart form.
ChartOptionDialogs* AnalysisChartDialogs(const ResultTable& t)
{
    return t.DisplayForm == AnalysisChartForm ? Service<ChartOptionDialogs>::Find() : nullptr;
}

bool AnalysisChartDialog(ResultTable& t, int id)
{
    ChartOptionDialogs* dialogs = AnalysisChartDialogs(t);
    if (dialogs == nullptr)
        return false;
    return id == ButtonTests ? dialogs->EditOptions(t) : dialogs->EditDimensions(t);
}

// The options or dimensions of the map or the chart shown; false in the
// other forms or when the dialog is cancelled.
bool AnalysisPictureDialog(ResultTable& t, int id) { return AnalysisMapDialog(t, id) || AnalysisChartDialog(t, id); }

// The test or value options of a flat or cross table; the table is
// computed again after OK (the tests first drop the result flag 2).
void AnalysisTableOptions(platform::HWND window, ResultTable& t, bool tests)
{
    // The characteristics table keeps its counts: the options change the
    // ranking, the filters and the texts.
    const bool characteristics = t.Kind == 7 && CurrentCharacteristics() != nullptr;
    if (IsSummaryKind(t.Kind) || characteristics)
    {
        const int edited = !characteristics ? EditSummaryOptions(tests)
                           : tests          ? EditCharacteristicsTests(EngineSurvey())
                                            : EditCharacteristicsValues(EngineSurvey());
        if (characteristics && edited == 1)
        {
            if (tests)
                t.StateWord &= ~2u;
            ComputeResultTable();
        }
        if (edited == 1)
        {
            RefreshResultWindow(TableOptionsRefresh);
            (void)platform::UpdateWindow(AnalysisState().view);
            UpdateAnalysisButtons(window);
        }
        return;
    }
    if (!HasTableOptionDialogs(t.Kind) || (tests ? EditTestOptions(t) : EditValueOptions(t)) != 1)
        return;
    if (tests)
        t.StateWord &= ~2u;
    // The analysis is resumed as it is now shown.
    SaveDisplayProfile(t);
    FollowCurrentAnalysisSettings(t.Kind);
    ComputeResultTable();
    RefreshResultWindow(TableOptionsRefresh);
    (void)platform::UpdateWindow(AnalysisState().view);
    UpdateAnalysisButtons(window);
}

// The means of the questions of the two marked rows of a table of numeric
// questions, compared in its comment.
bool CompareSummaryRows(const ResultTable& t)
{
    std::vector<int> questions;
    for (int i = 1; i < t.RowCount && questions.size() < 2; i++)
        if (t.SelectionAxis == SelectionRows && t.SelectionMarks[static_cast<std::size_t>(i)])
            questions.push_back(static_cast<int>(t.Cells[i][0]));
    return questions.size() == 2 && CompareTwoMeans(questions[0], questions[1]) == 1;
}

// Without a selection the elements to delete or regroup are chosen by
// calculation first; false when none was chosen.
bool AnalysisMarkByCalculation(const ResultTable* t, bool deletion)
{
    if (t == nullptr || SelectedElementCount(*t) > 0)
        return true;
    const int mode = CalculatedSelectionModeFor(t->Kind, deletion);
    return mode != 0 && SelectByCalculation(mode) == 1 && CalculatedMarkCount() > 0;
}

// The analyses serve the buttons of their own kinds first.
bool AnalysisKindCommand(platform::HWND window, const ResultTable* t, int id)
{
    // The crossed means (kind 20) share the values and tests of the tables of means.
    const bool served = t && (IsCategoryMeansKind(t->Kind) || (t->Kind == 20 && (id == ButtonValues || id == ButtonTests)));
    CategoryMeansServices* means = served ? Service<CategoryMeansServices>::Find() : nullptr;
    if (!means || !means->WindowCommand(t->Kind, id))
        return false;
    AnalysisRedraw(window);
    return true;
}

void AnalysisCommand(platform::HWND window, int id, unsigned code)
{
    ResultTable* t = CurrentResult();
    if (AnalysisKindCommand(window, t, id))
        return;
    switch (id)
    {
    case ButtonDelete:
        if (AnalysisMarkByCalculation(t, true) && DeleteSelection())
            AnalysisRedraw(window);
        break;
    case ButtonMerge:
        if (AnalysisMarkByCalculation(t, false) && MergeSelection())
            AnalysisRedraw(window);
        break;
    case ButtonCompare:
        if (t && t->Kind == SummaryNumericKind ? CompareSummaryRows(*t) : CompareSelection())
            AnalysisRedraw(window);
        break;
    case ButtonCharacterise:
        MessageBuffer() = LoadScreenString(6701);
        (void)ShowMessage(0, 0);
        break;
    case ButtonTests:
    case ButtonDimensions:
        if (t && AnalysisPictureDialog(*t, id))
            AnalysisRedraw(window);
        else if (t && id == ButtonTests)
            AnalysisTableOptions(window, *t, true);
        else if (t && t->DisplayForm == AnalysisTableForm && EditTableDimensions() == 1)
            AnalysisRedraw(window);
        break;
    case ButtonPermute:
        // On a map the button chooses the axes; elsewhere it exchanges the
        // two marked elements.
        if (t && (AnalysisMapDialog(*t, id) || (t->DisplayForm != AnalysisMapForm && SwapMarkedElements() == 1)))
            AnalysisRedraw(window);
        break;
    case ButtonRename:
        if (RenameMarkedElement() == 1)
            AnalysisRedraw(window);
        break;
    case ButtonOrder:
        if (t && RefusesOrdering(t->Kind))
            (void)ShowMessage(47, 1);
        else if (OrderTableElements() == 1)
        {
            ComputeResultTable();
            RefreshResultWindow(0);
            AnalysisRedraw(window);
        }
        break;
    case ButtonValues:
        if (t)
            AnalysisTableOptions(window, *t, false);
        break;
    case ButtonLegend:
        if (EditResultLegend())
            AnalysisRedraw(window);
        break;
    case ButtonTable: AnalysisSetForm(window, AnalysisTableForm); break;
    case ButtonChart: AnalysisSetForm(window, AnalysisChartForm); break;
    case ButtonFactorial:
        if (t && AnalysisOffersTwoCriteriaChart(window, *t))
            break;
        if (t && CheckFactorialAnalysis(*t))
            AnalysisSetForm(window, AnalysisMapForm);
        break;
    case ButtonNext:
        (void)SelectNextTable((platform::GetKeyState(platform::VK_SHIFT) < 0) ? -1 : 1);
        break;
    case ButtonTranspose: (void)TransposeCrossTable(); break;
    case ButtonAnother: (void)OpenAnotherTable(window); break;
    case ChartTypeCombo:
        if (code == platform::CBN_SELCHANGE)
            AnalysisChartTypeChosen(window);
        break;
    case platform::IDCANCEL: (void)platform::PostMessage(window, platform::WM_CLOSE, 0, 0); break;
    default: break;
    }
}

void AnalysisKey(platform::HWND window, unsigned key)
{
    ResultTable* t = CurrentResult();
    if (key == platform::VK_ESCAPE)
    {
        (void)platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
        return;
    }
    if (key == platform::VK_F4)
    {
        (void)SelectNextTable(platform::GetKeyState(platform::VK_SHIFT) < 0 ? -1 : 1);
        return;
    }
    if (t && key >= platform::VK_F1 && key <= platform::VK_F12)
        if (const int code = ReadFunctionKeyCommand(); code > 0)
            (void)OnResultKey(code, platform::GetKeyState(platform::VK_CONTROL) < 0);
}

void AnalysisClose(platform::HWND window)
{
    AnalysisWindowState& s = AnalysisState();
    const int request = s.nextRequest;
    const int index = s.nextIndex;
    s.nextRequest = -1;
    (void)platform::DestroyWindow(window);
    s.window = nullptr;
    s.view = nullptr;
    PopHelpContext();
    const bool map = std::exchange(s.transposedMap, false);
    if (request == 1 || request == 2)
        (void)OpenAnalysisDialog(index, request);
    // A map needs a table of some size to mean anything.
    if (const ResultTable* t = CurrentResult(); map && request == 2 && s.window != nullptr && t != nullptr &&
                                                t->RowCount >= 4 && t->ColumnCount >= 4)
        (void)platform::PostMessage(s.window, platform::WM_COMMAND, ButtonFactorial, 0);
    else if (request == MultipleJoined || request == MultipleNumeric)
        (void)OpenQuestionListTable(request, std::exchange(s.nextList, {}));
    else if (request == MultipleCompound)
        (void)OpenCompoundTableAt(index);
}

} // namespace

void OpenShownChartOptions(platform::HWND window)
{
    ResultTable* t = CurrentResult();
    if (t != nullptr && AnalysisPictureDialog(*t, ButtonTests))
        AnalysisRedraw(window);
}

platform::HWND AnalysisWindow() { return AnalysisState().window; }

bool IsFlatTableQuestion(int q)
{
    const SurveyDocument& doc = EngineSurvey();
    return !IsTextQuestion(doc, q) && !IsDateQuestion(doc, q) && (IsClosedQuestion(doc, q) || IsNumericQuestion(doc, q));
}

platform::HWND AnalysisView() { return AnalysisState().view; }

int IsFactorialAnalysisMeaningful(const ResultTable& t)
{
    const double chi2 = AnalysisChiSquare(t);
    const int k = std::min(ResultTableDataRows(t), ResultTableDataColumns(t)) - 1;
    switch (t.Kind)
    {
    case 2: case 4: case 5: case 6: case 19:
        if ((t.Kind == 19 && (t.StateWord & 16)) || chi2 == -1.0 || k < 2)
            return 0;
        return (chi2 - k) / std::sqrt(static_cast<double>(k)) >= 3.0 ? 1 : 0;
    case 3: return AnalysisComponentsStatus(t) != -1.0 && ChosenQuestions().CriteriaCount >= 3 ? 1 : 0;
    case 21: return k < 2 ? 0 : 1;
    default: return 0;
    }
}

int CheckFactorialAnalysis(const ResultTable& t)
{
    const int kind = t.Kind;
    if (kind == 2 || kind == 4 || kind == 5 || kind == 6 || (kind == 19 && !(t.StateWord & 16)))
    {
        const double chi2 = AnalysisChiSquare(t);
        const int k = std::min(ResultTableDataRows(t), ResultTableDataColumns(t)) - 1;
        if (chi2 == -1.0)
        {
            (void)ShowMessage(1022, 1);
            return 0;
        }
        if (k < 2)
        {
            (void)ShowMessage(51, 1);
            return 0;
        }
        if ((chi2 - k) / std::sqrt(static_cast<double>(k)) >= 3.0)
            return 1;
        return AskYesNo(54) == 1 ? 1 : 0;
    }
    if (kind == 1)
    {
        (void)ShowMessage(48, 1);
        return 0;
    }
    if (kind == 19)
    {
        MessageBuffer() = LoadScreenString(13216);
        (void)ShowMessage(0, 1);
        return 0;
    }
    if (kind == 3 && AnalysisComponentsStatus(t) == -1.0)
    {
        (void)ShowMessage(1071, 1);
        return 0;
    }
    if (kind == 15 || kind == 21)
        return CheckCountTableAnalysis(t);
    return 1;
}

ReductionMinimum DeletionMinimum(int kind)
{
    switch (kind)
    {
    case 1: return {2, 0};
    case 2: case 3: case 5: case 6: case 7: case 15: case 20: return {2, 1};
    case 4: return {2, 2};
    case 12: case 13: case 14: case 19: return {1, 1};
    default: return {};
    }
}

int DeleteSelection()
{
    ResultTable* t = CurrentResult();
    if (!t)
        return 0;
    const ReductionMinimum minimum = DeletionMinimum(t->Kind);
    const int selected = SelectedElementCount(*t);
    if (minimum.rows == 0 || selected == 0)
        return 0;
    const bool rows = t->SelectionAxis == SelectionRows;
    if (AnalysisRefusesReduction(rows, rows ? ResultTableDataRows(*t) - selected : ResultTableDataColumns(*t) - selected,
                                 minimum))
        return 0;
    t->HasDeletedElements = true;
    if (t->Kind == 7)
    {
        DeleteCharacteristicsSelection();
        return 1;
    }
    // A table of means moves its work grids with its rows and columns.
    if (t->Kind == 20)
        rows ? DeleteMarkedMeansRows(1) : DeleteMarkedMeansColumns(1);
    else if (rows)
        DeleteMarkedRows(*t, 1);
    else
        DeleteMarkedColumns(*t, 1);
    ResetTableSelection(*t);
    ComputeResultTable();
    ResetResultNotes();
    UpdateResultTitles();
    return 1;
}

ReductionMinimum MergeMinimum(int kind)
{
    switch (kind)
    {
    case 1: return {3, 0};
    case 2: case 4: case 5: case 15: case 20: return {2, 2};
    case 3: case 6: return {2, 1};
    case 19: return {1, 1};
    default: return {};
    }
}

bool CanMergeSelection(const ResultTable& t)
{
    // Crossed means, juxtaposed, group and characteristics tables merge
    // through their own tables' code.
    return (t.Kind == 1 || t.Kind == 2 || t.Kind == 15 || t.Kind == 20) && SelectedElementCount(t) >= 2 &&
           (t.Kind != 1 || t.SelectionAxis == SelectionRows);
}

int MergeSelection()
{
    ResultTable* t = CurrentResult();
    if (!t)
        return 0;
    const ReductionMinimum minimum = MergeMinimum(t->Kind);
    const int selected = SelectedElementCount(*t);
    if (minimum.rows == 0 || (selected >= 2 && !CanMergeSelection(*t)))
    {
        (void)ShowMessage(47, 1);
        return 0;
    }
    if (selected < 2)
        return 0;
    const bool rows = t->SelectionAxis == SelectionRows;
    if (AnalysisRefusesReduction(rows, (rows ? t->RowCount : t->ColumnCount) - selected + 1, minimum))
        return 0;
    const std::vector<ResultGrid<double>*> grids = t->Kind == 20 ? CurrentMeansWorkGrids() : std::vector<ResultGrid<double>*>{};
    if (rows)
        MergeMarkedRows(*t, grids);
    else
        MergeMarkedColumns(*t, grids);
    ResetTableSelection(*t);
    ComputeResultTable();
    ResetResultNotes();
    UpdateResultTitles();
    return 1;
}

int SelectNextTable(int direction)
{
    AnalysisWindowState& s = AnalysisState();
    const ResultTable* t = CurrentResult();
    if (!t)
        return 0;
    int request = -1;
    int index = 0;
    if (t->Kind == 1)
    {
        const int count = EngineSurvey().QuestionCount();
        int q = t->RowQuestion() + (direction == 0 ? 1 : direction);
        const int step = direction < 0 ? -1 : 1;
        while (q >= 0 && q < count && !IsFlatTableQuestion(q))
            q += step;
        if (q >= 0 && q < count)
        {
            request = 1;
            index = q;
        }
    }
    else if (t->Kind == MultipleJoined || t->Kind == MultipleNumeric)
    {
        // A battery of scales switches between its two views.
        std::vector<int> list = ResultQuestionList(*t);
        if (!list.empty() && std::all_of(list.begin(), list.end(), [](int q) {
                return IsScaleQuestion(EngineSurvey(), q) != 0;
            }))
        {
            request = t->Kind == MultipleJoined ? MultipleNumeric : MultipleJoined;
            s.nextList = std::move(list);
        }
    }
    else if (t->Kind == MultipleCompound)
    {
        // The compound tables follow one another in the order of their file.
        const CompoundTableSet& set = CompoundTables();
        const int next = set.current + direction;
        if (direction == 0 || (set.current >= 0 && next >= 0 && next < static_cast<int>(set.tables.size())))
        {
            request = MultipleCompound;
            index = next;
        }
    }
    else if (t->Kind == 2)
    {
        const int at = AnalysisCrossPairIndex(*t);
        const int next = at + (direction == 0 ? 1 : direction);
        if (at >= 0 && next >= 0 && next < static_cast<int>(Counts().programmedPairs.size()))
        {
            request = 2;
            index = next;
        }
    }
    if (request < 0)
        return 0;
    if (direction == 0)
    {
        s.nextRequest = -1;
        return 1;
    }
    s.nextRequest = request;
    s.nextIndex = index;
    if (s.window != nullptr)
        (void)platform::PostMessage(s.window, platform::WM_CLOSE, 0, 0);
    return 1;
}

int TransposeCrossTable()
{
    const ResultTable* t = CurrentResult();
    if (!t || t->Kind != 2)
        return 0;
    SurveyDocument& doc = EngineSurvey();
    const int row = t->RowQuestion();
    const int column = t->ColumnQuestion();
    auto& list = doc.questionnaire.crossTables;
    const auto entry = std::find_if(list.begin(), list.end(), [&](const CrossTableRecord& e) {
        return e.Variable1 == row && e.Variable2 == column;
    });
    if (entry == list.end())
        return 0;
    std::swap(entry->Variable1, entry->Variable2);
    doc.modified = true;
    doc.selection.countsValid = false;
    SyncProgrammedPairs(doc);
    AnalysisWindowState& s = AnalysisState();
    // A table the user edited keeps its merges and names, turned around.
    if (t->edited)
        s.transposed = TurnedAround(*t);
    s.transposedMap = t->DisplayForm == AnalysisMapForm;
    s.nextRequest = 2;
    s.nextIndex = ProgramCrossPair(column, row);
    if (s.window != nullptr)
        (void)platform::PostMessage(s.window, platform::WM_CLOSE, 0, 0);
    return 1;
}

int PrepareAnalysisTable(int index, int kind)
{
    if (!AnalysisKindHasSourceList(kind))
        return 0;
    FreeResultTable();
    ResultTable& t = NewResultTable(kind);
    if (kind == 1)
        t.Source = QuestionCounts(index);
    else
    {
        const auto& pairs = Counts().programmedPairs;
        if (index >= 0 && index < static_cast<int>(pairs.size()))
            t.Source = FindCrossRecord(pairs[static_cast<std::size_t>(index)].first,
                                       pairs[static_cast<std::size_t>(index)].second);
    }
    if (t.Source == nullptr)
    {
        FreeResultTable();
        return 0;
    }
    AnalysisState().tableIndex = index;
    if (AnalysisState().lastForm == AnalysisChartForm)
        t.DisplayForm = AnalysisChartForm;
    ResetTableSelection(t);
    BuildResultLayout();
    if (std::optional<TransposedEdits> edits = std::exchange(AnalysisState().transposed, std::nullopt); edits && kind == 2)
    {
        ApplyEdits(t, std::move(*edits));
        ComputeResultTable();
    }
    ResetResultNotes();
    UpdateResultTitles();
    return 1;
}

platform::HWND OpenAnalysisWindowOnResult()
{
    if (CurrentResult() == nullptr)
        return nullptr;
    PushHelpContext(AnalysisWindowTemplate);
    platform::HWND window = CreateModelessDialog(AnalysisWindowTemplate, AnalysisWindowProc, 0, MainWindow());
    if (window == nullptr)
        PopHelpContext();
    return window;
}

namespace
{

// The view on screen goes before a new result replaces the current one; the
// analysis window too, whichever view counts as active.
void CloseViewsBeforeResult()
{
    CloseActiveView();
    CloseAnalysisWindow();
}

} // namespace

platform::HWND OpenAnalysisDialog(int index, int kind)
{
    CloseViewsBeforeResult();
    if (!PrepareAnalysisTable(index, kind))
        return nullptr;
    return OpenAnalysisWindowOnResult();
}

void CloseResultTable()
{
    if (ResultTable* t = CurrentResult())
        AnalysisState().lastForm = t->DisplayForm;
    if (CurrentCharacteristics())
        FreeCharacteristicsBuffers();
    else if (CurrentMeans())
        ReleaseResultTable();
    else
        FreeResultTable();
}

void CloseAnalysisWindow()
{
    AnalysisWindowState& s = AnalysisState();
    if (s.window == nullptr)
        return;
    s.nextRequest = -1;
    AnalysisClose(s.window);
    CloseResultTable();
}

int OpenMeansTable()
{
    CloseViewsBeforeResult();
    if (CreateMeansTable() == 0)
        return 0;
    return OpenAnalysisWindowOnResult() != nullptr ? 1 : 0;
}

int OpenCharacteristicsTable()
{
    CloseViewsBeforeResult();
    if (RunCharacteristicsPass() != 1)
    {
        FreeCharacteristicsBuffers();
        return 0;
    }
    return OpenAnalysisWindowOnResult() != nullptr ? 1 : 0;
}

void RecomputeAnalysisResult()
{
    AnalysisWindowState& s = AnalysisState();
    ResultTable* t = CurrentResult();
    if (s.window == nullptr || t == nullptr)
        return;
    switch (t->Kind)
    {
    case 1: case 2:
    {
        // The counts are made again for the new selection: the table takes
        // its record anew rather than keep the old one.
        const int index = t->Kind == 1 ? t->RowQuestion() : AnalysisCrossPairIndex(*t);
        const int kind = t->Kind;
        const int form = t->DisplayForm;
        if (index < 0 || !PrepareAnalysisTable(index, kind))
        {
            CloseAnalysisWindow();
            return;
        }
        CurrentResult()->DisplayForm = form;
        break;
    }
    case 7: (void)OpenCharacteristicsTable(); return;
    case 4: case 5: case 6: case 19:
    {
        const int form = t->DisplayForm;
        MultipleTables().kind = t->Kind;
        if (!SetUpJuxtaposedTable())
        {
            CloseAnalysisWindow();
            return;
        }
        CurrentResult()->DisplayForm = form;
        break;
    }
    case 3: case 21: case 23:
        if (CategoryMeansServices* means = Service<CategoryMeansServices>::Find(); !means || !means->Rebuild(t->Kind))
        {
            CloseAnalysisWindow();
            return;
        }
        break;
    case 20:
        if (const MeansRecord* m = CurrentMeans())
        {
            QuestionChoice& choice = ChosenQuestions();
            choice.MeansRowQuestion = m->A;
            choice.MeansColumnQuestion = m->B;
            choice.CriteriaList = {m->V};
            choice.CriteriaCount = 1;
            (void)OpenMeansTable();
        }
        return;
    default: break;
    }
    RebuildAnalysisWindow(s.window);
}

void RebuildAnalysisWindow(platform::HWND window)
{
    CellCodesStale() = true;
    std::string heading;
    if (BuildResultHeading(heading))
        (void)platform::SetWindowText(window, heading.c_str());
    FitWindowToMainArea(window);
    AnalysisLayoutView(window);
    (void)platform::ShowWindow(window, platform::SW_SHOW);
    AnalysisRedraw(window);
}

namespace
{

// Button 117 of a flat table: "Classes" for a numeric question, "Barème"
// for a scale, "Recoder" for another closed question once elements were
// deleted; hidden otherwise (its actions stay greyed with the pending ones).
void AnalysisShowCodingButton(platform::HWND window, const ResultTable& t)
{
    const SurveyDocument& doc = EngineSurvey();
    const int q = t.Kind == 1 ? t.RowQuestion() : -1;
    const int type = IsValidQuestionIndex(doc, q) ? doc.Question(q).Type : 0;
    int label = type == 4 ? 13164 : type == 5 ? 13165 : 0;
    if (label == 0 && (type == 1 || type == 2 || type == 3) && t.HasDeletedElements)
        label = 13397;
    if (label != 0)
        SetDlgItemString(window, ButtonCoding, LoadScreenString(label));
    (void)ShowDlgItemIf(window, ButtonCoding, label != 0);
}

} // namespace

void UpdateAnalysisButtons(platform::HWND window)
{
    const ResultTable* t = CurrentResult();
    if (!t)
        return;
    const int kind = t->Kind;
    const int form = t->DisplayForm;
    const bool charts = KindHasCharts(kind);
    (void)ShowDlgItemIf(window, ChartTypeCombo, form != AnalysisTableForm && charts);
    AnalysisShowChartTypes(window, *t);
    (void)EnableDlgItemIf(window, ButtonNext, SelectNextTable(0) == 1);
    (void)EnableDlgItemIf(window, ButtonCharacterise,
                          form == AnalysisTableForm &&
                              (kind == 1 || kind == 2 || kind == 3 || kind == 7 || kind == 20 || kind == 21));
    const bool factorialShown = kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 6 || kind == 21 ||
                                (kind == 15 && t->ColumnCount >= 3);
    (void)ShowDlgItemIf(window, ButtonFactorial, factorialShown);
    // The labels say what the buttons do in this form.
    SetDlgItemString(window, ButtonTests, LoadScreenString(form == AnalysisTableForm ? 497 : 6707));
    SetDlgItemString(window, ButtonPermute, LoadScreenString(form == AnalysisMapForm ? 6708 : 506));
    SetDlgItemString(window, ButtonFactorial, LoadScreenString(kind == 3 ? 13162 : 13163));
    AnalysisShowCodingButton(window, *t);
    (void)EnableDlgItemIf(window, ButtonFactorial, charts && form != AnalysisMapForm);
    (void)EnableDlgItemIf(window, ButtonChart, charts && form != AnalysisChartForm);
    (void)EnableDlgItemIf(window, ButtonTable, charts && form != AnalysisTableForm);
    const int selected = SelectedElementCount(*t);
    (void)EnableDlgItemIf(window, ButtonRename, selected == 1);
    (void)EnableDlgItemIf(window, ButtonPermute, selected == 2 || form == AnalysisMapForm);
    // Without a selection the elements are chosen by calculation.
    const bool calculated = selected == 0 && form == AnalysisTableForm;
    (void)EnableDlgItemIf(window, ButtonDelete,
                          kind != 23 && DeletionMinimum(kind).rows > 0 &&
                              (selected > 0 || (calculated && CalculatedSelectionModeFor(kind, true) != 0)));
    // A table of means merges its selected rows (never its criteria).
    (void)EnableDlgItemIf(window, ButtonMerge,
                          CanMergeSelection(*t) || (kind == 3 && t->SelectionAxis == SelectionRows && selected >= 2) ||
                              (calculated && MergeMinimum(kind).rows > 0 && CalculatedSelectionModeFor(kind, false) != 0));
    // A table of numeric questions compares the means of two marked rows.
    (void)EnableDlgItemIf(window, ButtonCompare,
                          kind != SummaryNumericKind || (t->SelectionAxis == SelectionRows && selected == 2));
    (void)EnableDlgItemIf(window, ButtonTranspose, kind == 2);
    for (int id : AnalysisPendingButtons)
        DisableDlgItem(window, id);
    if (CanOpenAnotherTable(kind))
        EnableDlgItem(window, ButtonAnother);
    if (kind == SummaryNumericKind)
        for (int id : {static_cast<int>(ButtonValues), static_cast<int>(ButtonTests)})
            EnableDlgItem(window, id);
    if (kind == SummaryClosedKind)
        EnableDlgItem(window, ButtonValues);
    if (kind == 7)
        for (int id : {static_cast<int>(ButtonValues), static_cast<int>(ButtonTests)})
            EnableDlgItem(window, id);
    if (kind == 3 || kind == 20 || kind == 21)
        for (int id : {static_cast<int>(ButtonValues), static_cast<int>(ButtonTests)})
            EnableDlgItem(window, id);
    // Flat and cross tables: their values in any form, their tests with the table.
    if (HasTableOptionDialogs(kind))
        EnableDlgItem(window, ButtonValues);
    if (HasTableOptionDialogs(kind) && form == AnalysisTableForm)
        EnableDlgItem(window, ButtonTests);
    if ((OrdersTableElements(kind) || kind == 19) && form == AnalysisTableForm)
        for (int id : {static_cast<int>(ButtonOrder), static_cast<int>(ButtonDimensions)})
            EnableDlgItem(window, id);
    if (RefusesOrdering(kind))
        EnableDlgItem(window, ButtonOrder);
    if (kind == 3)
        EnableDlgItem(window, ButtonOrder);
    // The options of the profile and dispersion charts of a table of means.
    if (kind == 3 && form == AnalysisChartForm)
        EnableDlgItem(window, ButtonDimensions);
    if (AnalysisMapDialogs(*t) != nullptr || AnalysisChartDialogs(*t) != nullptr)
        for (int id : {static_cast<int>(ButtonTests), static_cast<int>(ButtonDimensions)})
            EnableDlgItem(window, id);
    // The values and the comparisons read the table as it is shown; the
    // comparison of two evaluations keeps its elements as they are.
    if (form != AnalysisTableForm || kind == 23)
        for (int id : {static_cast<int>(ButtonValues), static_cast<int>(ButtonCompare)})
            DisableDlgItem(window, id);
    if (kind == 23)
        for (int id : {static_cast<int>(ButtonOrder), static_cast<int>(ButtonMerge), static_cast<int>(ButtonDelete)})
            DisableDlgItem(window, id);
}

platform::INT_PTR AnalysisWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    AnalysisWindowState& s = AnalysisState();
    switch (message)
    {
    case platform::WM_INITDIALOG:
        s.window = dialog;
        s.nextRequest = -1;
        AnalysisCreateView(dialog);
        RebuildAnalysisWindow(dialog);
        return 1;
    case SelectionChangedMessage: RebuildAnalysisWindow(dialog); return 1;
    // New system colours: the table is laid out and drawn again.
    case platform::WM_SYSCOLORCHANGE: (void)platform::SendMessage(dialog, SelectionChangedMessage, 0, 0); return 1;
    case platform::WM_WINDOWPOSCHANGING:
        if (lParam != 0)
            KeepWindowInPlace(reinterpret_cast<platform::WINDOWPOS*>(lParam));
        return 0;
    case platform::WM_SIZE:
        AnalysisLayoutView(dialog);
        if (s.view)
            UpdateTableViewScrollRanges(s.view);
        return 1;
    case platform::WM_KEYDOWN: AnalysisKey(dialog, static_cast<unsigned>(wParam)); return 1;
    case platform::WM_COMMAND: AnalysisCommand(dialog, platform::LOWORD(wParam), platform::HIWORD(wParam)); return 1;
    case platform::WM_CLOSE:
        // The table goes first: a requested next view makes its own.
        CloseResultTable();
        AnalysisClose(dialog);
        return 1;
    default: return 0;
    }
}

} // namespace quorin
