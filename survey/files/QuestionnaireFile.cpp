// The questionnaire file: the description form of versions 3000 and up, and
// the older sectioned form (OldQuestionnaire.cpp) below them.
#include "survey/Survey.h"

#include "core/io/DurableFile.h"
#include "core/io/FileHandle.h"
#include "core/que/QueCodec.h"
#include "survey/answers/AnswersFile.h"

#include <cerrno>
#include <string>

SurveyReadResult Survey::ReadQuestionnaireFile(const File& file, int lockMode, bool takeOver)
{
    Unlock();
    Clear();
    File path = MakeQuestionnairePath(file);
    FileHandle in;
    if (!in.OpenRead(path))
        return in.GetLastError() == ENOENT ? SurveyReadResult::Missing : SurveyReadResult::NotOpened;
    if (!LockFile(file, lockMode, takeOver))
        return SurveyReadResult::LockRefused;
    header->filePath = path;
    std::string bytes;
    SurveyReadResult code = SurveyReadResult::NoQuestion;
    if (in.ReadAll(bytes))
    {
        code = SurveyReadResult::Read;
        if (ReadQuestionnaireDescriptionBytes(bytes.data(), bytes.size(), *header, QueReadAll) != QueReadDone)
        {
            header->ReleaseQuestions();
            code = ReadOlderQuestionnaire(bytes);
        }
    }
    TakeQuestionsFromHeader();
    if (code != SurveyReadResult::Read || GetCount() == 0)
    {
        Unlock();
        Clear();
        return SurveyReadResult::NoQuestion;
    }
    if (!HasValidRecordLayout())
    {
        Unlock();
        Clear();
        return SurveyReadResult::BeyondLimits;
    }
    header->filePath = path;
    (void)ReadDataFile(file, false);
    return SurveyReadResult::Read;
}

bool Survey::WriteQuestionnaireFile(const File& file, bool withAnswers)
{
    File path = MakeQuestionnairePath(file);
    StoreQuestionsInHeader();
    header->filePath = path;
    int version = DecideDataVersion();
    std::string bytes = version < 3000 ? WriteOlderQuestionnaire(version)
                                       : WriteQuestionnaireDescriptionBytes(*header);
    if (!WriteFileDurably(path, bytes.data(), bytes.size()))
        return false;
    return !withAnswers || WriteDataFile(file);
}
