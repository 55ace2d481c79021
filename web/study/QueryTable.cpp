#include "web/study/QueryTable.h"

#include "study/online/StudyQueryCommands.h"
#include "html/ParameterList.h"
#include "web/http/HTTPRequest.h"

// The names and the sheet parameters are the study's one table.
static_assert(QueryCount == StudyQueryCount);

std::string_view QueryName(int query) { return GetStudyQueryName(query); }

int FindQueryName(std::string_view text) { return FindStudyQueryCommand(text); }

int GetQueryIndex(const HTTPRequest& request) { return FindQueryName(request.GetParameterText("query")); }

std::string_view GetSheetKindParameter(int query) { return GetStudyQueryObjectParameter(query); }

QueryLevel GetQueryLevel(int query, std::string_view officeMode)
{
    switch (query)
    {
    case QueryDeleteRecord: case QueryInput: case QueryModify: case QueryPage: case QueryPageGet:
    case QueryPagePost: case QuerySave: case QuerySaveGet: case QuerySavePost:
        return {0, false, false};
    case QueryAutosave: case QueryCalculate: case QueryConsult: case QueryQuotas: case QueryRecalculate:
    case QuerySampling:
    // These read or change study data: an open level keeps them working without a login.
    case QueryClone: case QuerySetTranslations:
        return {1, false, false};
    case QueryDeleteRecords: case QueryExecute:
        return {1, true, false};
    case QueryReports: case QueryResults: case QueryEditLegend:
        return {2, false, false};
    case QueryTableQuery:
        return {3, false, false};
    case QueryOffice:
        return {EqualFolded(officeMode, "consult") ? 1 : 2, false, false};
    // The whole study with its access codes: the administrator or an account only.
    case QueryDebug:
        return {-1, false, true};
    default:
        return {};
    }
}
