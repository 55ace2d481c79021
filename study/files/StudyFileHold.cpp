#include "study/files/StudyFileHold.h"

#include "survey/Survey.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/AnswersFile.h"
#include "survey/answers/LockFileRoutines.h"

StudyFileHold::StudyFileHold(const File& study) : lockPath(MakeLockPath(study)), existed(lockPath.Exists())
{
    const bool form = study.GetExtension().Compare("qvnx", false) == 0;
    if (!form && study.GetExtension().Compare("hyp", false) != 0)
        return;
    unsigned char bytes[2] = {0, 0};
    int got = 0;
    if (!lock_file::OpenAndRead(lock, lockPath, bytes, got) || (got >= 2 && bytes[1] != 0))
        return;
    // A form saved with its answers and cut short before them comes back as before;
    // a study file saved with a set that a kill left before its answers: the one
    // before, as they are.
    if (form)
        (void)TakeBackKeptStudyForm(study);
    else
        (void)answer_set::TakeBackKeptStudyFile(study);
}

StudyFileHold::~StudyFileHold() { Release(); }

void StudyFileHold::LendTo(Survey& survey)
{
    if (!lock.IsOpen())
        return;
    borrower = &survey;
    survey.LendLockContent(&lock, lockPath);
}

void StudyFileHold::Release()
{
    if (borrower != nullptr)
        borrower->LendLockContent(nullptr, File());
    borrower = nullptr;
    // A lock file made only for the opening, still empty (no survey counted
    // itself in), goes under its lock, as the last user's does.
    unsigned char bytes[2] = {0, 0};
    int got = 0;
    if (lock.IsOpen() && !existed && lock_file::ReadCounted(lock, bytes, got) && got == 0)
        (void)lockPath.Delete();
    lock.Close();
}
