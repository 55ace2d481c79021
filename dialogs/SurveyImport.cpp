/*
 * Opens the database of a survey, either from its own file or by importing a delimited text
 * source, and asks the user for another file when that fails. OpenSurveyDatabase repeats the
 * attempt, with OpenSurveyOnce making each one and TakeSurveySource pointing the database at the
 * newly chosen file. ChooseSurveySource only prepares a database for a chosen file and leaves
 * opening it to a later call.
 */
#include "dialogs/SurveyImport.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "dialogs/ImportText.h"
#include "platform/win/WinConstants.h"
#include "study/StudyShellValues.h"
#include "survey/DBase.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"

namespace {

constexpr int SurveyImportTitleId = 39771;
constexpr int SurveyImportFilterId = 39772;
// Each round asks the user for a file: a bound keeps a broken chooser from looping.
constexpr int SurveyImportMaxRounds = 32;

// The folder of the last source chosen (user-interface thread only).
File& LastSurveySourceFolder()
{
    static File folder;
    return folder;
}

String QuotedSurveyText(const String& text)
{
    return "\"" + text + "\"";
}

void ReportUnloadableSource(const DBase& database)
{
    String text = InterfaceText("Ouverture de la base de données ") + QuotedSurveyText(database.GetFile()) +
                  InterfaceText(" impossible");
    text += " (" + InterfaceText("seuls les fichiers questionnaires (*.que) et les fichiers texte peuvent être ouverts") +
            ").";
    (void)ShowError(text);
}

// Sources this program imports from: delimited text files. Databases of
// other programs, web sources and data sources have no engine here.
bool IsTextSurveySource(const DBase& database)
{
    // Decided by exclusion: a source that is named and is none of the other sorts counts as text,
    // whatever its extension.
    const String source = database.GetSource();
    return !source.IsEmpty() && source != "ODBC" && !database.IsExternalDatabase() && !database.IsWebSource() &&
           !database.IsQuestionnaireFile();
}

bool IsOnSurveySource(const DBase& database)
{
    return database.GetFile().Compare(database.GetSource(), false) == 0;
}

// One open of the survey file, falling back once to the data source on request.
bool OpenSurveyOnce(DBase& database, bool& cancelled, const Survey* model, bool* imported, TextImportWizard* wizard)
{
    // Reset on each attempt, so that the caller can tell a cancelled one from a failed one; a
    // cancelled attempt is neither reported nor followed by a file question.
    cancelled = false;
    if (database.GetFile().IsEmpty())
        return false;
    const bool onSource = IsOnSurveySource(database);
    // A text source is handled completely here and does not reach database.Open. This is also the
    // one place where imported becomes true.
    if (onSource && IsTextSurveySource(database))
    {
        if (ImportTextSurvey(database, model, wizard, &cancelled))
        {
            if (imported)
                *imported = true;
            return true;
        }
        if (!cancelled)
            ReportUnloadableSource(database);
        return false;
    }
    if (onSource && !database.IsQuestionnaireFile())
    {
        ReportUnloadableSource(database);
        return false;
    }
    if (onSource)
        database.SetDatabaseFile(database.GetSource());
    const int lockMode = Service<StudyShellValues>::Get().GetSurveyOpenMode();
    if (database.Open(lockMode, false, &cancelled))
        return true;
    // When the source itself has just failed there is nothing left to fall back on. The same test
    // ends the recursion below, which would otherwise offer the source again.
    if (cancelled || onSource || database.GetSource().IsEmpty())
        return false;
    const String question = InterfaceText("Souhaitez-vous ouvrir la base de données originale ") +
                            QuotedSurveyText(database.GetSource()) + " ?";
    if (AskYesNo(question) != platform::IDYES)
        return false;
    database.SetDatabaseFile(File());
    return OpenSurveyOnce(database, cancelled, model, imported, wizard);
}

File AskSurveySourceFile(File* folder)
{
    return AskOpenFileName(SurveyImportTitleId, SurveyImportFilterId, folder);
}

void TakeSurveySource(DBase& database, const File& chosen)
{
    // The source is replaced first, so that the questionnaire test below concerns the file just
    // chosen. A questionnaire file becomes the database file too, whereas a text source leaves
    // that file empty.
    database.SetSource(chosen, String());
    database.SetDatabaseFile(database.IsQuestionnaireFile() ? chosen : File());
}

} // namespace

bool OpenSurveyDatabase(DBase& database, bool chooseOnFailure, const Survey* model, bool* imported,
                        TextImportWizard* wizard)
{
    if (imported)
        *imported = false;
    for (int round = 0; round < SurveyImportMaxRounds; ++round)
    {
        bool cancelled = false;
        if (OpenSurveyOnce(database, cancelled, model, imported, wizard))
            return true;
        // A cancelled attempt ends here even when chooseOnFailure is set: the user has already
        // declined.
        if (cancelled || !chooseOnFailure)
            return false;
        // A local copy, so choosing a file here does not change the folder that ChooseSurveySource
        // remembers.
        File folder = database.GetFile().GetDirectory();
        const File chosen = AskSurveySourceFile(&folder);
        if (chosen.IsEmpty())
            return false;
        TakeSurveySource(database, chosen);
    }
    return false;
}

std::unique_ptr<DBase> ChooseSurveySource()
{
    File& folder = LastSurveySourceFolder();
    // Before the first choice there is no folder to suggest, and the chooser gets a null pointer.
    const File chosen = AskSurveySourceFile(folder.IsEmpty() ? nullptr : &folder);
    if (chosen.IsEmpty())
        return nullptr;
    // Updates the shared folder through the reference, and only after the empty test, so that
    // giving up does not store the directory of an empty file.
    folder = chosen.GetDirectory();
    auto database = std::make_unique<DBase>(chosen, String());
    TakeSurveySource(*database, chosen);
    return database;
}
