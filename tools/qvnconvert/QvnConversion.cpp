/*
 * Converts a study in three stages: it finds the questionnaire element in the XML text, loads it
 * and any indexed answers into one Survey, then has that Survey write the older set of files. Each
 * stage returns its own Outcome at the first failure, so nothing is written to the target until
 * all the reading has succeeded. The answers must be read after the questionnaire, into the same
 * object.
 */
#include "tools/qvnconvert/QvnConversion.h"

#include "core/io/File.h"
#include "core/io/FileHandle.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/io/InputStream.h"
#include "survey/Survey.h"
#include "survey/answers/AnswersFile.h"

#include <sys/stat.h>

namespace qvnconvert
{

namespace
{

// True for regular files only: a folder of the same name does not count.
bool Exists(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string WithExtension(const std::string& path, const char* extension)
{
    std::size_t slash = path.find_last_of("/\\");
    std::size_t dot = path.rfind('.');
    // A dot counts only after the last slash: "a.b/N" has no extension and becomes "a.b/N.que",
    // while "a.b/N.qvnx" loses its ending first.
    bool has = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has ? path.substr(0, dot) : path) + extension;
}

} // namespace

Outcome ConvertSurvey(const std::string& studyPath, const std::string& questionnairePath)
{
    (void)TakeBackKeptStudyForm(File(studyPath.c_str()));
    FileHandle in;
    std::string bytes;
    if (!in.OpenRead(String(studyPath.c_str())) || !in.ReadAll(bytes))
        return Outcome::Unreadable;
    in.Close();
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    bool found = false;
    // Stops on the start of the questionnaire element and leaves the reader there, because the
    // Survey goes on reading from that same position.
    while (reader.ReadNode())
        if (reader.GetStartName().Compare("questionnaire", false) == 0)
        {
            found = true;
            break;
        }
    if (!found)
        return Outcome::Unreadable;
    Survey survey;
    File study(studyPath.c_str());
    if (survey.ReadXMLQuestionnaireLocked(reader, study, 0, false) != SurveyReadResult::Read)
        return Outcome::Unreadable;
    // A study without a .qvnd file is still converted, with no answers; one that is present but
    // cannot be read stops the conversion.
    if (Exists(WithExtension(studyPath, ".qvnd")) &&
        survey.ReadIndexedDataFile(study, false) != SurveyReadResult::Read)
        return Outcome::AnswersRefused;
    File target(questionnairePath.c_str());
    if (!survey.WriteQuestionnaireFile(target, true))
        return Outcome::NotWritten;
    // A successful write call is not enough: the outcome is Written only if all three files are
    // found beside the target.
    for (const char* extension : {".que", ".rep", ".ouv"})
        if (!Exists(WithExtension(questionnairePath, extension)))
            return Outcome::NotWritten;
    return Outcome::Written;
}

} // namespace qvnconvert
