/*
 * Connects the questionnaire codec, which works on whole images in memory, to files. Reading
 * gathers all remaining bytes before any parsing; writing builds the full image before the
 * destination is touched. Both use the caller's open file when there is one, which stays open, and
 * otherwise the path in the description.
 */
#include "core/que/QueCodec.h"

#include "core/io/DurableFile.h"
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
        // A chunk shorter than asked for is taken as the end of the file, which saves a further
        // read.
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
    if (!file)
    {
        // A file of its own is replaced whole or not at all.
        if (description.filePath.IsEmpty() || !WriteFileDurably(description.filePath, bytes.data(), bytes.size()))
            return QueWriteFailed;
        return 0;
    }
    return file->WriteAll(bytes.data(), bytes.size()) ? 0 : QueWriteFailed;
}
