#include "dialogs/StudyOwnDialogs.h"

#include "core/Service.h"
#include "dialogs/StageDialog.h"
#include "dialogs/SurveyImport.h"
#include "dialogs/SurveyPasswordDialog.h"
#include "platform/win/WinConstants.h"
#include "study/Document.h"
#include "survey/DBase.h"

bool StudyOwnDialogs::AskSurveyPassword(const String& studyName, Survey& survey)
{
    PasswordDialog dialog(studyName, survey);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

bool StudyOwnDialogs::ShowStageDialog(Study& study)
{
    auto* document = dynamic_cast<Document*>(&study);
    if (document == nullptr)
        return false;
    StageDialog dialog(*document);
    return dialog.Run();
}

// Only questionnaire files are loaded: an import into the questions of a
// former survey has nothing to map, and a loaded survey already has its file.
bool StudyOwnDialogs::RunImportWizard(DBase& database, const DBase*, bool newSourceChoice, bool)
{
    return OpenSurveyDatabase(database, newSourceChoice);
}

std::unique_ptr<DBase> StudyOwnDialogs::ChooseImportSource()
{
    return ChooseSurveySource();
}

void InstallStudyOwnDialogs()
{
    static StudyOwnDialogs dialogs;
    Service<StudyDialogs>::Install(&dialogs);
}
