#pragma once

#include <string>
#include <vector>

// The two variable list tools on dichotomies: "Dichotomiser" (one
// dichotomous variable per category of each chosen closed question) and
// "Regrouper les variables dichotomiques" (runs of dichotomous variables
// with one base name gathered into multiple variables).
namespace quorin
{

struct SurveyDocument;

namespace tools
{

// A run of consecutive dichotomous variables sharing a base name.
struct DichotomousRun
{
    std::string baseName;
    std::vector<int> members;
};
// The runs of 3 or more members; withSameCount also asks every member to
// have the first one's number of categories (the counting pass).
std::vector<DichotomousRun> FindDichotomousRuns(const SurveyDocument& doc, bool withSameCount);
// The multiple variable of a run, defined in the template.
void DefineRegroupedVariable(SurveyDocument& doc, const DichotomousRun& run);
// The whole tool; the number of variables created.
int RegroupDichotomous(SurveyDocument& doc);

// Creates the dichotomous variables of each question, without confirmation;
// then the survey is reopened. The number of questions dichotomised.
int DichotomiseQuestions(SurveyDocument& doc, const std::vector<int>& questions);
// IDD_280_DICHOTOMISER, then DichotomiseQuestions on OK.
int ShowDichotomise(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
