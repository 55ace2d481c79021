#include "dialogs/study/StudyOwnDialogs.h"

#include "core/Service.h"
#include "dialogs/import/ImportFieldPages.h"
#include "dialogs/study/start/StageDialog.h"
#include "dialogs/import/SurveyImport.h"
#include "dialogs/study/SurveyPasswordDialog.h"
#include "import/NetSurveyFetch.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/WinConstants.h"
#include "shell/app/ProgramValues.h"
#include "study/document/Document.h"
#include "survey/files/DBase.h"
#include "ui/sys/FileQuestions.h"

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
bool StudyOwnDialogs::RunImportWizard(DBase& database, const DBase* previous, bool newSourceChoice,
                                      bool saveQuestionnaire, bool newStudy)
{
    bool imported = false;
    TextImportPages fields;
    // The "-a" start makes the next new study import its source without the
    // wizard; opening a study on the way does not use it up.
    const bool interactive = !newStudy || GetProgramValues().interactiveImport;
    fields.SetInteractive(interactive);
    if (newStudy)
        GetProgramValues().interactiveImport = true;
    if (!OpenSurveyDatabase(database, newSourceChoice, previous, &imported, &fields))
        return false;
    if (!imported || !saveQuestionnaire)
        return true;
    // An imported survey is kept as a questionnaire file that the user names.
    FileChooser* chooser = Service<FileChooser>::Find();
    FileQuestion question;
    question.save = true;
    question.title = Literal("Enregistrer l'enquête");
    question.filter = Literal("Enquêtes Quorin (*.que)|*.que|Tous fichiers (*.*)|*.*||");
    File proposed = File(database.GetSource()).GetPathWithoutExtension() + ".que";
    if (database.IsWebSource()) // the survey's name among the user's documents
    {
        // A downloaded survey is named after its address: the source without ".net".
        const String source = database.GetSource();
        const String name = database.IsWebSource("survey") ? NetSurveyName(source.Left(source.GetLength() - 4))
                                                           : database.GetName();
        proposed = File(platform::GetDocumentsFolder().c_str());
        proposed.Append(name + ".que", proposed.GetSeparator());
    }
    question.initialFolder = proposed.GetDirectory();
    question.proposedName = proposed.GetName();
    question.defaultExtension = "que";
    question.overwritePrompt = true;
    // Without the user the proposed name is taken, unless a file has it already.
    if (!interactive && !proposed.IsEmpty() && !proposed.Exists())
    {
        database.SetDatabaseFile(proposed);
        return database.Save();
    }
    File chosen;
    if (!chooser || !chooser->Choose(question, &chosen) || chosen.IsEmpty())
        return false;
    database.SetDatabaseFile(chosen);
    return database.Save();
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
