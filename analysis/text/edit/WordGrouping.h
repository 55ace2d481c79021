#pragma once

#include <string>

// Reducing a lexicon by hand or automatically: groups by a model or by a
// common root, groups and deletions read from a dictionary, the group text
// written back, undoing every group, and the refresh after any change.
namespace quorin
{

class TextLexicon;

// Every word's group parent made its root, so that each word points straight at it.
void FlattenGroupChains(TextLexicon& lexicon);
// The word's own text; for a group head with members, its label, '=' and
// every member, the head included (under 32,000 characters).
std::string GetGroupText(TextLexicon& lexicon, int word, bool withMembers);

// Each blank-separated piece of the model groups the plain words whose
// display text matches it, labelled '#' and the piece; the number of groups made.
int GroupWordsByModel(TextLexicon& lexicon, const std::string& model);
// Walks DisplayOrder (sorted alphabetically): plain words sharing their first
// rootLength characters join the first of them, labelled '#' and its text.
// The number of groups made.
int GroupWordsByRoot(TextLexicon& lexicon, int rootLength);
void UndoAllGroups(TextLexicon& lexicon);
// The label a typed name gives: '#' and the name without blanks, '#', '=', '+', ';'.
std::string GroupLabelFromName(const std::string& name);

// The dictionary's lines applied to the lexicon (groups, deletions, and with
// mark the words of the other lines marked); 0 when it does not load, else
// 1, with 2 added when something changed (then the counts are summed and
// the list rebuilt).
int ApplyDictionaryEdits(TextLexicon& lexicon, const std::string& path, bool mark);

// After a change: occurrences summed, DisplayOrder rebuilt from the listed
// roots, marks kept on them only, the list sorted.
void RefreshAfterGrouping(TextLexicon& lexicon);

} // namespace quorin
