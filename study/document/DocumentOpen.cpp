/*
 * Opens a study file in either of its two formats. The bytes are read once under a hold on the
 * file; an XML declaration sends them to the XML reader, and without one they are parsed again
 * from the start as a keyed study. The keyed path first builds the database its header names and
 * adopts it only after the wizard and the password check, while the XML path checks the password
 * once the study is read.
 */
#include "study/document/Document.h"

#include "core/BusyCursor.h"
#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "study/StudyDialogs.h"
#include "study/files/StudyFileHold.h"
#include "survey/files/DBase.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/StringID.h"

namespace
{

void ReportWrongFormat(const String& file)
{
    (void)ShowError(String(StringID(IDS_STUDY_FORMAT_WRONG)).Format1(file));
}

bool NextHeaderLine(PropertyInputStream& stream, const char* key, String& value)
{
    // NextLine must return false for the read to go on, and the key must be on the line reached.
    return !stream.NextLine() && stream.GetString(Literal(key), value);
}

// The database that a keyed header names, in the forms of every version.
std::unique_ptr<DBase> ReadDocumentHeader(PropertyInputStream& stream, const File& study)
{
    String source;
    String parameters;
    File questionnaire;
    if (stream.IsVersionAtLeast(1, 3, 0, 19))
    {
        String stored;
        if (!NextHeaderLine(stream, "Données", source) || stream.NextLine())
            return nullptr;
        // Both keys are tried on the same line, the second only when the first is not there or the
        // version is too old for it.
        const bool second = (stream.IsVersionAtLeast(1, 3, 0, 21) && stream.GetString(Literal("Paramètres"), parameters)) ||
                            (stream.IsVersionAtLeast(1, 3, 0, 20) && stream.GetString(Literal("Méthode"), parameters));
        if (!second || !NextHeaderLine(stream, "Enquête", stored))
            return nullptr;
        // An empty name means the questionnaire beside the study: "sante.hyp" gives "sante.que".
        // Otherwise a relative name is resolved from the study's folder.
        questionnaire = stored.IsEmpty() ? File(study.GetPathWithoutExtension() + ".que")
                                         : File(stored).MakeAbsolute(study.GetDirectory());
    }
    else
    {
        String stored;
        if (!NextHeaderLine(stream, "BaseDeDonnées", stored))
            return nullptr;
        questionnaire = File(stored).MakeAbsolute(study.GetDirectory());
        // The older header names one file, which serves as both data source and questionnaire.
        source = questionnaire;
    }
    auto database = std::make_unique<DBase>(File(source), parameters);
    database->SetDatabaseFile(questionnaire);
    return database;
}

} // namespace

bool Document::ReadStudyFile(const String& file)
{
    // What a killed save left is settled, and the file read, under the survey's lock.
    StudyFileHold hold(file);
    String bytes;
    if (!ReadFileBytes(file, bytes))
    {
        // Released first, so the hold does not last while the message waits for the user.
        hold.Release();
        (void)ShowError(String(StringID(IDS_STUDY_OPEN_FAILED)).Format1(file));
        return false;
    }
    ScopedBusyCursor busy;
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    if (reader.ReadDeclaration() == 0)
    {
        hold.Release();
        return ReadKeyedStudy(bytes, file);
    }
    if (database)
        hold.LendTo(*database);
    const bool read = ReadXML(reader, false);
    hold.Release();
    if (!read)
    {
        ReportWrongFormat(file);
        return false;
    }
    return CheckSurveyPassword(GetName(), *database);
}

bool Document::ReadKeyedStudy(const String& bytes, const String& file)
{
    BufferInputStream input(bytes);
    PropertyInputStream stream(input);
    if (!stream.ReadVersion(version))
        return false;
    // The header read leaves the stream just after the header, where ReadKeyed goes on below.
    std::unique_ptr<DBase> named = ReadDocumentHeader(stream, path);
    if (!named)
    {
        ReportWrongFormat(file);
        return false;
    }
    StudyDialogs& dialogs = Service<StudyDialogs>::Get();
    if (!dialogs.RunImportWizard(*named, nullptr, true, true, false))
        return false;
    if (!CheckSurveyPassword(GetName(), *named))
        return false;
    // Ownership moves to the document only here, so a cancelled wizard or refused password leaves
    // its current database in place.
    SetDatabase(std::move(named));
    if (!ReadKeyed(stream, false))
    {
        ReportWrongFormat(file);
        return false;
    }
    return true;
}
