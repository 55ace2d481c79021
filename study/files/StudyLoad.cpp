#include "study/Study.h"

#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/AnswersFile.h"
#include "survey/files/DBase.h"

bool Study::Load(const File& file)
{
    // A form saved with its answers and cut short before them comes back as before.
    if (file.GetExtension().Compare("qvnx", false) == 0)
        (void)TakeBackKeptStudyForm(file);
    // A study file saved with a set that a kill left before its answers:
    // the one before, as they are.
    if (file.GetExtension().Compare("hyp", false) == 0)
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
