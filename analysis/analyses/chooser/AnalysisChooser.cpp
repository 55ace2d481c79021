/*
 * Lets the user pick variables, proposes the analyses that suit them and opens the chosen one.
 * Each change to the chosen variables goes through RebuildChooser, which has RebuildSuggestions
 * compute the signature, reorder the variables and keep the keys that have an entry in
 * AnalysisActions. The dialog edits the shared ChooserState directly; ChooseAnalysis runs it and,
 * on OK, StartChosenAnalysis moves the pivot to the front and calls the action registered for the
 * key. InstallChooserActions has to run beforehand, because without registered actions each
 * suggestion is filtered out.
 */
#include "analysis/analyses/chooser/AnalysisChooser.h"

#include "analysis/analyses/chooser/AnalysesFile.h"
#include "analysis/analyses/chooser/ListingRequestRun.h"
#include "analysis/analyses/classify/ClassificationRuns.h"
#include "analysis/analyses/classify/ClassificationWindow.h"
#include "analysis/analyses/numeric/NumericClassesWindow.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/generalised/TypeFilters.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/tables/CrossTableCommand.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace quorin
{

namespace
{

using platform::HWND;

// What one run of the dialog works on. The document and state are borrowed pointers, while the
// lists are rebuilt as the controls are filled. The type filter lives here and not in
// ChooserState, so each opening starts again with all types.
struct ChooserDialog
{
    SurveyDocument* doc = nullptr;
    ChooserState* state = nullptr;
    std::string analysesFile;
    // Question number behind each line of the variables list, in line order.
    std::vector<int> available;
    // Positions in the chosen list that may serve as pivot, not question numbers.
    std::vector<int> pivots;
    int typeFilter = AllTypesFilter;
};

bool IsChosenVariable(const ChooserState& state, int q)
{
    return std::find(state.chosen.begin(), state.chosen.end(), q) != state.chosen.end();
}

void FillChooserLists(HWND dialog, ChooserDialog& d)
{
    (void)ClearList(dialog, ChooserVariables);
    (void)ClearList(dialog, ChooserChosen);
    // Rebuilt together with the list lines, because ChooseSelectedVariables uses a line number as
    // an index into it. The listbox must therefore keep the order in which lines are added.
    d.available.clear();
    for (int q = 0; q < d.doc->QuestionCount(); q++)
        if (!IsChosenVariable(*d.state, q) && PassesTypeFilter(d.doc->Question(q).Type, d.typeFilter))
        {
            d.available.push_back(q);
            (void)AddListString(dialog, ChooserVariables,
                                GetQuestionListLabel(*d.doc, q) + "\t\t\t\t\t\t" + std::to_string(q));
        }
    for (int q : d.state->chosen)
        (void)AddListString(dialog, ChooserChosen,
                            GetQuestionListLabel(*d.doc, q) + "\t\t\t\t\t\t" + std::to_string(q));
}

void ShowChosenAnalysis(HWND dialog, ChooserDialog& d)
{
    const ChooserState& s = *d.state;
    // The choice is -1 when there are no suggestions; the range test covers that before the index
    // is used.
    const bool chosen = s.choice >= 0 && s.choice < static_cast<int>(s.suggestions.size());
    const std::string key = chosen ? s.suggestions[static_cast<std::size_t>(s.choice)] : std::string();
    SetDlgItemString(dialog, ChooserGroup, chosen ? AnalysisLabel(d.analysesFile, key) : std::string());
    // With no analysis chosen the key is empty, the lookup yields nothing and the default text
    // 13260 appears.
    SetDlgItemString(dialog, ChooserDescription, AnalysisDescription(d.analysesFile, key));
    const std::vector<ChosenVariable> described = DescribeChosen(*d.doc, s.chosen);
    d.pivots = chosen ? PivotCandidates(key, described, s.scaleAsNumber) : std::vector<int>{};
    // The pivot controls show for these four analyses only, and only if a candidate exists.
    // StartChosenAnalysis does not repeat this key test: it applies the pivot for whichever key
    // has candidates.
    const bool pivot =
        chosen && (key == "REGMUL" || key == "JUXTAPOSE" || key == "CARACT" || key == "LISTO") && !d.pivots.empty();
    (void)ShowDlgItemIf(dialog, ChooserPivotText, pivot);
    (void)ShowDlgItemIf(dialog, ChooserPivotCombo, pivot);
    // Candidates are turned from positions into question numbers for the combo: with chosen {7,
    // 12}, candidate 1 becomes question 12. The selection below is kept within the candidates, and
    // the inner max keeps the upper bound at 0 when there are none.
    std::vector<int> pivots;
    for (int i : d.pivots)
        pivots.push_back(s.chosen[static_cast<std::size_t>(i)]);
    (void)MakeQuestionCombo(*d.doc, dialog, ChooserPivotCombo, pivots);
    (void)SetComboSelection(dialog, ChooserPivotCombo,
                            std::clamp(s.pivot, 0, std::max(0, static_cast<int>(d.pivots.size()) - 1)));
}

// Brings all controls in line with the state. Call it after a change to the chosen variables or to
// the scale option; it resets the chosen analysis and the pivot.
void RebuildChooser(HWND dialog, ChooserDialog& d)
{
    ChooserState& s = *d.state;
    // Must come first: it reorders the chosen variables and replaces the suggestions that the rest
    // of this function displays.
    SetDlgItemString(dialog, ChooserSignature, RebuildSuggestions(*d.doc, s, d.analysesFile));
    FillChooserLists(dialog, d);
    bool scale = false;
    for (int q : s.chosen)
        scale = scale || d.doc->Question(q).Type == 5;
    (void)ShowDlgItemIf(dialog, ChooserScaleAsNumber, s.chosen.size() >= 2 && scale);
    (void)CheckDlgItem(dialog, ChooserScaleAsNumber, s.scaleAsNumber);
    // The radio buttons need consecutive identifiers from ChooserFirstRadio, as the button's
    // offset is the suggestion's index here and in ChooserProc.
    for (int r = 0; r < MaxSuggestions; r++)
    {
        const bool used = r < static_cast<int>(s.suggestions.size());
        (void)ShowDlgItemIf(dialog, ChooserFirstRadio + r, used);
        if (used)
            SetDlgItemString(dialog, ChooserFirstRadio + r,
                             AnalysisLabel(d.analysesFile, s.suggestions[static_cast<std::size_t>(r)]));
        (void)CheckDlgItem(dialog, ChooserFirstRadio + r, used && r == s.choice);
    }
    ShowChosenAnalysis(dialog, d);
}

std::vector<int> SelectedChooserLines(HWND dialog, int list)
{
    std::vector<int> lines;
    for (int i = 0; i < GetListCount(dialog, list); i++)
        if (IsListItemSelected(dialog, list, i) > 0)
            lines.push_back(i);
    return lines;
}

void ChooseSelectedVariables(HWND dialog, ChooserDialog& d)
{
    // The selection is read in full before anything changes, since the rebuild clears the lists
    // and with them the selected lines.
    const std::vector<int> lines = SelectedChooserLines(dialog, ChooserVariables);
    // All or nothing: if the selection would take the total past the limit, no variable is added
    // and the message is shown.
    if (d.state->chosen.size() + lines.size() > static_cast<std::size_t>(MaxChosenVariables))
    {
        PlayAlertSound(3);
        SetDlgItemString(dialog, ChooserMessage, LoadScreenString(15165));
        (void)ShowDlgItem(dialog, ChooserMessage);
        return;
    }
    for (int line : lines)
        d.state->chosen.push_back(d.available[static_cast<std::size_t>(line)]);
    RebuildChooser(dialog, d);
}

void UnchooseSelectedVariables(HWND dialog, ChooserDialog& d)
{
    const std::vector<int> lines = SelectedChooserLines(dialog, ChooserChosen);
    std::vector<int> kept;
    // Lines of the chosen list match positions in the state one to one, so a variable is kept when
    // its position is not selected. The others keep their relative order.
    for (int i = 0; i < static_cast<int>(d.state->chosen.size()); i++)
        if (std::find(lines.begin(), lines.end(), i) == lines.end())
            kept.push_back(d.state->chosen[static_cast<std::size_t>(i)]);
    d.state->chosen = kept;
    RebuildChooser(dialog, d);
}

// Like the other actions, it returns 1 when something was opened and 0 otherwise. It reads the
// first variable without a test and relies on StartChosenAnalysis refusing an empty list.
int ChooserOpenFlat(SurveyDocument&, const std::vector<int>& v)
{
    return OpenAnalysisDialog(v.front(), 1) != nullptr ? 1 : 0;
}

int ChooserOpenCross(SurveyDocument& doc, const std::vector<int>& v)
{
    if (v.size() < 2)
        return 0;
    std::string message;
    if (FindOrAddCrossPair(doc, v[0], v[1], &message) < 0)
    {
        MessageBuffer() = message;
        ShowMessage(0, 1);
        return 0;
    }
    // The pair is looked up again by its two questions, and this number, not the one returned
    // above, is what the dialog receives.
    const int pair = ProgramCrossPair(v[0], v[1]);
    return pair >= 0 && OpenAnalysisDialog(pair, 2) != nullptr ? 1 : 0;
}

int ChooserOpenClassification(SurveyDocument&, const std::vector<int>& v)
{
    ClassificationSettings& settings = TheClassificationSettings();
    // Variables beyond MaxClassificationCriteria are left out without a message.
    settings.criteria.assign(v.begin(), v.begin() + std::min<std::size_t>(v.size(), MaxClassificationCriteria));
    return OpenClassificationWindow(true);
}

// The generalised table of A alone with the filter.
AnalysisAction ChooserOpenGeneralised(int typeFilter)
{
    return [typeFilter](SurveyDocument&, const std::vector<int>& v)
    { return OpenGeneralisedTable(v.front(), typeFilter) != nullptr ? 1 : 0; };
}

// The generalised table of B crossed by A.
AnalysisAction ChooserOpenCrossedGeneralised(int typeFilter)
{
    return [typeFilter](SurveyDocument&, const std::vector<int>& v)
    {
        if (v.size() < 2)
            return 0;
        // The settings are shared and must be filled before the window opens, because the call
        // below passes only -3 and the filter.
        GeneralisedSettings& s = Generalised();
        s.chosen = {v[1]};
        s.crossOn = true;
        s.crossQuestion = v[0];
        return OpenGeneralisedTable(-3, typeFilter) != nullptr ? 1 : 0;
    };
}

int ChooserOpenAllGeneralised(SurveyDocument&, const std::vector<int>& v)
{
    GeneralisedSettings& s = Generalised();
    s.chosen = v;
    // Cleared explicitly, since an earlier crossed table leaves it set in the shared settings.
    s.crossOn = false;
    return OpenGeneralisedTable(-3, 255) != nullptr ? 1 : 0;
}

// How a stored analysis takes the chosen variables: all of them, the first
// alone with the others after it, or the first three in their roles.
enum class StoredRoles
{
    All,
    FirstThenOthers,
    FirstThree
};

// A stored analysis of the kind made from the variables and opened through
// the survey's analyses, as "Reprendre une analyse..." opens it.
AnalysisAction ChooserOpenStored(int kind, StoredRoles roles)
{
    return [kind, roles](SurveyDocument&, const std::vector<int>& v)
    {
        // With v = {4, 9, 2, 6}, All gives {4, 9, 2, 6} and an empty second list, FirstThenOthers
        // gives {4} and {9, 2, 6}, and FirstThree gives {4, 9, 2} and drops 6.
        std::vector<int> first = v;
        std::vector<int> second;
        if (roles == StoredRoles::FirstThree)
            first.resize(std::min<std::size_t>(v.size(), 3));
        else if (roles == StoredRoles::FirstThenOthers)
        {
            first.resize(std::min<std::size_t>(v.size(), 1));
            second.assign(v.begin() + static_cast<std::ptrdiff_t>(first.size()), v.end());
        }
        // The analysis is recorded first and then resumed from its place in the history; a
        // negative place means there is nothing to resume.
        const int at = RecordAnalysisLists(kind, first, second);
        return at >= 0 ? ResumeHistoryEntry(at) : 0;
    };
}

} // namespace

// One state for the whole run, so the chooser reopens with the variables of last time. They are
// question numbers, which is why ChooseAnalysis drops those the current survey does not have.
ChooserState& TheChooserState()
{
    static ChooserState state;
    return state;
}

std::map<std::string, AnalysisAction>& AnalysisActions()
{
    static std::map<std::string, AnalysisAction> actions;
    return actions;
}

// The keys must be spelled exactly as in the analyses file: RebuildSuggestions silently removes a
// suggested key that has no entry here. Running this again just overwrites the same entries.
void InstallChooserActions()
{
    std::map<std::string, AnalysisAction>& actions = AnalysisActions();
    actions["PLAT"] = ChooserOpenFlat;
    actions["PLATO"] = ChooserOpenFlat;
    actions["CROISE"] = ChooserOpenCross;
    actions["CLASSIF"] = ChooserOpenClassification;
    actions["CLASSE"] = [](SurveyDocument&, const std::vector<int>& v) { return OpenNumericClasses(v.front()); };
    actions["LISTO"] = [](SurveyDocument& doc, const std::vector<int>& v) { return RunListingRequest(doc, v); };
    const std::pair<const char*, int> generalised[] = {{"CODE", 64}, {"DATE", 128}, {"TEXTE", 32}};
    // Each row registers two actions: "CODE" for the table of the first variable alone and
    // "CODE_C" for the second crossed by the first.
    for (const auto& [key, filter] : generalised)
    {
        actions[key] = ChooserOpenGeneralised(filter);
        actions[std::string(key) + "_C"] = ChooserOpenCrossedGeneralised(filter);
    }
    const std::tuple<const char*, int, StoredRoles> stored[] = {
        {"MOYCROISEE", 3, StoredRoles::FirstThenOthers}, {"CARACT", 7, StoredRoles::FirstThenOthers},
        {"ANOVA", 20, StoredRoles::FirstThree},          {"ACPM", 8, StoredRoles::All},
        {"AFCM", 9, StoredRoles::All},                   {"REGMUL", 11, StoredRoles::All},
        {"DEUXCRIT", 10, StoredRoles::All},              {"ACCOLE", 4, StoredRoles::All},
        {"RECAP", 13, StoredRoles::All},                 {"JUXTAPOSE", 5, StoredRoles::FirstThenOthers},
    };
    for (const auto& [key, kind, roles] : stored)
        actions[key] = ChooserOpenStored(kind, roles);
    actions["ANALEX"] = [](SurveyDocument&, const std::vector<int>& v)
    {
        const std::function<void(int)>& open = TextPanelServices().openTextWorkshop;
        // The workshop is an optional callback; calling an empty std::function would throw.
        if (!open)
            return 0;
        open(v.front());
        return 1;
    };
    actions["PANLEX"] = [](SurveyDocument&, const std::vector<int>&)
    {
        SetSidePanelKind(TextPanel);
        return 1;
    };
    actions["GENERALISE"] = ChooserOpenAllGeneralised;
    actions["GRAPHE"] = [](SurveyDocument&, const std::vector<int>&) { return RunCompanionAction(3); };
}

bool IsAnalysisAvailable(const std::string& key)
{
    // Uses count because operator[] would insert an empty action and make the key look available
    // from then on.
    return AnalysisActions().count(key) != 0;
}

// Numbers outside the survey are skipped, so the result can be shorter than the input and its
// positions match the input's only when all are valid.
std::vector<ChosenVariable> DescribeChosen(const SurveyDocument& doc, const std::vector<int>& questions)
{
    std::vector<ChosenVariable> chosen;
    for (int q : questions)
        if (q >= 0 && q < doc.QuestionCount())
            chosen.push_back({q, doc.Question(q).Type, doc.Question(q).NbModalites});
    return chosen;
}

// Replaces the suggestions and returns the signature's text for display. The choice goes back to
// the first suggestion, or -1 if there is none, and the pivot to 0, as both are positions in lists
// that have just changed.
std::string RebuildSuggestions(const SurveyDocument& doc, ChooserState& state, const std::string& analysesFile)
{
    const Signature signature = AnalysisSignature(DescribeChosen(doc, state.chosen), state.scaleAsNumber);
    // The signature's order replaces the order of picking; pivot candidates are later counted in
    // this order.
    state.chosen.clear();
    for (const ChosenVariable& v : signature.ordered)
        state.chosen.push_back(v.question);
    std::vector<std::string> keys = LookupSuggestions(analysesFile, signature.text, signature.ordered);
    // This filter runs after LookupSuggestions has cut the list to MaxSuggestions, so fewer may
    // remain.
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](const std::string& k) { return !IsAnalysisAvailable(k); }),
               keys.end());
    state.suggestions = keys;
    state.choice = keys.empty() ? -1 : 0;
    state.pivot = 0;
    return signature.text;
}

// Returns 0 when there is no valid choice, no variable or no action for the key, otherwise what
// the action returns.
int StartChosenAnalysis(SurveyDocument& doc, ChooserState& state)
{
    if (state.choice < 0 || state.choice >= static_cast<int>(state.suggestions.size()) || state.chosen.empty())
        return 0;
    const std::string key = state.suggestions[static_cast<std::size_t>(state.choice)];
    const std::vector<int> pivots = PivotCandidates(key, DescribeChosen(doc, state.chosen), state.scaleAsNumber);
    // A copy, so the swap below leaves the order shown in the chooser alone.
    std::vector<int> variables = state.chosen;
    // The pivot indexes the candidates, and the candidate is a position in the variables. With
    // variables {7, 12, 3}, candidates {1, 2} and pivot 1, position 2 is swapped with the front,
    // giving {3, 12, 7}. Actions treat the front variable as the leading one.
    if (!pivots.empty() && state.pivot >= 0 && state.pivot < static_cast<int>(pivots.size()))
        std::swap(variables[0], variables[static_cast<std::size_t>(pivots[static_cast<std::size_t>(state.pivot)])]);
    const auto action = AnalysisActions().find(key);
    return action == AnalysisActions().end() ? 0 : action->second(doc, variables);
}

int FindOrAddCrossPair(SurveyDocument& doc, int a, int b, std::string* message)
{
    const int at = AddCrossTableEntry(doc.questionnaire.crossTables, a, b, message);
    if (at >= 0)
    {
        // A successful call marks the survey as changed and its counts as out of date, so they are
        // not reused without the pair.
        doc.modified = true;
        doc.selection.countsValid = false;
    }
    return at;
}

platform::INT_PTR ChooserProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before the controls are filled, as later messages find the dialog's data only
        // through this slot.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& d = *reinterpret_cast<ChooserDialog*>(lParam);
        (void)HideDlgItem(dialog, ChooserMessage);
        FillTypeFilterCombo(dialog, ChooserTypeFilter, d.typeFilter);
        RebuildChooser(dialog, d);
        return 1;
    }
    // The chosen analysis's description stands out in the interface colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {ChooserDescription}, GetPaletteColor(-1));
    auto* d = reinterpret_cast<ChooserDialog*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Messages that arrive before WM_INITDIALOG find a null pointer here and are left to default
    // handling.
    if (message != platform::WM_COMMAND || d == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    const int code = platform::HIWORD(wParam);
    // The message stays while the two lists send notifications, and goes at a command from another
    // control. This precedes the switch, so a refused Add can show it again.
    if (id != ChooserVariables && id != ChooserChosen)
        (void)HideDlgItem(dialog, ChooserMessage);
    switch (id)
    {
    case ChooserAdd:
        ChooseSelectedVariables(dialog, *d);
        return 1;
    case ChooserRemove:
        UnchooseSelectedVariables(dialog, *d);
        return 1;
    case ChooserVariables:
        if (code == platform::LBN_DBLCLK)
            ChooseSelectedVariables(dialog, *d);
        return 1;
    case ChooserChosen:
        if (code == platform::LBN_DBLCLK)
            UnchooseSelectedVariables(dialog, *d);
        return 1;
    case ChooserClear:
        d->state->chosen.clear();
        RebuildChooser(dialog, *d);
        return 1;
    case ChooserScaleAsNumber:
        d->state->scaleAsNumber = IsDlgItemChecked(dialog, ChooserScaleAsNumber) != 0;
        RebuildChooser(dialog, *d);
        return 1;
    case ChooserTypeFilter:
        if (code == platform::CBN_SELCHANGE)
        {
            d->typeFilter = ReadTypeFilterCombo(dialog, ChooserTypeFilter, d->typeFilter);
            // The filter affects only what is on offer, so the lists are refilled without a
            // rebuild and the chosen analysis and pivot are kept.
            FillChooserLists(dialog, *d);
        }
        return 1;
    case ChooserPivotCombo:
        if (code == platform::CBN_SELCHANGE)
            d->state->pivot = GetComboSelection(dialog, ChooserPivotCombo);
        return 1;
    case platform::IDOK:
        (void)platform::EndDialog(dialog, platform::IDOK);
        return 1;
    // Cancelling starts nothing but does not undo: the edits were made in the shared state and
    // appear at the next opening.
    case platform::IDCANCEL:
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    default:
        if (id >= ChooserFirstRadio && id < ChooserFirstRadio + MaxSuggestions)
        {
            d->state->choice = id - ChooserFirstRadio;
            // Candidates depend on the analysis, so an earlier pivot position would point at a
            // different variable. The third button, for example, sets choice 2 and pivot 0.
            d->state->pivot = 0;
            ShowChosenAnalysis(dialog, *d);
        }
        return 1;
    }
}

int ChooseAnalysis(const std::string& analysesFile)
{
    // Can live on the stack because the modal call returns only after the dialog has closed.
    ChooserDialog d;
    d.doc = &EngineSurvey();
    d.state = &TheChooserState();
    d.analysesFile = analysesFile;
    // Variables of an earlier survey are not this one's.
    std::erase_if(d.state->chosen, [&d](int q) { return q < 0 || q >= d.doc->QuestionCount(); });
    if (RunModalDialog("IDD_140_CHOIXANA", ChooserProc, reinterpret_cast<platform::LPARAM>(&d)) != platform::IDOK)
        return 0;
    // Started after the dialog has closed, so the analysis window does not open beneath a modal
    // dialog.
    return StartChosenAnalysis(*d.doc, *d.state);
}

} // namespace quorin
