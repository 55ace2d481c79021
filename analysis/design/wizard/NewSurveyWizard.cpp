/*
 * Creates a new survey in one of four ways: empty, from a model, from an existing questionnaire or
 * from the question library. RunNewSurveyWizard leads through the steps and leaves its answers in
 * the shared wizard state; NewSurvey closes the open survey, runs the wizard and then acts on that
 * state. For a model or an existing questionnaire, the copy is made while the wizard runs and its
 * path kept in chosenFile, which is opened afterwards. The other two ways start from an empty
 * document in memory.
 */
#include "analysis/design/wizard/NewSurveyWizard.h"

#include "analysis/design/wizard/ModelFinder.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/StageMenus.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

#include <filesystem>

namespace quorin
{

namespace
{

constexpr int QuestionnaireOpenKind = 27; // an open kind whose title and filter the caller gives
constexpr int QuestionnaireFilterText = 29;
constexpr int QuestionnaireSaveKind = 5;
constexpr int QuestionnaireStage = 0;
constexpr int NewPartCommand = 392;
constexpr int NewQuestionCommand = 32;
constexpr int QuestionLibraryCommand = 38;

// The model's own header texts, which the new survey keeps unless they are
// typed again in step 3 (taking empty texts would blank the copy's title).
void TakeModelHeader(const std::string& path)
{
    ModelSurvey model;
    std::string language;
    // When the header cannot be read, the wizard keeps the texts it has.
    if (!ReadSurveyHeaderInfo(path, model, language))
        return;
    NewSurveyWizardState& s = NewSurveyWizard();
    s.title = model.title;
    s.comment = model.instructions;
    s.organisation = model.organisation;
    s.period = model.period;
}

// Puts the outcome into the wizard state as well as returning it, since NewSurvey reads it from
// there.
bool Finish(bool confirmed)
{
    NewSurveyWizard().confirmed = confirmed;
    return confirmed;
}

// The source questionnaire copied under a name the user gives; the source
// itself is never written. False when the copy was refused.
bool CopyUnderNewName(const std::string& source)
{
    SurveyDocument& doc = TheSurvey();
    // SaveSurveyAs works on the document, so the document names the source for the length of the
    // call. Its own file name is put back whether or not the copy was made.
    const std::string kept = doc.surveyFileName;
    doc.surveyFileName = source;
    doc.surveyFolder = std::filesystem::path(source).parent_path().string();
    const bool copied = SaveSurveyAs(doc, QuestionnaireSaveKind, false, CopyQuestionnaire, false) == 1;
    doc.surveyFileName = kept;
    if (copied)
        NewSurveyWizard().chosenFile = LastSavedCopy();
    return copied;
}

bool ChooseQuestionnaireToReuse()
{
    std::string path;
    std::string folder = CurrentSettings().surveysFolder;
    // The title and filter have to be set before the call below, as this open kind leaves them to
    // its caller.
    FileDialogs().title = TranslateScreenText(FrenchText("Indiquer le questionnaire à reprendre"));
    FileDialogs().filter = LoadScreenString(QuestionnaireFilterText);
    if (ChooseFileToOpen(path, QuestionnaireOpenKind, folder) != 1)
        return false;
    return CopyUnderNewName(path);
}

void GoToQuestionnaireStage()
{
    SwitchStage(WorkStage(), QuestionnaireStage);
}

// The command is posted, not sent: it waits in the message queue and is handled only after the
// current code has returned to the message loop, when the new survey is in place.
void SendMainCommand(int id)
{
    if (MainWindow() != nullptr)
        (void)platform::PostMessage(MainWindow(), platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
}

void TakeHeaderTexts(SurveyDocument& doc)
{
    const NewSurveyWizardState& s = NewSurveyWizard();
    doc.questionnaire.Titre.Set(s.title.c_str());
    doc.questionnaire.Commentaire.Set(s.comment.c_str());
    doc.questionnaire.Organisme.Set(s.organisation.c_str());
    doc.questionnaire.Periode.Set(s.period.c_str());
}

void ApplyQuestionnaireLanguage(SurveyDocument& doc, const std::string& code)
{
    doc.questionnaire.Langue.Set(code.c_str());
    // The language is set before the old tables are freed and the paper language applied, so that
    // texts read from then on come in the new one.
    Languages().paperLanguage = FindLanguageByCode(code);
    // The interface and paper texts are read again at their next use.
    FreeTranslationTables();
    ApplyPaperLanguage();
}

// An empty questionnaire, open, named after the counter.
void StartEmptySurvey(SurveyDocument& doc)
{
    NewSurveyWizardState& s = NewSurveyWizard();
    doc.surveyFileName.clear();
    // The counter moves on after use: at 3 the survey is called "Enquete3" and the next one gets
    // 4.
    doc.surveyName = "Enquete" + std::to_string(s.counter++);
    doc.surveyFolder = CurrentSettings().surveysFolder;
    doc.surveyOpen = true;
    // Nothing is on disk yet, so the survey counts as changed from the start.
    doc.modified = true;
    // Skip rules apply from the start: "Activer les renvois" is on for a new
    // questionnaire (files keep the setting, omitted when off).
    doc.questionnaire.RenvoisActifs = 1;
    RefreshSurveyState(doc);
}

// Opens the file that the wizard copied. Success is read from surveyOpen after the attempt;
// without a chosen file nothing is opened.
bool OpenCopy(SurveyDocument& doc)
{
    doc.surveyFileName = NewSurveyWizard().chosenFile;
    if (doc.surveyFileName.empty())
        return false;
    OpenSurvey(doc, OpenNamed);
    return doc.surveyOpen;
}

} // namespace

// Each pass of the loop shows one step and picks the next from the button and the mode: an empty
// survey goes 1, 3, 4 and a model 1, 2, 3. Back follows the same path in reverse, and cancelling
// at any step ends unconfirmed.
bool RunNewSurveyWizard(int kind)
{
    NewSurveyWizardState& s = NewSurveyWizard();
    // The state outlives a run, so the answers of an earlier one are cleared first.
    s.title.clear();
    s.comment.clear();
    s.organisation.clear();
    s.period.clear();
    s.language.clear();
    s.modelIndex = -1;
    s.modelPath.clear();
    s.chosenFile.clear();
    s.confirmed = false;
    // This kind asks nothing and is confirmed at once as an empty survey.
    if (kind == 2)
    {
        s.mode = NewEmptySurvey;
        return Finish(true);
    }
    int step = 1;
    for (;;)
    {
        const int button = RunWizardStep(step);
        if (button == WizardCancel)
            return Finish(false);
        switch (step)
        {
        case 1:
            // Modes 2 and 4 need their model or file: Terminer goes on as Suivant.
            if (s.mode == NewFromLibrary || (button == WizardFinish && s.mode == NewEmptySurvey))
                return Finish(true);
            // The file and the name of its copy are asked for here, and the wizard ends with the
            // result; the header step is not shown.
            if (s.mode == NewFromExisting)
                return Finish(ChooseQuestionnaireToReuse());
            step = s.mode == NewFromModel ? 2 : 3;
            break;
        case 2:
            if (button == WizardBack)
            {
                step = 1;
                break;
            }
            // The copy is made on leaving step 2, whether by Suivant or Terminer. If it is
            // refused, the whole wizard ends unconfirmed.
            if (!CopyUnderNewName(s.modelPath))
                return Finish(false);
            // Fills step 3 with the model's texts. It is also needed when Terminer skips that
            // step, because NewSurvey writes these texts into the opened copy.
            TakeModelHeader(s.modelPath);
            if (button == WizardFinish)
                return Finish(true);
            step = 3;
            break;
        case 3:
            if (button == WizardBack)
            {
                step = s.mode == NewFromModel ? 2 : 1;
                break;
            }
            // Only an empty survey has a fourth step.
            if (button == WizardFinish || s.mode != NewEmptySurvey)
                return Finish(true);
            step = 4;
            break;
        default:
            if (button == WizardBack)
            {
                step = 3;
                break;
            }
            return Finish(true);
        }
    }
}

// Returns 1 when a new survey is open and 0 when nothing was started.
int NewSurvey(int kind)
{
    SurveyDocument& doc = TheSurvey();
    // Remembered before closing, so that a cancelled wizard can bring the same file back.
    const std::string previous = doc.surveyFileName;
    // A result of 0 means that the survey was not closed, and the new one is given up before the
    // wizard appears.
    if (doc.surveyOpen && CloseSurvey(doc) == 0)
        return 0;
    NewSurveyWizardState& s = NewSurveyWizard();
    // Kind -1 starts an empty survey without dialogs by setting the answers that the wizard would
    // have given.
    if (kind == -1)
    {
        s.mode = NewEmptySurvey;
        s.language.clear();
        s.confirmed = true;
    }
    else
        (void)RunNewSurveyWizard(kind);
    if (!s.confirmed)
    {
        // A survey that was never saved has no file name and cannot be reopened; nor can one whose
        // file has since gone.
        if (!previous.empty() && PathExists(previous))
        {
            doc.surveyFileName = previous;
            OpenSurvey(doc, OpenNamed);
        }
        return 0;
    }
    switch (s.mode)
    {
    case NewFromExisting:
        if (!OpenCopy(doc))
            return 0;
        GoToQuestionnaireStage();
        return 1;
    case NewFromModel:
        if (!OpenCopy(doc))
            return 0;
        // Has to follow the opening, which loads the copy's own header; the texts from the wizard
        // then replace it and are saved straight away.
        TakeHeaderTexts(doc);
        doc.modified = true;
        // The name is the file name without folder and last extension: "b.c.que" gives "b.c".
        doc.surveyName = std::filesystem::path(doc.surveyFileName).stem().string();
        (void)SaveSurvey(doc);
        GoToQuestionnaireStage();
        return 1;
    case NewFromLibrary:
        StartEmptySurvey(doc);
        // The library way asks for no language, so the current paper language is written into the
        // questionnaire.
        ApplyQuestionnaireLanguage(doc, GetLanguageCode(Languages().paperLanguage));
        GoToQuestionnaireStage();
        if (DocumentHooks* hooks = FindDocumentHooks())
            hooks->OpenQuestionnaireView();
        SendMainCommand(QuestionLibraryCommand);
        return 1;
    default:
        StartEmptySurvey(doc);
        TakeHeaderTexts(doc);
        // An empty language, as with kind -1, falls back on the current paper language.
        ApplyQuestionnaireLanguage(doc, s.language.empty() ? GetLanguageCode(Languages().paperLanguage) : s.language);
        GoToQuestionnaireStage();
        // Without the wizard the side panel is shown and no command follows. Otherwise firstStep
        // decides whether a new part (0) or a new question comes first.
        if (kind == -1)
            ShowSidePanel(true);
        else
            SendMainCommand(s.firstStep == 0 ? NewPartCommand : NewQuestionCommand);
        return 1;
    }
}

} // namespace quorin
