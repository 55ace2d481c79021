#pragma once

#include <string>
#include <vector>

struct JumpRecord;

// The skip rules of the survey ("renvois"): after question A go to question
// B, or end the questionnaire, whatever the answer or when a condition holds.
namespace quorin
{

struct SurveyDocument;

inline constexpr int MaxSkipRules = 255;
inline constexpr int SkipRuleDescriptionLimit = 200;

void InitSkipRule(JumpRecord& rule);
bool IsSkipRuleComplete(const SurveyDocument& doc, int k);
// "Après '3-Q3' : Aller à '7-Q7'  quelque soit la réponse." and the like.
std::string DescribeSkipRule(const SurveyDocument& doc, int k, bool withSource);
// Whether rule k holds for the observation whose record is given (the
// current record of the document without one).
int EvaluateSkipRule(SurveyDocument& doc, int k, const unsigned char* record, int observation);
int EvaluateSkipRule(SurveyDocument& doc, int k);
// Sources, targets and condition questions through the map of old indexes;
// rules that lose a question go.
void RemapSkipRules(SurveyDocument& doc, const std::vector<int>& map);
void PurgeIncompleteSkipRules(SurveyDocument& doc);
// Removes the rules whose mark is set; the others keep their order.
void PurgeMarkedSkipRules(SurveyDocument& doc, const std::vector<char>& marks);
void FreeSkipRules(SurveyDocument& doc);
// "%d-%s": the question's number and name.
std::string NumberedQuestionName(const SurveyDocument& doc, int q);

} // namespace quorin
