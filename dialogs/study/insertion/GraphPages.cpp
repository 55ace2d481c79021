/*
 * Drives two wizard steps that turn chosen questions into a relations graph on a sheet.
 * GraphStylePage reads the questions and the aim, then either finishes at once or places the cards
 * provisionally and moves on. SheetTestPage computes the tests between those cards, shows counts
 * against thresholds that it edits directly in the study's statistics, and on Finish thins the
 * relations and lays out the rest. The list of placed cards links the two: Back, cancelling or an
 * interrupted computation removes them, and Finish releases them.
 */
#include "dialogs/study/insertion/GraphPages.h"

#include "dialogs/study/sheets/SheetTestDialog.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "dialogs/objects/ObjectPropertySheet.h"
#include "dialogs/study/computation/StatisticRulesDialog.h"
#include "dialogs/study/sheets/RelationThresholdTexts.h"
#include "dialogs/study/sheets/SheetArrangeDialogs.h"
#include "objects/Object.h"
#include "platform/controls/Static.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetEllipse.h"
#include "sheets/SheetView.h"
#include "sheets/making/SheetStyles.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "shell/options/SetupProperties.h"
#include "shell/view/sheetcmds/ViewSheetDialogs.h"
#include "stats/Statistics.h"
#include "study/Study.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "survey/controls/SurveyControls.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

// The variables that a relations graph tests: closed, multiple, ordered, scale, numeric.
constexpr unsigned GraphStyleTypes = TypeClosed | TypeMultiple | TypeOrdered | TypeScale | TypeNumeric;

enum GraphStyleControl
{
    GraphStyleCombo = 3,
    GraphStyleLabel = 11,
    GraphCommentary = 12,
    GraphFormatButton = 6,
    GraphNameLabel = 10,
    GraphNameEdit = 4,
    GraphArrangeButton = 7,
    GraphPageButton = 8,
    GraphFirstAim = 20, // 20 to 23 in the order of GraphAim
    GraphLastAim = 23,
    GraphExplainedCombo = 24,
};

enum GraphTestControl
{
    GraphTestThresholdsMode = 3,
    GraphTestCountMode = 4,
    GraphTestStricter = 5,
    GraphTestLooser = 6,
    GraphTestStrict = 40,
    GraphTestStrictOptions = 41,
    GraphTestRules = 42,
};

// The options sheet's "Calculs stricts" page.
constexpr int GraphTestStrictPage = 33152;

// One row per test: 10, 20, 30 the switch, then the average, the threshold
// combo, the symbol, the count, the number edit and its "sur N".
struct GraphTestRow
{
    int check;
    int mean;
    int combo;
    int symbol;
    int count;
    int number;
    int numberOf;
};

constexpr GraphTestRow GraphTestRowOf(int test)
{
    // Test 1 gives base 20, hence controls 20 to 26. The style page uses some of the same numbers,
    // but in another dialog template, so they do not clash.
    const int base = 10 * (test + 1);
    return {base, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6};
}

constexpr const char* GraphNoExplainedVariable = "Sélectionner une variable.";
constexpr const char* GraphIndependentQuestion =
    "Compte tenu des seuils fixés, certaines variables ne sont pas impliquées dans le graphe. Mettre toutefois ces "
    "variables sous le graphe ?";

String GraphTestSur(int n) { return InterfaceText("sur") + " " + IntegerText(n); }

} // namespace

GraphAim& GraphStylePage::RememberedAim()
{
    // A function static, so the last aim lasts for the whole run of the program and is shared by
    // every instance of the page.
    static GraphAim aim = GraphAim::Hypotheses;
    return aim;
}

String& GraphStylePage::RememberedExplained()
{
    static String name;
    return name;
}

String& GraphStylePage::RememberedStyle(int kind) { return ViewStyleChoice::Remembered(kind); }

GraphStylePage::GraphStylePage(Sheet& sheet, const Setup& setup, bool inWizard, bool first)
    : SheetStylePage("IDD_STUDY_VIEWGRAPH", sheet, setup, GraphStyleTypes), inWizard(inWizard), first(first),
      styleChoice(GraphStyleCombo, GraphCommentary)
{
    MapCommandRange(GraphFirstAim, GraphLastAim, [this](platform::UINT) { OnAim(); });
    MapCommand(GraphArrangeButton, [this] { OnArrange(); });
    MapCommand(GraphPageButton, [this] { OnPage(); });
    MapCommand(GraphFormatButton, [this] { OnFormat(); });
    MapControl(GraphStyleCombo, platform::CBN_SELCHANGE, [this] { OnStyleChosen(); });
}

bool GraphStylePage::OnInitDialog()
{
    SheetStylePage::OnInitDialog();
    SetItemFont(GraphCommentary, commentaryFont);
    // The radio id is the first id plus the aim's value, and OnAim subtracts it again. Both rely
    // on the enum starting at 0 and following the order of the buttons.
    CheckRadio(GraphFirstAim, GraphLastAim, GraphFirstAim + static_cast<int>(RememberedAim()));
    if (const Survey* survey = sheet.GetSurvey())
    {
        const platform::HWND combo = GetItem(GraphExplainedCombo).GetHandle();
        FillComboBox(*survey, combo, GraphStyleTypes);
        SelectQuestionInComboBox(*survey, combo, GraphStyleTypes, survey->FindQuestion(RememberedExplained()));
    }
    return true;
}

bool GraphStylePage::OnSetActive()
{
    SheetStylePage::OnSetActive();
    for (int id : {GraphNameLabel, GraphNameEdit, GraphStyleLabel, GraphStyleCombo, GraphCommentary})
        ShowItem(id, inWizard);
    // Outside the wizard the name and style controls are hidden, so there is nothing to refresh in
    // them.
    if (inWizard)
        RefreshStyleHalf();
    OnAim();
    return true;
}

// Runs on each click of an aim and each time the page becomes active, so the wizard buttons always
// match the aim. Hypotheses needs no tests and offers Finish; the other aims offer Next, which
// leads to the test page.
void GraphStylePage::OnAim()
{
    const int checked = GetCheckedButton(GraphFirstAim, GraphLastAim);
    // With no button checked the remembered aim stays as it is. Button 22, for example, gives aim
    // 2.
    if (checked >= GraphFirstAim)
        RememberedAim() = static_cast<GraphAim>(checked - GraphFirstAim);
    EnableItem(GraphExplainedCombo, RememberedAim() == GraphAim::Explain);
    platform::DWORD buttons = RememberedAim() == GraphAim::Hypotheses ? platform::PSWIZB_FINISH : platform::PSWIZB_NEXT;
    if (!first)
        buttons |= platform::PSWIZB_BACK;
    if (platform::PropertySheetBase* wizard = GetSheet())
        wizard->SetWizardButtons(buttons);
}

// Gathers the questions for Next and Finish alike. False means that the Explain aim has no target
// variable; the error has then been shown and the callers keep the page open.
bool GraphStylePage::ReadQuestions(std::vector<Question*>& chosen)
{
    chosen = GetSelectedQuestions();
    const Survey* survey = sheet.GetSurvey();
    Question* target =
        survey ? GetSelectedQuestion(*survey, GetItem(GraphExplainedCombo).GetHandle(), GraphStyleTypes) : nullptr;
    // The target is remembered whatever the aim, so it is offered again when the page is next
    // opened.
    if (target)
        RememberedExplained() = target->GetName();
    if (RememberedAim() != GraphAim::Explain)
        return true;
    if (!target)
    {
        ShowError(Literal(GraphNoExplainedVariable));
        return false;
    }
    // The target is moved to the end, or added there if it was not in the selection, so it appears
    // exactly once. PlaceCards relies on this when it looks for the explained card from the end:
    // A, B, C with target A becomes B, C, A.
    chosen.erase(std::remove(chosen.begin(), chosen.end(), target), chosen.end());
    chosen.push_back(target);
    return true;
}

int GraphStylePage::ObjectsBottom() const
{
    // An empty sheet gives 0, so the cards start at the top without asking for the rectangle of no
    // objects.
    if (sheet.CountObjects(0, false, false) == 0)
        return 0;
    return sheet.GetObjectsRect(0, false, false).bottom;
}

void GraphStylePage::PlaceCards(const std::vector<Question*>& chosen)
{
    // Cards from an earlier pass go first. Otherwise they would stay beside the new ones, and the
    // bottom measured next would include them and push the new cards down.
    RemovePlacedCards();
    top = ObjectsBottom();
    if (chosen.empty())
        return;
    (void)sheet.AddObjects(chosen, false);
    // The cards are read back from the sheet, since only their pointers allow them to be removed
    // later if the wizard is abandoned.
    ObjectList added;
    sheet.CollectObjectsInOrder(0, true, false, added);
    placed.assign(added.begin(), added.end());
    ArrangeOnEllipse(sheet, -1, top, true);
    explained = nullptr;
    // Searching backwards for a variable card finds the target that ReadQuestions put last. For
    // the other aims the explained card stays null.
    if (RememberedAim() == GraphAim::Explain)
        for (auto it = placed.rbegin(); it != placed.rend() && !explained; ++it)
            if ((*it)->GetKind() == KindVariableCard)
                explained = *it;
}

void GraphStylePage::RemovePlacedCards()
{
    for (Object* card : placed)
    {
        // The pointers are compared as addresses and never followed, because a card in the list
        // may already have been destroyed.
        const auto& objects = sheet.GetObjects();
        // Only those still on the sheet: a card may have gone with the graph's clean-up.
        if (std::any_of(objects.begin(), objects.end(), [card](const auto& object) { return object.get() == card; }))
            sheet.RemoveObject(card);
    }
    placed.clear();
    explained = nullptr;
}

// Forgets the cards without touching the sheet, so a later RemovePlacedCards has nothing to take
// away.
void GraphStylePage::KeepPlacedCards()
{
    placed.clear();
    explained = nullptr;
}

int GraphStylePage::OnWizardNext()
{
    std::vector<Question*> chosen;
    // Returning -1 keeps the wizard on this page, and 0 lets it go on to the next one.
    if (!ReadQuestions(chosen))
        return -1;
    if (inWizard)
        (void)SheetStylePage::OnWizardFinish();
    PlaceCards(chosen);
    return 0;
}

// The direct way out, without tests: the cards are laid out below what the sheet already holds and
// are not entered in the placed list, since no later page could need to undo them.
bool GraphStylePage::OnWizardFinish()
{
    std::vector<Question*> chosen;
    if (!ReadQuestions(chosen))
        return false;
    if (inWizard)
        (void)SheetStylePage::OnWizardFinish();
    top = ObjectsBottom();
    if (chosen.empty())
        return true;
    (void)sheet.AddObjects(chosen, false);
    sheet.OrganiseObjects(top, nullptr, true);
    if (sheet.view)
        sheet.view->BringIntoView(sheet.GetObjectsRect(KindVariableCard, true, false));
    return true;
}

void GraphStylePage::OnArrange()
{
    SheetArrangeDialog dialog(sheet, nullptr, false);
    (void)dialog.DoModal(Window::GetHandle());
    platform::SetFocus(GetItem(5).GetHandle());
}

void GraphStylePage::RefreshStyleHalf() { styleChoice.Refresh(*this, sheet); }

void GraphStylePage::OnStyleChosen() { (void)styleChoice.Choose(*this, sheet); }

void GraphStylePage::OnFormat()
{
    (void)ShowVariableStyleProperties(sheet);
    platform::SetFocus(GetItem(5).GetHandle());
}

void GraphStylePage::OnPage()
{
    if (ViewSheetDialogs* dialogs = Service<ViewSheetDialogs>::Find())
        (void)dialogs->RunSheetProperties(sheet, 1);
    platform::SetFocus(GetItem(5).GetHandle());
}

// The relation study dialog's three test switches: one memory for both.
bool* SheetTestPage::RememberedSwitches() { return SheetTestDialog::Remembered(); }

bool& SheetTestPage::RememberedCountMode()
{
    static bool count = false;
    return count;
}

// The statistics pointer leads into the study itself, so edits to thresholds and the strict flag
// take effect there at once. It is null when the sheet has no study, which is why the methods test
// it before use.
SheetTestPage::SheetTestPage(Sheet& sheet, GraphStylePage& style, Setup* setup)
    : PropPage("IDD_STUDY_VIEWTEST"), sheet(sheet), style(style), setup(setup),
      statistics(sheet.GetStudy() ? &sheet.GetStudy()->statistics : nullptr)
{
    MapCommand(GraphTestThresholdsMode, [this] { ShowRows(); });
    MapCommand(GraphTestCountMode, [this] { ShowRows(); });
    MapCommand(GraphTestStricter, [this] { OnStep(-1); });
    MapCommand(GraphTestLooser, [this] { OnStep(1); });
    MapCommand(GraphTestStrict, [this] { OnStrict(); });
    MapCommand(GraphTestStrictOptions, [this] { OnStrictOptions(); });
    MapCommand(GraphTestRules, [this] { OnRules(); });
    for (int test = 0; test < 3; ++test)
    {
        const GraphTestRow row = GraphTestRowOf(test);
        MapCommand(row.check, [this] { ShowRows(); });
        // A choice in the list and typing in the edit part need separate handling, because the
        // selection message arrives before the edit part shows the new text.
        MapControl(row.combo, platform::CBN_SELCHANGE, [this, test] { ReadThreshold(test, true); });
        MapControl(row.combo, platform::CBN_EDITCHANGE, [this, test] { ReadThreshold(test, false); });
    }
}

bool SheetTestPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    CheckRadio(GraphTestThresholdsMode, GraphTestCountMode,
               RememberedCountMode() ? GraphTestCountMode : GraphTestThresholdsMode);
    for (int test = 0; test < 3; ++test)
        CheckItem(GraphTestRowOf(test).check, RememberedSwitches()[test]);
    FillThresholds();
    EnableItem(GraphTestStrictOptions, setup != nullptr);
    return true;
}

bool SheetTestPage::OnSetActive()
{
    if (platform::PropertySheetBase* wizard = GetSheet())
        wizard->SetWizardButtons(platform::PSWIZB_BACK | platform::PSWIZB_FINISH);
    // The rules are read from the sheet only when cards have been placed, and again at each visit,
    // so OnRules opens on the rules of the current cards.
    if (!style.GetPlacedCards().empty())
        sheet.GetVariableRules(rules);
    CheckItem(GraphTestStrict, statistics && statistics->strict != 0);
    ComputeOrAbandon();
    return true;
}

// The one way to recompute: used on entering the page and after a change of the strict flag, the
// options or the rules. Pressing Cancel may bring OnReset, whose own removal then finds an empty
// list.
void SheetTestPage::ComputeOrAbandon()
{
    if (Compute())
        return;
    // Interrupted: the wizard ends as cancelled, without the cards placed for it.
    style.RemovePlacedCards();
    if (platform::PropertySheetBase* wizard = GetSheet())
        wizard->PressButton(platform::IDCANCEL);
}

bool SheetTestPage::Compute()
{
    // Cleared first so that, after a failed run, ShowCounts and OnWizardFinish do not work from
    // results that are no longer valid.
    computed = false;
    // No card placed, nothing to compute: every row stays disabled.
    const bool any = !style.GetPlacedCards().empty();
    if (any && (!statistics || !sheet.ComputeRelationTests(style.GetExplainedCard(), true)))
        return false;
    computed = any && statistics != nullptr;
    for (int test = 0; test < 3; ++test)
    {
        const GraphTestRow row = GraphTestRowOf(test);
        const Sheet::RelationSummary summary =
            computed ? sheet.SummariseTests(RelationKindOfTest(test), statistics->thresholds[test],
                                            style.GetExplainedCard(), true)
                     : Sheet::RelationSummary();
        // Kept for TypedCount, which falls back on it when the number typed cannot be used.
        tested[test] = summary.tested;
        SetItemText(row.mean, Literal(IsCorrelationTest(test) ? "(r moyen = " : "(p moyen = ") +
                                  RelationThresholdText(test, summary.mean) + ")");
        SetItemText(row.number, IntegerText(summary.tested));
        SetItemText(row.numberOf, GraphTestSur(summary.tested));
        ShowCounts(test);
        for (int id : {row.check, row.mean, row.combo, row.symbol, row.count, row.number, row.numberOf})
            EnableItem(id, summary.tested > 0);
    }
    // Enabling and visibility are separate: the loop greys the rows with nothing tested, and this
    // call decides which controls appear for the current mode.
    ShowRows();
    return true;
}

void SheetTestPage::FillThresholds()
{
    if (!statistics)
        return;
    // While this is set ReadThreshold returns at once, so a notification raised by the texts
    // written here cannot be parsed back into the thresholds, where a rounded display could alter
    // them.
    filling = true;
    for (int test = 0; test < 3; ++test)
    {
        const int combo = GraphTestRowOf(test).combo;
        FillComboBox(GetItem(combo).GetHandle(), RelationThresholdChoices(*statistics, test));
        SetItemText(combo, RelationThresholdText(test, statistics->thresholds[test]));
    }
    filling = false;
}

// Only the study's value changes: the program's settings stay.
void SheetTestPage::ReadThreshold(int test, bool fromList)
{
    if (filling || !statistics)
        return;
    const int combo = GraphTestRowOf(test).combo;
    // For a list choice the text comes from the chosen entry, as the edit part may still hold the
    // old one. It is then written to the edit part under the filling guard.
    const int chosen = GetComboSelection(combo);
    const String text =
        fromList && chosen >= 0 ? GetComboBoxText(GetItem(combo).GetHandle(), chosen) : GetItemText(combo);
    if (fromList && chosen >= 0)
    {
        filling = true;
        SetItemText(combo, text);
        filling = false;
    }
    statistics->thresholds[test] = ParseRelationThreshold(test, text);
    // A new threshold only changes how many results count as significant. The tests themselves are
    // not run again, so this can follow each keystroke.
    ShowCounts(test);
}

void SheetTestPage::ShowCounts(int test)
{
    if (!statistics || !computed)
        return;
    const GraphTestRow row = GraphTestRowOf(test);
    const double threshold = statistics->thresholds[test];
    SetItemText(row.symbol, Literal(RelationThresholdSymbol(*statistics, test, threshold)));
    const Sheet::RelationSummary summary =
        sheet.SummariseTests(RelationKindOfTest(test), threshold, style.GetExplainedCard(), true);
    SetItemText(row.count, IntegerText(summary.significant) + " " + GraphTestSur(summary.tested));
}

// Both the display and the memory of the switches are refreshed here. With test 0 switched on in
// count mode, controls 13, 15 and 16 are shown and 11, 12 and 14 hidden; switched off, only its
// check box remains.
void SheetTestPage::ShowRows()
{
    const bool countMode = IsItemChecked(GraphTestCountMode);
    RememberedCountMode() = countMode;
    for (int test = 0; test < 3; ++test)
    {
        const GraphTestRow row = GraphTestRowOf(test);
        const bool on = IsItemChecked(row.check);
        RememberedSwitches()[test] = on;
        for (int id : {row.mean, row.combo, row.count})
            ShowItem(id, on && !countMode);
        for (int id : {row.number, row.numberOf})
            ShowItem(id, on && countMode);
        ShowItem(row.symbol, on);
    }
    for (int id : {static_cast<int>(GraphTestStricter), static_cast<int>(GraphTestLooser)})
        ShowItem(id, !countMode);
}

void SheetTestPage::OnStep(int step)
{
    sheet.StepThresholds(step, true, false, true);
    // The combos are rewritten from the study's thresholds under the filling guard, which silences
    // ReadThreshold, so the counts have to be refreshed separately below.
    FillThresholds();
    for (int test = 0; test < 3; ++test)
        ShowCounts(test);
}

void SheetTestPage::OnStrict()
{
    if (statistics)
        statistics->strict = IsItemChecked(GraphTestStrict) ? 1 : 0;
    ComputeOrAbandon();
}

void SheetTestPage::OnStrictOptions()
{
    if (!setup)
        return;
    (void)ShowSetupProperties(*setup, sheet.GetStudy(), GraphTestStrictPage);
    // The options may have changed the strict flag and the thresholds, so both are read again
    // before the tests are recomputed.
    CheckItem(GraphTestStrict, statistics && statistics->strict != 0);
    FillThresholds();
    ComputeOrAbandon();
}

void SheetTestPage::OnRules()
{
    // The dialog edits the page's own copy of the rules. Only after OK are they applied to the
    // sheet, and the tests then have to be run again.
    StatisticRulesDialog dialog(rules, sheet.GetStudy(), nullptr);
    if (dialog.DoModal(Window::GetHandle()) != platform::IDOK)
        return;
    sheet.SetVariableRules(rules, true);
    ComputeOrAbandon();
}

int SheetTestPage::TypedCount(int test) const
{
    double value = 0;
    const String text = GetItemText(GraphTestRowOf(test).number);
    // Text that is no number, or a negative one, means every tested relation: with 12 tested, -3
    // gives 12. A fraction is cut, so 7.9 gives 7.
    if (!ParseDisplayedNumber(text, value) || value < 0)
        return tested[test];
    return static_cast<int>(value);
}

int SheetTestPage::OnWizardBack()
{
    // The style page places the cards afresh on the next Next, possibly for other questions, so
    // the present ones must not stay.
    style.RemovePlacedCards();
    return 0;
}

void SheetTestPage::OnReset() { style.RemovePlacedCards(); }

bool SheetTestPage::OnWizardFinish()
{
    // Without results there are no relations to thin, so the cards stay as they were placed and
    // the wizard ends.
    if (!computed || !statistics)
    {
        style.KeepPlacedCards();
        return true;
    }
    Object* explained = style.GetExplainedCard();
    const bool countMode = IsItemChecked(GraphTestCountMode);
    bool switches[3];
    for (int test = 0; test < 3; ++test)
    {
        switches[test] = IsItemChecked(GraphTestRowOf(test).check);
        const int kind = RelationKindOfTest(test);
        // A test switched off keeps its zero strongest relations. One switched on keeps either the
        // typed number of them or those that pass the threshold.
        if (!switches[test])
            sheet.KeepStrongestRelations(kind, 0, explained, true, false);
        else if (countMode)
            sheet.KeepStrongestRelations(kind, TypedCount(test), explained, true, false);
        else
            sheet.TestRelations(kind, statistics->thresholds[test], explained, true, true, true, false, 0, false,
                                nullptr);
    }
    sheet.UpdateThresholdsText(switches[0], switches[1], switches[2]);
    // This follows the loop because a variable counts as unrelated only once all three kinds of
    // relation have been thinned. The layout comes after it, so the removed cards leave no gaps.
    std::vector<Question*> unrelated;
    sheet.RemoveUnrelatedVariables(explained, unrelated);
    sheet.OrganiseObjects(style.GetPlacedTop(), explained, true);
    if (sheet.view)
        sheet.view->BringIntoView(sheet.GetObjectsRect(KindVariableCard, true, false));
    if (!unrelated.empty() && AskYesNoDefaultNo(Literal(GraphIndependentQuestion)) == platform::IDYES)
        AddIndependentCards(unrelated);
    if (style.GetAim() == GraphAim::CloseGroups)
        sheet.GroupCloseVariables(nullptr, 0);
    // The graph is final, so the cards are released from the list and can no longer be withdrawn
    // by the wizard.
    style.KeepPlacedCards();
    return true;
}

// The group card goes under the graph.
void SheetTestPage::AddIndependentCards(const std::vector<Question*>& questions)
{
    Strings names;
    for (const Question* question : questions)
        (void)names.AddString(question->GetName());
    // The rectangle is taken before the group card exists; otherwise the card would be part of the
    // area it has to go under.
    const platform::Rect graph = sheet.GetObjectsRect(AllButRelations, true, false);
    Object* group = sheet.AddIndependentVariablesGroup(names);
    // The move is relative. With a graph whose left is 50 and bottom 400, a card at 0, 0 moves by
    // 50 and 410, which aligns it on the left, 10 units below. With no graph it stays where the
    // sheet put it.
    if (group && !graph.IsEmpty())
        group->MoveBy(graph.left - group->rect.left, graph.bottom + 10 - group->rect.top, true);
}

// The average, symbol and count lines are drawn in blue.
platform::LRESULT SheetTestPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The ids are the mean, symbol and count of the three rows as GraphTestRowOf numbers them (11,
    // 13 and 14 for test 0), so a change of that numbering must be repeated here. The colour has
    // blue in its high byte.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush =
                platform::ColourStaticsText(wParam, lParam, {11, 13, 14, 21, 23, 24, 31, 33, 34}, 0xFF0000))
            return brush;
    return PropPage::WindowProc(message, wParam, lParam);
}
