#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The shared dictionary text: the file last loaded (Windows-1252, CR LF
// lines), its read cursor and its sorted line table, through which every
// reader of a dictionary goes, and the replacement of its entries in a text.
namespace quorin
{

struct DictionaryLine
{
    std::int32_t offset = 0;
    std::int32_t length = 0;
};

struct DictionaryState
{
    std::string text; // its c_str() is the zero-ended buffer
    std::size_t cursor = 0;
    std::vector<DictionaryLine> lines; // LineCount = lines.size()
    // Marking options of the lexicon dialogs: lines entered cut to the length.
    bool truncateWords = false;
    int truncateLength = 5;
    // 1 joins expressions, 0 replaces variants (set by the caller).
    int expressionJoinMode = 0;
    bool textHasGroupings = false;
};
DictionaryState& Dictionary();

// How dictionary files are read and written: the file system, or a test's double.
enum class DictionaryRead
{
    Missing,  // no such file
    Complete, // the whole file
    Failed,   // the read stopped part way
};
struct DictionaryFileAccess
{
    std::function<DictionaryRead(const std::string& path, std::string& bytes)> read;
    // The whole content through a temporary file beside it and a rename.
    std::function<bool(const std::string& path, const std::string& bytes)> write;
};
DictionaryFileAccess& DictionaryFiles();

// Reads the whole file into the shared text and puts the cursor at its
// start. False, the text unchanged, for an empty path or a missing file, and
// after "Impossible de lire le dictionnaire '#'." when the read failed part
// way or the file holds a zero byte.
[[nodiscard]] bool LoadDictionaryText(const std::string& path);
// The same without the message: false for the cases above.
[[nodiscard]] DictionaryRead ReadDictionaryFile(const std::string& path, std::string& bytes);
// Writes the text through a temporary file; "Impossible d'enregistrer le
// fichier '#'." and false when it could not be written.
[[nodiscard]] bool WriteDictionaryFile(const std::string& path, const std::string& text);

// One line per run of characters other than CR and LF, sorted by their first word.
void BuildDictionaryLines();
std::string DictionaryLineText(std::size_t index);
// The text from the cursor to the next line end; false at the end.
bool ReadDictionaryLine(std::string& out);

// Reads up to 11 lines of the file: an apostrophe line goes to comment, a
// '$' line gives survey, variable and flags and ends the reading. Outputs
// not found stay as they were.
void ReadDictionaryHeader(const std::string& path, std::string& comment, std::string& survey, std::string& variable,
                          int& flags);

enum DictionaryCountMode
{
    CountLines = 1,
    CountWords = 2,
};
// Runs of characters that are not line ends (mode 1) or not separators
// (mode 2); sets TextHasGroupings when the text holds a '#'.
std::int32_t CountDictionaryEntries(const char* text, int mode);

// The dictionary's entries replaced in the text by ExpressionJoinMode:
// 1 every expression (first part) with its blanks as '_', 0 every variant by
// the canonical first part. Folded search, anywhere in the text unless
// wholeWords. An empty path uses the current lines; false when the path does
// not load. The number of replacements in *count when given.
bool ApplyDictionaryToText(const std::string& path, std::string& text, bool wholeWords = false,
                           int* count = nullptr);
// The parts of a line cut at '=', ':' and TAB (at most 511 characters taken).
std::vector<std::string> DictionaryLineParts(const std::string& line);

} // namespace quorin
