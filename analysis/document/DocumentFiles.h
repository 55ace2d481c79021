#pragma once

#include "core/io/DurableFile.h"
#include "core/text/String.h"

#include <cstddef>
#include <string>

// Small file helpers of the survey document: whole reads, durable
// replacements and the encoding of the open answers file.
namespace quorin
{

struct SurveyDocument;

std::string WithExtension(const std::string& path, const char* extension);
std::string FolderOf(const std::string& path);
bool PathExists(const std::string& path);
long long SizeOfFile(const std::string& path);
// Room for size bytes in bytes; a room of several megabytes is asked for in
// large pages, whose first filling costs far less than that of as many
// small ones (the texts of a corpus, a whole open answers file).
void ReserveLargeText(std::string& bytes, std::size_t size);
// False when the file is missing or cannot be read whole.
bool ReadWholeFile(const std::string& path, std::string& bytes);
// The bytes replace the file through a temporary file beside it.
bool ReplaceFileDurably(const std::string& path, const std::string& bytes);
// The bytes added at the end of the file (made when missing) and on the disk.
bool AppendToFileDurably(const std::string& path, const std::string& bytes);

// The new content of a file that the document may hold open (and locked)
// itself while it is rewritten: the durable writer without the target's lock.
// Until Commit the target is untouched and may be read; Discard or the
// destructor removes the temporary file.
class FileReplacement : public DurableFileWriter
{
public:
    [[nodiscard]] bool Open(const std::string& target) { return OpenUnlocked(String(target.c_str())); }
};

// The open answers file as the program holds it (Windows-1252): a file
// written for a UTF-8 survey is decoded and its form remembered, so that
// what is written back keeps the form it was found in.
bool LoadOpenAnswers(SurveyDocument& doc, std::string& text);
std::string EncodeOpenAnswers(const SurveyDocument& doc, const std::string& text, bool wholeFile);

} // namespace quorin
