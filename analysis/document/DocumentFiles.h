#pragma once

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
// False when the file is missing or cannot be read whole.
bool ReadWholeFile(const std::string& path, std::string& bytes);
// The bytes replace the file through a temporary file beside it.
bool ReplaceFileDurably(const std::string& path, const std::string& bytes);

// The new content of a file, written to a temporary file in the same folder
// and flushed; Commit renames it over the target (and flushes the folder).
// Until then the target is untouched and may be read; Discard or the
// destructor removes the temporary file.
class FileReplacement
{
public:
    FileReplacement() = default;
    ~FileReplacement() { Discard(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    [[nodiscard]] bool Open(const std::string& target);
    [[nodiscard]] bool Write(const void* bytes, std::size_t size);
    [[nodiscard]] bool Commit();
    void Discard();

private:
    int descriptor = -1;
    bool failed = false;
    std::string target;
    std::string temporary;
};

// The open answers file as the program holds it (Windows-1252): a file
// written for a UTF-8 survey is decoded and its form remembered, so that
// what is written back keeps the form it was found in.
bool LoadOpenAnswers(SurveyDocument& doc, std::string& text);
std::string EncodeOpenAnswers(const SurveyDocument& doc, const std::string& text, bool wholeFile);

} // namespace quorin
