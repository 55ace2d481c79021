/*
 * Picks the handler of a request by its "query" parameter, compared without regard to case, with
 * one fallback for names that match no entry.
 */
#include "web/http/Router.h"

#include "web/http/HTTPRequest.h"
#include "web/http/requests/RequestParser.h"

void Router::Add(std::string_view query, Handler handler)
{
    for (Entry& entry : entries)
        if (EqualFolded(entry.query, query))
        {
            entry.handler = std::move(handler);
            return;
        }
    entries.push_back({std::string(query), std::move(handler)});
}

void Router::SetFallback(Handler handler) { fallback = std::move(handler); }

bool Router::Route(HTTPRequest& request, const std::string& file) const
{
    const std::string query = request.GetParameterText("query");
    // A match decides alone: if its handler returns false, that is the result and the fallback is
    // not tried.
    for (const Entry& entry : entries)
        if (EqualFolded(entry.query, query))
            return entry.handler && entry.handler(request, file);
    return fallback && fallback(request, file);
}
