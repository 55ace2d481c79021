#pragma once

#include <vector>

struct grouperec;

// The question-type groups of the analyses (closed, numeric and text
// questions, 255 a group), and the copies of the group table that the group
// editor keeps while it runs.
namespace quorin
{

struct SurveyDocument;

inline constexpr int ClosedTypeGroup = 4000;
inline constexpr int NumericTypeGroup = 1000;
inline constexpr int TextTypeGroup = 2000;

struct TypeGroupSettings
{
    bool skipHidden = false;      // hidden questions are left out
    bool closedAsNumeric = false; // closed questions count as numeric ones too
};

// The designer's table of question-type groups.
std::vector<grouperec>& TypeGroups();
void BuildTypeGroups(const SurveyDocument& doc, const TypeGroupSettings& settings);
// A whole group record; the target gets its own copy of the texts.
void CopyQuestionGroup(const grouperec& source, grouperec& target);
void FreeGroupTable(std::vector<grouperec>& table);
// Empty names, no member (every slot -1), kind 0.
void ClearTypeGroup(grouperec& group);
// Keeps (once until restored) the group table and every question's Attributs.
void SaveGroupsForEdit(const SurveyDocument& doc);
// With restore, the kept Attributs and group table come back; the copy goes in every case.
void RestoreGroupsAfterEdit(SurveyDocument& doc, bool restore);

} // namespace quorin
