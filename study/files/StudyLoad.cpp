#include "study/Study.h"

#include "core/io/FileHandle.h"
#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/AnswersFile.h"
#include "survey/answers/LockFileRoutines.h"
#include "survey/files/DBase.h"

#include <optional>

namespace
{

// The survey's lock file with its content held for as long as this lives: no
// program counts itself in or out meanwhile, so a load settles what a killed
// save left, and reads the form, while nobody can start a save of its own. A
// live program counted there, or a content that cannot be had, leaves the
// files as they stand: a save of its under way is its own to settle, never
// taken for one cut short. The content is lent to the survey, which counts
// itself in through it: no save comes between the form read and the survey's
// own lock.
class SettleLock
{
public:
    explicit SettleLock(const File& file) : path(MakeLockPath(file)), existed(path.Exists())
    {
        unsigned char bytes[2] = {0, 0};
        int got = 0;
        free = lock_file::OpenAndRead(lock, path, bytes, got) && (got < 2 || bytes[1] == 0);
    }
    SettleLock(const SettleLock&) = delete;
    SettleLock& operator=(const SettleLock&) = delete;
    ~SettleLock()
    {
        if (borrower != nullptr)
            borrower->LendLockContent(nullptr, File());
        // A lock file made only for the load, still empty (the survey did not
        // count itself in), goes under its lock, as the last user's does.
        unsigned char bytes[2] = {0, 0};
        int got = 0;
        if (lock.IsOpen() && !existed && lock_file::ReadCounted(lock, bytes, got) && got == 0)
            (void)path.Delete();
        lock.Close();
    }
    bool MaySettle() const { return free; }
    void LendTo(Survey& survey)
    {
        if (!lock.IsOpen())
            return;
        borrower = &survey;
        survey.LendLockContent(&lock, path);
    }

private:
    File path;
    bool existed = false;
    bool free = false;
    FileHandle lock;
    Survey* borrower = nullptr;
};

} // namespace

bool Study::Load(const File& file)
{
    std::optional<SettleLock> held;
    if (file.GetExtension().Compare("qvnx", false) == 0 || file.GetExtension().Compare("hyp", false) == 0)
        held.emplace(file);
    const bool settle = held && held->MaySettle();
    // A form saved with its answers and cut short before them comes back as before.
    if (settle && file.GetExtension().Compare("qvnx", false) == 0)
        (void)TakeBackKeptStudyForm(file);
    // A study file saved with a set that a kill left before its answers:
    // the one before, as they are.
    if (settle && file.GetExtension().Compare("hyp", false) == 0)
        (void)answer_set::TakeBackKeptStudyFile(file);
    String bytes;
    if (!ReadFileBytes(file, bytes))
        return false;
    path = file;
    // The form's survey counts itself in through the held content. The keyed
    // study file makes its survey anew as it reads: its lock is let go first.
    if (held && file.GetExtension().Compare("qvnx", false) == 0)
    {
        if (!database)
            SetDatabase(std::make_unique<DBase>(File(), String()));
        held->LendTo(*database);
    }
    else
        held.reset();
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    if (reader.ReadDeclaration() != 0)
        return ReadXML(reader, true);
    BufferInputStream keyedInput(bytes);
    PropertyInputStream stream(keyedInput);
    return ReadKeyed(stream, true);
}
