/*
 * Runs the modal option dialogs of the generalised table. Each launcher opens a template with its
 * dialog procedure and reports whether it ended with IDOK. A procedure fills its controls from the
 * shared settings at WM_INITDIALOG and reads them back on IDOK; the cell values dialog does this
 * with the current result table instead. Small parallel arrays translate radio buttons into stored
 * codes. The variable choice also needs a state object, owned by its launcher and reached through
 * the dialog's user data, that ties list rows to question numbers.
 */
#include "analysis/tabulation/generalised/GeneralisedDialogs.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedText.h"
#include "analysis/tabulation/generalised/Simplifications.h"
#include "analysis/tabulation/generalised/TableVariable.h"
#include "analysis/tabulation/generalised/TypeFilters.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

// Sort dialog: radios by mode, then the direction.
constexpr int SortRadios[] = {6, 7, 8, 9};
// Entry k is the mode stored for radio SortRadios[k], so both arrays must keep the same order and
// length: radio 8 stands for mode 2, radio 9 for mode 0.
constexpr int SortModes[] = {4, 1, 2, 0};
constexpr int SortDescending = 10;
constexpr int SortAscending = 11;

// Simplify dialog.
constexpr int SimplifyDrop = 3;
// Controls 3 to 6 form one radio group and must stay consecutive, because both CheckRadioButton
// and the range test in SimplifyDialogProc work from SimplifyDrop to SimplifyUndo.
constexpr int SimplifyGroup = 4;
constexpr int SimplifyEdit = 5;
constexpr int SimplifyUndo = 6;
constexpr int SimplifyOpen = 7;
constexpr int SimplifySave = 8;
constexpr int SimplifyText = 11;
constexpr int SimplifyFileName = 13;
// The two kinds are not control ids; they are handed to the open and save file choosers.
constexpr int SimplificationOpenKind = 16;
constexpr int SimplificationSaveKind = 18;
constexpr int SimplifyName = 14;

// Recode dialog: radios by type 1 closed, 3 numeric, 2 text, 4 coded.
constexpr int RecodeRadios[] = {3, 4, 5, 6};
// Parallel to RecodeRadios: checking radio 4 stores type 3, checking radio 5 stores type 2.
constexpr int RecodeTypes[] = {1, 3, 2, 4};
constexpr int RecodeLinkWords = 101;
constexpr int RecodeMessage = 12;

// Cross dialog: the check and the closed questions (filter 23).
constexpr int CrossCheck = 3;
constexpr int CrossCombo = 4;
// Cell values dialog: radios by cell content.
constexpr int CellRadios[] = {6, 7, 8, 9};
// Parallel to CellRadios: content 4 belongs to radio 8.
constexpr int CellContents[] = {1, 2, 4, 8};

// Variable choice dialog.
constexpr int ChoiceList = 14;
constexpr int ChoiceTypeCombo = 6;
constexpr int ChoiceTypeLabel = 16;
constexpr int ChoiceSequence = 8;
constexpr int ChoiceMessage = 5;
constexpr int ChoiceCount = 34;
constexpr int ChoiceNone = 24;

// Lives for one run of the variable choice dialog and links its list rows to the survey's
// questions.
struct ChoiceState
{
    // When false, the type combo and its label are hidden, but the type filter in the settings
    // still limits the list.
    bool allTypes = false;
    // shown[k] is the question number behind list row k. It must be rebuilt whenever the list is,
    // or rows would be read as the wrong questions.
    std::vector<int> shown;
};

// Rebuilds the list and c.shown together from the current type filter. The selection comes from
// the chosen questions in the settings, so rows highlighted but not yet confirmed are not carried
// over when the filter changes.
void FillChoiceList(HWND dialog, ChoiceState& c)
{
    const SurveyDocument& doc = EngineSurvey();
    (void)ClearList(dialog, ChoiceList);
    c.shown.clear();
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (PassesTypeFilter(doc.Question(q).Type, Generalised().typeFilter))
        {
            // The question is recorded before its row is selected, since the row index is taken as
            // the size of shown less one: the third question that passes the filter gets row 2.
            c.shown.push_back(q);
            (void)AddListString(dialog, ChoiceList, GetQuestionListLabel(doc, q));
            if (std::find(Generalised().chosen.begin(), Generalised().chosen.end(), q) != Generalised().chosen.end())
                (void)SelectListItems(dialog, ChoiceList, static_cast<int>(c.shown.size()) - 1, true);
        }
    bool any = false;
    for (int k = 0; k < static_cast<int>(c.shown.size()) && !any; k++)
        any = IsListItemSelected(dialog, ChoiceList, k) != 0;
    // With no earlier choice among the rows, the first one is selected so that the dialog opens
    // with something to confirm. An empty list stays without a selection.
    if (!any && !c.shown.empty())
        (void)SelectListItems(dialog, ChoiceList, 0, true);
}

// Asks the list box about each row, so the result follows the screen and not the choice stored in
// the settings.
int ChosenInList(HWND dialog, const ChoiceState& c)
{
    int n = 0;
    for (int k = 0; k < static_cast<int>(c.shown.size()); k++)
        n += IsListItemSelected(dialog, ChoiceList, k) != 0 ? 1 : 0;
    return n;
}

// The count of the questions selected and the button that deselects them,
// shown from two selected questions.
void ShowChoiceCount(HWND dialog, const ChoiceState& c)
{
    // Reads the list afresh, so it has to be called after each change of selection or content.
    // With one row selected both controls are hidden; with two they appear.
    const int n = ChosenInList(dialog, c);
    SetDlgItemString(dialog, ChoiceCount, SelectionCountText(n));
    (void)ShowDlgItemIf(dialog, ChoiceCount, n >= 2);
    (void)ShowDlgItemIf(dialog, ChoiceNone, n >= 2);
}

void ChoiceInit(HWND dialog, ChoiceState& c)
{
    FillTypeFilterCombo(dialog, ChoiceTypeCombo, Generalised().typeFilter);
    (void)ShowDlgItemIf(dialog, ChoiceTypeCombo, c.allTypes);
    (void)ShowDlgItemIf(dialog, ChoiceTypeLabel, c.allTypes);
    (void)CheckDlgItem(dialog, ChoiceSequence, Generalised().sequenceMode ? 1 : 0);
    // The list comes before the count, which is read from the selected rows.
    FillChoiceList(dialog, c);
    ShowChoiceCount(dialog, c);
}

// False (the message shown, the dialog kept) when nothing is selected.
bool ChoiceConfirm(HWND dialog, const ChoiceState& c)
{
    // Rows are walked from top to bottom, so the questions are gathered in survey order, whatever
    // order they were clicked in.
    std::vector<int> chosen;
    for (int k = 0; k < static_cast<int>(c.shown.size()); k++)
        if (IsListItemSelected(dialog, ChoiceList, k))
            chosen.push_back(c.shown[static_cast<std::size_t>(k)]);
    if (chosen.empty())
    {
        SetDlgItemString(dialog, ChoiceMessage, TranslateScreenText("Choisissez au moins une variable."));
        return false;
    }
    // The settings are written only past the empty check, so a refused confirmation leaves the
    // earlier choice and sequence mode as they were.
    Generalised().chosen = chosen;
    Generalised().sequenceMode = IsDlgItemChecked(dialog, ChoiceSequence) != 0;
    return true;
}

// Accepts types 1, 2, 3 and 5; a question of type 4, for example, does not reach the crossing
// combo.
bool IsCrossingType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// The closed questions of the survey, in order.
std::vector<int> CrossingQuestions()
{
    std::vector<int> questions;
    const SurveyDocument& doc = EngineSurvey();
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsCrossingType(doc.Question(q).Type))
            questions.push_back(q);
    return questions;
}

// Gives a reference into the shared table with no range check, so the caller must make sure that v
// is a valid index.
const GeneralisedValue& Value(int v) { return GeneralisedTableData().values[static_cast<std::size_t>(v)]; }

// Collects the texts in the sequence of data.order, not of the values array: with order 2, 0, 1
// and values 0 and 2 selected, the text of value 2 comes first. Entries at or beyond valueCount
// are skipped before they are used as an index.
std::vector<std::string> SelectedTexts()
{
    std::vector<std::string> texts;
    const GeneralisedData& data = GeneralisedTableData();
    for (int v : data.order)
        if (v < data.valueCount && Value(v).selected)
            texts.push_back(Value(v).text);
    return texts;
}

// EndDialog only marks the dialog for closing, which happens once the procedure returns. The 1
// given back tells Windows that the message was handled.
platform::INT_PTR EndOn(HWND dialog, int result)
{
    platform::EndDialog(dialog, result);
    return 1;
}

// Derives what is visible from the checked radio: the rules text and its file buttons for editing,
// the name field for grouping. It must run again after each change of radio.
void ShowSimplifyControls(HWND dialog)
{
    const bool edit = IsDlgItemChecked(dialog, SimplifyEdit) != 0;
    for (int id : {SimplifyText, SimplifyOpen, SimplifySave})
        (void)ShowDlgItemIf(dialog, id, edit);
    (void)ShowDlgItemIf(dialog, SimplifyName, IsDlgItemChecked(dialog, SimplifyGroup) != 0);
}

void SimplifyInit(HWND dialog, int mode)
{
    const std::vector<std::string> selected = SelectedTexts();
    (void)EnableDlgItemIf(dialog, SimplifyDrop, !selected.empty());
    (void)EnableDlgItemIf(dialog, SimplifyGroup, !selected.empty());
    // Grouping a single value amounts to renaming it, so the radio is relabelled. The literal is
    // split after \xE9 because a hex escape takes in every hex digit that follows, and "e" is one.
    if (selected.size() == 1)
        SetDlgItemString(dialog, SimplifyGroup, "Renommer la ligne s\xE9lectionn\xE9" "e");
    // The first selected text is proposed as the name of the group.
    SetDlgItemString(dialog, SimplifyName, selected.empty() ? std::string() : selected.front());
    SetDlgItemString(dialog, SimplifyText, Generalised().simplifications);
    SetDlgItemString(dialog, SimplifyFileName, Generalised().simplificationFile);
    // Without selected values there is nothing to delete or group, so editing is checked whatever
    // the mode: mode 1 gives SimplifyGroup with a selection and SimplifyEdit without one.
    const int first = selected.empty() ? SimplifyEdit : mode == 0 ? SimplifyDrop : mode == 1 ? SimplifyGroup : SimplifyEdit;
    platform::CheckRadioButton(dialog, SimplifyDrop, SimplifyUndo, first);
    // Comes after CheckRadioButton because it reads the radio just checked.
    ShowSimplifyControls(dialog);
}

// One folder string shared by the open and save choosers. Being static, it lasts until the program
// ends and starts empty.
std::string& SimplificationFolder()
{
    static std::string folder;
    return folder;
}

// "Ouvrir...": the whole file becomes the rules being edited.
void OpenSimplificationFile(HWND dialog)
{
    std::string path;
    std::string rules;
    // A chooser result other than 1 or a failed load leaves the text, the file name and the
    // settings unchanged.
    if (ChooseFileToOpen(path, SimplificationOpenKind, SimplificationFolder()) != 1 ||
        !LoadSimplificationText(path, rules))
        return;
    // The loaded rules go only into the edit field; they reach the settings when the dialog is
    // confirmed with the edit radio checked. The file name is stored at once.
    SetDlgItemString(dialog, SimplifyText, rules);
    Generalised().simplificationFile = path;
    SetDlgItemString(dialog, SimplifyFileName, path);
}

// "Enregistrer...": the rules being edited, under a name given ".dic" when it has no extension.
void SaveSimplificationFile(HWND dialog)
{
    // The last file used is the starting name, and path then receives the one chosen.
    std::string path = Generalised().simplificationFile;
    if (ChooseFileToSave(path, SimplificationSaveKind, SimplificationFolder()) != 1)
        return;
    std::string rules;
    (void)GetDlgItemString(dialog, SimplifyText, &rules, 65536);
    // Saves the text on screen, not the rules in the settings. The result is the path actually
    // written, which can differ from the one chosen by an added extension; an empty result means
    // failure and keeps the earlier name.
    const std::string written = SaveSimplificationText(path, rules);
    if (written.empty())
        return;
    Generalised().simplificationFile = written;
    SetDlgItemString(dialog, SimplifyFileName, written);
}

void SimplifyConfirm(HWND dialog)
{
    // A reference to the settings, so each branch changes the stored rules directly. Deleting and
    // grouping append to the existing rules, editing replaces them with the field's text, and the
    // remaining radio empties them.
    std::string& rules = Generalised().simplifications;
    if (IsDlgItemChecked(dialog, SimplifyDrop))
        AppendDropLines(rules, SelectedTexts());
    else if (IsDlgItemChecked(dialog, SimplifyGroup))
    {
        std::string name;
        (void)GetDlgItemString(dialog, SimplifyName, &name, 256);
        AppendGroupLine(rules, name, SelectedTexts());
    }
    else if (IsDlgItemChecked(dialog, SimplifyEdit))
        (void)GetDlgItemString(dialog, SimplifyText, &rules, 65536);
    else
        rules.clear();
}

} // namespace

platform::INT_PTR SortDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    GeneralisedSettings& s = Generalised();
    const TypeSummary& t = GeneralisedTableData().types;
    if (message == platform::WM_INITDIALOG)
    {
        (void)ShowDlgItemIf(dialog, 8, !t.numeric);
        if (t.numeric && s.sortMode == 2)
            s.sortMode = 4;
        // Radio 6 stands for mode 4 in each case, but its label follows the kind of values. Coded
        // values are tested first, so a table both coded and dated shows the dictionary label.
        SetDlgItemString(dialog, 6, t.coded ? "Ordre du dictionnaire"
                                    : t.dates || t.numeric ? "Ordre chronologique"
                                                           : "Longueur des mots");
        // Radio 7, mode 1, is the fallback when the stored mode matches no entry of SortModes.
        int radio = SortRadios[1];
        for (int k = 0; k < 4; k++)
            if (SortModes[k] == s.sortMode)
                radio = SortRadios[k];
        platform::CheckRadioButton(dialog, SortRadios[0], SortRadios[3], radio);
        // The direction is a radio pair of its own, set separately so that it does not clear the
        // sort mode.
        platform::CheckRadioButton(dialog, SortDescending, SortAscending, s.descending ? SortDescending : SortAscending);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDCANCEL)
        return EndOn(dialog, platform::IDCANCEL);
    if (id != platform::IDOK)
        return 0;
    // If no radio is checked, the stored mode is kept.
    for (int k = 0; k < 4; k++)
        if (IsDlgItemChecked(dialog, SortRadios[k]))
            s.sortMode = SortModes[k];
    s.descending = IsDlgItemChecked(dialog, SortDescending) != 0;
    return EndOn(dialog, platform::IDOK);
}

platform::INT_PTR SimplifyDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // lParam carries the mode given to RunSimplifyDialog.
        SimplifyInit(dialog, static_cast<int>(lParam));
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == SimplifyOpen)
        OpenSimplificationFile(dialog);
    else if (id == SimplifySave)
        SaveSimplificationFile(dialog);
    else if (id >= SimplifyDrop && id <= SimplifyUndo)
        ShowSimplifyControls(dialog);
    else if (id == platform::IDCANCEL)
        return EndOn(dialog, platform::IDCANCEL);
    else if (id == platform::IDOK)
    {
        // The rules are updated before the dialog closes, while its controls can still be read.
        SimplifyConfirm(dialog);
        return EndOn(dialog, platform::IDOK);
    }
    return 0;
}

platform::INT_PTR RecodeDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    GeneralisedSettings& s = Generalised();
    // The limit of the values taken is a warning.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {RecodeMessage}, GetPaletteColor(-2));
    if (message == platform::WM_INITDIALOG)
    {
        // The message appears from 256 rows upwards: 255 rows fit the limit and show nothing,
        // while 256 announce that only the first 255 will be used.
        const std::size_t taken = RowsTaken().size();
        const bool selected = !SelectedTexts().empty() && SelectedTexts().size() >= 3;
        if (taken >= 256)
        {
            std::string text = selected ? "La variable cr\xE9\xE9" "e sera limit\xE9" "e aux # premi\xE8res valeurs s\xE9lectionn\xE9" "es"
                                        : "La variable cr\xE9\xE9" "e sera limit\xE9" "e aux # premi\xE8res valeurs";
            text.replace(text.find('#'), 1, "255");
            SetDlgItemString(dialog, RecodeMessage, text);
        }
        const TypeSummary& t = GeneralisedTableData().types;
        // Uncoded dates in format 0 or 1 preselect radio 4, which stores type 3; other tables
        // start on radio 3, type 1.
        const bool dates = t.dates && !t.coded && (s.dateFormat == 0 || s.dateFormat == 1);
        platform::CheckRadioButton(dialog, RecodeRadios[0], RecodeRadios[3], dates ? RecodeRadios[1] : RecodeRadios[0]);
        (void)CheckDlgItem(dialog, RecodeLinkWords, s.linkWords ? 1 : 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDCANCEL)
        return EndOn(dialog, platform::IDCANCEL);
    if (id != platform::IDOK)
        return 0;
    for (int k = 0; k < 4; k++)
        if (IsDlgItemChecked(dialog, RecodeRadios[k]))
            s.newVariableType = RecodeTypes[k];
    s.linkWords = IsDlgItemChecked(dialog, RecodeLinkWords) != 0;
    return EndOn(dialog, platform::IDOK);
}

platform::INT_PTR CrossDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    GeneralisedSettings& s = Generalised();
    // Rebuilt for each message instead of being kept. Combo row k must mean questions[k] both when
    // filling and when confirming, which holds as long as the survey's questions do not change
    // while the dialog is open.
    const std::vector<int> questions = CrossingQuestions();
    if (message == platform::WM_INITDIALOG)
    {
        (void)MakeQuestionCombo(EngineSurvey(), dialog, CrossCombo, questions);
        for (std::size_t k = 0; k < questions.size(); k++)
        {
            if (questions[k] == s.crossQuestion)
                (void)SetComboSelection(dialog, CrossCombo, static_cast<int>(k));
        }
        (void)CheckDlgItem(dialog, CrossCheck, s.crossOn ? 1 : 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    // Picking a question also ticks the check, so the user need not turn the crossing on
    // separately.
    if (id == CrossCombo && platform::HIWORD(wParam) == platform::CBN_SELCHANGE)
        (void)CheckDlgItem(dialog, CrossCheck, 1);
    else if (id == platform::IDCANCEL)
        return EndOn(dialog, platform::IDCANCEL);
    else if (id == platform::IDOK)
    {
        const int chosen = GetComboSelection(dialog, CrossCombo);
        // The selection is negative when no question is selected. The crossing is then switched
        // off even if ticked, and the earlier crossQuestion is kept.
        const bool valid = chosen >= 0 && chosen < static_cast<int>(questions.size());
        s.crossOn = IsDlgItemChecked(dialog, CrossCheck) != 0 && valid;
        if (valid)
            s.crossQuestion = questions[static_cast<std::size_t>(chosen)];
        return EndOn(dialog, platform::IDOK);
    }
    return 0;
}

platform::INT_PTR CellValuesDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    ResultTable* table = CurrentResult();
    if (message == platform::WM_INITDIALOG)
    {
        // Without a current table, content 1 is assumed and radio 6 checked. A mode that matches
        // none of the four contents also shows radio 6.
        const int content = table != nullptr ? table->CellContentMode() : 1;
        int radio = CellRadios[0];
        for (int k = 0; k < 4; k++)
            if (CellContents[k] == content)
                radio = CellRadios[k];
        platform::CheckRadioButton(dialog, CellRadios[0], CellRadios[3], radio);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDCANCEL)
        return EndOn(dialog, platform::IDCANCEL);
    if (id != platform::IDOK)
        return 0;
    // The mode is written through the reference that CellContentMode returns. With no table the
    // loop does not run, yet the dialog still ends with IDOK.
    for (int k = 0; k < 4 && table != nullptr; k++)
        if (IsDlgItemChecked(dialog, CellRadios[k]))
            table->CellContentMode() = CellContents[k];
    return EndOn(dialog, platform::IDOK);
}

platform::INT_PTR VariableChoiceProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored first so that later messages can find the state; lParam holds it only in
        // WM_INITDIALOG.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        ChoiceInit(dialog, *reinterpret_cast<ChoiceState*>(lParam));
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {ChoiceMessage}, GetPaletteColor(-2));
    auto* c = reinterpret_cast<ChoiceState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Messages sent before WM_INITDIALOG find no state yet and are left to the default handling.
    if (message != platform::WM_COMMAND || c == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    const unsigned code = platform::HIWORD(wParam);
    if (id == ChoiceTypeCombo && code == platform::CBN_SELCHANGE)
    {
        // The new filter must be in the settings before the list is refilled, because
        // FillChoiceList reads it from there.
        Generalised().typeFilter = ReadTypeFilterCombo(dialog, ChoiceTypeCombo, Generalised().typeFilter);
        FillChoiceList(dialog, *c);
        ShowChoiceCount(dialog, *c);
    }
    else if (id == ChoiceList && code == platform::LBN_SELCHANGE)
        ShowChoiceCount(dialog, *c);
    else if (id == ChoiceNone)
    {
        (void)SelectListItems(dialog, ChoiceList, -1, false);
        ShowChoiceCount(dialog, *c);
    }
    else if ((id == ChoiceList && code == platform::LBN_DBLCLK) || id == platform::IDOK)
    {
        // A double click on a row confirms just as OK does. When nothing is selected the dialog
        // stays open with its message.
        if (ChoiceConfirm(dialog, *c))
            return EndOn(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        return EndOn(dialog, platform::IDCANCEL);
    return 1;
}

bool RunVariableChoiceDialog(bool allTypes)
{
    // The dialog keeps a pointer to this local object. That works because the call is modal and
    // returns only after the dialog has closed.
    ChoiceState state;
    state.allTypes = allTypes;
    return RunModalDialog("IDD_157_CRITTT", VariableChoiceProc, reinterpret_cast<platform::LPARAM>(&state)) ==
           platform::IDOK;
}

bool RunCrossDialog() { return RunModalDialog("IDD_157_CROISERTT", CrossDialogProc) == platform::IDOK; }

bool RunCellValuesDialog() { return RunModalDialog("IDD_157_TOTPOURC", CellValuesDialogProc) == platform::IDOK; }

bool RunSortDialog() { return RunModalDialog("IDD_157_CLASSERTT", SortDialogProc) == platform::IDOK; }

// The mode travels as the dialog's lParam and is read once, at WM_INITDIALOG, to choose the first
// radio.
bool RunSimplifyDialog(int mode)
{
    return RunModalDialog("IDD_157_SIMPLIFIERTT", SimplifyDialogProc, static_cast<platform::LPARAM>(mode)) ==
           platform::IDOK;
}

bool RunRecodeDialog() { return RunModalDialog("IDD_157_RECODERTT", RecodeDialogProc) == platform::IDOK; }

} // namespace quorin
