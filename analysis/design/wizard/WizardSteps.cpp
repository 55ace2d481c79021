/*
 * Runs each wizard step as a modal dialog and returns the button that closed it. RunWizardStep
 * hands the step number to StepProc, which keeps it in the window and routes the dialog's commands
 * by it. The steps share the one state behind NewSurveyWizard: a step fills its controls from it
 * when it opens and writes the answers back when a step button closes it. Cancel writes nothing.
 * Step 2 also shares the list of models found, whose order must match the rows on screen.
 */
#include "analysis/design/wizard/NewSurveyWizard.h"

#include "analysis/design/wizard/ModelFinder.h"
#include "analysis/document/questionnaire/LanguageCombos.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

// The ids are unique only within one dialog: 5 is ModelChoice in step 1, BrowseModels in step 2
// and the organisation field in step 3. An id therefore means nothing until the step is known,
// which is why OnCommand switches on the step first. The ranges 3 to 4 and 5 to 7 must stay
// consecutive, since CheckRadioButton clears a whole range.
enum StepControls : int
{
    NewRadio = 3,
    AdaptRadio = 4,
    ModelChoice = 5,
    ExistingChoice = 6,
    LibraryChoice = 7,
    ModelPaths = 8,
    ModelTitles = 9,
    BrowseModels = 5,
    ModelInstructions = 7,
    InstructionsLabel = 17,
    WizardTitleField = 3,
    WizardCommentField = 4,
    WizardOrganisationField = 5,
    WizardPeriodField = 6,
    WizardLanguageField = 17,
    PartsRadio = 3,
    QuestionRadio = 4,
};

constexpr int ModelFileKind = 27; // an open kind whose title and filter the caller gives
// Indexed by step - 1, so the order is that of the steps.
constexpr const char* StepTemplates[] = {"IDD_128_A1_NOUVENQ", "IDD_128_A2_MODELEENQ", "IDD_128_A3_TITREENQ",
                                         "IDD_128_A4_DEMARRE"};

// Cancel is left out on purpose of these tests: the steps store their answers only for the ids
// accepted here.
bool IsStepButton(int id) { return id == WizardNext || id == WizardBack || id == WizardFinish; }

// ---- step 1: what the new survey starts from

void EnableAdaptChoices(HWND dialog)
{
    // The three sources only make sense under AdaptRadio; disabling them leaves their check mark
    // in place.
    const bool adapt = IsDlgItemChecked(dialog, AdaptRadio) != 0;
    for (int id : {ModelChoice, ExistingChoice, LibraryChoice})
        (void)EnableDlgItemIf(dialog, id, adapt);
}

void InitStep1(HWND dialog)
{
    const int mode = NewSurveyWizard().mode;
    (void)platform::CheckRadioButton(dialog, NewRadio, AdaptRadio, mode == NewEmptySurvey ? NewRadio : AdaptRadio);
    // An empty survey has no source of its own and falls through to ModelChoice, so one source is
    // already checked when the user turns to AdaptRadio.
    const int choice = mode == NewFromExisting ? ExistingChoice : mode == NewFromLibrary ? LibraryChoice : ModelChoice;
    (void)platform::CheckRadioButton(dialog, ModelChoice, LibraryChoice, choice);
    EnableAdaptChoices(dialog);
}

void StoreStep1(HWND dialog)
{
    int& mode = NewSurveyWizard().mode;
    // NewRadio has to be tested first, because a disabled source stays checked: with the new
    // survey chosen, ModelChoice may still read as checked.
    if (IsDlgItemChecked(dialog, NewRadio) != 0)
        mode = NewEmptySurvey;
    else if (IsDlgItemChecked(dialog, ExistingChoice) != 0)
        mode = NewFromExisting;
    else if (IsDlgItemChecked(dialog, LibraryChoice) != 0)
        mode = NewFromLibrary;
    else
        mode = NewFromModel;
}

bool OnStep1Command(HWND dialog, int id)
{
    if (id == NewRadio || id == AdaptRadio)
    {
        (void)platform::CheckRadioButton(dialog, NewRadio, AdaptRadio, id);
        EnableAdaptChoices(dialog);
    }
    else if (id >= ModelChoice && id <= LibraryChoice)
        (void)platform::CheckRadioButton(dialog, ModelChoice, LibraryChoice, id);
    else if (IsStepButton(id))
        StoreStep1(dialog);
    // Radio clicks return false and keep the dialog open; the three step buttons close it after
    // StoreStep1.
    return IsStepButton(id);
}

// ---- step 2: the model

std::vector<ModelSurvey>& Models()
{
    // Filled by FillModels and read by the other functions of step 2; it outlives the dialog.
    static std::vector<ModelSurvey> models;
    return models;
}

void ShowModelInstructions(HWND dialog)
{
    // The row serves as an index into Models(), so the titles must stay in the order they were
    // added. Without a valid row the text is empty and its label is hidden.
    const int selected = GetListSelection(dialog, ModelTitles);
    const std::vector<ModelSurvey>& models = Models();
    const std::string text =
        selected >= 0 && selected < static_cast<int>(models.size()) ? models[static_cast<std::size_t>(selected)].instructions : "";
    SetDlgItemString(dialog, ModelInstructions, text);
    (void)ShowDlgItemIf(dialog, InstructionsLabel, !text.empty());
}

void FillModels(HWND dialog)
{
    (void)ClearList(dialog, ModelPaths);
    (void)ClearList(dialog, ModelTitles);
    Models() = FindModelSurveys(CurrentSettings().modelsFolder, GetLanguageCode(Languages().paperLanguage));
    // Both lists get one row per model, and a model without a title is shown by its path.
    for (const ModelSurvey& model : Models())
    {
        (void)AddListString(dialog, ModelPaths, model.path);
        (void)AddListString(dialog, ModelTitles, model.title.empty() ? model.path : model.title);
    }
    (void)SetListSelection(dialog, ModelTitles, Models().empty() ? -1 : 0);
    // Selecting a row from code sends no LBN_SELCHANGE, so the instructions have to be refreshed
    // here.
    ShowModelInstructions(dialog);
}

void BrowseForModels(HWND dialog)
{
    std::string path;
    // A copy, so that giving up the file choice leaves the setting and the list as they were.
    // After a choice, the folder is what is kept and searched again.
    std::string folder = CurrentSettings().modelsFolder;
    FileDialogs().title = TranslateScreenText(FrenchText("Choisir un modèle de questionnaire"));
    FileDialogs().filter = LoadScreenString(29);
    if (ChooseFileToOpen(path, ModelFileKind, folder) != 1)
        return;
    CurrentSettings().modelsFolder = folder;
    FillModels(dialog);
}

// A model must be chosen before going on.
bool StoreStep2(HWND dialog)
{
    const int selected = GetListSelection(dialog, ModelTitles);
    // Covers an empty list too: the false keeps the dialog open on both Next and Finish.
    if (selected < 0 || selected >= static_cast<int>(Models().size()))
        return false;
    NewSurveyWizard().modelIndex = selected;
    NewSurveyWizard().modelPath = Models()[static_cast<std::size_t>(selected)].path;
    return true;
}

bool OnStep2Command(HWND dialog, int id, int notification)
{
    if (id == BrowseModels)
        BrowseForModels(dialog);
    else if (id == ModelTitles && notification == platform::LBN_SELCHANGE)
        ShowModelInstructions(dialog);
    else if (id == WizardNext || id == WizardFinish)
        return StoreStep2(dialog);
    // Back closes the step without storing, so a model chosen in an earlier pass stays in the
    // state.
    return id == WizardBack;
}

// ---- step 3: the header texts and the language

struct WizardHeaderField
{
    int id;
    // What the edit accepts; StoreStep3 reads with one more, 511 for a limit of 510.
    int limit;
    // A pointer to member, so that one table serves both filling and storing and a new field needs
    // only a new row.
    std::string NewSurveyWizardState::*text;
};
const WizardHeaderField WizardHeaderFields[] = {{WizardTitleField, 510, &NewSurveyWizardState::title},
                                    {WizardCommentField, 510, &NewSurveyWizardState::comment},
                                    {WizardOrganisationField, 49, &NewSurveyWizardState::organisation},
                                    {WizardPeriodField, 49, &NewSurveyWizardState::period}};

void InitStep3(HWND dialog)
{
    NewSurveyWizardState& s = NewSurveyWizard();
    for (const WizardHeaderField& f : WizardHeaderFields)
    {
        (void)SetEditLimit(dialog, f.id, f.limit);
        SetDlgItemString(dialog, f.id, s.*f.text);
    }
    FillLanguageCombo(dialog, WizardLanguageField, GetLanguageCode(Languages().paperLanguage));
    // The model is already copied: only Terminer is left.
    const bool fromModel = s.mode == NewFromModel;
    for (int id : {static_cast<int>(WizardCancel), static_cast<int>(WizardBack), static_cast<int>(WizardNext)})
        (void)EnableDlgItemIf(dialog, id, !fromModel);
}

void StoreStep3(HWND dialog)
{
    NewSurveyWizardState& s = NewSurveyWizard();
    for (const WizardHeaderField& f : WizardHeaderFields)
        (void)GetDlgItemString(dialog, f.id, &(s.*f.text), f.limit + 1);
    // The combo row is taken as the language number, so the combo must list the languages in the
    // order GetLanguageCode numbers them. No selection stores an empty code.
    const int language = GetComboSelection(dialog, WizardLanguageField);
    s.language = language >= 0 ? GetLanguageCode(language) : std::string();
}

// ---- the shared procedure

struct StepContext
{
    int step;
};

void InitStep(HWND dialog, int step)
{
    TranslateDialog(dialog);
    switch (step)
    {
    case 1: InitStep1(dialog); break;
    // The paths stay hidden; StoreStep2 takes the path from Models(), not from this list.
    case 2:
        (void)HideDlgItem(dialog, ModelPaths);
        FillModels(dialog);
        break;
    case 3: InitStep3(dialog); break;
    // Step 4, since RunWizardStep lets no other number through.
    default:
        (void)platform::CheckRadioButton(dialog, PartsRadio, QuestionRadio,
                                         NewSurveyWizard().firstStep == 0 ? PartsRadio : QuestionRadio);
        break;
    }
}

// True when the button closes the step.
bool OnCommand(HWND dialog, int step, int id, int notification)
{
    // Escape sends this id even when the button is disabled. Testing the button keeps step 3 open
    // in mode 2, where InitStep3 disables Cancel.
    if (id == WizardCancel)
        return IsDlgItemEnabled(dialog, WizardCancel) != 0;
    switch (step)
    {
    case 1: return OnStep1Command(dialog, id);
    case 2: return OnStep2Command(dialog, id, notification);
    // Back stores as well, so texts already typed are there again when the step is reopened.
    case 3:
        if (IsStepButton(id))
            StoreStep3(dialog);
        return IsStepButton(id);
    default:
        if (id == PartsRadio || id == QuestionRadio)
            (void)platform::CheckRadioButton(dialog, PartsRadio, QuestionRadio, id);
        if (IsStepButton(id))
            NewSurveyWizard().firstStep = IsDlgItemChecked(dialog, PartsRadio) != 0 ? 0 : 1;
        return IsStepButton(id);
    }
}

platform::INT_PTR StepProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Kept in the window because only WM_INITDIALOG carries the pointer; every later command
        // reads it back from there.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitStep(dialog, reinterpret_cast<StepContext*>(lParam)->step);
        return 1;
    }
    // Null for messages that come before WM_INITDIALOG, which are left to the default handling.
    auto* context = reinterpret_cast<StepContext*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || context == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    // The button's id becomes the result of the modal run.
    if (OnCommand(dialog, context->step, id, platform::HIWORD(wParam)))
        platform::EndDialog(dialog, id);
    return 1;
}

} // namespace

NewSurveyWizardState& NewSurveyWizard()
{
    static NewSurveyWizardState state;
    return state;
}

int RunWizardStep(int step)
{
    // Also guards the index below: step 1 reads entry 0 and step 5 would pass the end.
    if (step < 1 || step > 4)
        return WizardCancel;
    // Can live on the stack, as the modal run ends before this function returns.
    StepContext context{step};
    const platform::INT_PTR result = RunModalDialog(StepTemplates[step - 1], StepProc, reinterpret_cast<platform::LPARAM>(&context));
    // Whatever is not a step button, a dialog that failed to open included, counts as a cancel.
    return IsStepButton(static_cast<int>(result)) ? static_cast<int>(result) : WizardCancel;
}

} // namespace quorin
