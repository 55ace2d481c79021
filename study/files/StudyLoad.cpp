/*
 * Loads a study in either file form: the bytes are read once under the file hold, tried as XML,
 * and otherwise parsed from their start as a keyed file.
 */
#include "study/Study.h"

#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "study/files/StudyFileHold.h"
#include "survey/files/DBase.h"

bool Study::Load(const File& file)
{
    StudyFileHold hold(file);
    String bytes;
    if (!ReadFileBytes(file, bytes))
        return false;
    // Set before either reader runs, since the keyed header resolves the questionnaire's path
    // against it.
    path = file;
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    if (reader.ReadDeclaration() != 0)
    {
        if (!database)
            SetDatabase(std::make_unique<DBase>(File(), String()));
        hold.LendTo(*database);
        return ReadXML(reader, true);
    }
    // The keyed study file makes its survey anew as it reads.
    hold.Release();
    BufferInputStream keyedInput(bytes);
    PropertyInputStream stream(keyedInput);
    return ReadKeyed(stream, true);
}
