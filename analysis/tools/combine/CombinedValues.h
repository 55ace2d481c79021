#pragma once

#include "analysis/tools/combine/CombineSettings.h"

#include <string>
#include <vector>

// The values of the combined variables, computed for one observation from
// its answer record (the whole record, header included) while the pipeline
// rewrites the answers.
struct FilterRecord;

namespace quorin
{

struct SurveyDocument;

namespace tools
{

// The kinds computed here: 9 gathered text, 20 identifier code, 28 stratum
// membership, 37 mean, 39 answered-question count, 41 transposed variable.
inline constexpr int GatheredTextKind = 9;
inline constexpr int IdentifierKind = 20;
inline constexpr int ProfilesKind = 28;
inline constexpr int MeanKind = 37;
inline constexpr int QualityKind = 39;
inline constexpr int TransposedKind = 41;
void RegisterCombinedKinds();

// MOYENNE: the mean, or the sample standard deviation, of the questions'
// values that are not 32767; 32767 without any, and for the deviation of a
// single value (it would divide by zero).
double MeanOfAnswers(const SurveyDocument& doc, const std::vector<int>& questions, const unsigned char* record,
                     bool standardDeviation);
// QUALITE: how many of the questions hold an effective answer (not empty,
// not only blanks and line breaks, not the no-answer text).
int AnsweredCount(SurveyDocument& doc, const std::vector<int>& questions, int observation,
                  const unsigned char* record);
// IDENTIFICATEUR: the code of observation (0-based) among count; at most 254
// characters, the first piece that would pass them ends it.
std::string IdentifierCode(const SurveyDocument& doc, const std::vector<int>& questions, int observation, int count,
                           const unsigned char* record, const IdentifierOptions& options);
// VERBOSE: the answers gathered into one text, ended by CR LF; empty when it
// holds only blanks and line breaks.
std::string GatheredText(SurveyDocument& doc, const std::vector<int>& questions, int observation,
                         const unsigned char* record, bool ignoreNonResponses);
// The condition list of a stratum on one record: starts true, combined left
// to right ("et", "ou", "sauf"), incomplete conditions skipped.
bool EvaluateConditionList(SurveyDocument& doc, FilterRecord& list, const unsigned char* record, int observation);
// PROFILS: the positions (from 1) of the strata (numbers from 1) the record
// belongs to, at most limit of them.
std::vector<int> StrataHeld(SurveyDocument& doc, const std::vector<int>& strata, const unsigned char* record,
                            int observation, int limit);
// TRANSPOSEE: for category k, the positions (from 1) of the questions one of
// whose answer slots holds k.
std::vector<int> TransposedCategories(const SurveyDocument& doc, const std::vector<int>& questions, int k,
                                      const unsigned char* record);

} // namespace tools

} // namespace quorin
