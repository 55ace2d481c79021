/*
 * Keeps settings in a map and runs an upload server for the publish tests on a thread of its own.
 * The constructor starts the polling loop; the destructor ends it and only then closes the server.
 * CheckAccount runs on that thread and shares its counters with Accepted and Checks through the
 * mutex.
 */
#include "tests/web/publish/PublishTestSupport.h"

#include "web/http/HTTPRequest.h"

bool MemorySettingsStore::Read(std::string_view section, std::string_view key, std::string& value)
{
    // Section and key are joined into one map key: "Serveur" and "Port" give "Serveur/Port".
    const auto found = values.find(std::string(section) + "/" + std::string(key));
    if (found == values.end())
        return false;
    value = found->second;
    return true;
}

bool MemorySettingsStore::Write(std::string_view section, std::string_view key, std::string_view value)
{
    values[std::string(section) + "/" + std::string(key)] = std::string(value);
    return true;
}

bool MemorySettingsStore::DeleteKey(std::string_view section, std::string_view key)
{
    values.erase(std::string(section) + "/" + std::string(key));
    return true;
}

PublishTestServer::PublishTestServer()
{
    site.Configure(*this);
    bindAddress = "127.0.0.1";
    // Port 0 lets the system pick a free one.
    port = 0;
    if (Start() == StartOk)
        loop = std::thread([this] {
            while (!stop)
                Poll(5);
        });
}

PublishTestServer::~PublishTestServer()
{
    stop = true;
    // Not joinable when Start failed, as no thread was made then.
    if (loop.joinable())
        loop.join();
    Stop();
}

bool PublishTestServer::CheckAccount(const std::string& path, const std::string& user, const std::string& password,
                                     const std::string& lang, const std::string& id, const std::string& mail, int nq,
                                     std::string& answer)
{
    std::lock_guard<std::mutex> guard(mutex);
    ++checks;
    lastLang = lang;
    lastId = id;
    lastNq = nq;
    // A refusal counts as a check but not as an accepted upload.
    if (!refusalText.empty())
    {
        answer = refusalText;
        return false;
    }
    const bool ok = HTTPServer::CheckAccount(path, user, password, lang, id, mail, nq, answer);
    if (ok)
        ++accepted[path];
    return ok;
}

bool PublishTestServer::HandleQuery(HTTPRequest& request, const std::string&)
{
    request.WriteStatusLine(200);
    request.EndHead();
    request.WriteText(existAnswer);
    return true;
}

int PublishTestServer::Accepted(const std::string& path)
{
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = accepted.find(path);
    return found == accepted.end() ? 0 : found->second;
}

int PublishTestServer::Checks()
{
    std::lock_guard<std::mutex> guard(mutex);
    return checks;
}
