/*
 * Runs the four score dialogs: the list of scores, the scale editor, the choice of a scale and the
 * creation of score variables. Each Show function puts a small state object on its stack and
 * passes its address to the shared procedure Proc, which hands it to the dialog's init and command
 * functions. In the scale editor the list box is the working copy: typed scores go into its lines
 * and reach the questions through StoreScaleList. The scores dialog opens the others and works
 * through the shared Scores() settings, whose partial list is cleared when it closes.
 */
#include "analysis/tools/scores/Scores.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/viewer/ObservationViewer.h"
#include "analysis/document/entry/viewer/ViewerWindow.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>

namespace quorin::tools
{

namespace
{

using platform::HWND;

// Pairs of description and pattern, separated by bars.
const char* const ScaleFilter = "Fichiers bar\xE8me|*.txt|Tout fichier|*.*|";

// Reads the lines back from the control, since the typed scores are held nowhere else until they
// are stored.
std::vector<std::string> ListLines(HWND dialog, int id)
{
    std::vector<std::string> lines;
    for (int k = 0; k < GetListCount(dialog, id); k++)
    {
        std::string line;
        GetListItemText(dialog, id, k, &line);
        lines.push_back(line);
    }
    return lines;
}

void FillList(HWND dialog, int id, const std::vector<std::string>& lines)
{
    (void)ClearList(dialog, id);
    for (const std::string& line : lines)
        (void)AddListString(dialog, id, line);
}

bool Ask(const char* french) { return Service<DocumentPrompts>::Get().AskYesNo(0, FrenchText(french).c_str()); }

// --- "Modifier le barème"

constexpr int ScaleList = 3;
constexpr int LabelEdit = 4;
constexpr int ScoreEdit = 6;
constexpr int MaximumStatic = 12;
constexpr int ActiveCheck = 16;

// State of the scale editor; the document is borrowed and outlives the modal dialog.
struct ScaleDialog
{
    SurveyDocument* doc = nullptr;
    // True while the code itself writes to the edit fields, so that TypeScore can tell this from
    // typing.
    bool filling = false;
};

// Works on the lines as typed, not on the stored scores, so the maximum follows each change; an
// empty score counts as 0 here. MaxScore also records the result in Scores().lastMaximum.
void ShowMaximum(HWND dialog, ScaleDialog& s)
{
    const std::vector<std::vector<double>> rows = ScaleListScores(ListLines(dialog, ScaleList), true);
    char text[64];
    std::snprintf(text, sizeof text, "/ %g", MaxScore(*s.doc, &rows));
    SetDlgItemString(dialog, MaximumStatic, text);
}

// Rebuilds the list from the questions, which discards typed scores not yet stored. Callers that
// want to keep them call StoreScaleList first. A selected value of -1 leaves no line selected.
void RefillScale(HWND dialog, ScaleDialog& s, int selected)
{
    FillList(dialog, ScaleList, ScaleListLines(*s.doc));
    (void)SetListSelection(dialog, ScaleList, selected);
    ShowMaximum(dialog, s);
}

// The question of a list line: the one whose header stands above it.
int QuestionOfLine(const SurveyDocument& doc, const std::vector<std::string>& lines, int line)
{
    int headers = -1;
    for (int k = 0; k <= line && k < static_cast<int>(lines.size()); k++)
        if (!lines[static_cast<std::size_t>(k)].empty() && lines[static_cast<std::size_t>(k)][0] == '[')
            headers++;
    // Walks the questions in scope in the order of the headers. The && keeps questions out of
    // scope from using up a header; with 1 the first question in scope is passed and the second
    // returned. With no header found the counter starts at -1 and moves away from 0, so the result
    // is -1.
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsQuestionInScoreScope(doc, q) && headers-- == 0)
            return q;
    return -1;
}

void SelectScaleLine(HWND dialog, ScaleDialog& s)
{
    int line = GetListSelection(dialog, ScaleList);
    std::vector<std::string> lines = ListLines(dialog, ScaleList);
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return;
    // A header has no score to edit, so the selection moves on to the line below it.
    if (lines[static_cast<std::size_t>(line)].rfind('[', 0) == 0 && line + 1 < static_cast<int>(lines.size()))
        (void)SetListSelection(dialog, ScaleList, ++line);
    const std::string& text = lines[static_cast<std::size_t>(line)];
    // The last '=' separates the score, as a category label may contain one itself.
    const std::size_t eq = text.rfind('=');
    // Setting an edit field's text sends EN_CHANGE at once, which comes back through ScaleCommand
    // to TypeScore. Without the flag, showing a line would rewrite it.
    s.filling = true;
    SetDlgItemString(dialog, LabelEdit, eq == std::string::npos ? text : text.substr(0, eq));
    SetDlgItemString(dialog, ScoreEdit, eq == std::string::npos ? std::string() : text.substr(eq + 1));
    s.filling = false;
    (void)FocusDlgItem(dialog, ScoreEdit);
    // Selects the whole score, so the next key typed replaces it.
    SelectEditText(dialog, ScoreEdit, 0, -1);
}

// Carries the score field into the selected line at each change, so the list stays current without
// a separate confirmation.
void TypeScore(HWND dialog, ScaleDialog& s)
{
    const int line = GetListSelection(dialog, ScaleList);
    std::vector<std::string> lines = ListLines(dialog, ScaleList);
    // Ignores changes made by SelectScaleLine, and changes with no line or a header selected.
    if (s.filling || line < 0 || line >= static_cast<int>(lines.size()) || lines[static_cast<std::size_t>(line)][0] == '[')
        return;
    std::string typed;
    (void)GetDlgItemString(dialog, ScoreEdit, &typed, 64);
    std::string text = lines[static_cast<std::size_t>(line)];
    // Keeps the line up to and including its last '=' and rewrites the rest: "   Oui=  2" with 5
    // typed becomes "   Oui=  5". An emptied field leaves nothing after the '=', which differs
    // from typing 0.
    text = text.substr(0, text.rfind('=') + 1) + (typed.empty() ? std::string() : ScoreText(GetDlgItemDouble(dialog, ScoreEdit)));
    ReplaceListItem(dialog, ScaleList, line, text);
    (void)SetListSelection(dialog, ScaleList, line);
    ShowMaximum(dialog, s);
}

// Handles the scale editor's controls. Actions that read the scores from the document, such as
// saving a file or choosing a scale, first store the list; actions that replace them refill the
// list afterwards.
void ScaleCommand(HWND dialog, ScaleDialog& s, int id, unsigned code)
{
    SurveyDocument& doc = *s.doc;
    const int line = GetListSelection(dialog, ScaleList);
    switch (id)
    {
    case ScaleList:
        if (code == platform::LBN_SELCHANGE)
            SelectScaleLine(dialog, s);
        break;
    case ScoreEdit:
        if (code == platform::EN_CHANGE)
            TypeScore(dialog, s);
        break;
    // Choosing a scale for the selected line's question. The typed lines are stored first because
    // the refill afterwards reads the questions again.
    case 53:
    {
        (void)StoreScaleList(doc, ListLines(dialog, ScaleList));
        const int q = QuestionOfLine(doc, ListLines(dialog, ScaleList), line);
        if (q >= 0 && ShowChooseScaleDialog(doc, q))
            RefillScale(dialog, s, line);
        break;
    }
    // Deletes the scores of the questions in scope and leaves the others alone. This writes
    // straight to the questions, so leaving with Cancel afterwards does not bring them back.
    case 8:
        if (!Ask("Supprimer le barème ?"))
            break;
        for (int q = 0; q < doc.QuestionCount(); q++)
            if (IsQuestionInScoreScope(doc, q) && HasScores(doc.Question(q)))
            {
                // This also sets entry 0, which NormaliseAllScores puts back to 0 when the dialog
                // closes.
                doc.Question(q).Ponderations.fill(NoScore);
                doc.Question(q).weightsPresent = 0;
            }
        doc.modified = true;
        RefillScale(dialog, s, -1);
        break;
    case 9:
    {
        std::string chosen;
        if (!Service<ShellMessages>::Get().ChooseFileToOpen(TranslateScreenText(FrenchText("Ouvrir un barème enregistré")),
                                                            "", ScaleFilter, doc.surveyFolder, &chosen))
            break;
        // An empty string means loaded; otherwise the text is the reason for the refusal and the
        // questions are unchanged.
        if (const std::string refused = LoadScaleFile(doc, chosen); !refused.empty())
            ShowShellMessage(0, refused.c_str(), {});
        RefillScale(dialog, s, -1);
        break;
    }
    // SaveScaleFile is given the document and not the lines, so typed scores have to be stored
    // before it runs.
    case 10:
    {
        (void)StoreScaleList(doc, ListLines(dialog, ScaleList));
        FileDialogs().title = TranslateScreenText(FrenchText("Enregistrer le barème"));
        FileDialogs().filter = ScaleFilter;
        // The survey's name is proposed as the file name; the chooser's result of 1 means a path
        // was accepted.
        std::string path = doc.surveyName;
        std::string folder = doc.surveyFolder;
        if (ChooseFileToSave(path, 0, folder) == 1)
            (void)SaveScaleFile(doc, path);
        break;
    }
    case 7:
        (void)TransferListBox(platform::GetDlgItem(dialog, ScaleList),
                              FillPlaceholders(FrenchText("Barème pour '#'"), {doc.surveyName}) + "\r\n\r\n", 0);
        break;
    // Both the check box and the lines have to be read before EndDialog, while the controls are
    // still there to answer.
    case platform::IDOK:
        doc.categoryValuesOn = IsDlgItemChecked(dialog, ActiveCheck) == 1;
        (void)StoreScaleList(doc, ListLines(dialog, ScaleList));
        platform::EndDialog(dialog, platform::IDOK);
        break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
}

// --- "Score obtenu pour le barème"

constexpr int ScoresList = 3;
constexpr int IllustrateCombo = 7;
constexpr int IllustrateCheck = 9;
constexpr int DetailCheck = 10;
constexpr int SummaryStatic = 11;
constexpr int PartialCheck = 12;
constexpr int PartialEdit = 13;
// Serves both as the button's control id and as the dialog result that asks ShowScoresDialog to
// recompute.
constexpr int RecomputeButton = 16;

struct ScoresDialog
{
    SurveyDocument* doc = nullptr;
    // Maps a position in the illustration combo to a question index.
    std::vector<int> questions;
};

// Shows the partial list's controls and the illustration combo only while their check boxes are
// ticked.
void ShowPartialControls(HWND dialog)
{
    const bool partial = IsDlgItemChecked(dialog, PartialCheck) == 1;
    for (int id : {PartialEdit, 14, 1})
        (void)ShowDlgItemIf(dialog, id, partial);
    (void)ShowDlgItemIf(dialog, IllustrateCombo, IsDlgItemChecked(dialog, IllustrateCheck) == 1);
}

// Copies the partial score controls into the shared settings before listing, because
// IsScoredQuestion reads them from there. The same settings then apply to variables created while
// the dialog is open.
void FillScores(HWND dialog, ScoresDialog& s)
{
    ScoreSettings& settings = Scores();
    settings.partial = IsDlgItemChecked(dialog, PartialCheck) == 1;
    (void)GetDlgItemString(dialog, PartialEdit, &settings.partialList, 255);
    const int k = GetComboSelection(dialog, IllustrateCombo);
    // Position k is looked up in the question list; -1 stands for no illustrating question, either
    // because the box is not ticked or nothing is selected.
    const int illustrating = IsDlgItemChecked(dialog, IllustrateCheck) == 1 && k >= 0 ? s.questions[static_cast<std::size_t>(k)] : -1;
    const ScoresListing listing = ListScores(*s.doc, illustrating, IsDlgItemChecked(dialog, DetailCheck) == 1);
    FillList(dialog, ScoresList, listing.lines);
    SetDlgItemString(dialog, SummaryStatic, listing.summary);
    ShowPartialControls(dialog);
}

void ScoresCommand(HWND dialog, ScoresDialog& s, int id, unsigned code)
{
    SurveyDocument& doc = *s.doc;
    switch (id)
    {
    case 1:
    case IllustrateCheck:
    case DetailCheck:
    case PartialCheck: FillScores(dialog, s); break;
    case IllustrateCombo:
        if (code == platform::CBN_SELCHANGE)
            FillScores(dialog, s);
        break;
    case ScoresList:
    {
        std::string line;
        GetListItemText(dialog, ScoresList, GetListSelection(dialog, ScoresList), &line);
        // A line starts with the observation's number counted from 1, so "12 ..." selects index
        // 11. A line without a positive number leaves the current observation as it was.
        const int n = ParseLeadingInt(line);
        if (n > 0)
            CurrentObservationIndex() = n - 1;
        // The first click of a double click has already sent its own selection message; this opens
        // the viewer on the observation just set.
        if (code == platform::LBN_DBLCLK)
            (void)ShowObservationViewer(doc, CurrentObservationIndex(), 0);
        break;
    }
    case 6: (void)ShowObservationViewer(doc, CurrentObservationIndex(), 0); break;
    case 5: (void)TransferListBox(platform::GetDlgItem(dialog, ScoresList), FrenchText("Scores"), 0); break;
    case 4:
        if (ShowScaleDialog(doc) && doc.modified)
        {
            // The survey's state is refreshed before the list is filled again, so that the scores
            // are listed from the changed scale.
            RefreshSurveyState(doc);
            FillScores(dialog, s);
        }
        break;
    // MaxScore is called for its side effect, bringing Scores().lastMaximum up to date with the
    // current filter. The variables are created only after the dialog has stored its choices in
    // the settings.
    case 8:
        (void)MaxScore(doc, nullptr);
        if (ShowScoreVariablesDialog(doc))
            (void)CreateScoreVariables(doc);
        break;
    case RecomputeButton:
        // Nothing is recomputed here: the dialog closes with this result and ShowScoresDialog does
        // the work once it is gone.
        if (Ask("Recalculer toutes les variables 'Score' ?"))
            platform::EndDialog(dialog, RecomputeButton);
        break;
    case 100: platform::EndDialog(dialog, 100); break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
}

// One dialog procedure for all four dialogs, instantiated with the state type and its two
// handlers. The caller's state pointer arrives with WM_INITDIALOG and is kept in the window's user
// slot for later commands.
template <typename State, void (*Init)(HWND, State&), void (*Command)(HWND, State&, int, unsigned)>
platform::INT_PTR Proc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Must come before Init: filling the controls already sends WM_COMMAND messages, which
        // look up the state here.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Init(dialog, *reinterpret_cast<State*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<State*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Messages that arrive before WM_INITDIALOG find no state and are left to the default
    // handling.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    // The low word holds the control id, the high word its notification code.
    Command(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

void InitScale(HWND dialog, ScaleDialog& s)
{
    (void)CheckDlgItem(dialog, ActiveCheck, s.doc->categoryValuesOn ? 1 : 0);
    RefillScale(dialog, s, -1);
}

void InitScores(HWND dialog, ScoresDialog& s)
{
    // All questions are offered, so here a combo position equals the question index.
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        s.questions.push_back(q);
    (void)MakeQuestionCombo(*s.doc, dialog, IllustrateCombo, s.questions);
    (void)SetComboSelection(dialog, IllustrateCombo, std::clamp(Scores().scoreQuestion, 0, s.doc->QuestionCount() - 1));
    FillScores(dialog, s);
}

// --- "Choisir un barème"

struct ChooseDialog
{
    SurveyDocument* doc = nullptr;
    // May be -1 for the question template, which ScaledQuestion and ApplyScaleText accept in place
    // of an index.
    int question = 0;
};

void InitChoose(HWND dialog, ChooseDialog& s)
{
    SetDlgItemString(dialog, 4, FillPlaceholders(FrenchText("Sélectionner ou éditer un barème pour '#'"),
                                                 {ScaledQuestion(*s.doc, s.question).Variable.Get()}));
    // The candidates are only proposals; the user can pick one or type another list in the same
    // combo.
    for (const std::string& list : CandidateScales(*s.doc, s.question))
        AddComboString(dialog, 3, list);
    (void)SetComboSelection(dialog, 3, 0);
}

void ChooseCommand(HWND dialog, ChooseDialog& s, int id, unsigned)
{
    if (id == platform::IDOK)
    {
        std::string text;
        (void)GetDlgItemString(dialog, 3, &text, 256);
        // Takes the combo's text, whether picked or typed; box 5 asks for the scores to be copied
        // to similar questions. Cancel leaves without reaching this call.
        ApplyScaleText(*s.doc, s.question, text, IsDlgItemChecked(dialog, 5) == 1);
        platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
}

// --- "Créer des nouvelles variables à partir du barème"

struct VariablesDialog
{
    SurveyDocument* doc = nullptr;
    // Whether the survey has parts; without them the per-part box is disabled.
    bool parts = false;
};

void InitVariables(HWND dialog, VariablesDialog& s)
{
    (void)EnableDlgItemIf(dialog, 4, s.parts);
    (void)CheckDlgItem(dialog, 4, s.parts && Scores().perPart ? 1 : 0);
    (void)CheckDlgItem(dialog, 5, Scores().toTarget ? 1 : 0);
    SetDlgItemNumber(dialog, 6, static_cast<int>(Scores().target));
    (void)EnableDlgItemIf(dialog, 6, Scores().toTarget);
}

void VariablesCommand(HWND dialog, VariablesDialog& s, int id, unsigned)
{
    // The target value can be edited only while scaling to a target is ticked.
    if (id == 5)
        (void)EnableDlgItemIf(dialog, 6, IsDlgItemChecked(dialog, 5) == 1);
    else if (id == platform::IDOK)
    {
        // Without parts the box is disabled, so the earlier choice is kept instead of being
        // overwritten with false. CreateScoreVariables then finds no part to loop over.
        if (s.parts)
            Scores().perPart = IsDlgItemChecked(dialog, 4) == 1;
        Scores().toTarget = IsDlgItemChecked(dialog, 5) == 1;
        Scores().target = GetDlgItemDouble(dialog, 6);
        platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
}

} // namespace

bool ShowScaleDialog(SurveyDocument& doc)
{
    // Clears entries beyond each question's categories, so the list and the maximum start from
    // consistent scores.
    NormaliseAllScores(doc);
    ScaleDialog state;
    state.doc = &doc;
    const bool ok = RunModalDialog("IDD_128_BAREME", Proc<ScaleDialog, InitScale, ScaleCommand>,
                                   reinterpret_cast<platform::LPARAM>(&state)) == platform::IDOK;
    // Repeated whatever the result, as deleting or loading a scale changes the questions even when
    // the dialog is then cancelled. It also renews anyScores.
    NormaliseAllScores(doc);
    doc.selection.countsValid = false;
    Pipeline().nameConfirmed = ok;
    return ok;
}

bool ShowChooseScaleDialog(SurveyDocument& doc, int q)
{
    // -1, the question template, is let through; any other index outside the survey is refused
    // without opening the dialog.
    if (q < -1 || q >= doc.QuestionCount())
        return false;
    ChooseDialog state{&doc, q};
    return RunModalDialog("IDD_128_CHOIXBAR", Proc<ChooseDialog, InitChoose, ChooseCommand>,
                          reinterpret_cast<platform::LPARAM>(&state)) == platform::IDOK;
}

bool ShowScoreVariablesDialog(SurveyDocument& doc)
{
    // The function is tested before the call, since calling an empty std::function throws.
    VariablesDialog state{&doc, ScorePartServices().partCount && ScorePartServices().partCount(doc) > 0};
    return RunModalDialog("IDD_140_QUELSSCORES", Proc<VariablesDialog, InitVariables, VariablesCommand>,
                          reinterpret_cast<platform::LPARAM>(&state)) == platform::IDOK;
}

// Returns 0 when no scale exists and the editor is cancelled, the number of variables recomputed
// after that request, and otherwise the dialog's own result.
int ShowScoresDialog(SurveyDocument& doc)
{
    NormaliseAllScores(doc);
    // With no scores anywhere there is nothing to list, so the scale editor comes first.
    if (!Scores().anyScores && !ShowScaleDialog(doc))
        return 0;
    ScoresDialog state;
    state.doc = &doc;
    const auto result = RunModalDialog("IDD_140_SCORES", Proc<ScoresDialog, InitScores, ScoresCommand>,
                                       reinterpret_cast<platform::LPARAM>(&state));
    // The partial list belongs to this dialog; left set, it would restrict later scores.
    // Recomputation does not need it, as it takes each variable's list from the variable itself.
    Scores().partial = false;
    Scores().partialList.clear();
    Pipeline().nameConfirmed = result == 1;
    if (result == RecomputeButton)
        return RecomputeScoreVariables(doc);
    return static_cast<int>(result);
}

} // namespace quorin::tools
