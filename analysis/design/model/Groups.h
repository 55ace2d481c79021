#pragma once

#include "analysis/document/questionnaire/GroupLabels.h"
#include "analysis/document/questionnaire/QuestionTable.h"

#include <string>

struct grouperec;

// Question groups: the group code every question carries (family x 1000 +
// group index; 0 or -1 in no group), its accessors and the rebuild of the
// group table from the question order.
namespace quorin
{

struct SurveyDocument;

inline constexpr int GroupBreakBit = 32;
inline constexpr int OtherSpecifyBit = 2;
inline constexpr int ClosedGroupKind = 2000;
// Consecutive questions from q on with q's group index; -1 when q is in none.
int CountGroupRun(const SurveyDocument& doc, int q);
// -1 not grouped, 0 first member, 2 last member, 1 in between.
int GetGroupPosition(const SurveyDocument& doc, int q);
// -1 groups not in use or none; 1 when q starts another page than r's group; 0 same group.
int IsGroupBreak(const SurveyDocument& doc, int q, int r);
// 2 same members, 1 a shared variable name, 0 otherwise.
int CompareGroupMembers(const SurveyDocument& doc, const grouperec& a, const grouperec& b);
// Recomputes every question's part index and group code and the group table.
void RebuildQuestionGroups(SurveyDocument& doc);
// Column names of a numeric grid from its members' labels; members relabelled "row : column".
void LayoutNumericGroupColumns(SurveyDocument& doc, grouperec& group);

} // namespace quorin
