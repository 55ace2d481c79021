#pragma once

#include <string>

// The lexicon window's group editor ("Modifier les groupes de mots") and
// its delete dialog ("Supprimer des mots dans le lexique").
namespace quorin
{

class TextLexicon;

// The line of a group or member: its text padded to 50 (a group) or 22
// characters, its own form occurrences and its word number.
std::string GroupMemberLine(const TextLexicon& lexicon, int word, bool group);
// The word number at the end of such a line; -1 when none.
int WordOfMemberLine(const std::string& line);
// Removes a member from its group: a group of two is broken up; the head
// removed hands the group to the next member. The head of the group after.
int RemoveGroupMember(TextLexicon& lexicon, int word);
// Breaks up the group of the head.
void BreakGroup(TextLexicon& lexicon, int head);

// The modal editor; true when it changed a group (the caller refreshes).
bool EditGroups();
// The delete dialog and its action; true when the lexicon changed.
bool AskDeleteLexiconWords();

} // namespace quorin
