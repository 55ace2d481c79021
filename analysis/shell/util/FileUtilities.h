#pragma once

#include "core/io/FileHandle.h"

#include <string>

// The file wrappers of the analysis program, with its fixed return conventions
// and messages. Paths are code-page text as the program holds them; stored
// Windows paths work too ('\' or '/', looked up without regard to case). The
// handle wrappers take the same whole-file locks as the main program's files.
namespace quorin
{

// Handle-level wrappers.
// 0 with the handle open for reading and writing, no sharing. An empty path
// gives 1 silently; a missing file shows "'#' introuvable" and gives 1; a file
// that stays locked is tried three times 500 ms apart, then reported, and the
// system error code is returned.
int OpenExistingFile(const std::string& path, FileHandle& handle);
// Reads up to *count bytes. 0 and the count read; on failure the system's text
// is left in LastErrorText(), the count is 0 and the error code is returned.
int ReadFileBlock(FileHandle& handle, int* count, void* buffer);
// Writes *count bytes. 0 and the count written; on failure count 0, result 1.
int WriteFileBlock(FileHandle& handle, int* count, const void* buffer);
// Mode 0: offset from the start; mode 2: back from the end by the offset's
// magnitude. 1 on success, 0 when the position is refused; other modes do
// nothing and give 1.
int SeekFile(FileHandle& handle, int mode, int offset);
void CloseFile(FileHandle& handle);
// 1 when the existing file can be opened (for writing: read and write, no
// sharing; else read with read sharing). On failure 0, reported on request.
int CanOpenFile(const std::string& path, bool forWriting, bool report);

// The system's text of the last failed read (the program's message buffer).
const std::string& LastErrorText();

// Queries.
int FileExists(const std::string& path);
// Size in bytes; -1 for an empty path, a missing entry, a folder or 2 GiB and more.
int GetFileLength(const std::string& path);
// 1 when the folder holds an entry with that extension (not a folder).
int FolderHasFileOfType(const std::string& folder, const std::string& extension);
// 0 for a missing file; else 1 with the last-write time as
// "dd/mm/yyyy hh:mm:ss" and as a day number (either out may be null).
int GetFileDateText(const std::string& path, std::string* text, double* value);
// Free bytes of the file system that holds the path, capped at 2,147,483,647;
// 100,000,000 only when the system cannot answer.
long long GetFreeDiskSpace(const std::string& path);

// Whole-file functions: each opens, acts and closes.
int CopyFileOver(const std::string& destination, const std::string& source);
int DeleteNamedFile(const std::string& path);
// A new empty file "qvn..." in this run's temporary folder; the unique number
// (never 0) and the path, or 0.
unsigned MakeTempFileName(std::string* path);
// Creates or truncates; 0 on success, 1 on failure.
int CreateEmptyFile(const std::string& path);
int ReadFileBytesAt(void* buffer, int count, const std::string& path, int offset);
// Offset -1 appends; a count of 0 does not touch the file.
int WriteFileBytesAt(const void* buffer, int count, const std::string& path, int offset);
void AppendTextToFile(const char* text, const std::string& path);
// 1 with the whole file in buffer (sized GetFileLength + 1 by the caller).
int ReadWholeFile(const std::string& path, char* buffer);
// Appends source[start, end) (end -1: its length) to destination; nothing when
// the paths are equal ignoring case or a file is missing.
void AppendFileRange(const std::string& destination, const std::string& source, int start, int end);
void AppendFileToFile(const std::string& destination, const std::string& source);
// -1 for a missing file; else the number of replacements, the file rewritten
// durably (a failed write leaves it as it was and gives -1).
int ReplaceInFile(const std::string& path, const char* find, const char* replacement, bool exact);

// The system path of a program path (stored Windows forms accepted).
std::string NativePath(const std::string& path);

} // namespace quorin
