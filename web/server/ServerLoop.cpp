/*
 * Runs the server on the calling thread and carries out stop, pause and continue events. Each pass
 * starts the server if it should be running, waits for sockets or events, then acknowledges and
 * handles the event it got. In service mode state changes go to the status reporter; in the
 * foreground those reports are dropped and a failed start is shown through the host. The loop ends
 * on a stop event or a failed start.
 */
#include "web/server/ServerLoop.h"

#include "platform/net/Reactor.h"
#include "platform/sys/DaemonSignals.h"
#include "platform/sys/ServiceStatus.h"
#include "web/http/HTTPServer.h"

namespace
{

using platform::DaemonEvent;
using platform::ServiceState;

constexpr int PendingWaitHintMs = 5000;

// Wakes the socket wait of a pass when a signal arrives; the loop takes the event.
class EventWake : public platform::ReactorHandler
{
public:
    void OnReadable() override {}
    void OnWritable() override {}
    void OnHangUp() override {}
};

// Two flags hold the state. With neither set, the next pass starts the server; with running set,
// passes poll it; with paused set, they only wait for events. Both are never set when a pass
// begins. The server, host and options are held by reference and must outlive the run.
class Loop
{
public:
    Loop(HTTPServer& server, ServerLoopHost& host, const ServerLoopOptions& options)
        : server(server), host(host), options(options)
    {
    }

    int Run();

private:
    void Report(ServiceState state, int waitHintMs, int exitCode)
    {
        if (options.status != nullptr)
            (void)options.status->Report(state, waitHintMs, exitCode);
    }
    bool ServiceMode() const { return options.status != nullptr; }
    // Starts the server; false (with result set) when it failed.
    bool StartServer(int& result);
    // The answer of the control handler: the pending state, then the state once more.
    void Acknowledge(DaemonEvent event);
    DaemonEvent NextEvent();
    void StopServer();

    HTTPServer& server;
    ServerLoopHost& host;
    const ServerLoopOptions& options;
    EventWake wake;
    bool running = false;
    bool paused = false;
};

// On failure the result becomes both the exit code reported for the service and the return value
// of Run. On success Running is reported before the host is told.
bool Loop::StartServer(int& result)
{
    result = server.Start();
    if (result != HTTPServer::StartOk)
    {
        const std::string message = StartFailureMessage(result, server.port, server.AccountsDifferingInCase());
        if (ServiceMode())
        {
            host.ReportEvent(options.name, message);
            Report(ServiceState::Stopped, 0, result);
        }
        else
            host.ShowMessage(message);
        return false;
    }
    Report(ServiceState::Running, 0, 0);
    host.OnServerStarted();
    running = true;
    return true;
}

// Called before the event is carried out, so the pending state is already reported while
// StopServer does work that may take time.
void Loop::Acknowledge(DaemonEvent event)
{
    if (!ServiceMode())
        return;
    if (event == DaemonEvent::Stop)
        Report(ServiceState::StopPending, PendingWaitHintMs, 0);
    else if (event == DaemonEvent::Pause)
        Report(ServiceState::PausePending, PendingWaitHintMs, 0);
    else if (event == DaemonEvent::Continue)
        Report(ServiceState::ContinuePending, PendingWaitHintMs, 0);
    (void)options.status->ReportCurrent();
}

DaemonEvent Loop::NextEvent()
{
    if (running)
    {
        // Socket notifications, then the housekeeping pass.
        server.Poll(options.passMs);
        return options.events != nullptr ? options.events->Take() : DaemonEvent::None;
    }
    // While paused there is nothing to poll, so the wait is on the events themselves. Without
    // events nothing could ever continue the server, so Stop ends the loop.
    return options.events != nullptr ? options.events->Wait(options.passMs) : DaemonEvent::Stop;
}

// The server stops before the host closes the studies. A stop that arrives during a pause finds
// running false and does neither a second time.
void Loop::StopServer()
{
    if (!running)
        return;
    server.Stop();
    host.CloseStudies();
    running = false;
}

int Loop::Run()
{
    if (!server.GetReactor().IsValid())
    {
        Report(ServiceState::Stopped, 0, 0);
        return HTTPServer::StartCannotCreate;
    }
    const int wakeFd = options.events != nullptr ? options.events->WakeFd() : -1;
    // If the descriptor cannot be watched, events still arrive, but a running server may notice
    // them only when the pass's wait is over, 100 ms by default.
    const bool watching = wakeFd >= 0 && server.GetReactor().Add(wakeFd, &wake, platform::InterestRead);
    int result = 0;
    for (;;)
    {
        // Serves the first start as well as the one after a pause: Continue only clears paused and
        // leaves the starting to the next pass. A failed restart therefore ends the loop just like
        // a failed first start.
        if (!running && !paused && !StartServer(result))
            break;
        const DaemonEvent event = NextEvent();
        if (event == DaemonEvent::None)
            continue;
        Acknowledge(event);
        if (event == DaemonEvent::Stop)
        {
            StopServer();
            Report(ServiceState::Stopped, 0, 0);
            break;
        }
        if (event == DaemonEvent::Pause)
        {
            // Without this flag the next pass would see a stopped server and start it again.
            paused = true;
            StopServer();
            Report(ServiceState::Paused, 0, 0);
        }
        else if (event == DaemonEvent::Continue)
        {
            paused = false;
            // Already running: nothing to restart, only the state to confirm.
            if (running)
                Report(ServiceState::Running, 0, 0);
        }
    }
    // The reactor was given the address of wake, a member of this object, so it must be taken out
    // before the object goes away.
    if (watching)
        server.GetReactor().Remove(wakeFd);
    return result;
}

} // namespace

// Result StartAddressInUse with port 8080 gives "Démarrage du serveur impossible (le port 8080 est
// déjà utilisé).". The accounts matter only for StartAccountsInCase, and an unlisted result
// appears as its number.
std::string StartFailureMessage(int result, int port, const std::string& accounts)
{
    const std::string portText = std::to_string(port);
    std::string reason;
    switch (result)
    {
    case HTTPServer::StartCannotCreate: reason = "création socket impossible"; break;
    case HTTPServer::StartAddressInUse: reason = "le port " + portText + " est déjà utilisé"; break;
    case HTTPServer::StartCannotListen: reason = "accès au port " + portText + " impossible"; break;
    case HTTPServer::StartCertificate: reason = "problème d'accès au certificat"; break;
    case HTTPServer::StartPrivateKey: reason = "problème d'accès à la clé privée"; break;
    case HTTPServer::StartAccountsInCase:
        reason = "les comptes " + accounts + " ne diffèrent que par la casse ou les accents : renommer l'un d'eux";
        break;
    default: reason = std::to_string(result); break;
    }
    return "Démarrage du serveur impossible (" + reason + ").";
}

int RunServerLoop(HTTPServer& server, ServerLoopHost& host, const ServerLoopOptions& options)
{
    return Loop(server, host, options).Run();
}
