#include "web/study/QueryTable.h"

#include "web/html/ParameterList.h"
#include "web/http/HTTPRequest.h"

namespace
{

constexpr std::string_view Names[QueryCount] = {
    "access", "autosave", "calculate", "clone", "close", "consult", "consultkey", "debug", "deleterecord",
    "deleterecords", "download", "editlegend", "execute", "exist", "exist2", "flush", "gettranslations", "home",
    "infos", "input", "modify", "office", "page", "pageget", "pagepost", "panel", "quotas", "recalculate",
    "report", "reports", "results", "sampling", "save", "saveget", "savepost", "settranslations",
    "createshortcut", "style", "table"};

} // namespace

std::string_view QueryName(int query)
{
    return query >= 0 && query < QueryCount ? Names[query] : std::string_view();
}

int FindQueryName(std::string_view text)
{
    for (int i = 0; i < QueryCount; ++i)
        if (Names[i] == text)
            return i;
    return -1;
}

int GetQueryIndex(const HTTPRequest& request) { return FindQueryName(request.GetParameterText("query")); }

std::string_view GetSheetKindParameter(int query)
{
    switch (query)
    {
    case QueryConsult: case QueryConsultKey: case QueryInput: case QueryModify: case QueryPage:
    case QueryPageGet: case QueryPanel: case QuerySave: case QuerySaveGet:
        return "form";
    case QueryEditLegend: case QueryResults:
        return "view";
    case QueryReports:
        return "report";
    case QueryTableQuery:
        return "table";
    default:
        return {};
    }
}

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
