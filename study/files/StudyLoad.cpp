#include "study/Study.h"

#include "core/io/FileHandle.h"
#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/AnswersFile.h"
#include "survey/answers/LockFileRoutines.h"
#include "survey/files/DBase.h"

namespace
{

// A live program counted in the survey's lock file: a save of its under way
// is its own to settle, never taken for one a kill cut short.
bool HeldByLiveProgram(const File& file)
{
    const File path = MakeLockPath(file);
    if (!path.Exists())
        return false;
    FileHandle lock;
    unsigned char bytes[2] = {0, 0};
    int got = 0;
    return lock_file::OpenAndRead(lock, path, bytes, got) && got >= 2 && bytes[1] > 0;
}

} // namespace

bool Study::Load(const File& file)
{
    const bool settle = !HeldByLiveProgram(file);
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
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    if (reader.ReadDeclaration() != 0)
        return ReadXML(reader, true);
    BufferInputStream keyedInput(bytes);
    PropertyInputStream stream(keyedInput);
    return ReadKeyed(stream, true);
}
