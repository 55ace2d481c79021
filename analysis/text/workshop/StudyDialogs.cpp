/*
 * Lets the user pick a text question and a kind of study, then opens the matching view. Both
 * dialogs fill their combo from a ChooserState passed through lParam and, on OK, write the result
 * into the shared TextStudy() choice, which the launching functions read afterwards. StudyTexts
 * dispatches on the chosen kind, while StudyOtherQuestion replaces the question of an open
 * workshop. Some views are reached through hooks, tested before the call, and
 * InstallStudyTextsCommand connects the whole to the analysis command and to the tables.
 */
#include "analysis/text/workshop/StudyDialogs.h"
#include "analysis/tabulation/QuestionTableOpeners.h"

#include "analysis/document/entry/coding/CodingPreparation.h"
#include "analysis/text/workshop/WorkshopNavigation.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/StageMenus.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/text/dict/DictionaryTexts.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/verbatim/VerbatimWindow.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int QuestionCombo = 3;
constexpr int StudyVariableRadio = 41;
constexpr int WholeVerbatimRadio = 42;
constexpr int FirstKindRadio = 21; // 21..25 give the kinds 1..5
constexpr int FirstKindText = 31;
constexpr int QuestionLabelLine = 9;
constexpr int ResumeCheck = 10;
constexpr int GeneralisedAnswersTable = 32;

// The dialogs' state: the text questions offered, in their combo's order.
struct ChooserState
{
    SurveyDocument* doc = nullptr;
    std::vector<int> questions;
    // Maps the combo row back to a question number. It gives -1 when no row is selected or the
    // list is empty, and callers must test for that before using the number.
    int Chosen(HWND dialog) const
    {
        const int row = GetComboSelection(dialog, QuestionCombo);
        return row >= 0 && row < static_cast<int>(questions.size()) ? questions[static_cast<std::size_t>(row)] : -1;
    }
};

// Question numbers in ascending order; the combo rows follow this order, so row k stands for
// element k.
std::vector<int> TextQuestionsOf(const SurveyDocument& doc)
{
    std::vector<int> texts;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsTextQuestion(doc, q) != 0)
            texts.push_back(q);
    return texts;
}

void FillQuestionCombo(HWND dialog, ChooserState& s)
{
    // The list is rebuilt together with the combo's strings, because Chosen depends on both having
    // the same order.
    s.questions = TextQuestionsOf(*s.doc);
    int shown = 0;
    for (std::size_t k = 0; k < s.questions.size(); k++)
    {
        AddComboString(dialog, QuestionCombo, GetQuestionListLabel(*s.doc, s.questions[k]));
        // The question studied last is selected again; if it is not among the text questions, the
        // first row is.
        if (s.questions[k] == TextStudy().question)
            shown = static_cast<int>(k);
    }
    (void)SetComboSelection(dialog, QuestionCombo, shown);
}

// Valid only once WM_INITDIALOG has stored the pointer; before that the slot holds no
// ChooserState.
ChooserState& StateOf(HWND dialog)
{
    return *reinterpret_cast<ChooserState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

int Command(platform::WPARAM wParam)
{
    return static_cast<int>(platform::LOWORD(wParam));
}

void EnableKinds(HWND dialog)
{
    // The question and the five kinds have a meaning only when one variable is studied; for the
    // whole verbatim they are greyed.
    const bool variable = IsDlgItemChecked(dialog, StudyVariableRadio) != 0;
    (void)EnableDlgItemIf(dialog, QuestionCombo, variable);
    for (int k = 0; k < 5; k++)
    {
        (void)EnableDlgItemIf(dialog, FirstKindRadio + k, variable);
        (void)EnableDlgItemIf(dialog, FirstKindText + k, variable);
    }
}

platform::INT_PTR StudyKindProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The pointer goes into the slot first, since StateOf on the next line reads it from
        // there.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        FillQuestionCombo(dialog, StateOf(dialog));
        const int kind = TextStudy().kind;
        const bool whole = kind == WholeVerbatimStudy;
        (void)CheckDlgItem(dialog, whole ? WholeVerbatimRadio : StudyVariableRadio, 1);
        // The command panel is not offered again at the next opening.
        const int shown = whole || kind < ContentAnalysisStudy || kind >= CommandPanelStudy ? ContentAnalysisStudy : kind;
        (void)CheckDlgItem(dialog, FirstKindRadio + shown - 1, 1);
        // Called after the radio buttons are set, as it reads the variable button to decide what
        // to enable.
        EnableKinds(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = Command(wParam);
    // The two buttons are switched by hand so that exactly one stays ticked, and the dependent
    // controls follow at once.
    if (id == StudyVariableRadio || id == WholeVerbatimRadio)
    {
        (void)CheckDlgItem(dialog, id, 1);
        (void)CheckDlgItem(dialog, id == StudyVariableRadio ? WholeVerbatimRadio : StudyVariableRadio, 0);
        EnableKinds(dialog);
    }
    else if (id >= FirstKindRadio && id < FirstKindRadio + 5)
        for (int k = 0; k < 5; k++)
            (void)CheckDlgItem(dialog, FirstKindRadio + k, FirstKindRadio + k == id ? 1 : 0);
    else if (id == platform::IDOK)
    {
        StudyChoice& choice = TextStudy();
        if (IsDlgItemChecked(dialog, WholeVerbatimRadio) != 0)
        {
            // The whole verbatim needs no question, so the one chosen earlier is kept, and the
            // dialog closes even when the survey offers none.
            choice.kind = WholeVerbatimStudy;
            (void)platform::EndDialog(dialog, 1);
            return 1;
        }
        // Only a text question closes the dialog.
        const int question = StateOf(dialog).Chosen(dialog);
        // Nothing has been stored at this point, so the dialog stays open with the choice
        // unchanged.
        if (question < 0)
            return 1;
        // Button FirstKindRadio + k gives kind k + 1: the third button, 23, gives 3. If none is
        // ticked the earlier kind remains.
        for (int k = 0; k < 5; k++)
            if (IsDlgItemChecked(dialog, FirstKindRadio + k) != 0)
                choice.kind = k + 1;
        choice.question = question;
        (void)platform::EndDialog(dialog, 1);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, 0);
    return 1;
}

// The label of the question and the resume box's text follow the question chosen.
void ShowChosenQuestion(HWND dialog)
{
    ChooserState& s = StateOf(dialog);
    const int question = s.Chosen(dialog);
    SetDlgItemString(dialog, QuestionLabelLine,
                     question >= 0 ? std::string(s.doc->Question(question).Libelle.Get()) : std::string());
    // A saved analysis is offered only when a question is selected and the lexicon file at its
    // path matches the question's variable name.
    const bool saved =
        question >= 0 && LexiconFileMatches(GetLexiconFilePath(s.doc->surveyFileName,
                                                               s.doc->Question(question).Variable.Get()),
                                            s.doc->Question(question).Variable.Get());
    // Only the wording of the box changes here; its tick stays as the user left it.
    SetDlgItemString(dialog, ResumeCheck, LexiconScreenText(saved ? "Reprendre l'analyse" : "Options par défaut"));
}

platform::INT_PTR WorkshopQuestionProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        FillQuestionCombo(dialog, StateOf(dialog));
        (void)CheckDlgItem(dialog, ResumeCheck, 1);
        // Called directly, because a combo selection made by the program sends no CBN_SELCHANGE.
        ShowChosenQuestion(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = Command(wParam);
    // The notification code is tested too, since the combo also sends WM_COMMAND for events such
    // as gaining the focus.
    if (id == QuestionCombo && platform::HIWORD(wParam) == platform::CBN_SELCHANGE)
        ShowChosenQuestion(dialog);
    else if (id == platform::IDOK)
    {
        const int question = StateOf(dialog).Chosen(dialog);
        if (question < 0)
            return 1;
        // Question and resume flag are written together and only on OK; the study kind is not
        // touched by this dialog.
        TextStudy().question = question;
        TextStudy().resumeLexicon = IsDlgItemChecked(dialog, ResumeCheck) != 0;
        (void)platform::EndDialog(dialog, 1);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, 0);
    return 1;
}

bool OpenStudiedQuestion(SurveyDocument& doc, bool contentAnalysis)
{
    return CreateTextWorkshop(doc, TextStudy().question, contentAnalysis) != nullptr;
}


} // namespace

// The workshop is created only after PrepareCoding has returned 1. The button command is posted,
// not sent, so the lexicon pane handles it from the message loop after this function has returned.
// Gives 1 when the workshop was opened, 0 otherwise.
int StartContentAnalysis(SurveyDocument& doc, int question)
{
    if (PrepareCoding(doc) != 1 || CreateTextWorkshop(doc, question, true) == nullptr)
        return 0;
    (void)platform::PostMessage(Workshop().lexiconPane, platform::WM_COMMAND,
                                static_cast<platform::WPARAM>(DescribeObservationButton), 0);
    return 1;
}

// One choice shared by the dialogs and the commands. A reference is returned, so a caller that may
// have to undo a change must copy it first, as StudyOtherQuestion does.
StudyChoice& TextStudy()
{
    static StudyChoice choice;
    return choice;
}

StudyTextsHooks& StudyTextsServices()
{
    static StudyTextsHooks hooks;
    return hooks;
}

bool ChooseStudyKind(SurveyDocument& doc)
{
    ChooserState s;
    s.doc = &doc;
    return RunModalDialog("IDD_200_VARANATEXTE", StudyKindProc, reinterpret_cast<platform::LPARAM>(&s)) == 1;
}

int StudyTexts(SurveyDocument& doc)
{
    // The active view is closed before the question is asked, so it is gone even when the dialog
    // is cancelled.
    CloseActiveView();
    if (!ChooseStudyKind(doc))
        return 0;
    // Runs after the choice and before any study is opened, so a cancelled dialog does not cost a
    // count.
    EnsureQuestionCounts();
    const StudyChoice& choice = TextStudy();
    switch (choice.kind)
    {
    case ContentAnalysisStudy: return StartContentAnalysis(doc, choice.question);
    case WorkshopStudy: return OpenStudiedQuestion(doc, false) ? 1 : 0;
    case VerbatimStudy:
        // The verbatim of the workshop's lexicon, in its window.
        if (!OpenStudiedQuestion(doc, false))
            return 0;
        // The workshop has been opened first, because the verbatim works from its lexicon; the
        // result of RunVerbatim is passed on as it is.
        return RunVerbatim(TransferAsk);
    case AnswerTableStudy:
        // Without an installed hook this kind does nothing and reports 0.
        if (!TextPanelServices().openGeneralisedTable)
            return 0;
        TextPanelServices().openGeneralisedTable(choice.question, GeneralisedAnswersTable);
        return 1;
    case CommandPanelStudy:
        // The current question is set before the text panel is selected and shown.
        CurrentQuestion() = choice.question;
        SetSidePanelKind(TextPanel);
        ShowSidePanel(true);
        return 1;
    case WholeVerbatimStudy:
        // The hook's own result is returned, or 0 when none is installed.
        return StudyTextsServices().showWholeVerbatim ? StudyTextsServices().showWholeVerbatim() : 0;
    default: return 0;
    }
}

bool ChooseWorkshopQuestion(SurveyDocument& doc)
{
    // A survey without text questions gets no dialog at all, as its combo would be empty.
    if (TextQuestionsOf(doc).empty())
        return false;
    ChooserState s;
    s.doc = &doc;
    return RunModalDialog("IDD_200_VARANALEX", WorkshopQuestionProc, reinterpret_cast<platform::LPARAM>(&s)) == 1;
}

bool StudyOtherQuestion(SurveyDocument& doc)
{
    const int studied = Workshop().lexicon.studiedQuestion;
    // A copy, not a reference: the dialog writes straight into TextStudy(), and the resume flag
    // has to be restored as well when the change is dropped.
    const StudyChoice kept = TextStudy();
    // The dialog preselects TextStudy().question, so the question now open in the workshop is put
    // there first.
    TextStudy().question = studied;
    // A cancel, the same question again or a question that is not a text one leaves the open
    // workshop as it is.
    if (!ChooseWorkshopQuestion(doc) || TextStudy().question == studied || IsTextQuestion(doc, TextStudy().question) == 0)
    {
        // The earlier choice is put back, except that its question becomes the one really open,
        // which may differ from the one kept.
        TextStudy() = kept;
        TextStudy().question = studied;
        return false;
    }
    // The old workshop is closed before the resume settings are written, and these are in place
    // before the new one opens. A ticked box gives resumeChoice 1 and constructionAsked false; an
    // unticked one gives 0 and true.
    CloseTextWorkshop();
    Workshop().resumeChoice = TextStudy().resumeLexicon ? 1 : 0;
    Workshop().constructionAsked = !TextStudy().resumeLexicon;
    // The new question opens in the mode, content analysis or not, held by the session at this
    // point.
    return OpenStudiedQuestion(doc, Workshop().contentAnalysisMode);
}

void InstallStudyTextsCommand()
{
    // The command's int argument is ignored, and the survey is looked up at each call instead of
    // being captured at installation.
    Handlers().analysis.commands[StudyTextsCommand] = [](int) { return StudyTexts(TheSurvey()); };
    // "Etudier les textes" of one question in the tables: the same study,
    // that question offered first.
    QuestionTextStudy() = [](int question) {
        // Set before StudyTexts so that the dialog preselects it; it stays in the shared choice
        // even if the user then cancels.
        TextStudy().question = question;
        return StudyTexts(TheSurvey());
    };
}

} // namespace quorin
