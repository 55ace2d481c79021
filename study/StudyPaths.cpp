/*
 * Turns the file paths stored in a study into real files and back, and uses the result to gather
 * the files a study depends on and to check answers against code lists. Relative paths hang on one
 * base folder, the survey's or the study's, which the resolving and relativizing methods both take
 * from the same helper.
 */
#include "study/Study.h"

#include "study/StudySettings.h"
#include "survey/files/DBase.h"
#include "survey/files/Dictionary.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"

namespace
{

// An empty path is not rooted, and that test must come first because path[0] is read right after
// it.
bool IsRooted(const String& path)
{
    return !path.IsEmpty() && (path[0] == '/' || path[0] == '\\' || !File(path).GetDrive().IsEmpty());
}

bool IsListed(const Strings& files, const String& file)
{
    for (const String* listed : files)
        if (listed->Compare(file, false) == 0)
            return true;
    return false;
}

} // namespace

File Study::GetBaseFolder(bool fromSurvey) const
{
    // Without a loaded database the study's own folder serves, even when the survey's was asked
    // for.
    if (fromSurvey && database)
        return database->GetFile().GetDirectory();
    return GetFilePath().GetDirectory();
}

String Study::MakeRelativePath(const String& storedPath, bool fromSurvey) const
{
    if (!IsRooted(storedPath))
        return storedPath;
    return GetStudySettings().MakeRelativePath(storedPath, GetBaseFolder(fromSurvey));
}

File Study::ResolvePath(const String& storedPath, bool fromSurvey) const
{
    const File base = GetBaseFolder(fromSurvey);
    const String found = GetStudySettings().FindMediaFile(storedPath, base);
    if (!found.IsEmpty())
        return found;
    // Not found anywhere: where it would lie beside the study.
    if (IsRooted(storedPath) || base.IsEmpty())
        return storedPath;
    return File(storedPath).MakeAbsolute(base);
}

void Study::CollectFiles(Strings& files, std::int64_t& total) const
{
    if (database)
    {
        for (const Question* question : *database)
        {
            const String codes = question->GetRecord().FichierCodes.ToString();
            if (question->GetType() != TypeCode || codes.IsEmpty())
                continue;
            const File file = ResolvePath(codes, false);
            // A file named by several questions is added once, so its size enters the total only
            // once.
            if (!file.Exists() || IsListed(files, file))
                continue;
            files.AddString(file);
            total += file.GetSize();
        }
    }
    if (sheets)
        sheets->CollectFiles(files, total);
}

bool Study::ValidateAnswer(const Question& question, int observation, const String& text, int count,
                           int checkOption, String& message)
{
    // An empty message means the value passed, so the caller can show whatever is left in it.
    message = question.ValidateValueText(observation, text, count, checkOption != 0, translation);
    if (!message.IsEmpty())
        return false;
    const String codes = question.GetRecord().FichierCodes.ToString();
    if (checkOption == 0 || question.GetType() != TypeCode || codes.IsEmpty() || text.IsEmpty())
        return true;
    // A code list that cannot be loaded refuses the answer just as a missing code does.
    Dictionary* dictionary = statistics.GetDictionaries().Get(ResolvePath(codes, true), false);
    if (dictionary && dictionary->Contains(text))
        return true;
    message = Literal("Ce code est absent de la liste des codes.");
    return false;
}
