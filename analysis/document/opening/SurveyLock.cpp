// The lock file of the open survey, through the routines both programs share.
#include "analysis/document/answers/AnswerFiles.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "core/Service.h"
#include "core/io/File.h"
#include "core/io/FileHandle.h"
#include "survey/answers/LockFileRoutines.h"

#include <memory>
#include <unistd.h>

namespace quorin
{

namespace
{

constexpr unsigned char Exclusive = 2;
constexpr unsigned char Shared = 1;

bool HeldElsewhere(const unsigned char* bytes, int got) { return got >= 2 && bytes[0] == Exclusive && bytes[1] >= 1; }
bool SharedByMainProgram(const unsigned char* bytes, int got) { return got >= 2 && bytes[0] == Shared && bytes[1] >= 1; }

} // namespace

int LockSurvey(SurveyDocument& doc, bool write)
{
    std::string path = WithExtension(doc.surveyFileName, ".lck");
    // Already this program's: taken once before the survey was read.
    if (write && doc.lockWritten && doc.lockHolder)
        return 1;
    doc.lockWritten = false;
    unsigned char bytes[2] = {0, 0};
    int got = 0;
    if (PathExists(path))
    {
        FileHandle lock;
        if (lock_file::OpenAndRead(lock, File(path.c_str()), bytes, got) && HeldElsewhere(bytes, got))
        {
            // The question is asked with the file released, so that the
            // other user's program is not kept waiting on it meanwhile.
            lock.Close();
            DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
            if (!prompts || !prompts->AskOpenLockedSurvey())
                return 0;
            // Taken over: a new file, which the other user's release leaves alone.
            unlink(path.c_str());
            doc.lockOverridden = true;
        }
    }
    if (!write)
        return 1;
    FileHandle lock;
    if (!lock_file::OpenAndRead(lock, File(path.c_str()), bytes, got))
        return 1; // a folder where nothing can be written: nobody to keep out
    if (HeldElsewhere(bytes, got))
        return 0; // taken meanwhile by another program that checked first
    // The main program shares the survey in its mode 1: its count stays, and
    // this program is not the file's writer.
    if (SharedByMainProgram(bytes, got))
        return 1;
    const unsigned char mine[2] = {Exclusive, 1};
    // The live mark before the count, while the content is locked.
    auto holder = std::make_unique<lock_file::Holder>();
    if (!holder->Take(File(path.c_str())) || !lock_file::WriteBytes(lock, mine))
        return 1;
    doc.lockWritten = lock_file::Identify(lock, doc.lockIdentity);
    if (doc.lockWritten)
        doc.lockHolder = std::move(holder);
    return 1;
}

bool IsSurveyHeldElsewhere(const std::string& surveyPath)
{
    const std::string path = WithExtension(surveyPath, ".lck");
    unsigned char bytes[2] = {0, 0};
    int got = 0;
    FileHandle lock;
    return PathExists(path) && lock_file::OpenAndRead(lock, File(path.c_str()), bytes, got) &&
           HeldElsewhere(bytes, got);
}

void UnlockSurvey(SurveyDocument& doc)
{
    if (!doc.lockWritten)
        return;
    doc.lockWritten = false;
    std::unique_ptr<lock_file::Holder> holder = std::move(doc.lockHolder);
    std::string path = WithExtension(doc.surveyFileName, ".lck");
    FileHandle lock;
    // Deleted only while it is still the file this program wrote.
    if (lock_file::OpenIfSame(lock, File(path.c_str()), doc.lockIdentity))
        unlink(path.c_str());
}

} // namespace quorin
