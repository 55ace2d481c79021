#pragma once

#include <map>
#include <string>

namespace roads
{

// The files of a folder (names and contents), to tell what a run changed.
using FolderContents = std::map<std::string, std::string>;

FolderContents ReadFolder(const std::string& folder);
std::string ReadWholeFile(const std::string& path);
// The text of the first file below the folder (at any depth) that holds the
// text, once one does; empty when none has within the time.
std::string WaitForFileHolding(const std::string& folder, const std::string& text, int milliseconds = 10000);
// True once the file exists, false when it has not come within the time.
[[nodiscard]] bool WaitForFile(const std::string& path, int milliseconds = 30000);
// True once the file exists with the same, non-empty contents at three
// readings a quarter of a second apart: the program writing it is done.
[[nodiscard]] bool WaitForSettledFile(const std::string& path, int milliseconds = 30000);
// The names of the files that differ between two readings, added or removed ones too.
std::string DescribeChanges(const FolderContents& before, const FolderContents& after);
// A fresh, empty folder (what was there is removed first).
[[nodiscard]] bool MakeEmptyFolder(const std::string& folder);
// The file with that text, alone in its folder (made fresh and empty first).
[[nodiscard]] bool WriteAloneInFolder(const std::string& path, const std::string& text);
[[nodiscard]] bool CopyFolderFiles(const std::string& from, const std::string& to);

} // namespace roads
