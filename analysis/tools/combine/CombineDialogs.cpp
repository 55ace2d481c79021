/*
 * Lets the user pick questions or strata for each variable-combining tool and starts that tool
 * after OK. Each function fills a SelectionDialog with parallel lists of numbers and labels, and
 * adds callbacks that copy options between the controls and the shared Combine() settings. Chosen
 * runs the dialog and stores the selection in those settings before the matching Append function
 * is called, which receives only the document. Registration at the end ties the tools to the names
 * they are started by.
 */
#include "analysis/tools/combine/CombineDialogs.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/panels/ManagementPanelDialog.h"
#include "analysis/tools/combine/BestCombinations.h"
#include "analysis/tools/combine/CombineSettings.h"
#include "analysis/tools/combine/CombineTools.h"
#include "analysis/tools/combine/SelectionDialog.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/numbering/Numbering.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

using platform::HWND;

// Bit type - 1 stands for a type. Type 3 is bit value 4, which ClosedTypes contains, while type 4
// is 8, which it lacks. The range test comes first so that the shift never gets a negative or
// oversized amount.
bool AdmittedType(int type, unsigned mask) { return type >= 1 && type <= 8 && (mask & (1u << (type - 1))) != 0; }

constexpr unsigned AllTypes = 0xFF;
constexpr unsigned ClosedTypes = 1u | 2u | 4u | 16u; // 1, 2, 3, 5
constexpr unsigned MeanTypes = 8u | 16u;             // 4, 5

// admitted and lines grow together, so row k of the list stands for question admitted[k]. The
// preselection comes from the settings all these dialogs share, so it may be what another tool
// chose.
SelectionDialog QuestionsOf(const SurveyDocument& doc, unsigned mask)
{
    SelectionDialog s;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (AdmittedType(doc.Question(q).Type, mask))
        {
            s.admitted.push_back(q);
            s.lines.push_back(GetQuestionListLabel(doc, q));
        }
    s.initiallySelected = Combine().selected;
    return s;
}

// Runs the dialog; on OK the chosen questions become the settings' selection.
bool Chosen(const char* templateName, SelectionDialog& s)
{
    // Cancel returns before the shared selection is touched.
    if (!RunSelectionDialog(templateName, s))
        return false;
    Combine().selected = s.chosen;
    return true;
}

// Here admitted holds stratum numbers counted from 1, not question indexes. Both lists are emptied
// first because the refill callback runs this again on a filled state.
void FillStrata(const SurveyDocument& doc, SelectionDialog& s)
{
    s.admitted.clear();
    s.lines.clear();
    for (int n = 1; n <= static_cast<int>(doc.selection.strata.size()); n++)
    {
        s.admitted.push_back(n);
        s.lines.push_back(StratumName(doc, n));
    }
}

// Asks the list control itself, as the dialog is still open when a command needs the answer. With
// several rows selected the topmost wins; 0 means none, which no stratum uses as its number.
int FirstSelectedStratum(HWND dialog, const SelectionDialog& s)
{
    for (std::size_t k = 0; k < s.admitted.size(); k++)
        if (IsListItemSelected(dialog, SelectionList, static_cast<int>(k)) > 0)
            return s.admitted[k];
    return 0;
}

} // namespace

int ShowGatheredTextDialog(SurveyDocument& doc)
{
    SelectionDialog s = QuestionsOf(doc, AllTypes);
    // Controls 9 and 12 show the two sides of one option, so accept needs to read only control 9.
    s.open = [](HWND dialog) {
        (void)CheckDlgItem(dialog, 9, Combine().ignoreNonResponses ? 1 : 0);
        (void)CheckDlgItem(dialog, 12, Combine().ignoreNonResponses ? 0 : 1);
    };
    s.accept = [](HWND dialog) {
        Combine().ignoreNonResponses = IsDlgItemChecked(dialog, 9) == 1 ? 1 : 0;
        return true;
    };
    return Chosen("IDD_280_RECFERTEX", s) ? AppendGatheredTextVariable(doc) : -1;
}

int ShowIdentifierDialog(SurveyDocument& doc)
{
    SelectionDialog s = QuestionsOf(doc, AllButTextQuestionTypes);
    s.open = [](HWND dialog) {
        const IdentifierOptions& o = Combine().identifier;
        (void)CheckDlgItem(dialog, 6, o.prefixOn ? 1 : 0);
        SetDlgItemString(dialog, 8, o.prefix);
        (void)CheckDlgItem(dialog, 7, o.numberOn ? 1 : 0);
        (void)CheckDlgItem(dialog, 9, o.initials ? 1 : 0);
        (void)CheckDlgItem(dialog, 10, o.initials ? 0 : 1);
        SetDlgItemNumber(dialog, 11, o.initialsLength);
    };
    s.accept = [](HWND dialog) {
        IdentifierOptions& o = Combine().identifier;
        o.prefixOn = IsDlgItemChecked(dialog, 6) == 1;
        std::string prefix;
        (void)GetDlgItemString(dialog, 8, &prefix, 255);
        // Keeps at most 254 characters of the prefix, the same upper limit as the length of the
        // initials below.
        o.prefix = prefix.substr(0, 254);
        o.numberOn = IsDlgItemChecked(dialog, 7) == 1;
        o.initials = IsDlgItemChecked(dialog, 9) == 1;
        // Values outside 1..254 are brought into that range, so the stored length is never 0.
        o.initialsLength = ReadDlgItemClamped(dialog, 11, 1, 254);
        return true;
    };
    return Chosen("IDD_280_RECCODECREE", s) ? AppendIdentifierVariable(doc) : -1;
}

int ShowProfilesDialog(SurveyDocument& doc)
{
    // No preselection is set: the shared selection may hold question indexes, which would be
    // misread as stratum numbers.
    SelectionDialog s;
    FillStrata(doc, s);
    // Rebuilds both lists from the document, so strata added or changed by the commands below can
    // appear.
    s.refill = [&doc](SelectionDialog& state) { FillStrata(doc, state); };
    // The callbacks hold references to doc and s, which works because s lives until the dialog has
    // ended.
    s.command = [&doc, &s](HWND dialog, int id) {
        // Command 11 passes -1 in place of a stratum number. Command 12 needs a selected stratum
        // and does nothing without one.
        if (id == 11)
            (void)EditStratumProfile(doc, -1);
        else if (id == 12 && FirstSelectedStratum(dialog, s) > 0)
            (void)EditStratumProfile(doc, FirstSelectedStratum(dialog, s));
        return id == 11 || id == 12;
    };
    return Chosen("IDD_280_RECSTRATE", s) ? AppendProfilesVariable(doc) : -1;
}

int ShowMeanDialog(SurveyDocument& doc)
{
    // Only types 4 and 5 are offered.
    SelectionDialog s = QuestionsOf(doc, MeanTypes);
    s.open = [](HWND dialog) {
        (void)CheckDlgItem(dialog, 11, Combine().standardDeviation ? 0 : 1);
        (void)CheckDlgItem(dialog, 12, Combine().standardDeviation ? 1 : 0);
    };
    s.accept = [](HWND dialog) {
        // Control 12 alone decides; control 11 is its opposite.
        Combine().standardDeviation = IsDlgItemChecked(dialog, 12) == 1;
        return true;
    };
    return Chosen("IDD_280_RECMOY", s) ? AppendMeanVariable(doc) : -1;
}

int ShowQualityDialog(SurveyDocument& doc)
{
    // The list opens with every question selected.
    for (int q = 0; q < doc.QuestionCount(); q++)
        doc.Runtime(q).selected = 1;
    SelectionDialog s = QuestionsOf(doc, AllTypes);
    // Replaces the shared preselection with all the questions listed, so the last choice of
    // another tool does not show here.
    s.initiallySelected = s.admitted;
    s.command = [](HWND dialog, int id) {
        // Command 14 selects the whole list again, then brings the displayed count up to date.
        if (id != 14)
            return false;
        (void)SelectListItems(dialog, SelectionList, -1, true);
        ShowSelectedCount(dialog);
        return false;
    };
    // The outcome is kept rather than returned at once, so the marks set above are cleared after
    // Cancel too.
    const bool ok = Chosen("IDD_280_QUALITE", s);
    // Only the questions ticked here are counted; no mark outlives the tool.
    ClearSelectionMarks(doc);
    if (!ok)
        return -1;
    // Marks are set again from the stored choice, after the clearing and before the tool runs; in
    // the other order the tool would find none.
    for (int q : Combine().selected)
        doc.Runtime(q).selected = 1;
    return AppendQualityVariable(doc);
}

int ShowTransposeDialog(SurveyDocument& doc)
{
    SelectionDialog s = QuestionsOf(doc, ClosedTypes);
    // Control 30 holds the refusal message and stays hidden until there is one.
    s.open = [](HWND dialog) { (void)HideDlgItem(dialog, 30); };
    s.accept = [&doc, &s](HWND dialog) {
        // CheckTransposition is given only the document, so the new choice is put into the shared
        // settings for the test and the old one is then restored. A refusal followed by Cancel
        // thus leaves the earlier selection intact.
        const std::vector<int> before = Combine().selected;
        Combine().selected = s.chosen;
        const std::string message = CheckTransposition(doc);
        Combine().selected = before;
        // An empty message means the choice can be transposed. Otherwise the reason is shown in
        // the dialog and the choice is refused.
        if (message.empty())
            return true;
        SetDlgItemString(dialog, 30, message);
        (void)ShowDlgItem(dialog, 30);
        return false;
    };
    return Chosen("IDD_280_RECTRANSP", s) ? AppendTransposedVariables(doc) : -1;
}

void RegisterCombineTools()
{
    // Taken by reference so that the entries land in the shared table and not in a copy.
    auto& named = ManagementTools();
    // Each entry asks for the survey when it is run, not when it is registered, so registration
    // does not depend on a document being there. The int argument is ignored.
    named["VerboseVariable"] = [](int) { return ShowGatheredTextDialog(TheSurvey()); };
    named["IdentifierVariable"] = [](int) { return ShowIdentifierDialog(TheSurvey()); };
    named["ProfilesVariable"] = [](int) { return ShowProfilesDialog(TheSurvey()); };
    named["MeanVariable"] = [](int) { return ShowMeanDialog(TheSurvey()); };
    named["QualityVariable"] = [](int) { return ShowQualityDialog(TheSurvey()); };
    named["TransposeVariable"] = [](int) { return ShowTransposeDialog(TheSurvey()); };
    // Both merge entries start the same dialog; only the flag that forces a multiple merge
    // differs.
    named["MergeVariablesDialog"] = [](int) { return ShowMergeVariables(TheSurvey(), false); };
    named["MultipleMergeDialog"] = [](int) { return ShowMergeVariables(TheSurvey(), true); };
    named["BestCombinationsDialog"] = [](int) { return ShowBestCombinations(TheSurvey()); };
    named[NumberTool] = [](int) { return RunPartsDialog(TheSurvey()); };
}

} // namespace quorin::tools
