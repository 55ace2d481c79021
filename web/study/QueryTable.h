#pragma once

#include <string>
#include <string_view>

class HTTPRequest;

// The query commands of the study protocol. The index of a name is its query
// number: links carry names, the numbers select handlers and access levels.
enum QueryNumber : int
{
    QueryAccess = 0, QueryAutosave, QueryCalculate, QueryClone, QueryClose, QueryConsult, QueryConsultKey,
    QueryDebug, QueryDeleteRecord, QueryDeleteRecords, QueryDownload, QueryEditLegend, QueryExecute, QueryExist,
    QueryExist2, QueryFlush, QueryGetTranslations, QueryHome, QueryInfos, QueryInput, QueryModify, QueryOffice,
    QueryPage, QueryPageGet, QueryPagePost, QueryPanel, QueryQuotas, QueryRecalculate, QueryReport, QueryReports,
    QueryResults, QuerySampling, QuerySave, QuerySaveGet, QuerySavePost, QuerySetTranslations,
    QueryCreateShortcut, QueryStyle, QueryTableQuery,
    QueryCount
};

// The name of a query number; empty outside 0 to 38.
std::string_view QueryName(int query);
// The first index whose name equals text exactly (case-sensitive), else -1.
int FindQueryName(std::string_view text);
// FindQueryName of the request's "query" parameter.
int GetQueryIndex(const HTTPRequest& request);

// The name of the parameter that names the query's sheet ("form", "view",
// "report", "table"), empty for the queries without one.
std::string_view GetSheetKindParameter(int query);

// The access level a command is tested against before it runs.
struct QueryLevel
{
    int level = -1;            // -1: no test
    bool codeRequired = false; // the level's code is always asked for
    bool loginRequired = false; // the server's login check must accept first
};

// The level of a query; office takes its level from its mode ("consult" in
// any case: 1, any other: 2), as the office command reads it.
QueryLevel GetQueryLevel(int query, std::string_view officeMode = {});
