// The questionnaire file: the description form of versions 3000 and up, and
// the older sectioned form (OldQuestionnaire.cpp) below them.
#include "survey/Survey.h"

#include "core/io/DurableFile.h"
#include "core/io/FileHandle.h"
#include "core/que/QueCodec.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/AnswersFile.h"
#include "survey/SurveyMessages.h"
#include "ui/texts/StringID.h"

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
    answer_set::RemoveKilledSavesLeftovers(file);
    std::string bytes;
    const bool read = in.ReadAll(bytes);
    in.Close();
    SurveyReadResult code = read ? ReadQuestionnaireBytes(bytes, path) : SurveyReadResult::NoQuestion;
    if (code != SurveyReadResult::Read)
    {
        Unlock();
        Clear();
        return code;
    }
    (void)ReadDataFile(file, false);
    TakeBackKeptQuestionnaire(file, bytes);
    return SurveyReadResult::Read;
}

SurveyReadResult Survey::ReadQuestionnaireBytes(const std::string& bytes, const File& path)
{
    ClearKeepingLock();
    header->filePath = path;
    SurveyReadResult code = SurveyReadResult::Read;
    if (ReadQuestionnaireDescriptionBytes(bytes.data(), bytes.size(), *header, QueReadAll) != QueReadDone)
    {
        header->ReleaseQuestions();
        code = ReadOlderQuestionnaire(bytes);
    }
    TakeQuestionsFromHeader();
    if (code != SurveyReadResult::Read || GetCount() == 0)
        return SurveyReadResult::NoQuestion;
    if (!HasValidRecordLayout())
        return SurveyReadResult::BeyondLimits;
    header->filePath = path;
    return SurveyReadResult::Read;
}

// A save of the questionnaire with its answers killed before the answers
// were in place leaves the questionnaire before beside the new one: it is
// taken back, with a word to the user, when the answers on disk are still
// those it was saved with and it reads them; else the one in place stays.
void Survey::TakeBackKeptQuestionnaire(const File& file, const std::string& current)
{
    const File path = MakeQuestionnairePath(file);
    const File answers = MakeAnswersPath(file);
    if (answer_set::JudgeKeptQuestionnaire(path, answers) != answer_set::KeptQuestionnaire::Wanted)
        return;
    std::string older;
    FileHandle in;
    const bool read = in.OpenRead(answer_set::KeptQuestionnairePath(path)) && in.ReadAll(older);
    in.Close();
    if (read && ReadQuestionnaireBytes(older, path) == SurveyReadResult::Read &&
        ReadDataFile(file, false) == SurveyReadResult::Read && !answersUnread &&
        answer_set::PutKeptQuestionnaireBack(path, answers))
    {
        ShowWarningMessage(String(StringID(IDS_ANSWERS_SET_RESTORED)).Format1(file.GetText()));
        return;
    }
    // The one before does not read its answers: the questionnaire in place stays as it was read.
    (void)ReadQuestionnaireBytes(current, path);
    (void)ReadDataFile(file, false);
}

bool Survey::WriteQuestionnaireFile(const File& file, bool withAnswers)
{
    File path = MakeQuestionnairePath(file);
    StoreQuestionsInHeader();
    header->filePath = path;
    int version = DecideDataVersion();
    std::string bytes = version < 3000 ? WriteOlderQuestionnaire(version)
                                       : WriteQuestionnaireDescriptionBytes(*header);
    if (!withAnswers)
        return WriteFileDurably(path, bytes.data(), bytes.size());
    // The questionnaire and its answers are one set: the one before is kept
    // until the answers are in place, so a kill leaves a set opening can
    // take back whole, and a failed save puts it back at once.
    const File answers = MakeAnswersPath(file);
    answer_set::KeepQuestionnaireAside(path, answers);
    bool placed = WriteFileDurably(path, bytes.data(), bytes.size());
    if (placed)
        answer_set::QuestionnairePlaced();
    placed = placed && answer_set::WriteSetCompanion();
    if (!placed || !WriteDataFile(file))
    {
        (void)answer_set::PutKeptQuestionnaireBack(path, answers);
        return false;
    }
    answer_set::DropKeptQuestionnaire(path, answers);
    return true;
}
