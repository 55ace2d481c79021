/*
 * Runs the modal dialog in which the survey's analysis plans are edited, saved and, on request,
 * run. Most handlers write straight into the current plan's record or the elements' plan words as
 * the user acts, then redraw through LoadPlan, ShowItem or ShowCounts; Confirm reads the remaining
 * controls on leaving. The handlers share a PlanDialogState, whose vectors translate list lines
 * into indexes, and the current plan index, which outlives the dialog. InitDialog must make that
 * index valid before any handler looks up the shown plan. EditAnalysisPlans saves the survey after
 * OK or Execute, and runs the plan only after Execute.
 */
#include "analysis/tabulation/plans/PlanDialog.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/multi/MultipleCommands.h"
#include "analysis/tabulation/plans/AnalysisPlans.h"
#include "analysis/tabulation/plans/PlanRun.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/TableOptionDialogs.h"
#include "analysis/tabulation/tables/CrossTableCommand.h"
#include "analysis/tabulation/windows/ChartOptionDialogs.h"
#include "analysis/tabulation/windows/ChartTypes.h"
#include "core/Service.h"

#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

// The UI text of each item kind's name, in the item order.
constexpr int ItemNameTexts[PlanItemKinds] = {10402, 10403, 10401, 10409, 10404, 10405, 10406, 10407, 10408};

// Lives on the stack of EditAnalysisPlans for as long as the dialog is open; the window keeps a
// pointer to it. Each vector must be refilled together with its control, because handlers use a
// selected line directly as an index into it.
struct PlanDialogState
{
    SurveyDocument* doc = nullptr;
    // The item kind on display, which is also its index in the plan's subPlans. ShowItem alone
    // changes it.
    int item = 0;
    // The element index behind each line of the element list.
    std::vector<int> elements;
    // The question behind each line of the question combo.
    std::vector<int> closedQuestions;
    // The chart types behind the lines of the chart type combo.
    std::vector<ChartTypeItem> chartTypes;
};

// Used both to fill the chart type lists and to set up the scratch tables, so a line in the combo
// and its chart code come from the same list.
constexpr int ChartDisplayForm = 1;

// The index is not checked here. The reference points into the plans vector, so it must not be
// kept across a call that adds or deletes a plan.
PlanRecord& Shown(PlanDialogState& s)
{
    return s.doc->questionnaire.plans[static_cast<std::size_t>(CurrentPlanIndex())];
}

// The message arguments are shared by the program, so they are cleared before the single value
// goes into the first place.
std::string Filled(int textId, const std::string& value)
{
    std::string text = LoadScreenString(textId);
    ClearMessageArguments();
    MessageArguments()[0] = value;
    FillPlaceholders(text);
    return text;
}

// The elements an item lists: eligible questions for flat tables, the stored
// analyses of the item's kinds for items 4 to 8, every element otherwise.
std::vector<int> ListedElements(const SurveyDocument& doc, int item)
{
    std::vector<int> listed;
    if (item == PlanRecapTables)
        return listed;
    // The order of the tests matters: the items before the multiple tables pass without reading
    // analyses, since their element numbers index questions, cross tables or groups. Only from
    // item 4 on is e a position in the analyses.
    for (int e = 0; e < PlanElementCount(doc, item); ++e)
        if ((item != PlanFlatTables || IsPlanEligibleQuestion(doc, e)) &&
            (item < PlanMultipleTables ||
             IsItemListedKind(item, doc.questionnaire.analyses[static_cast<std::size_t>(e)].Type)))
            listed.push_back(e);
    return listed;
}

// Rebuilds the item list because the counts are part of its lines: an enabled item with 12
// elements reads "+ name  (12)", a disabled one "- name". Call it after any change to membership,
// to the enabled items or to the passes.
void ShowCounts(HWND dialog, PlanDialogState& s)
{
    const PlanRecord& plan = Shown(s);
    const PlanCounts counts = CountPlanElements(*s.doc, plan);
    // Clearing the list loses its selection, so the line is noted first and put back afterwards;
    // when there was none, the item shown is selected.
    const int caret = GetListSelection(dialog, PlanItemList);
    ClearList(dialog, PlanItemList);
    for (int k = 0; k < PlanItemKinds; ++k)
    {
        const std::string name = LoadScreenString(ItemNameTexts[k]);
        const bool on = plan.subPlans[static_cast<std::size_t>(k)].Dedans != 0;
        AddListString(dialog, PlanItemList,
                      on ? "+ " + name + "  (" + std::to_string(counts.items[static_cast<std::size_t>(k)]) + ")"
                         : "- " + name);
    }
    (void)SetListSelection(dialog, PlanItemList, caret >= 0 ? caret : s.item);
    SetDlgItemString(dialog, PlanElementCountLabel,
                     Filled(10440, std::to_string(counts.items[static_cast<std::size_t>(s.item)])));
    SetDlgItemString(dialog, PlanSummaryLabel, PlanSummaryText(counts.total));
}

// Which element boxes an item shows, and the chart boxes' labels.
struct ItemBoxes
{
    bool table, chart, main, others;
    int mainLabel, othersLabel;
};
// The flags say which of the four boxes are visible. A label of 0 leaves the box's text alone. The
// recap tables and the characteristics fall to the default, with the table box only.
ItemBoxes BoxesOf(int item)
{
    switch (item)
    {
    case PlanFlatTables:
    case PlanMultipleTables:
    case PlanGroupTables: return {true, true, false, false, 0, 0};
    case PlanCrossTables: return {true, true, true, false, 10415, 0};
    case PlanCrossedMeans: return {true, true, true, true, 10417, 10418};
    case PlanMultivariate: return {false, false, true, true, 10419, 10420};
    case PlanStructuredLists: return {false, false, false, false, 0, 0};
    default: return {true, false, false, false, 0, 0};
    }
}

// The items whose "A&jouter..." makes new elements, and those it can here.
bool ItemAdds(int item)
{
    return item == PlanCrossTables || item == PlanMultipleTables || item == PlanCrossedMeans ||
           item == PlanCharacteristics || item == PlanStructuredLists;
}

// The kind's display defaults on a scratch table with the item's chart type.
ResultTable ScratchTable(int kind, int chartType)
{
    // The kind is set before the load because the profile depends on it. The form and chart type
    // come after, so that the item's own choice stands over what the profile holds.
    ResultTable scratch;
    scratch.Kind = kind;
    LoadDisplayProfile(scratch);
    scratch.DisplayForm = ChartDisplayForm;
    scratch.ChartType() = chartType;
    return scratch;
}

// "&Tests...", "&Valeurs...", the chart type and "..." of the item shown.
void ShowChartChoice(HWND dialog, PlanDialogState& s)
{
    const SubPlanRecord& it = Shown(s).subPlans[static_cast<std::size_t>(s.item)];
    const int kind = PlanItemResultKind(s.item);
    // Multiple tables do have a result kind, so they keep the chart type controls, but they show
    // no test or value options.
    const bool options = kind != 0 && s.item != PlanMultipleTables;
    (void)ShowDlgItemIf(dialog, PlanTestsButton, options);
    (void)ShowDlgItemIf(dialog, PlanValuesButton, options);
    (void)EnableDlgItemIf(dialog, PlanTestsButton, HasDefaultOptionDialogs(kind));
    (void)EnableDlgItemIf(dialog, PlanValuesButton, HasDefaultOptionDialogs(kind));
    (void)ShowDlgItemIf(dialog, PlanChartTypeCombo, kind != 0);
    (void)ShowDlgItemIf(dialog, PlanChartOptionsButton, kind != 0);
    // The list is refilled along with the combo, so a stored line number stays an index into it.
    // An item without a result kind gets an empty list.
    s.chartTypes = kind != 0 ? FillChartTypes(kind, ChartDisplayForm) : std::vector<ChartTypeItem>{};
    ClearCombo(dialog, PlanChartTypeCombo);
    for (const ChartTypeItem& type : s.chartTypes)
        AddComboString(dialog, PlanChartTypeCombo, FrenchText(type.label));
    (void)SetComboSelection(dialog, PlanChartTypeCombo,
                            it.fourth >= 0 && it.fourth < static_cast<int>(s.chartTypes.size()) ? it.fourth : -1);
    // A chart type can be chosen only while the item is enabled and its chart is wanted, which is
    // why ElementBox and ShowItem both come back through here.
    const bool charts = it.Dedans != 0 && it.Choix2 != 0;
    (void)EnableDlgItemIf(dialog, PlanChartTypeCombo, charts);
    (void)EnableDlgItemIf(dialog, PlanChartOptionsButton, charts && Service<ChartOptionDialogs>::Find() != nullptr);
    (void)ShowDlgItemIf(dialog, PlanAddElements, ItemAdds(s.item));
    // Only the cross tables' and the multiple tables' dialogs are reached from here so far.
    (void)EnableDlgItemIf(dialog, PlanAddElements,
                          it.Dedans != 0 && (s.item == PlanCrossTables || s.item == PlanMultipleTables));
}

// Makes an item the one on display and redraws everything that depends on it. It is also called
// with the same item to refresh after a switch or an addition, so it must give the same picture
// when repeated.
void ShowItem(HWND dialog, PlanDialogState& s, int item)
{
    s.item = item;
    PlanRecord& plan = Shown(s);
    const SubPlanRecord& it = plan.subPlans[static_cast<std::size_t>(item)];
    const bool on = it.Dedans != 0;
    // Line i of the element list stands for elements[i]; ReadMembership relies on this, so both
    // are filled in the same order.
    s.elements = ListedElements(*s.doc, item);
    ClearList(dialog, PlanElementList);
    // A disabled item shows no line selected even where its elements hold the plan's bit. The list
    // and its two selection buttons are disabled as well, so that empty selection is not read back
    // over the stored membership.
    for (std::size_t i = 0; i < s.elements.size(); ++i)
    {
        AddListString(dialog, PlanElementList, PlanElementLabel(*s.doc, item, s.elements[i]));
        if (on && IsInPlan(*s.doc, plan, item, s.elements[i]))
            (void)SelectListItems(dialog, PlanElementList, static_cast<int>(i), true);
    }
    // The recap tables have no elements, so their list, its buttons and its count are hidden.
    const bool list = item != PlanRecapTables;
    for (int id : {static_cast<int>(PlanElementList), static_cast<int>(PlanSelectNone),
                   static_cast<int>(PlanSelectAll), static_cast<int>(PlanElementCountLabel)})
    {
        (void)ShowDlgItemIf(dialog, id, list);
        (void)EnableDlgItemIf(dialog, id, on);
    }
    const ItemBoxes boxes = BoxesOf(item);
    (void)ShowDlgItemIf(dialog, PlanTableBox, boxes.table);
    (void)ShowDlgItemIf(dialog, PlanChartBox, boxes.chart);
    (void)ShowDlgItemIf(dialog, PlanMainChartBox, boxes.main);
    (void)ShowDlgItemIf(dialog, PlanOtherChartsBox, boxes.others);
    SetDlgItemString(dialog, PlanChartBox, LoadScreenString(13222));
    if (boxes.mainLabel != 0)
        SetDlgItemString(dialog, PlanMainChartBox, LoadScreenString(boxes.mainLabel));
    if (boxes.othersLabel != 0)
        SetDlgItemString(dialog, PlanOtherChartsBox, LoadScreenString(boxes.othersLabel));
    // The two arrays go together by position: Choix1 is the table box, Choix2 the chart, Choix3
    // the main chart and Choix4 the other charts.
    const int checks[] = {it.Choix1, it.Choix2, it.Choix3, it.Choix4};
    const int ids[] = {PlanTableBox, PlanChartBox, PlanMainChartBox, PlanOtherChartsBox};
    for (int i = 0; i < 4; ++i)
    {
        (void)CheckDlgItem(dialog, ids[i], checks[i] ? 1 : 0);
        (void)EnableDlgItemIf(dialog, ids[i], on);
    }
    ShowChartChoice(dialog, s);
    // ShowCounts puts back the line selected before, which may be another item's, so the selection
    // is set to this item afterwards.
    ShowCounts(dialog, s);
    (void)SetListSelection(dialog, PlanItemList, item);
}

// Observations holds 0 for a single stratum, -1 for a pass on each stratum and -2 for a pass on
// each category of a question. Each combo is visible only in the mode that uses it.
void ShowObservations(HWND dialog, PlanDialogState& s)
{
    const PlanRecord& plan = Shown(s);
    (void)CheckDlgItem(dialog, PlanOnStratum, plan.Observations == 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, PlanEachStratum, plan.Observations == -1 ? 1 : 0);
    (void)CheckDlgItem(dialog, PlanEachCategory, plan.Observations == -2 ? 1 : 0);
    (void)ShowDlgItemIf(dialog, PlanStratumCombo, plan.Observations == 0);
    (void)ShowDlgItemIf(dialog, PlanQuestionCombo, plan.Observations == -2);
}

// Makes a plan the current one and refills every control from its record. New, renamed and deleted
// plans all end here, because the plan combo's lines change with them.
void LoadPlan(HWND dialog, PlanDialogState& s, int index)
{
    SurveyDocument& doc = *s.doc;
    CurrentPlanIndex() = index;
    PlanRecord& plan = Shown(s);
    ClearCombo(dialog, PlanCombo);
    for (const PlanRecord& p : doc.questionnaire.plans)
        AddComboString(dialog, PlanCombo, p.NomPlan.Get());
    (void)SetComboSelection(dialog, PlanCombo, index);
    // A stratum number outside the present range goes back to 0. With 3 strata, a plan that holds
    // 4 is set to 0.
    const int strata = static_cast<int>(doc.selection.strata.size());
    if (plan.Strate > strata || plan.Strate < 0)
        plan.Strate = 0;
    ClearCombo(dialog, PlanStratumCombo);
    // The first line is not a stratum, so line n is stratum n and the plan's Strate can be used as
    // the selection without conversion.
    AddComboString(dialog, PlanStratumCombo, LoadScreenString(10436));
    for (int n = 1; n <= strata; ++n)
        AddComboString(dialog, PlanStratumCombo, StratumName(doc, n));
    (void)SetComboSelection(dialog, PlanStratumCombo, plan.Strate);
    ClearCombo(dialog, PlanQuestionCombo);
    // Stays -1, with no line selected, when the plan's question is not among the closed ones.
    int shownQuestion = -1;
    for (std::size_t i = 0; i < s.closedQuestions.size(); ++i)
    {
        AddComboString(dialog, PlanQuestionCombo, GetQuestionListLabel(doc, s.closedQuestions[i]));
        if (s.closedQuestions[i] == plan.Variable)
            shownQuestion = static_cast<int>(i);
    }
    (void)SetComboSelection(dialog, PlanQuestionCombo, shownQuestion);
    // One pass more than there are strata, as PlanPassCount counts them: 3 strata give 4 in the
    // label. The choice is disabled when there are no strata.
    SetDlgItemString(dialog, PlanEachStratum, Filled(10421, std::to_string(strata + 1)));
    (void)EnableDlgItemIf(dialog, PlanEachStratum, strata > 0);
    ShowObservations(dialog, s);
    (void)CheckDlgItem(dialog, PlanTitleBox, (plan.Verbose & 1) ? 1 : 0);
    (void)CheckDlgItem(dialog, PlanSubtitleBox, (plan.Verbose & 2) ? 1 : 0);
    (void)CheckDlgItem(dialog, PlanLegendBox, (plan.Verbose & 16) ? 1 : 0);
    // The dialog opens on the last enabled item: with items 0, 1 and 4 enabled, item 4 is shown.
    // With none enabled, it is item 0.
    int last = 0;
    for (int k = 0; k < PlanItemKinds; ++k)
        if (plan.subPlans[static_cast<std::size_t>(k)].Dedans)
            last = k;
    ClearList(dialog, PlanItemList);
    ShowItem(dialog, s, last);
}

// Brings the document into a state the other functions can rely on: at least one plan asked for, a
// current index in range, and the closed questions gathered before LoadPlan fills its combo from
// them.
void InitDialog(HWND dialog, PlanDialogState& s)
{
    SurveyDocument& doc = *s.doc;
    for (int q = 0; q < doc.QuestionCount(); ++q)
        if (IsClosedQuestion(doc, q))
            s.closedQuestions.push_back(q);
    if (doc.questionnaire.plans.empty())
        CurrentPlanIndex() = NewAnalysisPlan(doc);
    // The index is kept from one opening of the dialog to the next, so it may lie beyond the plans
    // the survey has now.
    if (CurrentPlanIndex() < 0 || CurrentPlanIndex() >= static_cast<int>(doc.questionnaire.plans.size()))
        CurrentPlanIndex() = 0;
    PlanRecord& plan = Shown(s);
    // Passes by category need a closed question; when the stored one does not qualify, the plan
    // goes back to a single stratum.
    if (plan.Observations == -2 && !IsClosedQuestion(doc, plan.Variable))
        plan.Observations = 0;
    LoadPlan(dialog, s, CurrentPlanIndex());
}

// The item's Dedans switched; with Control held every item takes its new state.
void SwitchItem(HWND dialog, PlanDialogState& s)
{
    PlanRecord& plan = Shown(s);
    // The new state comes from the item shown, whatever the others hold. If item 0 is on and item
    // 1 is off, switching item 0 with Control held turns all of them off.
    const int state = plan.subPlans[static_cast<std::size_t>(s.item)].Dedans ? 0 : 1;
    if (IsKeyDown(platform::VK_CONTROL))
        for (SubPlanRecord& it : plan.subPlans)
            it.Dedans = state;
    else
        plan.subPlans[static_cast<std::size_t>(s.item)].Dedans = state;
    ShowItem(dialog, s, s.item);
}

// Writes the plan's bit for every listed line, selected or not, so the plan words match the list
// afterwards. Elements the item does not list are left untouched. Only the counts need redrawing,
// since the list already shows the new selection.
void ReadMembership(HWND dialog, PlanDialogState& s)
{
    const PlanRecord& plan = Shown(s);
    for (std::size_t i = 0; i < s.elements.size(); ++i)
        SetPlanMembership(*s.doc, plan, s.item, s.elements[i],
                          IsListItemSelected(dialog, PlanElementList, static_cast<int>(i)) != 0);
    ShowCounts(dialog, s);
}

void AskNewPlan(HWND dialog, PlanDialogState& s)
{
    SurveyDocument& doc = *s.doc;
    // The limit is tested before a name is asked for, so nobody types one for a plan that cannot
    // be made.
    if (static_cast<int>(doc.questionnaire.plans.size()) >= MaxPlans)
    {
        (void)NewAnalysisPlan(doc); // shows the limit
        return;
    }
    // The name proposed carries the next number: with 2 plans, it is filled with 3.
    std::string name = Filled(13568, std::to_string(doc.questionnaire.plans.size() + 1));
    if (AskString(LoadScreenString(13223), name, true) != 1)
        return;
    const int made = NewAnalysisPlan(doc, name);
    if (made >= 0)
        LoadPlan(dialog, s, made);
}

void RenamePlan(HWND dialog, PlanDialogState& s)
{
    std::string name = Shown(s).NomPlan.Get();
    if (AskString(LoadScreenString(13223), name, true) != 1)
        return;
    // The plan is looked up again after the question instead of holding a reference while that
    // dialog is open. Reloading then updates the name in the combo.
    Shown(s).NomPlan.Set(name.c_str());
    LoadPlan(dialog, s, CurrentPlanIndex());
}

// OK and "&Exécuter": the controls read, then the size checked.
bool Confirm(HWND dialog, PlanDialogState& s)
{
    // The title, subtitle and legend boxes have no handler of their own, so this is where they
    // reach the record. The combos are read again as well, so the record agrees with the screen
    // before the size is counted.
    PlanRecord& plan = Shown(s);
    s.doc->modified = true;
    const int stratum = GetComboSelection(dialog, PlanStratumCombo);
    plan.Strate = stratum > 0 ? stratum : 0;
    // The word is rebuilt from the three boxes alone, so any other bit it held is dropped. Title
    // and legend checked give 1 + 16 = 17.
    plan.Verbose = (IsDlgItemChecked(dialog, PlanTitleBox) ? 1 : 0) | (IsDlgItemChecked(dialog, PlanSubtitleBox) ? 2 : 0) |
                   (IsDlgItemChecked(dialog, PlanLegendBox) ? 16 : 0);
    const int question = GetComboSelection(dialog, PlanQuestionCombo);
    plan.Variable = question >= 0 && question < static_cast<int>(s.closedQuestions.size())
                        ? s.closedQuestions[static_cast<std::size_t>(question)]
                        : -1;
    // Without a question there are no categories to pass over, so the mode is corrected before the
    // count that depends on it.
    if (plan.Observations == -2 && plan.Variable < 0)
        plan.Observations = 0;
    // The total includes the passes: 300 elements with 6 strata and a pass on each make 300 x 7 =
    // 2,100, which is refused. A refusal leaves the dialog open.
    return AcceptPlanSize(CountPlanElements(*s.doc, plan).total);
}

// The mode changes the number of passes and with it the plan's total, so the counts are redrawn
// too.
void SetObservations(HWND dialog, PlanDialogState& s, int observations)
{
    Shown(s).Observations = observations;
    ShowObservations(dialog, s);
    ShowCounts(dialog, s);
}

// Each box is stored as soon as it is clicked. The counts stay as they are, since these boxes do
// not change how many elements there are, but the chart box decides whether the chart type can be
// chosen.
void ElementBox(HWND dialog, PlanDialogState& s, int id)
{
    SubPlanRecord& it = Shown(s).subPlans[static_cast<std::size_t>(s.item)];
    const int on = IsDlgItemChecked(dialog, id) ? 1 : 0;
    switch (id)
    {
    case PlanTableBox: it.Choix1 = on; break;
    case PlanChartBox: it.Choix2 = on; break;
    case PlanMainChartBox: it.Choix3 = on; break;
    default: it.Choix4 = on; break;
    }
    ShowChartChoice(dialog, s);
}

// The chart type goes to the item and to the kind's defaults.
void ChooseItemChartType(HWND dialog, PlanDialogState& s)
{
    const int line = GetComboSelection(dialog, PlanChartTypeCombo);
    if (line < 0 || line >= static_cast<int>(s.chartTypes.size()))
        return;
    SubPlanRecord& it = Shown(s).subPlans[static_cast<std::size_t>(s.item)];
    // The record keeps the line in the list, not the chart code; PlanItemChartCode turns one into
    // the other. The profile saved next belongs to the kind, so it reaches beyond this plan.
    ItemChartType(it) = line;
    SaveDisplayProfile(ScratchTable(PlanItemResultKind(s.item), PlanItemChartCode(s.item, it)));
}

// "...": the chart options of the item's kind, kept as its defaults.
void EditItemChartOptions(PlanDialogState& s)
{
    ChartOptionDialogs* dialogs = Service<ChartOptionDialogs>::Find();
    SubPlanRecord& it = Shown(s).subPlans[static_cast<std::size_t>(s.item)];
    if (dialogs == nullptr)
        return;
    // The options are edited on a scratch table, so the kind's defaults change only if the dialog
    // is accepted.
    ResultTable scratch = ScratchTable(PlanItemResultKind(s.item), PlanItemChartCode(s.item, it));
    if (dialogs->EditOptions(scratch))
        SaveDisplayProfile(scratch);
}

// "&Tests..." and "&Valeurs...": the kind's options, kept as its defaults.
void EditItemTableOptions(PlanDialogState& s, bool tests)
{
    SubPlanRecord& it = Shown(s).subPlans[static_cast<std::size_t>(s.item)];
    ResultTable scratch = ScratchTable(PlanItemResultKind(s.item), PlanItemChartCode(s.item, it));
    // Both dialogs return 1 when accepted; any other result leaves the defaults unchanged.
    if ((tests ? EditTestOptions(scratch) : EditValueOptions(scratch)) == 1)
        SaveDisplayProfile(scratch);
}

// The cross tables programmed join the plan: those beyond the former end.
void AddCrossTables(PlanDialogState& s)
{
    const std::vector<CrossTableRecord>& tables = s.doc->questionnaire.crossTables;
    // The reference follows the survey's own list, so its size after the dialog includes the new
    // tables. With 3 tables before and 5 after, elements 3 and 4 join the plan.
    const std::size_t before = tables.size();
    (void)ProgramCrossTables();
    for (std::size_t e = before; e < tables.size(); ++e)
        SetPlanMembership(*s.doc, Shown(s), s.item, static_cast<int>(e), true);
}

// The multiple table defined joins the plan at the history entry it was
// recorded at: a new entry, the last one it overwrote when the history was
// full, or the entry equal to it already there.
void AddMultipleTable(PlanDialogState& s)
{
    SurveyAnalysisHistory& history = TheAnalysisHistory();
    const int before = history.Current();
    // The position is set to -1 so that a position of 0 or more afterwards shows that an entry was
    // recorded or found. Comparing list sizes would miss an overwritten or an equal entry.
    history.SetCurrent(-1);
    const int added = AddPlannedMultipleTable();
    const int at = history.Current();
    if (added != 1 || at < 0)
    {
        // Nothing was recorded, so the history goes back to the position it had.
        if (at < 0)
            history.SetCurrent(before);
        return;
    }
    // The position is also the element number. The kind is checked so that only an analysis this
    // item lists receives the bit.
    if (IsItemListedKind(s.item, s.doc->questionnaire.analyses[static_cast<std::size_t>(at)].Type))
        SetPlanMembership(*s.doc, Shown(s), s.item, at, true);
}

// "A&jouter...": the cross tables programmed or a multiple table defined;
// those added join the plan.
void AddItemElements(HWND dialog, PlanDialogState& s)
{
    if (s.item == PlanCrossTables)
        AddCrossTables(s);
    else if (s.item == PlanMultipleTables)
        AddMultipleTable(s);
    else
        return;
    // The element list is built again so that the additions appear, selected if they joined the
    // plan.
    ShowItem(dialog, s, s.item);
}

// Sends each control's command to its handler. Lists and combos also notify for events other than
// a choice, so their code is tested; the buttons are acted on directly.
void OnCommand(HWND dialog, PlanDialogState& s, int id, unsigned code)
{
    SurveyDocument& doc = *s.doc;
    switch (id)
    {
    case PlanItemList:
        if (code == platform::LBN_SELCHANGE && GetListSelection(dialog, PlanItemList) >= 0)
            ShowItem(dialog, s, GetListSelection(dialog, PlanItemList));
        else if (code == platform::LBN_DBLCLK)
            SwitchItem(dialog, s);
        break;
    case PlanSwitchItem: SwitchItem(dialog, s); break;
    case PlanElementList:
        if (code == platform::LBN_SELCHANGE)
            ReadMembership(dialog, s);
        break;
    case PlanSelectNone:
    case PlanSelectAll:
        (void)SelectListItems(dialog, PlanElementList, -1, id == PlanSelectAll);
        // Selecting lines from code sends no selection message to the dialog, so the membership
        // has to be read here explicitly.
        ReadMembership(dialog, s);
        break;
    case PlanOnStratum: SetObservations(dialog, s, 0); break;
    case PlanEachStratum: SetObservations(dialog, s, -1); break;
    case PlanEachCategory: SetObservations(dialog, s, -2); break;
    case PlanStratumCombo:
    case PlanQuestionCombo:
        if (code == platform::CBN_SELCHANGE)
        {
            // Both combos are read whichever one changed. The question matters to the counts
            // because its categories set the passes; with no line selected, the stored question is
            // kept.
            const int stratum = GetComboSelection(dialog, PlanStratumCombo);
            Shown(s).Strate = stratum > 0 ? stratum : 0;
            const int question = GetComboSelection(dialog, PlanQuestionCombo);
            if (question >= 0 && question < static_cast<int>(s.closedQuestions.size()))
                Shown(s).Variable = s.closedQuestions[static_cast<std::size_t>(question)];
            ShowCounts(dialog, s);
        }
        break;
    case PlanTableBox:
    case PlanChartBox:
    case PlanMainChartBox:
    case PlanOtherChartsBox: ElementBox(dialog, s, id); break;
    case PlanChartTypeCombo:
        if (code == platform::CBN_SELCHANGE)
            ChooseItemChartType(dialog, s);
        break;
    case PlanChartOptionsButton: EditItemChartOptions(s); break;
    case PlanTestsButton: EditItemTableOptions(s, true); break;
    case PlanValuesButton: EditItemTableOptions(s, false); break;
    case PlanAddElements: AddItemElements(dialog, s); break;
    case PlanCombo:
        if (code == platform::CBN_SELCHANGE && GetComboSelection(dialog, PlanCombo) >= 0)
            LoadPlan(dialog, s, GetComboSelection(dialog, PlanCombo));
        break;
    case PlanNew: AskNewPlan(dialog, s); break;
    case PlanDelete:
        // Nothing is reloaded when the deletion is refused, as for the last remaining plan.
        // Otherwise the plan before is shown: from index 2 it is 1, and from index 0 the plan now
        // first.
        if (DeleteAnalysisPlan(doc, CurrentPlanIndex()))
            LoadPlan(dialog, s, CurrentPlanIndex() > 0 ? CurrentPlanIndex() - 1 : 0);
        break;
    case PlanRename: RenamePlan(dialog, s); break;
    case PlanOk:
    case PlanExecute:
        // The dialog closes with the button's own id, by which EditAnalysisPlans tells OK from
        // Execute.
        if (Confirm(dialog, s))
            platform::EndDialog(dialog, id);
        break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
}

} // namespace

// Returned by reference so that callers can set it. It lasts as long as the program and is not
// tied to a survey, so check it against the plans before using it as an index.
int& CurrentPlanIndex()
{
    static int index = 0;
    return index;
}

// Gives 0 for the items that have no chart type or options here; ShowChartChoice hides those
// controls on that value.
int PlanItemResultKind(int item)
{
    switch (item)
    {
    case PlanFlatTables: return 1;
    case PlanCrossTables: return 2;
    case PlanMultipleTables: return 4;
    case PlanCrossedMeans: return 3;
    default: return 0;
    }
}

int PlanItemChartCode(int item, const SubPlanRecord& it)
{
    const std::vector<ChartTypeItem> types = FillChartTypes(PlanItemResultKind(item), ChartDisplayForm);
    return it.fourth >= 0 && it.fourth < static_cast<int>(types.size()) ? types[static_cast<std::size_t>(it.fourth)].code
                                                                         : -1;
}

// The element must be a valid index into the list its item reads, as ListedElements provides; it
// is not checked here.
std::string PlanElementLabel(const SurveyDocument& doc, int item, int element)
{
    const QuestionnaireDescription& d = doc.questionnaire;
    const auto at = static_cast<std::size_t>(element);
    switch (item)
    {
    case PlanFlatTables: return GetQuestionListLabel(doc, element);
    case PlanCrossTables:
        return GetQuestionListLabel(doc, d.crossTables[at].Variable1) + " x " +
               GetQuestionListLabel(doc, d.crossTables[at].Variable2);
    case PlanGroupTables: return d.groups[at].Nom.Get();
    default:
    {
        // A stored analysis is named by its variables.
        const AnalysisRecord& a = d.analyses[at];
        std::string label;
        // The stored count is also held to the array's size. Two variables crossed with two others
        // read "A, B x C, D".
        for (int i = 0; i < a.NbVariables1 && i < MaxAnalysisVariables; ++i)
            label += (label.empty() ? "" : ", ") + GetQuestionListLabel(doc, a.Variables1[static_cast<std::size_t>(i)]);
        for (int i = 0; i < a.NbVariables2 && i < MaxAnalysisVariables; ++i)
            label += (i == 0 ? " x " : ", ") + GetQuestionListLabel(doc, a.Variables2[static_cast<std::size_t>(i)]);
        return label;
    }
    }
}

platform::INT_PTR PlanDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The state's address arrives only with this message. It is stored before InitDialog,
        // because filling the controls may already send commands back to this procedure.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitDialog(dialog, *reinterpret_cast<PlanDialogState*>(lParam));
        return 1;
    }
    // Messages that come before the initialization find no state and are left to the default
    // handling.
    auto* s = reinterpret_cast<PlanDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    OnCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

// Returns 1 after OK or Execute and 0 for any other ending, which neither saves the survey nor
// runs the plan.
int EditAnalysisPlans()
{
    SurveyDocument& doc = EngineSurvey();
    PlanDialogState state;
    state.doc = &doc;
    const platform::INT_PTR end =
        RunModalDialog(PlanDialogTemplate, PlanDialogProc, reinterpret_cast<platform::LPARAM>(&state));
    if (end != PlanOk && end != PlanExecute)
        return 0;
    // The save comes before the run, and the run goes ahead whatever the save returns; only the
    // status message depends on it.
    if (SaveSurvey(doc) == 1)
        ShowStatusMessage(FrenchText("Enquête enregistrée"));
    if (end == PlanExecute)
    {
        // The families are shared settings of the automatic analysis, so they are set before the
        // run starts.
        AutomaticAnalysis().AnalysisFamilies = FamilySummary | FamilyFlat;
        (void)RunAnalysisPlan(doc, doc.questionnaire.plans[static_cast<std::size_t>(CurrentPlanIndex())]);
    }
    return 1;
}

} // namespace quorin
