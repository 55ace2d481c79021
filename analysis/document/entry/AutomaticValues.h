#pragma once

#include <functional>
#include <string>

// The values the program fills itself in an observation: counters, keys,
// dates of entry and storing, the user, the time taken.
namespace quorin
{

struct SurveyDocument;
struct EntryState;

// Kinds (the question runtime's automaticKind).
inline constexpr int AutoScript = 1;
inline constexpr int AutoCounter = 2;
inline constexpr int AutoKey = 3;
inline constexpr int AutoEntryDate = 4;
inline constexpr int AutoStoreDate = 5;
inline constexpr int AutoModifyDate = 6;
inline constexpr int AutoSame = 7;
inline constexpr int AutoUser = 8;
inline constexpr int AutoEntryTime = 9;

// The clock of the automatic values (a day number); the system's unless a test says.
std::function<double()>& EntryClock();
// The logged-on user's name; the system's unless a test says.
std::function<std::string()>& EntryUserName();

// The trailing digits of the text plus 1, kept as wide: "A009" -> "A010", "X" -> "X1".
std::string IncrementCounterText(const std::string& text);
// Characters from 1-9 and A-Z without 'O', drawn uniformly from the system's
// random source; a '-' before every fifth position (length 9: XXXX-XXXX).
std::string MakeRandomKey(int length);
// 1 when some observation's answer to q as text equals the text.
int IsAnswerTextUsed(SurveyDocument& doc, int q, const std::string& text);

// Into CurrentAnswer; i is the observation being built or stored.
void ComputeAutomaticValue(SurveyDocument& doc, const EntryState& state, int q, int i);
// CurrentAnswer into q's first slot: every form that is empty, or all when overwriting.
void StoreAutomaticValue(SurveyDocument& doc, EntryState& state, int q, bool overwrite);
void FillAutomaticAtStart(SurveyDocument& doc, EntryState& state, int i);
void FillAutomaticAtEnd(SurveyDocument& doc, EntryState& state, int i);

// Loads observation i into the slots (i = ObservationCount: a new empty one
// with its header and its start values). False when the record could not be read.
bool LoadObservationIntoEntry(SurveyDocument& doc, EntryState& state, int i);
// Fills the end values and packs the slots into the current record and texts.
void StoreEntrySlots(SurveyDocument& doc, EntryState& state, int i);

} // namespace quorin
