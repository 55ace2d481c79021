#pragma once

#include "analysis/document/entry/EntryState.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// The working copy of one observation behind the fast entry window and its
// take-values dialog: one field per answer slot (the entry slots, which the
// routing reads too), the width after which typing moves on, the recently
// used values of each question, and the record header kept while the
// observation is edited. Answers go between the fields and the record of
// the open survey only through UnpackRecordFields and PackRecordFields.
struct QuestionRecord;

namespace quorin
{

struct SurveyDocument;

namespace tools
{

// Edit controls of the fast entry window that hold answers.
inline constexpr int FirstCategoryBox = 1000;
inline constexpr int CategoryBoxCount = 50;
inline constexpr int TextBox = 2000;
inline constexpr int NumberBox = 3000;
inline constexpr int CodeOrDateBox = 4000;

// The result of validation that is valid but empty.
inline constexpr int AnswerEmpty = -1;

struct EntryFieldTable
{
    // The fields are state.entry.slots; the routing evaluates conditions on them.
    EntryState state;
    std::vector<int> widths; // per slot
    // Per question: the recent values, one per line ended by CR LF, and whether built.
    std::vector<std::string> recentValues;
    std::vector<char> recentBuilt;
    std::array<unsigned char, 16> header = {};
    int longestLabel = 0;
    // Set by PackRecordFields: calculated variables are offered for update at the end.
    bool answersChanged = false;
};

// The text of each answer edit control, by control id.
using QuestionEdits = std::map<int, std::string>;

struct AnswerCheck
{
    int code = EntryNoError; // 0 valid, AnswerEmpty, else an EntryError
    int offendingEntry = 0;  // index within the question's entries
};

// Always 1.
int BuildEntryFieldTable(SurveyDocument& doc, EntryFieldTable& table);
void FreeEntryFieldTable(EntryFieldTable& table);
int GetAnswerWidth(const SurveyDocument& doc, int question);
int FirstEntryOf(const SurveyDocument& doc, int question);
// The number of entries of a question (MaxReponses of closed ones, else 1).
int EntryCountOf(const SurveyDocument& doc, int question);
EntrySlot& FieldOf(const SurveyDocument& doc, EntryFieldTable& table, int question, int k = 0);
// The value of a numeric field in its question's storage kind (32767 missing).
double StoredNumberOf(const QuestionRecord& question, const EntrySlot& field);
// Single, multiple, ordered and scale questions: answers are category numbers.
bool HasCategoryBoxes(int type);

// The edits of the question into its entries.
void ReadQuestionEdits(const SurveyDocument& doc, EntryFieldTable& table, int question, const QuestionEdits& edits);
// The entries of the question as its edit controls show them.
QuestionEdits FillQuestionEdits(const SurveyDocument& doc, const EntryFieldTable& table, int question);
// The title line ("part - label" inside a part) and the variable name line.
std::string QuestionTitleLine(const SurveyDocument& doc, int question);
// The question's line of the question list; display 0 number and label, 1 label, 2 number.
std::string FormatQuestionLine(const SurveyDocument& doc, const EntryFieldTable& table, int question, int display);
// The answer part alone, as the number box or the list shows it.
std::string FormatNumberEntry(const SurveyDocument& doc, const EntrySlot& field, int question);

// After ReadQuestionEdits; mandatory false while the user moves backwards.
AnswerCheck ValidateCurrentAnswer(const SurveyDocument& doc, EntryFieldTable& table, int question, bool mandatory);

// Whether the recent values are offered (entry option).
bool RecentValuesOn();
void BuildRecentValues(SurveyDocument& doc, EntryFieldTable& table, int question);
void AddRecentValue(const SurveyDocument& doc, EntryFieldTable& table, int question, const std::string& typed);

// doc.currentRecord and doc.currentTexts into the fields; the header kept.
void UnpackRecordFields(SurveyDocument& doc, EntryFieldTable& table, int observation);
// The fields into doc.currentRecord and doc.currentTexts (save-time values
// computed first); the kept header with the observation index in its first
// two bytes (little-endian, the index's low 16 bits). Returns 1.
int PackRecordFields(SurveyDocument& doc, EntryFieldTable& table, int observation);
// The observation into the fields: read from the answers file, or a new one
// (empty, with its header and start values) at observationCount.
bool LoadObservationFields(SurveyDocument& doc, EntryFieldTable& table, int observation);

} // namespace tools

} // namespace quorin
