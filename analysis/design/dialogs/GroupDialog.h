#pragma once

#include "analysis/design/model/GroupEdits.h"

#include <string>
#include <vector>

// The group editor IDD_128_GROUPE40 (title, short name, kind, member lines,
// categories or columns of one group) and the shape of a new group
// IDD_128_GROUPE41.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* GroupTemplate = "IDD_128_GROUPE40";
inline constexpr const char* NewGroupTemplate = "IDD_128_GROUPE41";

// What the editor leaves for the group it edited.
struct GroupEditResult
{
    std::string title;
    std::string shortName;
    int kind = 2000;
    int columns = 1;
    bool confirmed = false;
};
GroupEditResult& LastGroupEdit();
// The shape of the next new group (kept while the program runs).
NewGroupShape& NextGroupShape();

// 1 OK, 2 cancel, 3 ungroup this group, 4 ungroup all, 14 previous, 15 next.
int OpenGroupDialog(SurveyDocument& doc, int g);
// The editor on group g (-1 a new one), going on to the previous or next group.
void EditGroupLoop(SurveyDocument& doc, int g);
// The check of the lines of a group: "" when they may be kept.
std::string CheckGroupLines(const std::vector<std::string>& lines, const std::string& title, bool numeric, int columns);

} // namespace quorin
