#pragma once

#include <functional>
#include <string>
#include <vector>

struct FilterCondition;

// How the value of a variable being written is computed, by CombinationKind
// (1 to 44): a computation of the current observation's value from its old
// record into CurrentValue, and for open-text variables a text producer. A
// kind that nobody registered computes nothing: its variables stay empty.
namespace quorin
{

struct SurveyDocument;

inline constexpr int FirstCombinationKind = 1;
inline constexpr int LastCombinationKind = 44;
inline constexpr int ScoreKind = 1;
inline constexpr int DurationKind = 29;
inline constexpr int ClassNumbersKind = 25;

using KindCompute = std::function<void(SurveyDocument& doc, const unsigned char* oldRecord)>;
using KindText = std::function<void(SurveyDocument& doc, std::string& text)>;

struct KindComputation
{
    KindCompute compute;
    KindText text;
};

// The entry of a kind; an empty one outside 1..44.
const KindComputation& KindEntry(int kind);
// Installs a kind's computation (a Part that computes it, once it exists).
void RegisterKindComputation(int kind, KindCompute compute, KindText text = {});
bool HasKindComputation(int kind);
// The kinds this library computes itself: 1 (score list), 25 (prepared
// values) and 29 (durations between dates); and 7, 21 and 43, handed to the
// text analysis's TextVariableComputations.
void RegisterPipelineKinds();

// Kind 1's list of scored conditions: the first word of each entry
// (Operateur) carries its points; an entry without a question is not defined.
std::vector<FilterCondition>& ScoreList();

// The text analysis's producers of recomputed open texts (kinds 1, 2 and 3):
// the new text of question q for observation i. Until the text analysis
// installs one, a recomputed text keeps its stored text.
using RecomputedTextProducer = std::function<void(SurveyDocument& doc, int kind, int q, int i, std::string& text)>;
RecomputedTextProducer& RecomputedTexts();

} // namespace quorin
