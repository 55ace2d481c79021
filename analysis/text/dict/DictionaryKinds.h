#pragma once

#include <string>

// The kinds of dictionary: each is one file-name setting of [FICHIERS],
// with the title, line-syntax hint and entry count the manager shows.
namespace quorin
{

enum DictionaryKind
{
    NoDictionaryKind = -1,
    WordsAndGroupsDictionary = 0,
    GroupingDictionary,
    ExpressionDictionary,
    ToolWordDictionary,
    ReferenceDictionary,
    GlossaryDictionary,
    LemmaGrammarDictionary,
    CodeListDictionary,
    LexicalEnvironmentDictionary,
    DictionaryKindCount,
};

struct DictionaryKindInfo
{
    const char* key;        // [FICHIERS] setting
    const char* title;      // UTF-8, empty for none
    const char* hint;       // UTF-8, "%0D" a line break
    int countMode;          // 0 none, 1 lines, 2 words
    const char* countLabel; // '#' the number
};
const DictionaryKindInfo& DictionaryKindOf(int kind);

// The kind's file name as the settings hold it (the buffer the manager works on).
std::string& DictionaryName(int kind);
// The name written back to the settings file at once.
void StoreDictionaryName(int kind);
// A name without a folder of the words-and-groups and tool-word kinds lies
// in the dictionaries folder.
std::string DictionaryPath(int kind, const std::string& name);
// [FICHIERS] REPERTOIREDICOS, or "Dictionnaires" in the documents folder.
std::string DictionariesFolder();

// The entries of a dictionary's text counted by the kind's mode, with its label.
std::string DictionaryCountText(int kind, const std::string& text);

} // namespace quorin
