#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The answers file (.rep), the open answers file (.ouv) and the lock file
// (.lck) of the open survey, the per-observation arrays beside them, reading
// and writing one observation, the repair made on opening and the compaction.
namespace quorin
{

struct SurveyDocument;
class FileReplacement;

inline constexpr int GetAnswersHeaderSize() { return 320; }
long long ObservationCountOfFile(const SurveyDocument& doc, const std::string& path);

// When the answers file exists: fills the header (signature, count, 0 at
// 308, version; the other bytes as last read) and writes it. False when it
// could not be written.
bool WriteAnswersHeader(SurveyDocument& doc);
// The header of an answers file rewritten whole: the document's header bytes
// as last read, with its signature, count and version filled in.
std::string RewrittenAnswersHeader(const SurveyDocument& doc);
bool CreateAnswersFile(SurveyDocument& doc);
bool CreateOpenAnswersFile(SurveyDocument& doc);
// Reads the header, takes the count from the file's size (bit 2 of flags:
// from the header when it gives one). 0, no record counted and a word to the
// user, when the header is of another layout than the questionnaire's.
int CheckAnswersFile(SurveyDocument& doc, int flags);

// The two files rewritten as a set: the answers file's header carries the
// fingerprint of its records and of the open answers written with it, so
// that opening tells a whole set from one whose answers file is still the
// one before.
std::uint64_t AnswerSetFingerprint(long long records, const std::string& openAnswers);
void StoreAnswerSetFingerprint(unsigned char* header, std::uint64_t fingerprint);
// Puts both new files in place, the open answers first; false when either
// could not be (the set before is then still in place).
[[nodiscard]] bool CommitAnswerSet(const SurveyDocument& doc, FileReplacement& texts, FileReplacement& answers);
// The questionnaire, written by writeQuestionnaire, with the new answer
// files (texts null: the open answers stay as they are) as one set: until
// the answers file is in place too, the questionnaire and the answers file
// before are kept beside them. False when any could not be placed (the set
// before is then in place again).
[[nodiscard]] bool CommitQuestionnaireSet(const SurveyDocument& doc, const std::function<bool()>& writeQuestionnaire,
                                          FileReplacement* texts, FileReplacement& answers);
// A set left half replaced by a kill is put back whole: the new one when its
// answers file was placed too, else the one before (with a word to the user).
void SettleAnswerSet(SurveyDocument& doc);
// At opening, before the questionnaire of the survey at path is read: a
// questionnaire saved with its answers and cut short before the answers file
// was in place gives way to the one before, with the open answers before
// (and a word to the user). True when the set before was taken back.
bool SettleKeptQuestionnaire(const std::string& path);

void PrepareObservations(SurveyDocument& doc);
void ReleaseObservationArrays(SurveyDocument& doc);

// Record i into currentRecord and its texts into currentTexts; false when it
// cannot be read (the record is then zeroed).
bool ReadObservation(SurveyDocument& doc, int i);
// currentRecord (and currentTexts) as observation i; i = observationCount
// appends. The result is also left in lastWriteOk.
bool WriteObservation(SurveyDocument& doc, int i);

int IsObservationInFilter(const SurveyDocument& doc, int i);
int IsObservationSelected(const SurveyDocument& doc, int i);
int GetEntryMark(const SurveyDocument& doc, int i);

// Removes the observations marked deleted and moves rewritten texts back into
// the open answers file; false when the files were left as they were.
bool CompactAnswers(SurveyDocument& doc);

// 0 refused, 1 allowed (write: take the lock too).
int LockSurvey(SurveyDocument& doc, bool write);
void UnlockSurvey(SurveyDocument& doc);
// Whether a live program (this one included) holds that survey's lock.
bool IsSurveyHeldElsewhere(const std::string& surveyPath);

// The outcome of checking the open answers text of a survey with k text
// questions and count observations (exposed for the repair's tests).
struct OpenAnswersRepair
{
    std::string text;
    std::vector<int> lengths;
    // "" when nothing was reported; else the reason shown.
    std::string reason;
    bool changed = false;
};
OpenAnswersRepair RepairOpenAnswersText(const std::string& original, int k, int count);

} // namespace quorin
