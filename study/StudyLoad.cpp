/*
 * Loads a study file by reading it whole into memory, then chooses between the XML form and the
 * keyed form by whether an XML declaration is found at its start.
 */
#include "study/Study.h"

#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "survey/DBase.h"

namespace
{

bool ReadStudyBytes(const String& file, String& bytes)
{
    FileInputStream input;
    if (!input.Open(file))
        return false;
    char block[65536];
    int count = 0;
    while ((count = input.Read(block, static_cast<int>(sizeof block))) > 0)
        bytes.AppendBytes(block, count);
    input.Close();
    return true;
}

} // namespace

bool Study::Load(const File& file)
{
    String bytes;
    if (!ReadStudyBytes(file, bytes))
        return false;
    path = file;
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    if (reader.ReadDeclaration() != 0)
        return ReadXML(reader, true);
    // The XML reader has already consumed part of its own stream, so the keyed reader starts
    // afresh from the first byte.
    BufferInputStream keyedInput(bytes);
    PropertyInputStream stream(keyedInput);
    return ReadKeyed(stream, true);
}
