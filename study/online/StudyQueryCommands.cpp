// The one table of the study query protocol's command names.
#include "study/online/StudyQueryCommands.h"

namespace
{

// A name's position is its command number, so inserting or reordering names would break the
// StudyQueryCommand constants and the cases of GetStudyQueryObjectParameter: "consult" must stay
// at 5 and "results" at 30.
constexpr std::string_view studyQueryCommandNames[StudyQueryCount] = {
    "access", "autosave", "calculate", "clone", "close", "consult", "consultkey", "debug", "deleterecord",
    "deleterecords", "download", "editlegend", "execute", "exist", "exist2", "flush", "gettranslations", "home",
    "infos", "input", "modify", "office", "page", "pageget", "pagepost", "panel", "quotas", "recalculate",
    "report", "reports", "results", "sampling", "save", "saveget", "savepost", "settranslations",
    "createshortcut", "style", "table"};

} // namespace

std::string_view GetStudyQueryName(int command)
{
    return command >= 0 && command < StudyQueryCount ? studyQueryCommandNames[command] : std::string_view();
}

int FindStudyQueryCommand(std::string_view name)
{
    for (int i = 0; i < StudyQueryCount; i++)
        if (name == studyQueryCommandNames[i])
            return i;
    return -1;
}

std::string_view GetStudyQueryObjectParameter(int command)
{
    switch (command)
    {
    // In table order: consult, consultkey, input, modify, page, pageget, panel, save and saveget.
    case 5: case 6: case 19: case 20: case 22: case 23: case 25: case 32: case 33: return "form";
    // 11 is editlegend and 30 is results.
    case 11: case 30: return "view";
    case 29: return "report";
    case 38: return "table";
    // Covers commands without an object as well as numbers outside the table, StudyQueryNone
    // included.
    default: return {};
    }
}
