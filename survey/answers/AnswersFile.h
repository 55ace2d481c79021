#pragma once

#include "core/io/File.h"

// The files of a survey beside its questionnaire: the same path with another
// extension.
File MakeOpenAnswersPath(const File& file);
File MakeQuestionnairePath(const File& file);
File MakeAnswersPath(const File& file);
File MakeIndexedAnswersPath(const File& file);
File MakeXMLStudyPath(const File& file);
File MakeLockPath(const File& file);

// The XML study form and its indexed answers are saved as one set (the form
// before kept beside it until the answers are in place). Before the form of
// a study is read: a save cut short whose answers are still those before
// takes the form before back, with a word to the user (true then).
bool TakeBackKeptStudyForm(const File& file);

inline constexpr int AnswersHeaderSize = 320;
inline constexpr int AnswersRecordHeaderSize = 16;
inline constexpr int DataVersionOffset = 308;
// What the answers files can hold: the widest code answer (as long as the
// longest text answer) and the largest record, in either answers file.
inline constexpr int MaxCodeWidth = 32000;
inline constexpr int MaxRecordSize = 16 * 1024 * 1024;

// Whether records of this many bytes are read by several threads.
bool IsReadInShares(long long recordBytes);
// The cores the process may run on (1 when they cannot be told): more
// threads than these would take turns on them, each reading what the others
// read too.
unsigned UsableCores();
