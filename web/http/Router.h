#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class HTTPRequest;

// Picks the handler of a generated page (queue 3) by the request's "query"
// parameter, so that the study server adds its query commands without
// touching the transport.
//
// A handler runs on the worker of generated pages with the request and the
// study file the examination chose; it writes the whole reply through the
// request's reply writers and answers true, or answers false when it does not
// serve the request (the request then gets the server's refusal). A handler
// that throws gives its request a 500 and a log line; the server goes on.
// Register every handler before the server starts: the table is read by the
// worker without a lock.
class Router
{
public:
    using Handler = std::function<bool(HTTPRequest& request, const std::string& file)>;

    // Registers the handler of one query name (compared without regard to
    // case and accents); a second handler of the same name replaces the first.
    void Add(std::string_view query, Handler handler);
    // The handler of a request without a query, or of a query nobody registered.
    void SetFallback(Handler handler);

    // Runs the handler chosen for request; false when there is none or it
    // did not serve the request.
    bool Route(HTTPRequest& request, const std::string& file) const;

private:
    struct Entry
    {
        std::string query;
        Handler handler;
    };

    std::vector<Entry> entries;
    Handler fallback;
};
