/*
 * Serves raw request bytes on the calling thread and picks the replies apart as plain strings. The
 * constructor prepares the site, clock and opener; Get builds a request for Serve, and Location,
 * RedirectStatus and Body then read the reply it returned.
 */
#include "tests/web/study/StudyServerFixture.h"

#include "web/http/HTTPRequest.h"

#include <memory>

StudyServerTest::StudyServerTest()
{
    site.Configure(server);
    server.SetClock(&clock);
    site.Write("Etudes/etude.hyp", "STUDY");
    // configure is looked up when a study is opened, not here, so a test may assign it up to its
    // first request; it runs last and can replace the mask and languages.
    opener.setup = [this](StudyDouble& study) {
        study.access.mask = 0xF;
        study.languages = {"FR", "EN"};
        if (configure)
            configure(study);
    };
}

std::string StudyServerTest::Serve(const std::string& bytes, const std::string& client)
{
    std::unique_ptr<HTTPRequest> request(new HTTPRequest(server, -1));
    request->clientAddress = client;
    if (!request->AddReceived(bytes))
        return "(incomplete)";
    server.ServeInline(*request);
    lastStatus = request->status;
    return request->reply;
}

std::string StudyServerTest::Get(const std::string& query, const std::string& file)
{
    return Serve("GET /" + file + (query.empty() ? "" : "?" + query) + " HTTP/1.0\r\n\r\n");
}

std::string StudyServerTest::Location(const std::string& reply)
{
    const std::string header = "\r\nLocation: ";
    const std::size_t at = reply.find(header);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + header.size();
    return reply.substr(start, reply.find("\r\n", start) - start);
}

int StudyServerTest::RedirectStatus(const std::string& reply)
{
    const std::string location = Location(reply);
    const std::size_t at = location.find("&status=");
    if (location.rfind("/_messages/index.htm?", 0) != 0 || at == std::string::npos)
        return -1;
    // 8 is the length of "&status="; stoi stops at the first non-digit, so "&status=404&x=1" gives
    // 404.
    return std::stoi(location.substr(at + 8));
}

std::string StudyServerTest::Body(const std::string& reply)
{
    const std::size_t at = reply.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : reply.substr(at + 4);
}
