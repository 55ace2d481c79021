#include "core/que/QueCodec.h"

#include "core/io/FileHandle.h"
#include "core/text/String.h"

#include <string>

namespace
{

constexpr int ReadChunk = 65536;

std::string ReadRest(FileHandle& file)
{
    std::string bytes;
    char chunk[ReadChunk];
    for (;;)
    {
        int n = file.Read(chunk, ReadChunk);
        if (n <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (n < ReadChunk)
            break;
    }
    return bytes;
}

} // namespace

int ReadQuestionnaireDescription(FileHandle* file, QuestionnaireDescription& description, int stopAfter)
{
    std::string bytes;
    if (file)
        bytes = ReadRest(*file);
    else
    {
        FileHandle own;
        if (!description.filePath.IsEmpty() && own.OpenRead(description.filePath))
            bytes = ReadRest(own);
        own.Close();
    }
    return ReadQuestionnaireDescriptionBytes(bytes.data(), bytes.size(), description, stopAfter);
}

int WriteQuestionnaireDescription(FileHandle* file, const QuestionnaireDescription& description)
{
    std::string bytes = WriteQuestionnaireDescriptionBytes(description);
    FileHandle own;
    FileHandle* target = file;
    if (!target)
    {
        if (description.filePath.IsEmpty() || !own.Create(description.filePath))
            return QueWriteFailed;
        target = &own;
    }
    const bool written = target->WriteAll(bytes.data(), bytes.size());
    if (target == &own)
        own.Close();
    return written ? 0 : QueWriteFailed;
}
