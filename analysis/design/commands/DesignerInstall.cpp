/*
 * Connects the questionnaire designer to the shell by filling shared tables of callbacks for
 * menus, the home panel, the stages and the designer's own dialogs. InstallDesignerHandlers must
 * run before those tables are used. The callbacks that work on a survey fetch it when called, so
 * they act on the survey current at that moment. The short functions before it rebuild, open or
 * close the designer's view on request.
 */
#include "analysis/design/commands/DesignerInstall.h"

#include "analysis/design/commands/StageCommands.h"
#include "analysis/design/dialogs/FormulaDialogs.h"
#include "analysis/design/dialogs/GroupDialog.h"
#include "analysis/design/dialogs/QuestionDialog.h"
#include "analysis/design/model/GroupEdits.h"
#include "analysis/design/model/PresentationConditions.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/model/References.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/spelling/SpellCheckDialogs.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/panels/HomePanel.h"
#include "analysis/shell/panels/Stages.h"

#include <algorithm>

namespace quorin
{

void UpdateDesignerReferences() { RemapQuestionReferences(TheSurvey()); }

void RefreshDesigner()
{
    SurveyDocument& doc = TheSurvey();
    RebuildQuestionGroups(doc);
    RebuildQuestionnaireRows(doc);
}

void OpenDesignerView() { OpenQuestionnaireView(); }

// True means that the view was open and has been closed for reopening; nothing is opened here.
// False leaves everything untouched.
bool ReopenDesignerView()
{
    if (QuestionnaireViewWindow() == nullptr)
        return false;
    CloseViewForReopen();
    return true;
}

void InstallDesignerHandlers()
{
    // Bound by reference, so the assignments below change the shared table and not a copy.
    ShellHandlers& handlers = Handlers();
    handlers.questionnaire.command = OnQuestionnaireStageCommand;
    handlers.questionnaire.menuInit = OnQuestionnaireStageMenu;
    handlers.home.command = OnNoSurveyCommand;
    handlers.home.menuInit = OnNoSurveyMenu;
    handlers.survey.openRecentFile = OnOpenRecentFile;
    HomePanelServices().openQuestionnaireView = OpenQuestionnaireView;
    StageHooks& stages = StageServices();
    stages.openQuestionList = OpenQuestionnaireView;
    stages.closeQuestionList = CloseQuestionnaireView;
    DisplayServices().questionnaireViewOpen = [] { return QuestionnaireViewWindow() != nullptr; };
    Designer().editPart = [](int part) { return RunPartDialog(TheSurvey(), part); };
    DesignerNeighbours& n = Designer().neighbours;
    n.openQuestionDialog = EditQuestionFromView;
    n.editNewQuestion = EditNewQuestionInTemplate;
    // The lambdas supply the survey, and several drop a result, to fit the signatures of the
    // callbacks.
    n.editConditionsOfSelection = [] { EditConditionsOfSelection(TheSurvey()); };
    n.openFormulasDialog = [](int q) { (void)OpenFormulasDialog(TheSurvey(), q); };
    n.groupSelection = [] { (void)GroupSelectionCommand(TheSurvey()); };
    n.editGroupLoop = [](int g) { EditGroupLoop(TheSurvey(), g); };
    n.editQuestionGroups = [] {
        SurveyDocument& doc = TheSurvey();
        // Without groups there is no loop to edit, so the questions are grouped automatically
        // first, and a later call edits a loop.
        if (doc.questionnaire.groups.empty())
            GroupQuestionsAutomatically(doc, 1);
        else if (Designer().neighbours.editGroupLoop)
            Designer().neighbours.editGroupLoop(std::max(0, GetGroupIndex(doc, std::max(0, GetSelectedRowIndex(1)))));
    };
    // The document's spelling check of the questionnaire texts (mode 0).
    Designer().neighbours.checkSpelling = [] { return RunSpellCheckDialog(TheSurvey(), 0); };
}

} // namespace quorin
