/*
 * Opens the dialogs, wizards and property sheets that the study document's commands ask for. A
 * dialog built here is a local that lives for one call, so this class keeps no state beyond its
 * reference to the program settings, which must outlive it. The methods that return a bool report
 * the outcome to the command; the void ones drop the dialog's result.
 */
#include "dialogs/study/StudyDocumentDialogs.h"

#include "core/ServerMode.h"
#include "core/text/Variant.h"
#include "dialogs/study/computation/ComputationWizard.h"
#include "dialogs/database/DatabaseSheet.h"
#include "dialogs/study/DownloadDialog.h"
#include "dialogs/study/FindReplaceWizard.h"
#include "dialogs/study/insertion/NewFormDialog.h"
#include "dialogs/study/insertion/NewViewWizard.h"
#include "dialogs/study/ProfileDialog.h"
#include "dialogs/study/ProfileMenu.h"
#include "dialogs/study/ProfilesDialog.h"
#include "dialogs/study/ReportsDialog.h"
#include "dialogs/study/sheets/SheetListDialogs.h"
#include "dialogs/study/start/TipsDialog.h"
#include "platform/win/WinConstants.h"
#include "shell/options/SetupProperties.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "study/WorkStages.h"
#include "shell/settings/Setup.h"
#include "ui/sys/MessageBoxes.h"

#include <algorithm>

void ShowDialogNotAvailable(const char* dialogTitle)
{
    String text = Literal(dialogTitle);
    text += " : ";
    text += Literal("cette fonction n'est pas disponible dans cette version.");
    (void)ShowInformation(text);
}

bool StudyDocumentDialogs::RunNewViewWizard(Study& study, Sheet& sheet, const NewViewWizardPages& pages)
{
    NewViewWizard wizard(study, sheet, pages, setup);
    return wizard.Run();
}

bool StudyDocumentDialogs::RunNewFormWizard(Study& study, Sheet& sheet)
{
    NewFormDialog dialog(study, sheet);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

// The editor mode is static state of the wizard class, so it is loaded before the wizard is built
// and read back after the run. A stored value outside 0 to 2 is pulled to the nearer end: 7 opens
// as 2, -1 as 0.
bool StudyDocumentDialogs::RunComputationWizard(Study& study, QuorinBasicVariables& table, int& choice)
{
    // The editor mode is a setting of the program, kept across runs.
    ComputationWizard::EditorMode() = std::clamp(setup.GetIntSetting("Fichiers", "EditionBasic"), 0, 2);
    ComputationWizard wizard(study, table, &setup);
    const bool finished = wizard.Run(choice);
    // Saved whether or not the wizard was finished, so a mode switched before cancelling is kept
    // too.
    setup.SetSetting("Fichiers", "EditionBasic", Variant(ComputationWizard::EditorMode()).ToString());
    return finished;
}

void StudyDocumentDialogs::RunRecordComputation(Study&, QuorinBasicVariables& table)
{
    // The source page's run left one result row per observation.
    ApplyComputationRows(table);
}

bool StudyDocumentDialogs::EditProfile(Study& study, Profile& profile)
{
    ProfileDialog dialog(profile, study.GetSurvey(), &study.statistics, study.translation);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

// A question found in the survey is edited in the compact layout. With no survey, or a text that
// matches no question, the same profile opens in the full layout, so the command still shows a
// dialog.
bool StudyDocumentDialogs::EditKeyQuestionProfile(Study& study, Profile& profile, const String& question)
{
    Survey* survey = study.GetSurvey();
    if (const Question* found = survey != nullptr ? survey->FindQuestion(question) : nullptr)
        return EditQuestionProfile(profile, survey, &study.statistics, study.translation, *found,
                                   ProfileDialog::FormCompactLayout);
    ProfileDialog dialog(profile, survey, &study.statistics, study.translation, ProfileDialog::FormFullLayout);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

void StudyDocumentDialogs::ShowTip(const char* key)
{
    // The study server shows no window.
    if (IsServerMode())
        return;
    TipsDialog tips(setup);
    tips.ShowTip(Literal(key));
}

void StudyDocumentDialogs::ShowReports(Study& study)
{
    ReportsDialog dialog(study, study.reports.selected, true);
    (void)dialog.DoModal(nullptr);
}

void StudyDocumentDialogs::ShowDownload(Study& study)
{
    DownloadDialog dialog(setup, study, HasFullDataAccess(setup));
    (void)dialog.DoModal(nullptr);
}

bool HasFullDataAccess(const Setup& setup)
{
    // False in one case only: stages 1 and 4 are both barred and the "Partage" flag is set. The
    // flag is not read when either stage is allowed.
    return IsStageAllowed(1) || IsStageAllowed(4) || !setup.GetFlagSetting("Fichiers", "Partage");
}

void StudyDocumentDialogs::ShowProfiles(Study& study)
{
    ProfilesDialog dialog(study);
    (void)dialog.DoModal(nullptr);
}

// The document's tables open the sheet on its observations page, its lists
// of values on the structured list.
void StudyDocumentDialogs::ShowDatabaseProperties(Study& study, int page, bool editable)
{
    // Page 1 becomes 3; other numbers, 0 included, become 1.
    ShowDatabaseSheet(study, page == 1 ? 3 : 1, editable, &setup);
}

void StudyDocumentDialogs::ShowDatabaseRelations(Study& study) { ShowRelationsSheet(study, &setup); }

void StudyDocumentDialogs::ShowReplaceAnswers(Study& study)
{
    // Nothing is added to this sample list. It is declared before the wizard so that it is
    // destroyed after it.
    const Samples everyObservation;
    FindReplaceWizard wizard(study, everyObservation, setup);
    (void)wizard.Run();
}

void StudyDocumentDialogs::ShowSheets(Study& study, bool forms)
{
    SheetsDialog dialog(study, forms);
    (void)dialog.DoModal(nullptr);
}

// The leading :: is needed: inside the class the plain name finds this method, which hides the
// free function of the same name.
void StudyDocumentDialogs::ShowSetupProperties(Study& study, int page) { (void)::ShowSetupProperties(setup, &study, page); }
