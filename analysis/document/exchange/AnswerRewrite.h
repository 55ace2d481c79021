#pragma once

#include <functional>
#include <string>
#include <vector>

class AnswersFingerprint;

// The answers file rewritten into a new record layout, shared by the tools
// that change the questions of a survey holding answers.
namespace quorin
{

struct SurveyDocument;
class FileReplacement;

// Where a question's field was in the old records.
struct AnswerFieldPlace
{
    int offset = 0;
    int width = 0;
    int kind = 0; // TypeNombre, to convert numbers stored another way
};

// Rewrites every record from the old field places (one per question of the
// current layout, in its order) into the current layout, a record at a time,
// through a replacement of the answers file whose header carries the current
// signature. complete, when given, fills what the old records do not hold
// (questions beyond the old ones) in each new record. False, the file as it
// was, when it could not be read or written.
[[nodiscard]] bool RewriteAnswersLayout(SurveyDocument& doc, const std::vector<AnswerFieldPlace>& old,
                                        int oldRecordSize,
                                        const std::function<void(unsigned char* record)>& complete = {});
// The same, complete seeing the observation's old record and its index; a
// place of width 0 is not taken from the old record (complete fills it).
using RecordCompletion = std::function<void(unsigned char* record, const unsigned char* old, int observation)>;
[[nodiscard]] bool RewriteAnswersRecords(SurveyDocument& doc, const std::vector<AnswerFieldPlace>& old,
                                         int oldRecordSize, const RecordCompletion& complete);
// The same records written into out (opened on the answers file's name by
// the caller) and not committed, so that the caller can replace them together
// with the open answers file. False when a read or a write failed.
[[nodiscard]] bool WriteAnswersRecords(SurveyDocument& doc, const std::vector<AnswerFieldPlace>& old,
                                       int oldRecordSize, const RecordCompletion& complete, FileReplacement& out);

// The rewritten answers file (and the open answers, texts not null) placed
// with the questionnaire saved in the current layout, as one set that a kill
// at any step leaves the survey before or the new one. A survey not saved
// yet has its answer files placed alone. False, the set before in place,
// when any could not be placed.
[[nodiscard]] bool PlaceRewrittenSet(SurveyDocument& doc, FileReplacement* texts, FileReplacement& answers);

// The text of one text question for one observation in the new open
// answers file; false when the question has no place in it.
using OpenTextSource = std::function<bool(int question, int observation, std::string& text)>;
// Writes the whole new open answers file into out (not committed): each
// observation's texts in question order, each followed by '|', the last '|'
// turned into '*' (the form PrepareObservations takes as clean); gathered in
// blocks of at most the answer-buffer size; fingerprint, when given, takes
// every byte written. False when a write failed.
[[nodiscard]] bool WriteOpenAnswersReplacement(SurveyDocument& doc, const OpenTextSource& source,
                                               FileReplacement& out, AnswersFingerprint* fingerprint = nullptr);

} // namespace quorin
