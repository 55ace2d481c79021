#pragma once

#include "core/io/File.h"

#include <functional>

// The two answer files of a survey replaced as a set. Each is renamed in
// place on its own, the open answers first; until the answers file is in
// place too, the open answers of the set before stay beside them (".old"),
// so that a writer killed between the two renames leaves a set that opening
// puts back whole.
namespace answer_set
{

// Where a set's replacement stands: what the writer has done so far.
enum class Step
{
    KeptAside = 1,
    OpenAnswersPlaced = 2,
    AnswersPlaced = 3,
};

File KeptOpenAnswersPath(const File& openAnswers);

// Before the new open answers are renamed in place. Where no hard link can be
// made the replacement still goes on (a talvek pair's fingerprint refuses a mix).
void KeepOpenAnswersAside(const File& openAnswers);
// The new open answers are in place; the answers file is next.
void OpenAnswersPlaced();
// The new answers file could not be put in place: the set before comes back.
void PutKeptOpenAnswersBack(const File& openAnswers);
// The last rename is done: the set before is no longer needed.
void DropKeptOpenAnswers(const File& openAnswers);

// What opening does with a kept file: a set whose answers file was replaced
// too (currentWhole), or whose open answers were not replaced yet, keeps its
// files and the kept one goes; else the kept open answers are the ones the
// answers file was written with, and are taken back.
enum class Settled
{
    NothingKept,
    KeptDropped,
    TakenBack,
    Failed,
};
Settled SettleKeptSet(const File& openAnswers, bool currentWhole);

// For an answers file whose header starts with the analysis program's
// signature: whether its fingerprint is that of its records and of these
// open answers (the set it was written with).
[[nodiscard]] bool IsWholeSignedSet(const File& answers, const File& openAnswers, int recordSize);
// Whether a header (of 320 bytes) is one the analysis program signed.
[[nodiscard]] bool IsSignedHeader(const unsigned char* header);

// Called at each step of every replacement (tests stop a writer there).
void SetStepHook(std::function<void(Step)> hook);

} // namespace answer_set
