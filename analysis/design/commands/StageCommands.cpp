/*
 * Carries out the commands and sets the menu states of the questionnaire stage and of the state
 * without a survey. A stage command first hides the side panel, then goes to the common commands,
 * the handlers registered for the stage and last a built-in switch, until one of them takes it.
 * Work done elsewhere in the designer is reached through optional callbacks in the designer state,
 * and the menu code greys items whose callback is empty. Commands on selected questions are passed
 * to the questionnaire view, under a shared guard on the selection and the entered answers.
 */
#include "analysis/design/commands/StageCommands.h"

#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/design/rules/SkipRulesDialog.h"
#include "analysis/design/view/QuestionLine.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/FullScreen.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

constexpr int QuestionnaireTextFileKind = 8;

DesignerNeighbours& Neighbours() { return Designer().neighbours; }

void HideSidePanel()
{
    if (Handlers().survey.hideSidePanel)
        Handlers().survey.hideSidePanel();
}

// The result of the save is dropped. What counts is whether the survey has a file name afterwards,
// which a new survey lacks when no name was given.
bool SavedUnderAName(SurveyDocument& doc)
{
    (void)SaveSurvey(doc);
    return !doc.surveyFileName.empty();
}

// Opens the view, makes the first selected row current and gives it the command.
int Forward(SurveyDocument& doc, int id)
{
    // Opened before anything else, so that the window looked up below exists when the command is
    // sent.
    OpenQuestionnaireView();
    const int first = GetSelectedRowIndex(3);
    if (first >= 0)
        Designer().currentRow = first;
    // An open view receives the command as a menu message and makes its own checks. Without a
    // window the guard is called here, and its 1 lets the command run directly.
    if (const platform::HWND view = QuestionnaireViewWindow())
        (void)platform::SendMessage(view, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    else if (ViewCommandGuard(doc, id) == 1)
        (void)RunViewCommand(doc, id);
    return 1;
}

void RefusedWithAnswers()
{
    ShowDesignerMessage("Des réponses ont déjà été saisies. Vous ne pouvez pas couper ou coller des questions.");
}

int RunIfSet(const std::function<void()>& f)
{
    // An empty callback still gives 1, so the command counts as handled.
    if (f)
        f();
    return 1;
}

int OnHeaderCommand(SurveyDocument& doc)
{
    // The view is closed while command 25 runs and opened again afterwards, so what it then shows
    // is built after the command.
    CloseQuestionnaireView();
    (void)RunViewCommand(doc, 25);
    OpenQuestionnaireView();
    return 1;
}

int OnTranslationsCommand()
{
    // The translation editor itself is the document's (the stage's feature table).
    return RunStageCommand(Handlers().questionnaire, 40);
}

// Reached when neither the common commands nor a registered handler took the id. 1 means handled,
// even if the user was only shown a refusal. 0 comes from an unknown id or is passed on from a
// called function, such as the text export when its file dialog is cancelled.
int StageCommand(SurveyDocument& doc, int id)
{
    DesignerNeighbours& n = Neighbours();
    switch (id)
    {
    case 3: OpenQuestionnaireView(); (void)SaveSurvey(doc); return 1;
    case 4: OpenQuestionnaireView(); return ExportQuestionnaireText(doc);
    case 102:
        OpenQuestionnaireView();
        if (SavedUnderAName(doc))
            (void)RunIfSet(n.includeQuestionnaireInReport);
        return 1;
    case 11: case 32: case 33: case 34: case 35: case 36: case 392: case 393: case 394: case 395: case 398:
        return Forward(doc, id);
    case 12:
        // The menu does not grey cut or paste because of answers, so both have to test the
        // observation count here and explain the refusal.
        if (doc.observationCount > 0)
            RefusedWithAnswers();
        else
            CutQuestions(doc);
        return 1;
    case 13: CopySelectedQuestions(doc); return 1;
    case 14:
        if (doc.observationCount > 0)
            RefusedWithAnswers();
        else
            PasteQuestions(doc);
        return 1;
    case 16: CopyQuestionnaireText(doc); return 1;
    case 31: return OnHeaderCommand(doc);
    case 37: (void)OpenSkipRulesDialog(doc); return 1;
    case 38: return RunIfSet(n.openQuestionLibrary);
    case 39: OpenQuestionnaireView(); return RunIfSet(n.editQuestionGroups);
    case 40: return OnTranslationsCommand();
    case 396: OpenQuestionnaireView(); return RunIfSet(n.editConditionsOfSelection);
    case 397: (void)ShowHelpTopic("LEGENDECOULEURS"); return 1;
    case 399: return RunCompanionAction(2);
    case 401:
        OpenQuestionnaireView();
        if (GetSelectedRowIndex(3) >= 0)
            Designer().currentRow = GetSelectedRowIndex(3);
        // Without a selected question the list of every formula opens.
        if (n.openFormulasDialog)
            n.openFormulasDialog(GetSelectedRowIndex(1));
        return 1;
    case 502:
        if (n.checkSpelling && n.checkSpelling() != 0)
            CloseViewForReopen();
        return 1;
    default: return 0;
    }
}

void Enable(platform::HMENU menu, int id, bool on) { EnableMenuItemIf(menu, static_cast<unsigned>(id), on); }

} // namespace

std::string AllQuestionLines(const SurveyDocument& doc)
{
    // No separator is added between questions, so line ends must come from FormatQuestionLine. A
    // survey without questions gives an empty text.
    std::string text;
    for (int q = 0; q < doc.QuestionCount(); q++)
        text += FormatQuestionLine(doc, q);
    return text;
}

void CopyQuestionnaireText(const SurveyDocument& doc) { CopyTextToClipboard(AllQuestionLines(doc)); }

int OnQuestionnaireStageCommand(int id)
{
    HideSidePanel();
    if (OnCommonCommand(id) != 0)
        return 1;
    const StageHandlers& stage = Handlers().questionnaire;
    // An entry whose function is empty is treated as absent and falls through to the built-in
    // switch. A handler that does run ends the search, whatever it returns.
    if (const auto found = stage.commands.find(id); found != stage.commands.end() && found->second)
    {
        (void)found->second(id);
        return 1;
    }
    return StageCommand(TheSurvey(), id);
}

void OnQuestionnaireStageMenu(platform::HMENU menu)
{
    if (menu == nullptr)
        return;
    const SurveyDocument& doc = TheSurvey();
    const DesignerNeighbours& n = Neighbours();
    // A new text enables its item: the texts first, then the states.
    SetMenuItemText(menu, 39,
                    TranslateScreenText(FrenchText(doc.questionnaire.groups.empty()
                                                       ? "&Grouper automatiquement les questions..."
                                                       : "&Modifier les groupes...")));
    SetMenuItemText(menu, 11, TranslateScreenText(FrenchText("Annuler")));
    // At this stage Ctrl+W lays the questionnaire out into the report; the
    // bar's item of that command says so.
    SetMenuItemText(menu, 102, TranslateScreenText(FrenchText("&Inclure dans le rapport...")) + "\tCtrl+W");
    for (int id : {3, 19, 17, 15, 102, 16})
        Enable(menu, id, true);
    Enable(menu, 18, false);
    const bool questions = doc.QuestionCount() > 0;
    for (int id : {37, 5, 8, 7})
        Enable(menu, id, questions);
    // Once groups exist the item opens the group editor, which may be missing.
    const bool groupsExist = !doc.questionnaire.groups.empty();
    // Without groups, questions and editQuestionGroups are enough. With 12 questions and one group
    // the item also needs editGroupLoop.
    Enable(menu, 39, questions && static_cast<bool>(n.editQuestionGroups) &&
                         (!groupsExist || static_cast<bool>(n.editGroupLoop)));
    Enable(menu, 396, questions && static_cast<bool>(n.editConditionsOfSelection));
    Enable(menu, 4, questions && static_cast<bool>(n.writeQuestionnaireText));
    Enable(menu, 102, static_cast<bool>(n.includeQuestionnaireInReport));
    Enable(menu, 11, false);
    const bool viewOpen = QuestionnaireViewWindow() != nullptr;
    // Cut and copy need selected rows in an open view; paste needs an open view and something on
    // the designer's own clipboard.
    Enable(menu, 12, viewOpen && CountSelectedRows(3) > 0);
    Enable(menu, 13, viewOpen && CountSelectedRows(3) > 0);
    Enable(menu, 14, viewOpen && !Designer().clipboard.empty());
    DocumentHooks* hooks = FindDocumentHooks();
    // Without installed hooks the library counts as closed and the item stays enabled.
    Enable(menu, 161, !(hooks && hooks->IsQuestionLibraryOpen()));
    // The entries whose dialogs come with their own subsystems.
    const bool questionDialog = static_cast<bool>(n.openQuestionDialog);
    for (int id : {32, 33, 394})
        Enable(menu, id, questionDialog);
    Enable(menu, 38, static_cast<bool>(n.openQuestionLibrary));
    // Either callback is enough, because ViewCommandGuard turns this command into a call of
    // editGroupLoop when fewer than two rows are selected.
    Enable(menu, 393, static_cast<bool>(n.groupSelection) || static_cast<bool>(n.editGroupLoop));
    Enable(menu, 398, static_cast<bool>(n.copyCharacteristics));
    Enable(menu, 401, questions && static_cast<bool>(n.openFormulasDialog));
    Enable(menu, 502, static_cast<bool>(n.checkSpelling));
}

int OnNoSurveyCommand(int id)
{
    HideSidePanel();
    if (OnCommonCommand(id) != 0)
        return 1;
    const SurveyOperations& survey = Handlers().survey;
    // Beyond the common commands something is done only while a view is active. 0 tells the caller
    // that the id was not taken.
    if (!survey.getActiveView || survey.getActiveView() == nullptr)
        return 0;
    switch (id)
    {
    case 18: return ShowFullScreen();
    case 4: case 7: case 8: case 13: case 102:
        // The active view is one of the analyses': its own commands do it.
        return RunStageCommand(Handlers().analysis, id);
    default: return 0;
    }
}

void OnNoSurveyMenu(platform::HMENU menu)
{
    if (menu == nullptr)
        return;
    for (int id : {12, 13, 14, 3, 16})
        Enable(menu, id, false);
    const bool table = Handlers().survey.hasResultTable && Handlers().survey.hasResultTable();
    // Item 13 is in both lists, so this later loop decides its state: enabled when there is a
    // result table.
    for (int id : {102, 7, 8, 13, 161, 19, 17, 15, 18})
        Enable(menu, id, table);
}

// 0 means that the command has been answered here, by a message or by the group editor, and must
// not run as well. Ids without a case of their own pass unchecked.
int ViewCommandGuard(SurveyDocument& doc, int id)
{
    const bool none = CountSelectedRows(3) == 0;
    switch (id)
    {
    case 33: case 36: case 394:
        if (!none)
            return 1;
        ShowDesignerMessage("Sélectionner une question dans la liste.");
        return 0;
    case 393:
        if (CountSelectedRows(1) >= 2)
            return 1;
        // With fewer than two selected rows the group editor is called with -1 instead, and the 0
        // below stops the view's own command.
        if (Neighbours().editGroupLoop)
            Neighbours().editGroupLoop(-1);
        return 0;
    case 35:
        if (doc.observationCount > 0)
        {
            ShowDesignerMessage("Impossible de modifier ainsi le questionnaire. Des réponses ont été saisies.");
            return 0;
        }
        // Without answers this command has the same need as 394, at least one selected row.
        return ViewCommandGuard(doc, 394);
    default: return 1;
    }
}

int OnOpenRecentFile(int n)
{
    // Entries count from 0 but the ini keys from 1, so n = 0 reads FIC1.
    const std::string key = "FIC" + std::to_string(n + 1);
    const std::string path = ReadIniString("FICHIERS", key.c_str(), "", QuorinIni());
    if (path.empty())
        return 0;
    if (!PathExists(path))
    {
        ShowDesignerMessage("Le fichier '#' n'existe plus ou bien n'est pas actuellement accessible.", {path});
        return 0;
    }
    SurveyDocument& doc = TheSurvey();
    // When CloseSurvey gives 0 the present survey stays and the recent one is not opened. The new
    // name is set only after this, so closing still works with the old file name.
    if (doc.surveyOpen && CloseSurvey(doc) == 0)
        return 0;
    doc.surveyFileName = path;
    return OpenSurveyFile(doc, path, OpenNamed) && doc.surveyOpen ? 1 : 0;
}

int ExportQuestionnaireText(SurveyDocument& doc)
{
    // Checked before the file dialog, so the user is not asked for a name when nothing could write
    // the text.
    const auto& write = Neighbours().writeQuestionnaireText;
    if (!write)
        return 0;
    std::string path = doc.surveyFileName;
    std::string folder = FolderOf(doc.surveyFileName);
    if (ChooseFileToSave(path, QuestionnaireTextFileKind, folder) != 1)
        return 0;
    // The search for a dot starts at the last slash, so a dot in a folder name does not pass for
    // an extension: /data/v1.2/plan becomes /data/v1.2/plan.txt, while /data/plan.doc stays as it
    // is.
    if (path.find('.', path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/')) == std::string::npos)
        path += ".txt";
    return write(path) ? 1 : 0;
}

} // namespace quorin
