#pragma once

#include <string>
#include <vector>

// "Fusionner plusieurs variables": one closed variable built from several
// closed ones, by simple, composed, crossed or multiple fusion.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int MergeKind = 17;
inline constexpr int MultipleMergeKind = 27;
void RegisterMergeKinds();

struct MergeChoice
{
    int type = 1;               // CrossedFusion ... MultipleFusion
    std::vector<int> questions; // in list order
    std::string possibleAnswers; // the text of "réponses possibles"
    int categoryNaming = 0;
    std::string valuesToMark;
};

// The number the dialog shows for the possible answers: the first
// variable's, then added (simple, composed) or multiplied (crossed); the
// multiple fusion keeps the first one's.
int PossibleAnswers(const SurveyDocument& doc, int type, const std::vector<int>& questions);
// Fills the survey's template (marked as a new variable of kind 17) and the
// merge settings from the choice; empty, or the message the dialog shows
// and stays open with.
std::string PrepareMergeTemplate(SurveyDocument& doc, const MergeChoice& choice);

// The categories of the merged variable for one record, at most limit.
std::vector<int> MergedCategories(const SurveyDocument& doc, int type, const std::vector<int>& questions,
                                  const unsigned char* record, int categoryCount, int limit);
// Kind 27: position i + 1 for each variable i whose first answer is named in
// values (";"-separated labels or numbers, compared whole, case and accents
// folded).
std::vector<int> MultipleMergeCategories(const SurveyDocument& doc, const std::vector<int>& questions,
                                         const std::string& values, const unsigned char* record);

} // namespace tools

} // namespace quorin
