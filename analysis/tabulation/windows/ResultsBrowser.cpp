/*
 * Runs a modeless window that leafs through the survey's results one at a time: flat tables or
 * answer lists of the questions, programmed cross tables, summary tables and question groups. The
 * family and element shown live in the AutomaticAnalysis settings, the window's own state in one
 * BrowserState. Commands change these and call ShowBrowserItem, which sets the controls, has
 * BuildBrowserResult replace the current result and redraws the view. An action button stores a
 * request and posts WM_CLOSE; the window is destroyed and its result closed before the request
 * opens the fuller analysis.
 */
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/QuestionTableOpeners.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntryState.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/ShellServices.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/windows/ChartTypes.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"
#include "analysis/tabulation/windows/ResultKeys.h"
#include "analysis/tabulation/windows/ResultWindow.h"
#include "analysis/tabulation/windows/TableView.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <utility>

namespace quorin
{

namespace
{

// Values of ResultTable::DisplayForm. The shared refresh also tests for 2 when it measures, so
// these cannot be renumbered here alone.
constexpr int BrowserTableForm = 2;
constexpr int BrowserChartForm = 1;
constexpr int BrowserMapForm = 3;
// Longest part of an open answer put in the list, in bytes; the rest is cut off.
constexpr std::size_t BrowserAnswerLength = 32000;
// Width in pixels over which the answers list can be scrolled sideways.
constexpr platform::WPARAM BrowserAnswersExtent = 5000;

// What the window remembers between messages. Closing puts it all back to the defaults except
// lastForm, which carries the display form over to the next opening.
struct BrowserState
{
    platform::HWND window = nullptr;
    platform::HWND view = nullptr;
    // The request CloseBrowserWindow carries out once the window is destroyed; 0 just closes.
    int request = 0;
    // Lifts the BrowserAnswersThreshold limit for every question browsed afterwards, until the
    // window closes.
    bool answersForced = false;
    int listedQuestion = -1;
    int lastForm = BrowserTableForm;
    // The client size the controls were last laid out for.
    int clientWidth = 0;
    // Both sizes stay 0 until the first layout, which then does no more than record them.
    int clientHeight = 0;
};

// A single state is enough because OpenResultsBrowser closes an earlier window before it creates
// another.
BrowserState& Browser()
{
    static BrowserState state;
    return state;
}

SurveyDocument& BrowserSurvey() { return EngineSurvey(); }

int BrowserPairCount() { return static_cast<int>(Counts().programmedPairs.size()); }

// Gives 0 outside the questions, so an unchecked index may be passed. In families other than the
// flat tables the index does not number a question, and the type returned must not be used.
int BrowserQuestionType(int q)
{
    const SurveyDocument& doc = BrowserSurvey();
    return q >= 0 && q < doc.QuestionCount() ? doc.Question(q).Type : 0;
}

// OpenBrowserRequest opens these types as text, code and date tables; in this window their answers
// are listed instead of tabulated.
bool IsListedAnswerType(int type) { return type == 6 || type == 7 || type == 8; }

bool IsSummaryFamily(int family) { return family == BrowserSummaryTables || family == BrowserGroupTables; }
// To be asked only after IsSummaryFamily, since any other family would come out as GroupSeries.
int SeriesOfFamily(int family) { return family == BrowserSummaryTables ? TypeListSeries : GroupSeries; }

// The bound that BrowserIndex must stay under in a family; a family not known here counts as the
// questions.
int BrowserFamilyCount(int family)
{
    if (family == BrowserCrossTables)
        return BrowserPairCount();
    if (IsSummaryFamily(family))
        return static_cast<int>(SummaryDefinitions(SeriesOfFamily(family)).size());
    return BrowserSurvey().QuestionCount();
}

// The definition of a summary table or question group, when the family is one.
std::optional<grouperec> BrowsedDefinition()
{
    const AutomaticAnalysisSettings& s = AutomaticAnalysis();
    if (!IsSummaryFamily(s.BrowserList))
        return std::nullopt;
    // A local copy of the list, so the wanted definition can be moved out of it at the end.
    std::vector<grouperec> entries = SummaryDefinitions(SeriesOfFamily(s.BrowserList));
    if (s.BrowserIndex < 0 || s.BrowserIndex >= static_cast<int>(entries.size()))
        return std::nullopt;
    return std::move(entries[static_cast<std::size_t>(s.BrowserIndex)]);
}

// Summary tables show as table or chart only for the numeric and the joined
// lists; the other families always do, but the answers of a text, code or
// date question.
bool BrowsedResultIsDrawn(int type)
{
    const AutomaticAnalysisSettings& s = AutomaticAnalysis();
    if (s.BrowserList == BrowserSummaryTables)
    {
        const std::optional<grouperec> g = BrowsedDefinition();
        return g && (g->Type == 1000 || g->Type == 5000);
    }
    // The type is looked at for the flat tables alone; elsewhere it may belong to an unrelated
    // question.
    return s.BrowserList != BrowserFlatTables || !IsListedAnswerType(type);
}

// "Echelle=nombre" concerns a battery of scales: a group of kind 2000 whose
// first question is a scale question.
bool BrowsedGroupIsScaleBattery()
{
    if (AutomaticAnalysis().BrowserList != BrowserGroupTables)
        return false;
    const std::optional<grouperec> g = BrowsedDefinition();
    // NbCriteres is tested before Criteres[0] is read, so a group without questions is simply not
    // a battery.
    return g && g->Type == 2000 && g->NbCriteres > 0 && BrowserQuestionType(g->Criteres[0]) == 5;
}


// The family and element shown: the settings of the automatic analysis, held
// to the families this window can make.
void KeepBrowserElementInRange()
{
    AutomaticAnalysisSettings& s = AutomaticAnalysis();
    const bool known = s.BrowserList == BrowserCrossTables || IsSummaryFamily(s.BrowserList);
    // A family with nothing in it (no cross table programmed, no group, no
    // summary table) shows the flat tables instead.
    if (s.BrowserList != BrowserFlatTables && (!known || BrowserFamilyCount(s.BrowserList) == 0))
    {
        s.BrowserIndex = 0;
        s.BrowserList = BrowserFlatTables;
    }
    // Counted once the family is settled, as the family decides the bound. An index past the end
    // goes back to the first element, not the last: 12 in a family of 10 becomes 0. In a survey
    // without questions the index is 0 as well, and BrowserQuestionType answers 0 for it.
    const int count = BrowserFamilyCount(s.BrowserList);
    if (s.BrowserIndex < 0 || s.BrowserIndex >= count)
        s.BrowserIndex = 0;
}

// An empty label means that the button has no use for this element; ShowBrowserActions then hides
// it.
std::string BrowserActionLabel(int button, int type, int family)
{
    if (family != BrowserFlatTables)
    {
        const int text = family == BrowserCrossTables ? 6910 : family == BrowserSummaryTables ? 6911 : 6912;
        return button == BrowserAnalyseButton ? LoadScreenString(text) : std::string();
    }
    // A question with a specify text gets another wording on the analyse button and, in the
    // default case below, the extended button too, whose request such as 13 or 53 opens the table
    // of that text.
    const bool specify = HasSpecifyText(BrowserSurvey(), AutomaticAnalysis().BrowserIndex);
    switch (type)
    {
    case 4: return LoadScreenString(button == BrowserValuesButton ? 13169 : button == BrowserAnalyseButton ? 13170 : 13171);
    case 6: return LoadScreenString(button == BrowserValuesButton ? 13172 : button == BrowserAnalyseButton ? 13173 : 13174);
    case 7: return button == BrowserAnalyseButton ? LoadScreenString(6907) : std::string();
    case 8: return button == BrowserAnalyseButton ? LoadScreenString(13175) : std::string();
    default:
        if (button == BrowserAnalyseButton)
            return LoadScreenString(specify ? 13176 : 6908);
        return button == BrowserExtendedButton && specify ? LoadScreenString(13177) : std::string();
    }
}

void ShowBrowserActions(platform::HWND w, int type)
{
    const AutomaticAnalysisSettings& s = AutomaticAnalysis();
    for (int button : {BrowserValuesButton, BrowserAnalyseButton, BrowserExtendedButton})
    {
        // The label decides whether the button shows, the request whether it can be pressed. A
        // text question always shows its third button, but request 63 leaves it greyed while no
        // text study is installed.
        const std::string label = BrowserActionLabel(button, type, s.BrowserList);
        (void)ShowDlgItemIf(w, button, !label.empty());
        SetDlgItemString(w, button, label);
        // What the button opens may not exist yet: greyed rather than doing nothing.
        (void)EnableDlgItemIf(w, button, IsBrowserRequestOpenable(BrowserCloseRequest(button, s.BrowserList, type)));
    }
}

// ShowBrowserItem passes at most one of the two flags as true: the list with its count, or the
// button that asks for it. The heading goes with either.
void ShowBrowserAnswers(platform::HWND w, bool listed, bool asked)
{
    (void)ShowDlgItemIf(w, BrowserAnswersList, listed);
    (void)ShowDlgItemIf(w, BrowserAnswersCount, listed);
    (void)ShowDlgItemIf(w, BrowserShowAnswersButton, asked);
    (void)ShowDlgItemIf(w, BrowserAnswersStatic, listed || asked);
}

// Each chooser is filled in the order of its family, because BrowserCommand takes the selected
// position as BrowserIndex without translating it. Sorting or filtering a chooser here would make
// it open the wrong element.
void FillBrowserLists(platform::HWND w)
{
    SurveyDocument& doc = BrowserSurvey();
    std::vector<int> every(static_cast<std::size_t>(doc.QuestionCount()));
    for (int q = 0; q < doc.QuestionCount(); q++)
        every[static_cast<std::size_t>(q)] = q;
    (void)MakeQuestionCombo(doc, w, BrowserQuestionCombo, every);
    ClearCombo(w, BrowserCrossCombo);
    for (const auto& [row, column] : Counts().programmedPairs)
        AddComboString(w, BrowserCrossCombo,
                       FillPlaceholders(LoadScreenString(194), {doc.Question(row).Variable.Get(), doc.Question(column).Variable.Get()}));
    ClearCombo(w, BrowserSummaryCombo);
    ClearCombo(w, BrowserGroupCombo);
    // A definition without a label is listed under its name.
    for (const auto& [combo, series] : {std::pair{BrowserSummaryCombo, TypeListSeries}, std::pair{BrowserGroupCombo, GroupSeries}})
        for (const grouperec& g : SummaryDefinitions(series))
            AddComboString(w, combo, g.Libelle.Get()[0] != '\0' ? g.Libelle.Get() : g.Nom.Get());
}

int BrowserFamilyCombo(int family)
{
    switch (family)
    {
    case BrowserCrossTables: return BrowserCrossCombo;
    case BrowserSummaryTables: return BrowserSummaryCombo;
    case BrowserGroupTables: return BrowserGroupCombo;
    default: return BrowserQuestionCombo;
    }
}

void ShowBrowserDisplayRadios(platform::HWND w)
{
    const ResultTable* t = CurrentResult();
    const AutomaticAnalysisSettings& s = AutomaticAnalysis();
    const bool cross = s.BrowserList == BrowserCrossTables;
    const bool drawn = t != nullptr && BrowsedResultIsDrawn(BrowserQuestionType(s.BrowserIndex));
    // Without a result the table button is the one checked, though all are disabled.
    const int form = t ? t->DisplayForm : BrowserTableForm;
    (void)EnableDlgItemIf(w, BrowserTableRadio, drawn);
    (void)EnableDlgItemIf(w, BrowserChartRadio, drawn && t && KindHasCharts(t->Kind));
    (void)ShowDlgItemIf(w, BrowserMapRadio, cross);
    (void)EnableDlgItemIf(w, BrowserMapRadio, cross && t && IsFactorialAnalysisMeaningful(*t));
    (void)CheckDlgItem(w, BrowserTableRadio, form == BrowserTableForm);
    (void)CheckDlgItem(w, BrowserChartRadio, form == BrowserChartForm);
    (void)CheckDlgItem(w, BrowserMapRadio, cross && form == BrowserMapForm);
    // Read back from the control just set, so the chart types show exactly where the chart button
    // can be used.
    const bool charts = IsDlgItemEnabled(w, BrowserChartRadio) != 0;
    (void)ShowDlgItemIf(w, BrowserChartTypeCombo, charts);
    (void)EnableDlgItemIf(w, BrowserChartTypeCombo, charts && form == BrowserChartForm);
    ClearCombo(w, BrowserChartTypeCombo);
    if (t && charts)
    {
        // Stays -1, which selects nothing, when the chart type in the profile is not among those
        // offered for this kind and form.
        int shown = -1;
        const std::vector<ChartTypeItem> items = FillChartTypes(t->Kind, t->DisplayForm);
        for (std::size_t i = 0; i < items.size(); i++)
        {
            AddComboString(w, BrowserChartTypeCombo, FrenchText(items[i].label));
            if (items[i].code == t->Profile[23])
                shown = static_cast<int>(i);
        }
        (void)SetComboSelection(w, BrowserChartTypeCombo, shown);
    }
}

void ShowBrowserNotes(platform::HWND w)
{
    const ResultTable* t = CurrentResult();
    // Works on a copy, leaving the table's own title as it is. Trailing blanks and breaks go
    // first, then each inner CR or LF becomes a blank, so two lines ended by CR LF show as one
    // line with two blanks between them.
    std::string title = t ? t->Title : std::string();
    while (!title.empty() && (title.back() == ' ' || title.back() == '\r' || title.back() == '\n'))
        title.pop_back();
    for (char& c : title)
        if (c == '\r' || c == '\n')
            c = ' ';
    SetDlgItemString(w, BrowserNotes, title);
}

void DrawBrowserResult(platform::HWND w)
{
    BrowserState& b = Browser();
    // Remembered for BuildBrowserResult, which tries to give the next element the same form.
    if (const ResultTable* t = CurrentResult())
        b.lastForm = t->DisplayForm;
    if (b.view)
    {
        (void)platform::InvalidateRect(b.view, nullptr, true);
        (void)platform::UpdateWindow(b.view);
        // Follows the painting forced just above, since the ranges depend on where that drawing
        // put things.
        UpdateTableViewScrollRanges(b.view);
    }
    // Also puts the buttons and the chart types right after a choice that was not taken.
    ShowBrowserDisplayRadios(w);
}

void FillBrowserAnswers(platform::HWND w, int question)
{
    Browser().listedQuestion = question;
    ClearList(w, BrowserAnswersList);
    // One entry for each answer kept, so the number of lines is the count shown beside the list.
    const std::vector<std::string> lines = ListQuestionAnswers(BrowserSurvey(), question);
    for (const std::string& line : lines)
        (void)AddListString(w, BrowserAnswersList, line);
    // Long answers are read by scrolling the list sideways.
    (void)platform::SendDlgItemMessage(w, BrowserAnswersList, platform::LB_SETHORIZONTALEXTENT, BrowserAnswersExtent, 0);
    SetDlgItemString(w, BrowserAnswersCount,
                     FillPlaceholders(PaperText(698, "# réponses effectives"), {std::to_string(lines.size())}));
    // Completes the title that ShowBrowserNotes displays. BuildBrowserResult writes the same two
    // lines only when the answers are not listed, so the question's name and label go in once.
    if (ResultTable* t = CurrentResult())
        t->Title += GetQuestionName(BrowserSurvey(), question) + "\r\n" +
                    BrowserSurvey().Question(question).Libelle.Get() + "\r\n";
}

// Brings the controls, the result and the view in line with the settings. With build false, only
// the controls and the notes are set, from the result already there.
void ShowBrowserItem(platform::HWND w, bool build)
{
    // Comes first because everything below indexes with BrowserIndex or counts on a known family.
    KeepBrowserElementInRange();
    const AutomaticAnalysisSettings& s = AutomaticAnalysis();
    const int family = s.BrowserList;
    const bool flat = family == BrowserFlatTables;
    const int type = flat ? BrowserQuestionType(s.BrowserIndex) : 0;
    const bool listed = flat && IsListedAnswerType(type);
    // Listing goes through every selected record, so from BrowserAnswersThreshold observations on
    // the answers wait until the user asks for them.
    const bool fewAnswers = SelectedObservationCount() < BrowserAnswersThreshold || Browser().answersForced;
    const int combo = BrowserFamilyCombo(family);
    for (int c : {BrowserQuestionCombo, BrowserCrossCombo, BrowserSummaryCombo, BrowserGroupCombo})
        (void)ShowDlgItemIf(w, c, c == combo);
    (void)ShowDlgItemIf(w, BrowserScaleCheck, BrowsedGroupIsScaleBattery());
    (void)CheckDlgItem(w, BrowserScaleCheck, MultipleTables().scaleAsNumber);
    ShowBrowserActions(w, type);
    ShowBrowserAnswers(w, listed && fewAnswers, listed && !fewAnswers);
    // The view is hidden for every listed type, also while the answers still wait for the button.
    if (Browser().view)
        (void)platform::ShowWindow(Browser().view, listed ? platform::SW_HIDE : platform::SW_SHOW);
    (void)CheckDlgItem(w, BrowserFlatRadio, flat);
    (void)CheckDlgItem(w, BrowserCrossRadio, family == BrowserCrossTables);
    (void)CheckDlgItem(w, BrowserSummaryRadio, family == BrowserSummaryTables);
    (void)CheckDlgItem(w, BrowserGroupRadio, family == BrowserGroupTables);
    (void)EnableDlgItemIf(w, BrowserCrossRadio, BrowserPairCount() > 0);
    (void)EnableDlgItemIf(w, BrowserSummaryRadio, BrowserFamilyCount(BrowserSummaryTables) > 0);
    (void)EnableDlgItemIf(w, BrowserGroupRadio, BrowserFamilyCount(BrowserGroupTables) > 0);
    (void)SetComboSelection(w, combo, s.BrowserIndex);
    // The step buttons stop at the ends: at index 4 of 5 elements, 4 + 1 < 5 fails and the next
    // button is greyed.
    const int count = BrowserFamilyCount(family);
    (void)EnableDlgItemIf(w, BrowserPrevious, s.BrowserIndex > 0);
    (void)EnableDlgItemIf(w, BrowserNext, s.BrowserIndex + 1 < count);
    if (build)
    {
        (void)BuildBrowserResult(s.BrowserIndex, s.BrowserList);
        // Only after the build, because the listing adds to the title of the table just made.
        if (listed && fewAnswers)
            FillBrowserAnswers(w, s.BrowserIndex);
        DrawBrowserResult(w);
    }
    // Last, since both the build and the listing of the answers write the title shown here.
    ShowBrowserNotes(w);
}

// A form that the table does not allow leaves DisplayForm as it was, and the redraw then checks
// the button of the form in force again.
void SetBrowserDisplayForm(platform::HWND w, int control)
{
    ResultTable* t = CurrentResult();
    if (!t)
        return;
    if (control == BrowserTableRadio)
        t->DisplayForm = BrowserTableForm;
    else if (control == BrowserChartRadio && KindHasCharts(t->Kind))
    {
        t->DisplayForm = BrowserChartForm;
        PrepareChartSelection(*t);
    }
    else if (control == BrowserMapRadio && AutomaticAnalysis().BrowserList == BrowserCrossTables &&
             IsFactorialAnalysisMeaningful(*t))
        t->DisplayForm = BrowserMapForm;
    DrawBrowserResult(w);
}

void BrowserChartTypeChosen(platform::HWND w)
{
    ResultTable* t = CurrentResult();
    const int chosen = GetComboSelection(w, BrowserChartTypeCombo);
    if (!t || chosen < 0)
        return;
    // Made from the same kind and form as when the chooser was filled, so the selected position
    // stands for the same chart type.
    const std::vector<ChartTypeItem> items = FillChartTypes(t->Kind, t->DisplayForm);
    if (chosen >= static_cast<int>(items.size()))
        return;
    std::string refusal;
    (void)ChooseChartType(*t, items[static_cast<std::size_t>(chosen)].code, &refusal);
    // Drawn whether or not the type was taken; if it was not, this puts the chooser back on the
    // type in the profile.
    DrawBrowserResult(w);
}

void CreateBrowserView(platform::HWND w)
{
    // The dialog's frame control only marks the place of the view. It is hidden but kept, because
    // ResizeResultsBrowser goes on resizing it and reads the view's rectangle from it.
    platform::Rect frame{};
    GetDlgItemRect(w, BrowserViewFrame, &frame);
    (void)HideDlgItem(w, BrowserViewFrame);
    // InstallResultsBrowser registers ResultPaneProc for this class, so it has to run before a
    // browser is opened.
    Browser().view = platform::CreateWindow(ResultsViewClass, "",
                                            platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER |
                                                platform::WS_HSCROLL | platform::WS_VSCROLL,
                                            frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, w,
                                            nullptr, nullptr, nullptr);
}

// The controls follow the growth of the client area: the action buttons by
// half the width, the choosers and the view by all of it.
void ResizeResultsBrowser(platform::HWND w)
{
    BrowserState& b = Browser();
    platform::Rect client{};
    (void)platform::GetClientRect(w, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // The first call has no earlier size to compare with and leaves the controls where the
    // template put them.
    if (b.clientWidth > 0 && b.clientHeight > 0)
    {
        // Growth from 800 by 600 to 900 by 650 gives dx 100 and dy 50: the action buttons move 50
        // right and 50 down, the choosers 100 right and 50 down, and the frame grows by 100 and
        // 50.
        const int dx = width - b.clientWidth;
        const int dy = height - b.clientHeight;
        ShiftDlgItems(w,
                         {BrowserAnalyseButton, BrowserFlatRadio, BrowserCrossRadio, BrowserGroupRadio, BrowserExtendedButton,
                          BrowserSummaryRadio, BrowserValuesButton, BrowserScaleCheck, BrowserShowAnswersButton},
                         dx / 2, dy, 0, 0);
        ShiftDlgItems(w, {BrowserTableRadio, BrowserChartRadio, BrowserMapRadio, BrowserChartTypeCombo}, 0, dy, 0, 0);
        ShiftDlgItems(w, {BrowserQuestionCombo, BrowserCrossCombo, BrowserPrevious, BrowserNext, BrowserGroupCombo,
                             BrowserSummaryCombo},
                         dx, dy, 0, 0);
        ShiftDlgItems(w, {BrowserViewFrame}, 0, 0, dx, dy);
        ShiftDlgItems(w, {BrowserAnswersList, BrowserAnswersStatic, BrowserAnswersCount}, 0, dy, dx, 0);
        ShiftDlgItems(w, {BrowserNotes}, 0, 0, dx, 0);
        if (b.view)
        {
            // The view takes the rectangle of the frame resized just above, so this must stay
            // after the shifts.
            platform::Rect frame{};
            GetDlgItemRect(w, BrowserViewFrame, &frame);
            (void)platform::MoveWindow(b.view, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, true);
            UpdateTableViewScrollRanges(b.view);
        }
    }
    // Recorded at every call, so the next change is measured from this layout and not from the
    // first.
    b.clientWidth = width;
    b.clientHeight = height;
}

// What a close request opens, once the window is gone.
void OpenBrowserRequest(int request, int index, int family)
{
    // For a flat question the number is ten times its type plus 1, 2 or 3 for the button, so 43 is
    // the third button of a type 4 question; 100 is a cross table and 200 a summary or group
    // table.
    switch (request)
    {
    // The second argument is 2 for a cross table and 1 for a flat one, as for
    // PrepareAnalysisTable.
    case 100: (void)OpenAnalysisDialog(index, 2); return;
    case 200: (void)OpenSummaryTable(index, SeriesOfFamily(family)); return;
    case 12: case 22: case 32: case 42: case 52: (void)OpenAnalysisDialog(index, 1); return;
    case 13: case 23: case 33: case 53: (void)OpenSpecifyTextTable(index); return;
    case 41: (void)OpenGeneralisedTableOf(index, NumericValuesMode, false); return;
    // This handler and the one of 63 can be empty. They are called untested because BrowserCommand
    // stores a request only after IsBrowserRequestOpenable has accepted it.
    case 43: (void)GeneralisedNumericClasses()(index); return;
    case 61: case 62: (void)OpenGeneralisedTableOf(index, TextMode, request == 62); return;
    case 63: (void)QuestionTextStudy()(index); return;
    case 72: (void)OpenGeneralisedTableOf(index, CodeMode, false); return;
    case 82: (void)OpenGeneralisedTableOf(index, DateMode, false); return;
    default: return;
    }
}

// The analysis of a browsed closed question or cross table opens at the
// column widths the table had here.
bool KeepsBrowsedWidths(int request)
{
    switch (request)
    {
    // Request 42 opens through the same dialog but is left out, as is 200; both come up at widths
    // of their own.
    case 12: case 22: case 32: case 52: case 100: return true;
    default: return false;
    }
}

void CloseBrowserWindow(platform::HWND w)
{
    BrowserState& b = Browser();
    // Copied out together with the index and family, because the state is reset before the request
    // is carried out and opening another analysis may change the settings.
    const int request = b.request;
    const int index = AutomaticAnalysis().BrowserIndex;
    const int family = AutomaticAnalysis().BrowserList;
    (void)platform::DestroyWindow(w);
    const int lastForm = b.lastForm;
    // From here ResultsBrowser() and ResultsBrowserView() give null, so whatever the request opens
    // finds no browser. The display form is put back at once, being the one value that survives.
    b = BrowserState{};
    b.lastForm = lastForm;
    // The widths have to be read before CloseResultTable, since the result they belong to is then
    // gone.
    const ResultTable* browsed = CurrentResult();
    const int columnWidth = browsed ? browsed->ColumnWidth : 0;
    const int labelWidth = browsed ? browsed->LabelColumnWidth : 0;
    CloseResultTable();
    // Matches the push made in OpenResultsBrowser, and comes before the request so that what opens
    // does not find the browser's help on top.
    PopHelpContext();
    if (request == 0)
        return;
    OpenBrowserRequest(request, index, family);
    ResultTable* opened = CurrentResult();
    // Opening may have produced no table or no analysis window, in which case there is nothing to
    // give the widths to.
    if (!KeepsBrowsedWidths(request) || opened == nullptr || AnalysisWindow() == nullptr)
        return;
    opened->ColumnWidth = columnWidth;
    opened->LabelColumnWidth = labelWidth;
    // Built again because the window was laid out before the browsed widths were put in.
    RebuildAnalysisWindow(AnalysisWindow());
}

void BrowserStep(platform::HWND w, int direction)
{
    AutomaticAnalysisSettings& s = AutomaticAnalysis();
    const int count = BrowserFamilyCount(s.BrowserList);
    const int next = s.BrowserIndex + direction;
    // Steps past either end are ignored, not wrapped round, in line with the greying done by
    // ShowBrowserItem.
    if (next < 0 || next >= count)
        return;
    s.BrowserIndex = next;
    ShowBrowserItem(w, true);
}

void BrowserCommand(platform::HWND w, int id, unsigned code)
{
    AutomaticAnalysisSettings& s = AutomaticAnalysis();
    switch (id)
    {
    case BrowserValuesButton:
    case BrowserAnalyseButton:
    case BrowserExtendedButton:
    {
        const int request = BrowserCloseRequest(id, s.BrowserList, BrowserQuestionType(s.BrowserIndex));
        // Tested before the request is stored, because once the window closes a request that opens
        // nothing would leave the user with neither window.
        if (!IsBrowserRequestOpenable(request))
            return;
        // Kept for CloseBrowserWindow. The close is posted, so the window is destroyed after this
        // command has returned and not in the middle of it.
        Browser().request = request;
        (void)platform::PostMessage(w, platform::WM_CLOSE, 0, 0);
        return;
    }
    case BrowserFlatRadio:
        s.BrowserList = BrowserFlatTables;
        // A chooser with nothing selected gives a negative position, which becomes the first
        // element.
        s.BrowserIndex = std::max(0, GetComboSelection(w, BrowserQuestionCombo));
        ShowBrowserItem(w, true);
        return;
    case BrowserCrossRadio:
    case BrowserSummaryRadio:
    case BrowserGroupRadio:
        s.BrowserList = id == BrowserCrossRadio ? BrowserCrossTables
                        : id == BrowserSummaryRadio ? BrowserSummaryTables
                                                    : BrowserGroupTables;
        // Each family has its own chooser, which keeps its selection while hidden, so coming back
        // to a family shows the element last chosen there.
        s.BrowserIndex = std::max(0, GetComboSelection(w, BrowserFamilyCombo(s.BrowserList)));
        ShowBrowserItem(w, true);
        return;
    case BrowserScaleCheck:
        // Stored outside the browser's state and before the rebuild, so that the group is set up
        // with the new choice.
        MultipleTables().scaleAsNumber = IsDlgItemChecked(w, BrowserScaleCheck) != 0;
        ShowBrowserItem(w, true);
        return;
    case BrowserQuestionCombo:
    case BrowserCrossCombo:
    case BrowserSummaryCombo:
    case BrowserGroupCombo:
        // Opening or closing the drop-down list also sends commands here; only a changed selection
        // builds a new result.
        if (code == platform::CBN_SELCHANGE)
        {
            s.BrowserIndex = std::max(0, GetComboSelection(w, id));
            ShowBrowserItem(w, true);
        }
        return;
    case BrowserPrevious: BrowserStep(w, -1); return;
    case BrowserNext: BrowserStep(w, 1); return;
    case BrowserTableRadio:
    case BrowserChartRadio:
    case BrowserMapRadio: SetBrowserDisplayForm(w, id); return;
    case BrowserChartTypeCombo:
        if (code == platform::CBN_SELCHANGE)
            BrowserChartTypeChosen(w);
        return;
    case BrowserAnswersList:
        if (code == platform::LBN_DBLCLK)
        {
            std::string line;
            // The line still carries its observation number; the link is looked for within the
            // whole line.
            GetListItemText(w, BrowserAnswersList, GetListSelection(w, BrowserAnswersList), &line);
            (void)OpenAnswerLink(line);
        }
        return;
    case BrowserShowAnswersButton:
        // Set before the call, which reads it both to show the list and, through
        // BuildBrowserResult, to decide who writes the title.
        Browser().answersForced = true;
        ShowBrowserItem(w, true);
        return;
    // No request is stored here, so closing this way opens nothing afterwards.
    case platform::IDCANCEL: (void)platform::PostMessage(w, platform::WM_CLOSE, 0, 0); return;
    default: return;
    }
}

} // namespace

platform::HWND ResultsBrowser() { return Browser().window; }
platform::HWND ResultsBrowserView() { return Browser().view; }

int BrowsedTextQuestion()
{
    const AutomaticAnalysisSettings& s = AutomaticAnalysis();
    // The window is tested as well because the settings keep their family and index after the
    // browser has closed.
    if (Browser().window == nullptr || s.BrowserList != BrowserFlatTables || BrowserQuestionType(s.BrowserIndex) != 6)
        return -1;
    return s.BrowserIndex;
}

// Turns a button and the element shown into one number: the third button of a text question, type
// 6, gives 10 * 6 + 3 = 63. Numbers of flat questions end in 1, 2 or 3, so they cannot meet 100 or
// 200, and 0 means that there is nothing to open.
int BrowserCloseRequest(int button, int family, int questionType)
{
    if (family == BrowserCrossTables)
        return button == BrowserAnalyseButton ? 100 : 0;
    if (family != BrowserFlatTables)
        return button == BrowserAnalyseButton ? 200 : 0;
    switch (button)
    {
    case BrowserValuesButton: return 10 * questionType + 1;
    case BrowserAnalyseButton: return 10 * questionType + 2;
    case BrowserExtendedButton: return 10 * questionType + 3;
    default: return 0;
    }
}

// Accepts the same numbers as OpenBrowserRequest handles. A number added there but not here would
// leave its button greyed and its command ignored.
bool IsBrowserRequestOpenable(int request)
{
    // The analysis window of a flat, cross, summary or group table, the
    // generalised tables of one question; the numeric classes and the text
    // analysis where their subsystems are installed.
    switch (request)
    {
    case 12: case 22: case 32: case 42: case 52: case 100: case 200:
    case 13: case 23: case 33: case 53:
    case 41: case 61: case 62: case 72: case 82: return true;
    case 43: return static_cast<bool>(GeneralisedNumericClasses());
    case 63: return static_cast<bool>(QuestionTextStudy());
    default: return false;
    }
}

int BuildBrowserResult(int index, int family)
{
    CloseResultTable();
    // Raised for the whole build and lowered at the single way out; a return added in between
    // would leave it set.
    Tabulation().buildingAutomaticAnalysis = true;
    // Stays 0 for a flat question that is neither listed nor accepted by IsFlatTableQuestion, and
    // for a summary table whose set-up fails.
    int made = 0;
    const int type = BrowserQuestionType(index);
    if (family == BrowserFlatTables && IsListedAnswerType(type))
    {
        EnsureQuestionCounts();
        // No cells are computed for a listed question; the table is there to carry the title shown
        // in the notes.
        ResultTable& t = NewResultTable(1);
        // The exact opposite of the condition under which ShowBrowserItem lists the answers, which
        // add the title themselves. The two tests must be changed together.
        if (SelectedObservationCount() >= BrowserAnswersThreshold && !Browser().answersForced)
            t.Title = GetQuestionName(BrowserSurvey(), index) + "\r\n" + BrowserSurvey().Question(index).Libelle.Get() + "\r\n";
        made = 1;
    }
    else if ((family == BrowserFlatTables && IsFlatTableQuestion(index)) || family == BrowserCrossTables ||
             IsSummaryFamily(family))
    {
        if (IsSummaryFamily(family))
        {
            made = SetUpSummaryTable(index, SeriesOfFamily(family)) ? 1 : 0;
            // Leaves no half-prepared table for the display form to be set on below.
            if (!made)
                FreeResultTable();
        }
        else
            made = PrepareAnalysisTable(index, family == BrowserFlatTables ? 1 : 2);
        if (ResultTable* t = CurrentResult())
        {
            // Starts from the form last shown and falls back to the table where it does not apply.
            // After the map of a cross table, a flat table gets 3, then 2; DrawBrowserResult
            // remembers that 2, so the map does not return by itself on the next cross table.
            t->DisplayForm = Browser().lastForm;
            if (t->DisplayForm == BrowserMapForm && (family != BrowserCrossTables || !IsFactorialAnalysisMeaningful(*t)))
                t->DisplayForm = BrowserTableForm;
            if (t->DisplayForm == BrowserChartForm && !KindHasCharts(t->Kind))
                t->DisplayForm = BrowserTableForm;
        }
    }
    Tabulation().buildingAutomaticAnalysis = false;
    return made;
}

std::vector<std::string> ListQuestionAnswers(SurveyDocument& doc, int question)
{
    std::vector<std::string> lines;
    if (question < 0 || question >= doc.QuestionCount())
        return lines;
    const int type = doc.Question(question).Type;
    // Digits of the highest observation number, so that the numbers line up: 250 observations give
    // a logarithm of 2.39 and a width of 3. The lower limit of 1 keeps an empty survey from taking
    // the logarithm of 0.
    const int width = static_cast<int>(std::log10(std::max(1, doc.observationCount))) + 1;
    auto line = [&](int observation, const std::string& text) {
        char number[32];
        // Observations are numbered from 0 in the document and from 1 in the list.
        std::snprintf(number, sizeof number, "%*d : ", width, observation + 1);
        lines.push_back(number + text);
    };
    (void)ForEachSelectedRecord(doc, nullptr, [&](const unsigned char* record, int observation) {
        if (type == 6)
        {
            // The text is left in doc.openAnswers.current, which the next reading replaces, so it
            // is copied out below. Answers without any word character are skipped.
            if (GetOpenAnswerText(doc, question, observation) <= 0 || !HasWordChar(doc.openAnswers.current.c_str()))
                return;
            std::string text = doc.openAnswers.current.substr(0, BrowserAnswerLength);
            // Each answer has to stay on one line of the list, whose lines are also what gets
            // counted.
            std::replace(text.begin(), text.end(), '\r', ' ');
            std::replace(text.begin(), text.end(), '\n', ' ');
            line(observation, text);
            return;
        }
        std::string text = FormatAnswer(doc, question, observation, record, 256);
        // Non-responses and blank texts get no line, which makes the count the number of effective
        // answers.
        const bool empty = text.empty() || text == NonResponseText() ||
                           text.find_first_not_of(' ') == std::string::npos;
        if (!empty)
            line(observation, text);
    });
    return lines;
}

// Gives the link to open from an answer, or an empty string when there is none or it is refused.
std::string AnswerLinkToOpen(const std::string& answer)
{
    std::string link;
    bool isAddress = false;
    if (!FindLinkInText(answer, &link, &isAddress))
        return std::string();
    // Survey answers are outside input: only a web address opens, never a
    // local file or another kind of address.
    if (!isAddress)
        link = "http://" + link;
    // rfind from position 0 tests the beginning only. It runs after the prefix may have been
    // added, so what it turns away are addresses of another kind, and it distinguishes case.
    if (link.rfind("http://", 0) != 0 && link.rfind("https://", 0) != 0)
        return std::string();
    // Read as unsigned, so bytes from 0x80 up are not negative and accented letters pass; a blank,
    // a control character, a quote or an angle bracket refuses the whole link.
    for (unsigned char c : link)
        if (c < 0x21 || c == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`')
            return std::string();
    return link;
}

bool OpenAnswerLink(const std::string& answer)
{
    const std::string link = AnswerLinkToOpen(answer);
    if (link.empty())
        return false;
    // The desktop's opener takes the address as one argument, never through a shell.
    if (!Service<LinkOpener>::Get().OpenLink(link))
        ShowShellMessage(13044, "Impossible de lancer le butineur Internet", {});
    // True means that a link was found and tried, even if launching it failed and the message was
    // shown.
    return true;
}

platform::HWND OpenResultsBrowser()
{
    // The browser and the analysis window work on the same current result, so both are closed
    // before a new browser builds its own.
    CloseResultsBrowser();
    CloseAnalysisWindow();
    RegisterQuorinBundle();
    // Needed before the dialog is created, as WM_INITDIALOG arrives during creation and already
    // builds the first result.
    EnsureQuestionCounts();
    PushHelpContext(ResultsBrowserTemplate);
    platform::HWND window = CreateModelessDialog(ResultsBrowserTemplate, ResultsBrowserProc, 0, MainWindow());
    if (window == nullptr)
    {
        // Without a window CloseBrowserWindow will not run, so the help context pushed above is
        // taken off here.
        PopHelpContext();
        return nullptr;
    }
    // Over the main window's client area, and on the screen's work area.
    platform::Rect area{};
    // An empty client area, as with a minimised main window, leaves the dialog where it was
    // created.
    if (MainWindow() && platform::GetClientRect(MainWindow(), &area) && area.right > area.left)
    {
        platform::Point origin{0, 0};
        // The client rectangle starts at 0, 0, whereas the dialog is placed in screen coordinates.
        platform::ClientToScreen(MainWindow(), &origin);
        (void)platform::SetWindowPos(window, nullptr, origin.x, origin.y, area.right - area.left,
                                     area.bottom - area.top, platform::SWP_NOZORDER);
    }
    // After the placement, which may have put part of the window outside the work area.
    FitToWorkArea(window);
    (void)platform::ShowWindow(window, platform::SW_SHOW);
    return window;
}

void CloseResultsBrowser()
{
    BrowserState& b = Browser();
    if (b.window == nullptr)
        return;
    // Drops a request whose posted close has not arrived yet: closing from outside opens nothing
    // in its place.
    b.request = 0;
    CloseBrowserWindow(b.window);
}

platform::INT_PTR ResultsBrowserProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    BrowserState& b = Browser();
    switch (message)
    {
    case platform::WM_INITDIALOG:
        // Set before anything is built, because BrowsedTextQuestion and the panes' refresh take a
        // null window for a closed browser.
        b.window = dialog;
        b.request = 0;
        b.answersForced = false;
        b.listedQuestion = -1;
        // The order matters: the layout records the starting size, and ShowBrowserItem needs the
        // view to draw into and filled choosers to select in.
        CreateBrowserView(dialog);
        ResizeResultsBrowser(dialog);
        FillBrowserLists(dialog);
        ShowBrowserItem(dialog, true);
        return 1;
    // Both messages build the element again instead of just repainting it, so the number of
    // selected observations is also compared with the threshold anew.
    case SelectionChangedMessage:
    case platform::WM_SYSCOLORCHANGE: ShowBrowserItem(dialog, true); return 1;
    case platform::WM_SIZE: ResizeResultsBrowser(dialog); return 1;
    case platform::WM_WINDOWPOSCHANGING:
        if (lParam != 0)
            KeepWindowInPlace(reinterpret_cast<platform::WINDOWPOS*>(lParam));
        return 0;
    // The notes and the answers' heading in the program's first interface colour.
    case platform::WM_CTLCOLORSTATIC:
        return platform::ColourStaticsText(wParam, lParam, {BrowserNotes, BrowserAnswersStatic}, GetPaletteColor(-1));
    case platform::WM_COMMAND: BrowserCommand(dialog, platform::LOWORD(wParam), platform::HIWORD(wParam)); return 1;
    // Escape closes as the cancel command does. For F1 to F12 a code of 0 or less from
    // ReadFunctionKeyCommand is ignored; GetKeyState is negative while the Control key is held
    // down.
    case platform::WM_KEYDOWN:
        if (wParam == platform::VK_ESCAPE)
            (void)platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0);
        else if (wParam >= platform::VK_F1 && wParam <= platform::VK_F12)
            if (const int code = ReadFunctionKeyCommand(); code > 0)
                (void)OnTableKey(code, platform::GetKeyState(platform::VK_CONTROL) < 0);
        return 1;
    // Posted closes and the window's own close box both end here; only a stored request makes them
    // differ.
    case platform::WM_CLOSE: CloseBrowserWindow(dialog); return 1;
    default: return 0;
    }
}

// Ties the view's class to ResultPaneProc, so the browser's pane ignores presses and passes double
// clicks to its parent.
void InstallResultsBrowser() { Handlers().viewProcedures[ResultsViewClass] = ResultPaneProc; }

} // namespace quorin
