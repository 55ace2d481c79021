/*
 * Runs the three dialogs that set up a structured listing: the variables, their order and format,
 * then grouping, limit and filter. Each dialog procedure receives a pointer through WM_INITDIALOG,
 * keeps it in the window's user data and reads it back on later commands. Results go into the
 * shared Listing() choice, mostly on OK, where the later build finds them. ChooseListing chains
 * the dialogs, stops at the first cancel, records a confirmed choice in the analysis history and
 * tells the pipeline whether it was confirmed.
 */
#include "analysis/tools/listings/ListingDialogs.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/document/selection/QuestionTypeChoice.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tools/listings/ListingBuild.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

using platform::HWND;

// Type mask used each time the variables list is filled or read back. The same mask gives the same
// questions in the same order, which is what ties row k to listed[k].
constexpr int AllTypes = 0xFF;

// Valid only in dialogs whose WM_INITDIALOG stored the document, the variables and structure ones.
// The presentation dialog stores a PresentationState in the same slot and must not call this.
SurveyDocument& DialogDocument(HWND dialog)
{
    return *reinterpret_cast<SurveyDocument*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// ---- "Variables présentées dans la liste"

constexpr int VariablesList = 3;
constexpr int VariablesMessage = 9;
constexpr int VariablesCount = 10;
constexpr int SelectNoneButton = 11;
constexpr int SelectAllButton = 12;
constexpr int SelectByTypeButton = 6;
constexpr int SkipPresentationCheck = 15;

void ShowVariablesCount(HWND dialog)
{
    SetDlgItemString(dialog, VariablesCount, SelectionCountText(GetListSelectedCount(dialog, VariablesList)));
}

// The message stays until the next command, which VariablesProc starts by hiding it.
void ShowVariablesMessage(HWND dialog, const char* utf8)
{
    SetDlgItemString(dialog, VariablesMessage, FrenchText(utf8));
    (void)ShowDlgItem(dialog, VariablesMessage);
}

// Nothing is stored until both checks have passed, so a refused OK leaves the previous choice
// untouched and the dialog open.
bool AcceptVariables(HWND dialog)
{
    SurveyDocument& doc = DialogDocument(dialog);
    // The list box holds only labels, so the questions are listed again to turn rows back into
    // question indexes.
    const std::vector<int> listed = ListedQuestionsOfTypes(doc, 0, AllTypes);
    std::vector<int> chosen;
    for (std::size_t k = 0; k < listed.size(); k++)
        if (IsListItemSelected(dialog, VariablesList, static_cast<int>(k)) > 0)
            chosen.push_back(listed[k]);
    if (chosen.empty())
    {
        ShowVariablesMessage(dialog, "Indiquer les variables à mettre dans la liste.");
        return false;
    }
    // Exactly 255 variables are accepted, 256 are refused.
    if (chosen.size() > MostListedVariables)
    {
        ShowVariablesMessage(dialog, "Le nombre maximum de variables dans une liste structurée est de 255.");
        return false;
    }
    // The variables come in list order, not in the order they were clicked, and replace an order
    // set earlier in the presentation dialog.
    SelectedQuestions() = chosen;
    Listing().skipPresentation = IsDlgItemChecked(dialog, SkipPresentationCheck) == 1;
    return true;
}

// "...": the list's selection becomes the questions' marks, the choice by
// type changes them, and the list shows the marked questions; the marks are
// cleared afterwards, so that no other tool finds them set.
void SelectVariablesByType(HWND dialog)
{
    SurveyDocument& doc = DialogDocument(dialog);
    const std::vector<int> listed = ListedQuestionsOfTypes(doc, 0, AllTypes);
    // Clears the marks of the whole questionnaire, including questions that have no row in the
    // list, so ChooseQuestionTypes starts from the list's selection alone.
    for (QuestionRuntime& r : doc.runtime)
        r.selected = 0;
    for (std::size_t k = 0; k < listed.size(); k++)
        doc.runtime[static_cast<std::size_t>(listed[k])].selected =
            IsListItemSelected(dialog, VariablesList, static_cast<int>(k)) > 0 ? 1 : 0;
    // When the choice is cancelled the rows keep the selection they had.
    if (ChooseQuestionTypes(doc))
        for (std::size_t k = 0; k < listed.size(); k++)
            (void)SelectListItems(dialog, VariablesList, static_cast<int>(k),
                                  doc.runtime[static_cast<std::size_t>(listed[k])].selected != 0);
    for (QuestionRuntime& r : doc.runtime)
        r.selected = 0;
}

// Returns 1 for the messages it handles and 0 for those left to the dialog manager.
platform::INT_PTR VariablesProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        SurveyDocument& doc = DialogDocument(dialog);
        const std::vector<int> listed = ListedQuestionsOfTypes(doc, 0, AllTypes);
        // Earlier choices are found again by question index, so their order does not matter here.
        const std::vector<int>& selected = SelectedQuestions();
        for (std::size_t k = 0; k < listed.size(); k++)
        {
            (void)AddListString(dialog, VariablesList, GetQuestionListLabel(doc, listed[k]));
            if (std::find(selected.begin(), selected.end(), listed[k]) != selected.end())
                (void)SelectListItems(dialog, VariablesList, static_cast<int>(k), true);
        }
        (void)CheckDlgItem(dialog, SkipPresentationCheck, Listing().skipPresentation ? 1 : 0);
        (void)HideDlgItem(dialog, VariablesMessage);
        ShowVariablesCount(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    // Each command hides the message first; a refused OK can then show it again within the same
    // call.
    const int id = platform::LOWORD(wParam);
    (void)HideDlgItem(dialog, VariablesMessage);
    // Row -1 stands for the whole list, so one call serves both buttons.
    if (id == SelectAllButton || id == SelectNoneButton)
        (void)SelectListItems(dialog, VariablesList, -1, id == SelectAllButton);
    else if (id == SelectByTypeButton)
        SelectVariablesByType(dialog);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    else if (id == platform::IDOK && AcceptVariables(dialog))
        platform::EndDialog(dialog, platform::IDOK);
    // Also reached by the list box's own notifications, which match no branch above; this is how
    // the count follows each click.
    ShowVariablesCount(dialog);
    return 1;
}

// ---- "Présenter une liste structurée"

constexpr int OrderList = 3;
// Control numbers belong to one dialog and are used again in the others: 8 is the up button here
// and the limit check box in the structure dialog. Use each group only with its own window.
constexpr int UpButton = 8;
constexpr int DownButton = 9;
constexpr int CustomFormatEdit = 12;
constexpr int FormatCombo = 14;
constexpr int FormatExample = 16;
constexpr int ByNameRadio = 25;
constexpr int ByLabelRadio = 26;

// What the presentation dialog works on while it is open. The order is a private copy, written
// back to the selected questions only on OK, so a cancel leaves them as they were.
struct PresentationState
{
    SurveyDocument* doc = nullptr;
    std::vector<int> order;
};

// Rebuilds the whole list from the order, so rows and vector stay in step. A negative selected
// leaves no row selected.
void FillOrderList(HWND dialog, const PresentationState& s, int selected)
{
    (void)ClearList(dialog, OrderList);
    for (int q : s.order)
        (void)AddListString(dialog, OrderList, GetQuestionListLabel(*s.doc, q));
    if (selected >= 0)
        (void)SetListSelection(dialog, OrderList, selected);
}

// There is an example for formats 0 to 4; the custom format and a combo without a selection (-1)
// give an empty text.
std::string FormatExampleText(int format)
{
    static const char* const Examples[] = {
        "1\ttext_a\t18\r\n5\ttext_b\t36",
        "mod_p\ttext_a\tnombre_x\r\nmod_q\ttext_b\tnombre_y",
        "n°  1 : mod_p ; text_a ; nombre_x\r\nn° 2 : mod_q ; text_b ; nombre_y",
        "\r\nmod_p\r\ntext_a\r\nnombre_x",
        "Observation n°1 :\r\nvar_i\t : mod_p\r\nvar_j\t : text_a\r\nvar_k\t : nombre_x",
    };
    return format >= 0 && format < 5 ? FrenchText(Examples[format]) : std::string();
}

// Shows either the example or the custom format's edit box, depending on whether format 5 is
// selected.
void ShowFormatExample(HWND dialog)
{
    const int format = GetComboSelection(dialog, FormatCombo);
    SetDlgItemString(dialog, FormatExample, FormatExampleText(format));
    (void)ShowDlgItemIf(dialog, FormatExample, format != 5);
    (void)ShowDlgItemIf(dialog, CustomFormatEdit, format == 5);
}

// Swaps the selected variable with its neighbour: with the order 4, 7, 9, row 1 and step -1 give
// 7, 4, 9. The selection follows to row 0, so pressing again goes on moving the same variable.
void MoveOrderItem(HWND dialog, PresentationState& s, int step)
{
    const int at = GetListSelection(dialog, OrderList);
    const int to = at + step;
    // The test on at is needed as well: with no selection (-1) and step 1, to would be 0 and look
    // valid.
    if (at < 0 || to < 0 || to >= static_cast<int>(s.order.size()))
        return;
    std::swap(s.order[static_cast<std::size_t>(at)], s.order[static_cast<std::size_t>(to)]);
    FillOrderList(dialog, s, to);
}

platform::INT_PTR PresentationProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<PresentationState*>(lParam);
        ListingSettings& settings = Listing().settings;
        // The default template depends on the number of variables. It is made only when none is
        // set, so a custom text is kept from one opening to the next.
        if (settings.templateText.empty())
            settings.templateText = DefaultListingTemplate(static_cast<int>(s.order.size()));
        FillOrderList(dialog, s, s.order.empty() ? -1 : 0);
        // Added in format order, so the combo's row number is the format number.
        for (int f = 0; f <= 5; f++)
            AddComboString(dialog, FormatCombo, ListingFormatText(f, settings.templateText));
        (void)SetComboSelection(dialog, FormatCombo, std::clamp(settings.format, 0, 5));
        (void)SetEditLimit(dialog, CustomFormatEdit, 256);
        SetDlgItemString(dialog, CustomFormatEdit, settings.templateText);
        (void)CheckDlgItem(dialog, ByLabelRadio, settings.showLabels ? 1 : 0);
        (void)CheckDlgItem(dialog, ByNameRadio, settings.showLabels ? 0 : 1);
        ShowFormatExample(dialog);
        return 1;
    }
    // Messages can arrive before WM_INITDIALOG has stored the state; the pointer is then null and
    // they are left unhandled.
    auto* s = reinterpret_cast<PresentationState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == UpButton)
        MoveOrderItem(dialog, *s, -1);
    else if (id == DownButton)
        MoveOrderItem(dialog, *s, 1);
    else if (id == FormatCombo)
        ShowFormatExample(dialog);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    else if (id == platform::IDOK)
    {
        ListingSettings& settings = Listing().settings;
        SelectedQuestions() = s->order;
        settings.showLabels = IsDlgItemChecked(dialog, ByLabelRadio) == 1;
        // A combo without a selection gives -1, which becomes format 0.
        settings.format = std::clamp(GetComboSelection(dialog, FormatCombo), 0, 5);
        std::string custom;
        (void)GetDlgItemString(dialog, CustomFormatEdit, &custom, 257);
        // Keeps to the 256 characters the edit box allows. An emptied box stores an empty text,
        // and the default template comes back at the next opening.
        settings.templateText = custom.substr(0, 256);
        platform::EndDialog(dialog, platform::IDOK);
    }
    return 1;
}

// ---- "Structurer la liste"

constexpr int AllObservationsRadio = 4;
constexpr int GroupCombo = 6;
constexpr int GroupedCheck = 7;
constexpr int LimitCheck = 8;
constexpr int LimitEdit = 9;
constexpr int LimitUnit = 10;
constexpr int FilteredRadio = 17;
constexpr int EditFilterButton = 18;
constexpr int FilterText = 19;
constexpr int ByObservationRadio = 27;
constexpr int ByVariableRadio = 28;

void ShowFilterDescription(HWND dialog)
{
    SurveyDocument& doc = DialogDocument(dialog);
    const bool filtered = IsDlgItemChecked(dialog, FilteredRadio) == 1;
    std::string text;
    // The filter is described only when there is one to dereference; otherwise the text is
    // emptied, so no old description remains.
    if (HasActiveFilter(doc) && doc.selection.activeFilter)
        text = DescribeFilter(doc, *doc.selection.activeFilter);
    SetDlgItemString(dialog, FilterText, text);
    (void)ShowDlgItemIf(dialog, FilterText, filtered);
    (void)ShowDlgItemIf(dialog, EditFilterButton, filtered);
}

// Brings the dependent controls in line with the check boxes. Call it after changing a box from
// code as well as after a click.
void UpdateStructureControls(HWND dialog)
{
    const bool grouped = IsDlgItemChecked(dialog, GroupedCheck) == 1;
    (void)EnableDlgItemIf(dialog, GroupCombo, grouped);
    const bool limited = IsDlgItemChecked(dialog, LimitCheck) == 1;
    (void)EnableDlgItemIf(dialog, LimitEdit, limited);
    (void)EnableDlgItemIf(dialog, LimitUnit, limited);
    // With grouping the limit is labelled as counting observations per category, otherwise as
    // counting them over the whole listing.
    SetDlgItemString(dialog, LimitUnit, FrenchText(grouped ? "Obs. par modalité" : "Obs."));
    ShowFilterDescription(dialog);
}

void EditListingFilter(HWND dialog)
{
    SurveyDocument& doc = DialogDocument(dialog);
    // The type filters are put aside while the profile editor runs and restored before anything
    // else is looked at.
    SaveQuestionTypeFilters();
    (void)EditSelectionProfile(doc);
    RestoreQuestionTypeFilters();
    // Leaving the editor without an active filter falls back to all observations; otherwise the
    // listing would stay restricted to a filter that does not exist.
    if (!HasActiveFilter(doc))
    {
        Listing().settings.onlyFiltered = false;
        (void)CheckDlgItem(dialog, FilteredRadio, 0);
        (void)CheckDlgItem(dialog, AllObservationsRadio, 1);
    }
    (void)ComputeFilterMembership(doc);
    UpdateStructureControls(dialog);
}

// Reads the controls into the shared settings. The group question comes first, because grouping
// depends on it.
void AcceptStructure(HWND dialog)
{
    SurveyDocument& doc = DialogDocument(dialog);
    ListingChoice& choice = Listing();
    ListingSettings& s = choice.settings;
    // Must use the same arguments as when StructureProc filled the combo, since the row is turned
    // into a question by its position.
    const std::vector<int> closed = ListedQuestionsOfTypes(doc, 1, ClosedQuestionTypes);
    const int at = GetComboSelection(dialog, GroupCombo);
    s.groupQuestion = at >= 0 && at < static_cast<int>(closed.size()) ? closed[static_cast<std::size_t>(at)] : -1;
    choice.variableByVariable = IsDlgItemChecked(dialog, ByVariableRadio) == 1;
    // A ticked box counts only with a question to group by, so grouped is not stored as true with
    // groupQuestion at -1.
    s.grouped = IsDlgItemChecked(dialog, GroupedCheck) == 1 && s.groupQuestion >= 0;
    s.randomLimit = IsDlgItemChecked(dialog, LimitCheck) == 1;
    // Without the limit the previous count is kept and shown again next time. A negative entry is
    // stored as 0.
    if (s.randomLimit)
        s.limitCount = std::max(0, ReadDlgItemCount(dialog, LimitEdit));
    s.onlyFiltered = IsDlgItemChecked(dialog, FilteredRadio) == 1;
}

platform::INT_PTR StructureProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        SurveyDocument& doc = DialogDocument(dialog);
        const ListingChoice& choice = Listing();
        const ListingSettings& s = choice.settings;
        const std::vector<int> closed = ListedQuestionsOfTypes(doc, 1, ClosedQuestionTypes);
        // The first closed question is proposed unless the earlier group question is still in the
        // list; with no closed question nothing is selected.
        int selected = closed.empty() ? -1 : 0;
        for (std::size_t k = 0; k < closed.size(); k++)
        {
            AddComboString(dialog, GroupCombo, GetQuestionListLabel(doc, closed[k]));
            if (closed[k] == s.groupQuestion)
                selected = static_cast<int>(k);
        }
        (void)SetComboSelection(dialog, GroupCombo, selected);
        (void)CheckDlgItem(dialog, GroupedCheck, s.grouped ? 1 : 0);
        (void)CheckDlgItem(dialog, ByObservationRadio, choice.variableByVariable ? 0 : 1);
        (void)CheckDlgItem(dialog, ByVariableRadio, choice.variableByVariable ? 1 : 0);
        (void)CheckDlgItem(dialog, AllObservationsRadio, s.onlyFiltered ? 0 : 1);
        (void)CheckDlgItem(dialog, FilteredRadio, s.onlyFiltered ? 1 : 0);
        (void)CheckDlgItem(dialog, LimitCheck, s.randomLimit ? 1 : 0);
        // A stored count of 0 is shown as 32767. Accepting the dialog with the limit ticked and
        // the box unchanged then stores 32767.
        SetDlgItemIntOrBlank(dialog, LimitEdit, s.limitCount == 0 ? 32767 : s.limitCount);
        UpdateStructureControls(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    case GroupedCheck:
    case LimitCheck:
    case AllObservationsRadio: UpdateStructureControls(dialog); break;
    // Both radio buttons are set by hand before the refresh, which reads the filtered one to
    // decide whether the description and edit button show.
    case FilteredRadio:
        (void)CheckDlgItem(dialog, FilteredRadio, 1);
        (void)CheckDlgItem(dialog, AllObservationsRadio, 0);
        UpdateStructureControls(dialog);
        // Choosing the filter with none defined opens the editor at once; if none is defined there
        // either, EditListingFilter goes back to all observations.
        if (!HasActiveFilter(DialogDocument(dialog)))
            EditListingFilter(dialog);
        break;
    case EditFilterButton: EditListingFilter(dialog); break;
    case platform::IDCANCEL:
        // Unlike in the two other dialogs, a cancel here changes the shared settings: grouping and
        // the filter restriction are switched off, and the rest stays.
        Listing().settings.grouped = false;
        Listing().settings.onlyFiltered = false;
        platform::EndDialog(dialog, platform::IDCANCEL);
        break;
    case platform::IDOK:
        AcceptStructure(dialog);
        platform::EndDialog(dialog, platform::IDOK);
        break;
    default: break;
    }
    return 1;
}

// The state reaches the procedure as the lParam of WM_INITDIALOG with its type lost, so it must be
// the type that procedure casts to: a SurveyDocument or a PresentationState.
int Run(const char* name, platform::DLGPROC proc, void* state)
{
    return static_cast<int>(RunModalDialog(name, proc, reinterpret_cast<platform::LPARAM>(state)));
}

} // namespace

int ShowListingVariablesDialog(SurveyDocument& doc)
{
    return Run("IDD_260_QUELLELISTE", VariablesProc, &doc);
}

int ShowListingPresentationDialog(SurveyDocument& doc)
{
    // The state can live on the stack because the dialog is modal and ends before this function
    // returns.
    PresentationState state{&doc, SelectedQuestions()};
    return Run("IDD_260_FORMATLISTE", PresentationProc, &state);
}

int ShowListingStructureDialog(SurveyDocument& doc)
{
    return Run("IDD_260_STRUCTLISTE", StructureProc, &doc);
}

// Goes through the dialogs in turn. A cancel in a later one ends the chain, but the variables
// accepted in the first remain selected.
int ChooseListing(SurveyDocument& doc)
{
    bool confirmed = ShowListingVariablesDialog(doc) == platform::IDOK;
    // The skip box passes over both remaining dialogs, so the listing uses the format, grouping
    // and limit already in the shared settings.
    if (confirmed && !Listing().skipPresentation)
        confirmed = ShowListingPresentationDialog(doc) == platform::IDOK &&
                    ShowListingStructureDialog(doc) == platform::IDOK;
    if (confirmed)
    {
        // The sort question, then the format and the variable-by-variable
        // order, as "Relancer" gives them back.
        const ListingSettings& s = Listing().settings;
        (void)RecordAnalysisLists(StructuredListingType, s.questions,
                                  {s.grouped ? s.groupQuestion : NoHistoryQuestion, s.format,
                                   Listing().variableByVariable ? 1 : 0});
    }
    // Set on both outcomes, so a cancel also clears a confirmation left by an earlier run.
    Pipeline().nameConfirmed = confirmed;
    return confirmed ? 1 : 0;
}

} // namespace quorin::tools
