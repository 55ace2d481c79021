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
// save left while nobody can start a save of its own. A live program counted
// there, or a content that cannot be had, leaves the files as they stand: a
// save of its under way is its own to settle, never taken for one cut short.
class SettleLock
{
public:
    explicit SettleLock(const File& file) : path(MakeLockPath(file)), existed(path.Exists())
    {
        unsigned char bytes[2] = {0, 0};
        int got = 0;
        free = lock_file::OpenAndRead(lock, path, bytes, got) && (got < 2 || bytes[1] == 0);
        empty = got == 0;
    }
    SettleLock(const SettleLock&) = delete;
    SettleLock& operator=(const SettleLock&) = delete;
    ~SettleLock()
    {
        // A lock file made only for the settle goes, under its lock, as the last user's does.
        if (lock.IsOpen() && !existed && empty)
            (void)path.Delete();
        lock.Close();
    }
    bool MaySettle() const { return free; }

private:
    File path;
    bool existed = false;
    bool free = false;
    bool empty = false;
    FileHandle lock;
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
    held.reset();
    String bytes;
    if (!ReadFileBytes(file, bytes))
        return false;
    path = file;
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    if (reader.ReadDeclaration() != 0)
        return ReadXML(reader, true);
    BufferInputStream keyedInput(bytes);
    PropertyInputStream stream(keyedInput);
    return ReadKeyed(stream, true);
}
