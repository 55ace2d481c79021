#include "study/Study.h"

#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "survey/files/DBase.h"

bool Study::Load(const File& file)
{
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
