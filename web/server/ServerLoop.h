#pragma once

#include <string>

class HTTPServer;

namespace platform
{
class DaemonSignals;
class ServiceStatus;
} // namespace platform

// What the server loop asks of the program around it.
class ServerLoopHost
{
public:
    virtual ~ServerLoopHost() = default;
    // The server has just started listening (it may read its start URL).
    virtual void OnServerStarted() {}
    // Closes every open study, saving the answers it still holds (pause and stop).
    virtual void CloseStudies() {}
    // A failed start in foreground mode: the text for the person at the console.
    virtual void ShowMessage(const std::string& text) = 0;
    // A failed start in service mode: one error record under the service name.
    virtual void ReportEvent(const std::string& serviceName, const std::string& text) = 0;
};

struct ServerLoopOptions
{
    // The service name ("Talvek" and the port); empty in foreground mode.
    std::string name;
    // The stop, pause and continue events; null when there are none.
    platform::DaemonSignals* events = nullptr;
    // Service mode: the status reports go here. Null in foreground mode.
    platform::ServiceStatus* status = nullptr;
    // The longest wait of one pass.
    int passMs = 100;
};

// Runs the server on the calling thread until a stop event (or, without
// events, until the process is ended). Starts it, serves, pauses (server
// stopped, studies closed) and continues on the events. Returns 0 after a
// stop, or the start result (1 to 6) when a start failed.
[[nodiscard]] int RunServerLoop(HTTPServer& server, ServerLoopHost& host, const ServerLoopOptions& options);

// "Démarrage du serveur impossible (%s)." filled with the text of a start
// result; the port is part of the texts of results 2 and 3, the accounts
// (HTTPServer::AccountsDifferingInCase) of result 6. UTF-8.
std::string StartFailureMessage(int result, int port, const std::string& accounts = std::string());
