#pragma once

#include <string_view>

// The commands of the study query protocol as the study's published pages
// store them: a request whose "query" parameter names one. The index of a
// name is its command number.
enum StudyQueryCommand : int
{
    StudyQueryNone = -1,
    StudyQueryConsult = 5,
    StudyQueryHome = 17,
    StudyQueryInput = 19,
    StudyQueryModify = 20,
    StudyQueryPanel = 25,
    StudyQueryReport = 28,
    StudyQueryResults = 30,
};

// The number of commands: their numbers are 0 to StudyQueryCount - 1.
inline constexpr int StudyQueryCount = 39;

// The name of a command number; empty outside 0 to StudyQueryCount - 1.
std::string_view GetStudyQueryName(int command);
// The command a name designates (exact comparison), else -1.
int FindStudyQueryCommand(std::string_view name);
// The parameter that selects the command's object ("form", "view", "report",
// "table"); empty for a command without one.
std::string_view GetStudyQueryObjectParameter(int command);
