#pragma once

#include "web/ServerSettings.h"
#include "web/http/HTTPServer.h"
#include "tests/web/ServerTestSupport.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// The section "Serveur" of a settings file in memory.
class MemorySettingsStore : public SettingsStore
{
public:
    bool Read(std::string_view section, std::string_view key, std::string& value) override;
    bool Write(std::string_view section, std::string_view key, std::string_view value) override;
    bool DeleteKey(std::string_view section, std::string_view key) override;
    bool DeleteSection(std::string_view) override { return true; }

    std::map<std::string, std::string> values;
};

// An upload server on 127.0.0.1 that counts the uploads it accepted per path
// and can refuse with a text of its own; its loop runs on a thread.
class PublishTestServer : public HTTPServer
{
public:
    PublishTestServer();
    ~PublishTestServer() override;

    bool CheckAccount(const std::string& path, const std::string& user, const std::string& password,
                      const std::string& lang, const std::string& id, const std::string& mail, int nq,
                      std::string& answer) override;
    bool HandleQuery(HTTPRequest& request, const std::string& file) override;

    int Accepted(const std::string& path);
    int Checks();
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(ListeningPort()); }

    SiteTree site;
    std::string refusalText;  // when set, every upload is refused with it
    std::string existAnswer;  // the body of study queries
    std::string lastLang, lastId;
    int lastNq = -1;

private:
    std::mutex mutex;
    std::map<std::string, int> accepted;
    int checks = 0;
    std::atomic<bool> stop{false};
    std::thread loop;
};
