#pragma once

#include "core/io/File.h"

#include <cstdint>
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
    // Steps of one record's rewrite (below): what it changes is kept aside,
    // then the open answers replaced (OpenAnswersPlaced), then the record.
    RecordKept = 4,
    RecordWritten = 5,
    // Steps of a save of the questionnaire with its answers (below): the
    // questionnaire and the answers file before kept aside, then the new
    // questionnaire in place; the answer files follow.
    QuestionnaireKept = 6,
    QuestionnairePlaced = 7,
    // Steps of one record saved in the indexed answers file, in place: its
    // new copy written past the end, then the table entry pointing at it;
    // the header that counts an appended record comes last.
    IndexedRecordWritten = 8,
    IndexedEntryWritten = 9,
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

// One record rewritten in place while the open answers are replaced whole
// (an observation saved on its own). What the rewrite changes of the answers
// file (its header, the record at offset, its length) is kept beside it
// (".undo", durably) with the open answers before, until the rewrite is on
// the disk: opening takes a rewrite cut short back, so that the observation
// reads wholly as before it, never its new texts with its old record.
File KeptRecordPath(const File& answers);
// The open answers kept with the record (".undo" beside them): apart from
// the ".old" of a set's replacement, so that kept texts left alone after the
// kept record went read as a rewrite done, never as one to take back.
File KeptRecordTextsPath(const File& openAnswers);
[[nodiscard]] bool KeepRecordAside(const File& answers, const File& openAnswers, std::int64_t offset, int recordSize);
// The record and its header are written: the answers file is flushed, then
// what was kept goes, the record's part first (AnswersPlaced is reached
// between the two).
[[nodiscard]] bool DropKeptRecord(const File& answers, const File& openAnswers);
// At opening, before the answers are read: TakenBack when a rewrite was cut
// short and the files are as before it again; KeptDropped when only the
// kept texts of a rewrite done were left; Failed leaves the kept file (the
// answers file could not be written back).
Settled TakeBackKeptRecord(const File& answers, const File& openAnswers);

// A save that writes the questionnaire with its answers: the questionnaire
// before stays beside it (".old") until the answers are in place too, and so
// does the answers file before (".old", a second name of the same file), so
// that opening knows exactly whether the answers a kill left are the ones
// before (the questionnaire before is then taken back with them) or the new
// ones (the new questionnaire stays).
File KeptQuestionnairePath(const File& questionnaire);
void KeepQuestionnaireAside(const File& questionnaire, const File& answers);
// The new questionnaire is in place; the answer files are next.
void QuestionnairePlaced();

// The study file of a questionnaire (".hyp" of the same name beside it) is
// one of its set: kept aside with it (".hyp.old"), put back or dropped with
// it. A save that writes it installs its writer for the sets of this thread
// while it lasts; each calls it once its questionnaire is placed, before the
// answers: WriteSetCompanion is that call (true when none is installed).
File StudyFileOf(const File& questionnaire);
File KeptStudyPath(const File& questionnaire);
class ScopedSetCompanion
{
public:
    explicit ScopedSetCompanion(std::function<bool()> writer);
    ~ScopedSetCompanion();
    ScopedSetCompanion(const ScopedSetCompanion&) = delete;
    ScopedSetCompanion& operator=(const ScopedSetCompanion&) = delete;
};
[[nodiscard]] bool WriteSetCompanion();
// Before a study file is read: the one before comes back when the set it
// was kept with (the questionnaire or the form of its name) is wanted back,
// the answers in place being the ones before; the questionnaire follows when
// it is read. A kept study file of no set goes. True when it came back.
bool TakeBackKeptStudyFile(const File& study);
// The save of the set failed (or opening found the questionnaire before
// wanted): the questionnaire before comes back. False when it could not.
[[nodiscard]] bool PutKeptQuestionnaireBack(const File& questionnaire, const File& answers);
void DropKeptQuestionnaire(const File& questionnaire, const File& answers);

// At opening, what a save of the set cut short left: nothing kept; a kept
// questionnaire no longer wanted (the new one was never placed, or the
// answers were replaced after it), which is dropped; or one wanted, because
// the answers in place are still those it was saved with.
enum class KeptQuestionnaire
{
    None,
    Dropped,
    Wanted,
};
KeptQuestionnaire JudgeKeptQuestionnaire(const File& questionnaire, const File& answers);

// Under the survey's lock: the temporary files that saves of its files
// (questionnaire, answers, open answers, study) killed before their commit
// left beside them go; a live writer's stays.
void RemoveKilledSavesLeftovers(const File& survey);

// Called at each step of every replacement (tests stop a writer there).
void SetStepHook(std::function<void(Step)> hook);
// What the writers of a set call at each step.
void Reached(Step step);

} // namespace answer_set
