/*
 * Runs the dialogs that qualify observations or replace non-responses, and passes the user's
 * choices on to the computations. A chooser stores one of three choices, and control then goes to
 * the quality tool, to the search for singular observations or to the replacement of
 * non-responses. The dialogs open from shared settings, while the chosen questions travel as marks
 * in the document's runtime records, so a dialog must be accepted before its computation starts.
 * For the neighbour method the replacement moves between its definition dialog and a results
 * dialog for as long as the user asks to go back. Once a replacement pass ends or a definition
 * dialog is cancelled, the marks are cleared.
 */
#include "analysis/tools/qualify/NonResponses.h"
#include "analysis/tools/qualify/Qualification.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/tools/combine/CombineTools.h"
#include "analysis/tools/listings/ListingBuild.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>

namespace quorin::tools
{

namespace
{

using platform::HWND;

// Reads back the pointer that IdentifierProc stores in DWL_USER on WM_INITDIALOG, so it may be
// called only once that has happened.
SurveyDocument& DialogDocument(HWND dialog)
{
    return *reinterpret_cast<SurveyDocument*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// The document's address travels as the dialog's LPARAM, and the procedure picks it up on
// WM_INITDIALOG. The call is modal, so the caller's reference stays valid as long as the dialog
// needs it.
int Run(const char* name, platform::DLGPROC proc, SurveyDocument& doc)
{
    return static_cast<int>(RunModalDialog(name, proc, reinterpret_cast<platform::LPARAM>(&doc)));
}

// ---- "Qualifier les observations"

constexpr int SingularRadio = 3;
constexpr int NonResponsesRadio = 4;
constexpr int QualityRadio = 5;

// Keeps the three radios exclusive by hand: a click checks its own radio and unchecks the other
// two. The radios 3, 4 and 5 stand for the choices 0, 1 and 2. The choice is stored on Cancel as
// well as on OK, but ShowQualificationChooser acts on it only after OK.
platform::INT_PTR ChooserProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        const int choice = Qualification().choice;
        (void)CheckDlgItem(dialog, SingularRadio, choice == 0 ? 1 : 0);
        (void)CheckDlgItem(dialog, NonResponsesRadio, choice == 1 ? 1 : 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    // The low word is the control's id. The notification code in the high word is not looked at,
    // so a handled control reacts to whichever notification it sends.
    const int id = platform::LOWORD(wParam);
    if (id == SingularRadio || id == NonResponsesRadio || id == QualityRadio)
        for (int radio : {SingularRadio, NonResponsesRadio, QualityRadio})
            (void)CheckDlgItem(dialog, radio, radio == id ? 1 : 0);
    else if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        // After the QUALITE choice no radio is set, and OK keeps it.
        if (IsDlgItemChecked(dialog, SingularRadio) == 1)
            Qualification().choice = 0;
        else if (IsDlgItemChecked(dialog, NonResponsesRadio) == 1)
            Qualification().choice = 1;
        else if (IsDlgItemChecked(dialog, QualityRadio) == 1)
            Qualification().choice = 2;
        // The button's id becomes the dialog's result, which the caller compares with IDOK.
        platform::EndDialog(dialog, id);
    }
    return 1;
}

// ---- "identifier les observations singulières"

constexpr int QuestionsList = 3;
constexpr int ClearQuestionsButton = 9;
constexpr int SingularCheck = 10;
constexpr int AnyVariableRadio = 11;
constexpr int EveryVariableRadio = 12;
constexpr int QuestionsCount = 13;
constexpr int FewAnswersCheck = 20;

// Makes the controls for the singular-value criterion usable only while its check is set, and
// writes the selection count again. It derives everything from the current state of the controls,
// so it can be called at any moment after the list is filled.
void UpdateIdentifierControls(HWND dialog)
{
    const bool singular = IsDlgItemChecked(dialog, SingularCheck) == 1;
    for (int id : {AnyVariableRadio, EveryVariableRadio, QuestionsList, ClearQuestionsButton, QuestionsCount})
        (void)EnableDlgItemIf(dialog, id, singular);
    SetDlgItemString(dialog, QuestionsCount, SelectionCountText(GetListSelectedCount(dialog, QuestionsList)));
}

// Returns false when neither criterion is checked, before anything is written, and IdentifierProc
// then keeps the dialog open. Otherwise the two checks are combined as bits in one mask, and the
// questions selected in the list become marks in the runtime records.
bool AcceptIdentifier(HWND dialog)
{
    SurveyDocument& doc = DialogDocument(dialog);
    QualificationSettings& s = Qualification();
    int criteria = 0;
    if (IsDlgItemChecked(dialog, SingularCheck) == 1)
        criteria |= SingularValueCriterion;
    if (IsDlgItemChecked(dialog, FewAnswersCheck) == 1)
        criteria |= FewAnswersCriterion;
    if (criteria == 0)
        return false;
    s.criteria = criteria;
    s.everyVariable = IsDlgItemChecked(dialog, EveryVariableRadio) == 1;
    // Each question's mark is written, not just those of the selected rows, so marks left by an
    // earlier tool are erased. Without the singular-value criterion all of them become false, even
    // if rows are still selected in the disabled list.
    for (int q = 0; q < doc.QuestionCount(); q++)
        doc.Runtime(q).selected = (criteria & SingularValueCriterion) && IsListItemSelected(dialog, QuestionsList, q) > 0;
    return true;
}

platform::INT_PTR IdentifierProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Must come first, because DialogDocument on the next line already reads the pointer back.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        SurveyDocument& doc = DialogDocument(dialog);
        // Question q becomes row q. AcceptIdentifier depends on this when it reads row q as
        // question q, so no question may be skipped here.
        for (int q = 0; q < doc.QuestionCount(); q++)
            (void)AddListString(dialog, QuestionsList, GetQuestionListLabel(doc, q));
        const QualificationSettings& s = Qualification();
        (void)CheckDlgItem(dialog, SingularCheck, (s.criteria & SingularValueCriterion) ? 1 : 0);
        (void)CheckDlgItem(dialog, FewAnswersCheck, (s.criteria & FewAnswersCriterion) ? 1 : 0);
        (void)CheckDlgItem(dialog, AnyVariableRadio, 1);
        // No command has arrived yet at this point, so the enabled state and the count have to be
        // set once by hand.
        UpdateIdentifierControls(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == AnyVariableRadio || id == EveryVariableRadio)
    {
        (void)CheckDlgItem(dialog, AnyVariableRadio, id == AnyVariableRadio ? 1 : 0);
        (void)CheckDlgItem(dialog, EveryVariableRadio, id == EveryVariableRadio ? 1 : 0);
    }
    else if (id == ClearQuestionsButton)
        (void)SelectListItems(dialog, QuestionsList, -1, false);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    else if (id == platform::IDOK && AcceptIdentifier(dialog))
        platform::EndDialog(dialog, platform::IDOK);
    // This also runs after EndDialog, which only asks for the dialog to be closed: the window and
    // its controls exist until the procedure has returned. A refused OK passes here too and leaves
    // the dialog open.
    UpdateIdentifierControls(dialog);
    return 1;
}

// ---- "Remplacer les non-réponses"

constexpr int TargetsList = 3;
constexpr int ClearTargetsButton = 4;
constexpr int TargetsCount = 5;
constexpr int MeanRadio = 8;
constexpr int ClearWitnessesButton = 9;
constexpr int WitnessesCount = 10;
constexpr int StandardiseCheck = 11;
constexpr int NeighbourRadio = 12;
constexpr int WithLabel = 13;
constexpr int WitnessesList = 14;
constexpr int MaximumCheck = 15;
constexpr int WitnessKindCombo = 16;
constexpr int PreviousRadio = 17;
constexpr int NonResponseMessage = 20;
constexpr int MeasureText = 21;
constexpr int MaximumEdit = 25;

// What the dialog knows between two messages. It lives on the stack of ShowNonResponseDialog
// during the modal call and is reached through DWL_USER. Both question vectors translate a list
// row into a question number, so they must change together with their lists.
struct NonResponseDialogState
{
    SurveyDocument* doc = nullptr;
    // The number of non-responses of each question, indexed by question number and not by list
    // row.
    std::vector<int> counts;
    std::vector<int> targets;   // the questions of list 3, in its order
    std::vector<int> witnesses; // the questions of list 14
    // 0 goes with MeanRadio, 1 with PreviousRadio and 2 with NeighbourRadio. Only 2 uses the
    // witness controls.
    int method = 0;
};

// Indexed by the position in WitnessKindCombo, so the order must follow the four lines added to
// that combo. Position 1, the numeric variables, is the one with the Euclidean distance.
const char* const MeasureTexts[] = {"(mesure = distance du chi2)", "(mesure = distance euclidienne)",
                                    "(mesure = distance du chi2)", "(mesure = nombre de variables identiques)"};

// Valid only after WM_INITDIALOG has stored the pointer. The reference leads to the caller's own
// state, so changes made through it last until the dialog ends.
NonResponseDialogState& DialogState(HWND dialog)
{
    return *reinterpret_cast<NonResponseDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// Rebuilds both lists and their question vectors in one go, since row k of a list has to stay
// entry k of its vector. The target selection is lost in the process. The witness selection is
// restored from SelectedQuestions(), not from clicks made since the last filling.
void FillNonResponseLists(HWND dialog)
{
    NonResponseDialogState& s = DialogState(dialog);
    SurveyDocument& doc = *s.doc;
    (void)ClearList(dialog, TargetsList);
    s.targets = NonResponseTargets(doc, s.counts, s.method);
    for (int q : s.targets)
        (void)AddListString(dialog, TargetsList, NonResponseLine(doc, q, s.counts[static_cast<std::size_t>(q)]));
    (void)ClearList(dialog, WitnessesList);
    // The clamp keeps the kind within 0 to 3, even when the combo reports no selection.
    s.witnesses = WitnessCandidates(doc, s.counts, std::clamp(GetComboSelection(dialog, WitnessKindCombo), 0, 3));
    // A question chosen earlier that is no longer a candidate, for instance after a change of
    // kind, has no row and is simply not selected again.
    const std::vector<int>& chosen = SelectedQuestions();
    for (std::size_t k = 0; k < s.witnesses.size(); k++)
    {
        (void)AddListString(dialog, WitnessesList, GetQuestionListLabel(doc, s.witnesses[k]));
        if (std::find(chosen.begin(), chosen.end(), s.witnesses[k]) != chosen.end())
            (void)SelectListItems(dialog, WitnessesList, static_cast<int>(k), true);
    }
}

// Derives what is visible, enabled and counted from the method, the kind and the checks. It hides
// the message line, so a refusal lasts only until the next handled command. The message about
// missing targets is the exception and comes back as long as the target list is empty.
void UpdateNonResponseControls(HWND dialog)
{
    const NonResponseDialogState& s = DialogState(dialog);
    const bool neighbour = s.method == 2;
    for (int id : {WithLabel, WitnessesList, ClearWitnessesButton, WitnessesCount, WitnessKindCombo, StandardiseCheck,
                   MaximumCheck, MaximumEdit, MeasureText})
        (void)ShowDlgItemIf(dialog, id, neighbour);
    // The kind decides two things below: standardising is enabled for kind 1 only, and the measure
    // text is the one at the same position.
    const int kind = std::clamp(GetComboSelection(dialog, WitnessKindCombo), 0, 3);
    (void)EnableDlgItemIf(dialog, StandardiseCheck, kind == 1);
    (void)EnableDlgItemIf(dialog, MaximumEdit, IsDlgItemChecked(dialog, MaximumCheck) == 1);
    (void)HideDlgItem(dialog, NonResponseMessage);
    SetDlgItemString(dialog, TargetsCount, SelectionCountText(GetListSelectedCount(dialog, TargetsList)));
    SetDlgItemString(dialog, WitnessesCount, SelectionCountText(GetListSelectedCount(dialog, WitnessesList)));
    SetDlgItemString(dialog, MeasureText, FrenchText(MeasureTexts[kind]));
    if (s.targets.empty())
    {
        SetDlgItemString(dialog, NonResponseMessage, FrenchText("Aucune non-réponse, la fonction est sans objet."));
        (void)ShowDlgItem(dialog, NonResponseMessage);
    }
}

void ShowNonResponseMessage(HWND dialog, const char* utf8)
{
    SetDlgItemString(dialog, NonResponseMessage, FrenchText(utf8));
    (void)ShowDlgItem(dialog, NonResponseMessage);
}

// Makes all its checks before it writes anything, so a refused OK leaves the settings, the
// witnesses and the marks as they were. On success the options go to NonResponses(), the witnesses
// to SelectedQuestions() and the targets to the runtime marks, where ReplaceMissingValues finds
// them.
bool AcceptNonResponses(HWND dialog)
{
    NonResponseDialogState& s = DialogState(dialog);
    SurveyDocument& doc = *s.doc;
    if (s.targets.empty())
    {
        ShowNonResponseMessage(dialog, "Aucune non-réponse, la fonction est sans objet.");
        return false;
    }
    std::vector<int> targets;
    // Rows are translated through the vector: with s.targets {2, 5, 9} and the rows 0 and 2
    // selected, the targets are the questions 2 and 9.
    for (std::size_t k = 0; k < s.targets.size(); k++)
        if (IsListItemSelected(dialog, TargetsList, static_cast<int>(k)) > 0)
            targets.push_back(s.targets[k]);
    if (targets.empty())
    {
        ShowNonResponseMessage(dialog, "Définition incomplète, sélectionner les cibles.");
        return false;
    }
    NonResponseSettings& settings = NonResponses();
    // Witnesses and distance options are read for the neighbour method only. The other two methods
    // leave the stored values alone, so they are still there when that method is chosen again.
    if (s.method == 2)
    {
        std::vector<int> witnesses;
        for (std::size_t k = 0; k < s.witnesses.size(); k++)
            if (IsListItemSelected(dialog, WitnessesList, static_cast<int>(k)) > 0)
                witnesses.push_back(s.witnesses[k]);
        if (witnesses.empty())
        {
            ShowNonResponseMessage(dialog, "Définition incomplète, sélectionner les témoins.");
            return false;
        }
        if (witnesses.size() > MostWitnesses)
        {
            ShowNonResponseMessage(dialog, "255 variables témoins au plus.");
            return false;
        }
        // Kept outside the dialog for two uses: FindNeighbours receives these questions, and
        // FillNonResponseLists selects their rows again.
        SelectedQuestions() = witnesses;
        settings.witnessKind = std::clamp(GetComboSelection(dialog, WitnessKindCombo), 0, 3);
        settings.standardise = IsDlgItemChecked(dialog, StandardiseCheck) == 1;
        settings.maximumDistanceOn = IsDlgItemChecked(dialog, MaximumCheck) == 1;
        std::string distance;
        (void)GetDlgItemString(dialog, MaximumEdit, &distance, 64);
        // An empty field is stored as 32767, and the opening dialog leaves the field empty for
        // that value, so an empty field stays empty from one use to the next.
        settings.maximumDistance = distance.empty() ? 32767.0 : ParseNumberText(distance.c_str());
    }
    settings.method = s.method;
    // Each question gets a 1 or a 0, so no mark from an earlier use can slip in among the targets.
    for (int q = 0; q < doc.QuestionCount(); q++)
        doc.Runtime(q).selected = std::find(targets.begin(), targets.end(), q) != targets.end() ? 1 : 0;
    return true;
}

// Sets the stored method and the three radios together so that they cannot disagree. It refreshes
// nothing else: the caller has to go on with FillNonResponseLists and UpdateNonResponseControls,
// because the targets and the witness controls depend on the method.
void SetMethod(HWND dialog, int method)
{
    DialogState(dialog).method = method;
    (void)CheckDlgItem(dialog, MeanRadio, method == 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, PreviousRadio, method == 1 ? 1 : 0);
    (void)CheckDlgItem(dialog, NeighbourRadio, method == 2 ? 1 : 0);
}

// Handled commands first change the state or the lists and then end in UpdateNonResponseControls,
// which brings the other controls into line. The two closing buttons return before that.
platform::INT_PTR NonResponseDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const NonResponseSettings& settings = NonResponses();
        // The lines' counts and percentages stand in columns.
        if (const platform::HFONT fixed = GetSharedFont(SharedFont::Fixed))
            for (int list : {TargetsList, WitnessesList})
                SetDlgItemFont(dialog, list, fixed);
        // The position in the combo is the stored witness kind, from 0 to 3. It also selects the
        // measure text and the type mask, so these lines cannot be reordered on their own.
        for (const char* kind : {"variables fermées", "variables numériques", "variables fermées et numériques",
                                 "variables fermées et ouvertes"})
            AddComboString(dialog, WitnessKindCombo, FrenchText(kind));
        (void)SetComboSelection(dialog, WitnessKindCombo, std::clamp(settings.witnessKind, 0, 3));
        (void)CheckDlgItem(dialog, StandardiseCheck, settings.standardise ? 1 : 0);
        (void)CheckDlgItem(dialog, MaximumCheck, settings.maximumDistanceOn ? 1 : 0);
        if (settings.maximumDistance != 32767.0)
        {
            char text[64];
            // %g writes up to six significant digits without trailing zeros, so 2.5 is shown as
            // 2.5 and 10.0 as 10.
            std::snprintf(text, sizeof text, "%g", settings.maximumDistance);
            SetDlgItemString(dialog, MaximumEdit, text);
        }
        // The order matters: the combo is already set and the method is set here, because both
        // decide what FillNonResponseLists puts in the lists. The controls come last, since they
        // show counts of the selected rows.
        SetMethod(dialog, std::clamp(settings.method, 0, 2));
        FillNonResponseLists(dialog);
        UpdateNonResponseControls(dialog);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {NonResponseMessage}, GetPaletteColor(-2));
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    case MeanRadio:
    case PreviousRadio:
    case NeighbourRadio:
        // The targets have to be listed again because method 1 also accepts question types that
        // the other two leave out.
        SetMethod(dialog, id == MeanRadio ? 0 : id == PreviousRadio ? 1 : 2);
        FillNonResponseLists(dialog);
        break;
    case WitnessKindCombo: FillNonResponseLists(dialog); break;
    case ClearTargetsButton: (void)SelectListItems(dialog, TargetsList, -1, false); break;
    case ClearWitnessesButton: (void)SelectListItems(dialog, WitnessesList, -1, false); break;
    case 1:
        // A refused OK returns at once. Going on to UpdateNonResponseControls would hide the
        // message that explains the refusal.
        if (!AcceptNonResponses(dialog))
            return 1;
        platform::EndDialog(dialog, 1);
        return 1;
    case 2: platform::EndDialog(dialog, 2); return 1; // "Fermer", Escape too
    default: break;
    }
    UpdateNonResponseControls(dialog);
    return 1;
}

// ---- "Résultat de la recherche des voisins"

constexpr int ResultsList = 5;
constexpr int CreateVariablesCheck = 7;
constexpr int TransferResultsButton = 4;

// Points to objects held by ReplaceMissingValues, which stay in place until the modal dialog has
// ended. It owns neither of them.
struct ResultsState
{
    const NeighbourSearch* search = nullptr;
    SurveyDocument* doc = nullptr;
};

// Shows the neighbours found and returns the user's decision: 1 to replace, 2 to leave without
// replacing, 3 to go back to the definition. The check for creating variables is stored on each of
// these exits, so it is kept even when nothing is replaced.
platform::INT_PTR ResultsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const ResultsState& s = *reinterpret_cast<ResultsState*>(lParam);
        // The columns of the lines line up in the fixed font.
        if (const platform::HFONT fixed = GetSharedFont(SharedFont::Fixed))
            SetDlgItemFont(dialog, ResultsList, fixed);
        (void)AddListString(dialog, ResultsList, PaperText("obs. %09 vois. (nb) %09 dist."));
        // Observations that were not searched get no line, and a heading comes first, so a row's
        // position says nothing about the observation's number.
        for (std::size_t i = 0; i < s.search->searched.size(); i++)
            if (s.search->searched[i])
                (void)AddListString(dialog, ResultsList, NeighbourLine(*s.search, static_cast<int>(i)));
        (void)CheckDlgItem(dialog, CreateVariablesCheck, NonResponses().createVariables ? 1 : 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == TransferResultsButton)
        (void)TransferListBox(platform::GetDlgItem(dialog, ResultsList), "Voisinage\r\n", TransferAsk);
    else if (id == 1 || id == 2 || id == 3 || id == platform::IDCANCEL)
    {
        NonResponses().createVariables = IsDlgItemChecked(dialog, CreateVariablesCheck) == 1;
        // Cancel is turned into 2, so the caller has just the three results 1, 2 and 3 to tell
        // apart.
        platform::EndDialog(dialog, id == platform::IDCANCEL ? 2 : id);
    }
    return 1;
}

} // namespace

// counts needs one entry per question. A question must have at least one non-response, and its
// type must lie within 1 to 5 unless the method is 1. A question of type 6 with 3 non-responses is
// thus listed for method 1 and left out for methods 0 and 2. Question order is kept.
std::vector<int> NonResponseTargets(SurveyDocument& doc, const std::vector<int>& counts, int method)
{
    std::vector<int> targets;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const int type = doc.Question(q).Type;
        if (counts[static_cast<std::size_t>(q)] != 0 && (method == 1 || (type >= 1 && type <= 5)))
            targets.push_back(q);
    }
    return targets;
}

// Bit type - 1 of the mask tells whether a type is allowed, so type 4 is tested with 1 << 3 = 8. A
// witness must also be free of non-responses, except for type 6, which is accepted whatever its
// count.
std::vector<int> WitnessCandidates(SurveyDocument& doc, const std::vector<int>& counts, int witnessKind)
{
    const unsigned mask = WitnessTypeMask(witnessKind);
    std::vector<int> witnesses;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const int type = doc.Question(q).Type;
        if ((mask & (1u << (type - 1))) != 0 && (counts[static_cast<std::size_t>(q)] == 0 || type == 6))
            witnesses.push_back(q);
    }
    return witnesses;
}

// Builds a line whose parts stand in columns under a fixed font. The label is cut or padded to 19
// characters, and the count is right-aligned to the width of the number of observations: with 250
// observations, 7 is printed behind two blanks. The question's number follows at the end, after
// ten blanks and a tab.
std::string NonResponseLine(SurveyDocument& doc, int q, int count)
{
    std::string label = GetQuestionListLabel(doc, q).substr(0, 19);
    PadWithSpaces(label, 19);
    const int width = DigitCount(std::max(1, doc.observationCount));
    char number[32];
    std::snprintf(number, sizeof number, "%*d", width, count);
    // The percentage is based on the selected observations, not on all of them: 30 non-responses
    // with 120 selected give 25. With none selected it is 0, which avoids a division by zero.
    int selected = 0;
    for (int i = 0; i < doc.observationCount; i++)
        selected += IsObservationSelected(doc, i) ? 1 : 0;
    const std::string percent =
        FormatDecimalText(true, CurrentSettings().percentDecimals, selected > 0 ? count * 100.0 / selected : 0.0);
    return FillPlaceholders("# # (#%)", {label, number, percent}) + std::string(10, ' ') + "\t" + std::to_string(q);
}

// Returns 0 when the chooser is cancelled, otherwise the result of the tool that was started. The
// pipeline's nameConfirmed is set in both cases, so a cancelled chooser does not leave an earlier
// true behind.
int ShowQualificationChooser(SurveyDocument& doc)
{
    const bool confirmed = RunModalDialog("IDD_130_QUELLEQUALIF", ChooserProc) == platform::IDOK;
    Pipeline().nameConfirmed = confirmed;
    if (!confirmed)
        return 0;
    switch (Qualification().choice)
    {
    case 2: return RunNamedTool("QualityVariable");
    case 1: return ReplaceNonResponses(doc);
    default: return FindSingularObservations(doc);
    }
}

// QualifyObservations receives only the document and takes the rest from what the dialog has
// stored, so it runs only after OK. A negative result from it is reported as 0, like a cancelled
// dialog.
int FindSingularObservations(SurveyDocument& doc)
{
    if (Run("IDD_130_QUALIFIERIDENTIFIER", IdentifierProc, doc) != platform::IDOK)
    {
        ClearSelectionMarks(doc);
        return 0;
    }
    return QualifyObservations(doc) >= 0 ? 1 : 0;
}

// The counts are taken once before the dialog opens, and a change of method or kind only filters
// them again. The state may be a local variable because the modal call returns only when the
// dialog is finished.
int ShowNonResponseDialog(SurveyDocument& doc)
{
    NonResponseDialogState state;
    state.doc = &doc;
    state.counts = NonResponseCounts(doc);
    return static_cast<int>(
        RunModalDialog("IDD_130_QUALIFIERREMPLACER", NonResponseDialogProc, reinterpret_cast<platform::LPARAM>(&state)));
}

// Returns -1 only when the user goes back from the results. Every other outcome gives 0, including
// a refused confirmation and a failed rewrite, so the caller treats those as finished.
int ReplaceMissingValues(SurveyDocument& doc)
{
    const std::vector<int> targets = MarkedQuestions(doc);
    // The search is made once and the same object serves the results dialog, the filling and the
    // new variables, so what is written is what the user has seen.
    const NeighbourSearch search = FindNeighbours(doc, targets, SelectedQuestions());
    int result = 0;
    bool replace = true;
    // Methods 0 and 1 have no results to show and go straight to the confirmation. For method 2
    // only the answer 1 leaves replace set.
    if (NonResponses().method == 2)
    {
        ResultsState state{&search, &doc};
        const int answer =
            static_cast<int>(RunModalDialog("IDD_130_QUALIF2", ResultsProc, reinterpret_cast<platform::LPARAM>(&state)));
        replace = answer == 1;
        result = answer == 3 ? -1 : 0;
    }
    Pipeline().nameConfirmed = replace;
    // Without the prompt service the question cannot be asked, and nothing is replaced.
    DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
    if (replace && prompts != nullptr &&
        prompts->AskYesNo(0, FrenchText("Cette opération de remplacement de valeurs est irréversible. Continuer ?").c_str()))
    {
        // A negative result shows the warning and skips the neighbour variables, which are added
        // only after the answers have been written.
        if (FillFromNeighbours(doc, targets, search) < 0)
            ShowShellMessage(0, FrenchText("Les réponses n'ont pas pu être réécrites : elles sont restées telles quelles.").c_str(),
                             {}, MessageIcon::Warning);
        else if (NonResponses().method == 2 && NonResponses().createVariables)
            (void)AppendNeighbourVariables(doc, search);
    }
    // Done on going back as well: the definition dialog writes the marks again at its next OK.
    ClearSelectionMarks(doc);
    return result;
}

// Returns 0 when the definition dialog is closed without OK, and 1 when a pass ends. Each turn
// opens the dialog with fresh counts, while the settings accepted before are shown again.
int ReplaceNonResponses(SurveyDocument& doc)
{
    for (;;)
    {
        if (ShowNonResponseDialog(doc) != 1)
        {
            ClearSelectionMarks(doc);
            return 0;
        }
        if (ReplaceMissingValues(doc) != -1)
            return 1;
    }
}

} // namespace quorin::tools
