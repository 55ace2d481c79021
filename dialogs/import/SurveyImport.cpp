/*
 * Opens a study's survey database, imports it from its data source, or lets the user pick another
 * source when that fails. OpenSurveyDatabase repeats OpenSurveyOnce, which decides from the
 * database's file and source whether to import, to open a questionnaire, or to offer the original
 * source after a failed open. The DBase carries the state between rounds: the source wizard
 * changes it in place, so the next round works on the new choice. ChooseSurveySource runs the same
 * wizard on a fresh DBase, with a start folder kept between calls.
 */
#include "dialogs/import/SurveyImport.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "import/ImportDAO.h"
#include "dialogs/import/ImportSourceWizard.h"
#include "dialogs/import/ImportText.h"
#include "platform/win/WinConstants.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"

namespace {

// Each round asks the user for a file: a bound keeps a broken chooser from looping.
constexpr int SurveyImportMaxRounds = 32;

// The folder of the last source chosen (user-interface thread only).
File& LastSurveySourceFolder()
{
    // Built empty on the first call; the reference returned lets a change made through it last
    // until the next call.
    static File folder;
    return folder;
}

String QuotedSurveyText(const String& text)
{
    return "\"" + text + "\"";
}

// The error text is shown as it stands, never read as a format.
String WithImportError(const String& start, const String& error)
{
    String text = start;
    if (!error.IsEmpty())
        text += " (" + error + ")";
    // With the start "X impossible" and the error "E" the text reads "X impossible (E)." then a
    // blank line and the heading of the causes; an empty error leaves out the parentheses.
    return text + ".\n\n" + InterfaceText("Les causes possibles de cet échec sont :");
}

void ReportUnloadableSource(const DBase& database, const String& error)
{
    String text;
    if (database.IsWebSource())
    {
        text = WithImportError(InterfaceText("Importation de données Internet impossible"), error);
        // Each cause goes through InterfaceText on its own, so the line break and dash stay
        // outside the text it is given.
        for (const char* cause : {"Connexion impossible.", "Site introuvable.", "Mauvais format de fichier.",
                                  "Moteurs de recherche indisponibles."})
            text += "\n- " + InterfaceText(cause);
    }
    else
    {
        text = WithImportError(InterfaceText("Ouverture de la base de données ") +
                                   QuotedSurveyText(database.GetFile()) + InterfaceText(" impossible"),
                               error);
        for (const char* cause :
             {"Le pilote correspondant n'a pas été trouvé : essayer l'ouverture par l'autre protocole.",
              "Le pilote n'est pas adapté au fichier indiqué : vérifier l'extension du nom du fichier.",
              "La version de la base de données est incompatible avec le pilote : vérifier les numéros de version.",
              "La base de données est endommagée : vérifier que la base de données peut être ouverte à partir du "
              "SGBD.",
              "La base de données ne contient aucune table : vérifier la cohérence de la base de données."})
            text += "\n- " + InterfaceText(cause);
        // Indented without a dash, because it completes the last cause rather than adding one.
        text += "\n  " + InterfaceText("(pour les fichiers Excel, les tables sont les zones de données nommées "
                                        "dans les feuilles de calcul)");
    }
    (void)ShowError(text);
}

// Sources this program imports from: delimited text files, database files,
// ODBC data sources and web sources.
bool IsImportedSurveySource(const DBase& database)
{
    return !database.GetSource().IsEmpty() && !database.IsQuestionnaireFile();
}

// Whether the database has no survey file of its own yet (a web source's
// default file is only a proposed name).
bool IsOnSurveySource(const DBase& database)
{
    // A file equal to the source means that nothing separate from the source is named, so there is
    // no other file to try first.
    const File file = database.GetFile();
    return file.Compare(database.GetSource(), false) == 0 ||
           (database.IsWebSource() && file == database.BuildDefaultFile());
}

// One open of the survey file, falling back once to the data source on request.
bool OpenSurveyOnce(DBase& database, bool& cancelled, const Survey* model, bool* imported, TextImportWizard* wizard)
{
    // Reset here so that the answer of an earlier attempt, including the one before the fallback
    // call, cannot leak into this one.
    cancelled = false;
    if (database.GetFile().IsEmpty())
        return false;
    // Taken before SetDatabaseFile changes the file below, because the failure path still needs to
    // know where the database started.
    const bool onSource = IsOnSurveySource(database);
    if (onSource && IsImportedSurveySource(database))
    {
        String error;
        if (ImportTextSurvey(database, model, wizard, &cancelled, &error))
        {
            // Set only on a successful import; OpenSurveyDatabase has already cleared it for the
            // other outcomes.
            if (imported)
                *imported = true;
            return true;
        }
        // A cancelled import stays silent: the user already knows why nothing was loaded.
        if (!cancelled)
            ReportUnloadableSource(database, error);
        return false;
    }
    // Only an empty source gets this far without a questionnaire, since the branch above takes the
    // others; no import ran, so there is no error text to add.
    if (onSource && !database.IsQuestionnaireFile())
    {
        ReportUnloadableSource(database, String());
        return false;
    }
    // A questionnaire that is its own source is opened under the source's name, which matters when
    // the file was only a web source's proposed name.
    if (onSource)
        database.SetDatabaseFile(database.GetSource());
    const int lockMode = Service<StudyShellValues>::Get().GetSurveyOpenMode();
    if (database.Open(lockMode, false, &cancelled))
        return true;
    // The original is offered only when it differs from what was just tried: with onSource set,
    // the failed open was already on the source.
    if (cancelled || onSource || database.GetSource().IsEmpty())
        return false;
    const String question = InterfaceText("Souhaitez-vous ouvrir la base de données originale ") +
                            QuotedSurveyText(database.GetSource()) + " ?";
    if (AskYesNo(question) != platform::IDYES)
        return false;
    database.SetDatabaseFile(File());
    return OpenSurveyOnce(database, cancelled, model, imported, wizard);
}

} // namespace

// Stops at the first success, at a cancel, or at the first failure when chooseOnFailure is false.
// Otherwise each failed round lets the wizard rewrite the database, so after a false return it may
// name another source than the one passed in.
bool OpenSurveyDatabase(DBase& database, bool chooseOnFailure, const Survey* model, bool* imported,
                        TextImportWizard* wizard)
{
    // Cleared before the first round, so that a caller reads false after a failure or a plain
    // open.
    if (imported)
        *imported = false;
    for (int round = 0; round < SurveyImportMaxRounds; ++round)
    {
        bool cancelled = false;
        if (OpenSurveyOnce(database, cancelled, model, imported, wizard))
            return true;
        if (cancelled || !chooseOnFailure)
            return false;
        // The wizard starts from the folder of the file that has just failed. This is a local
        // copy, so the folder ChooseSurveySource keeps is not touched.
        File folder = database.GetFile().GetDirectory();
        ImportSourceWizard source;
        if (!source.Choose(database, folder))
            return false;
    }
    // Reached only after 32 failed rounds in which the user chose a source each time.
    return false;
}

std::unique_ptr<DBase> ChooseSurveySource(ImportSourceWizard* wizard)
{
    // Starts with neither file nor source, for the wizard to fill; the caller owns the result, and
    // a cancelled choice destroys it here.
    auto database = std::make_unique<DBase>(File(), String());
    ImportSourceWizard own;
    if (!(wizard ? wizard : &own)->Choose(*database, LastSurveySourceFolder()))
        return nullptr;
    return database;
}
