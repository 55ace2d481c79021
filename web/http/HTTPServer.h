#pragma once

#include "platform/net/Reactor.h"
#include "web/http/AddressCounts.h"
#include "web/http/CredentialCache.h"
#include "web/http/DurableWriter.h"
#include "web/http/LoginThrottle.h"
#include "web/http/static/PathGuard.h"
#include "web/http/requests/RequestParser.h"
#include "web/http/Router.h"
#include "web/http/static/StaticFileCache.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class Connection;
class HTTPRequest;
class ReactorLane;
class ServerClock;

// The embedded HTTP/1.0 server: the listening socket, the open connections
// (owned), workers each serving one queue (0 examination, 1 static files,
// 2 uploads, 3 generated pages: pageWorkers of them), the statistics of the last hour and the log
// lines not yet written. Connections are accepted by one reactor or several
// (reactorCount), each with its own listening socket on the shared port; the
// sockets of a reactor belong to its thread, which alone creates and deletes
// its connections. The first reactor's thread is the one that calls Poll.
class HTTPServer
{
public:
    enum StartResult : int
    {
        StartOk = 0,
        StartCannotCreate = 1,
        StartAddressInUse = 2,
        StartCannotListen = 3,
        StartCertificate = 4,
        StartPrivateKey = 5,
        // Two upload accounts whose names differ only in case or accents:
        // an upload finds its account without regard to either, so one of
        // them could never upload.
        StartAccountsInCase = 6,
    };

    HTTPServer();
    virtual ~HTTPServer();
    HTTPServer(const HTTPServer&) = delete;
    HTTPServer& operator=(const HTTPServer&) = delete;

    // A connection for an accepted socket, registered with the reactor and
    // owned by the server; null (socket closed) when it cannot be served.
    virtual Connection* NewConnection(int socket, const std::string& peerAddress);
    // Registers a new connection and takes it over; false (connection
    // deleted, socket closed) when the reactor refuses it.
    [[nodiscard]] bool Adopt(std::unique_ptr<Connection> connection);
    // Closes and deletes the connection (its reactor's thread only).
    void Close(Connection& connection);
    // The shared count of open connections: false (nothing counted) when
    // peer already has its limit.
    [[nodiscard]] bool CountConnection(const std::string& peer);
    void UncountConnection(const std::string& peer);
    std::size_t AddressConnectionCount(const std::string& peer) const { return addressCounts.Count(peer); }
    // A static GET is examined and served on the reactor that received it
    // (with one reactor, the loop thread); every other request goes to the workers.
    bool ServesStaticOnReactors() const { return true; }
    void ExamineOnReactor(HTTPRequest& request);
    // The reactor that accepted the connection being created, else the first.
    ReactorLane& LaneForNewConnection();
    // How many reactors accepted connections so far, one count per reactor.
    std::vector<std::size_t> AcceptedPerReactor() const;
    // Upload account check, on the upload worker; path is the upload's path
    // below its site folder, normalised ("/user/..."). answer may receive a
    // message for a refused client (at most 1,024 bytes).
    virtual bool CheckAccount(const std::string& path, const std::string& user, const std::string& password,
                              const std::string& lang, const std::string& id, const std::string& mail, int nq,
                              std::string& answer);
    // A generated page, on one of the workers of queue 3 (several at once, each
    // on its own request): by default the handler the router picks; true when
    // the reply was written.
    virtual bool HandleQuery(HTTPRequest& request, const std::string& file);
    // What a generated page works on that only one page may work at a time
    // (read when the request joins queue 3; any thread): no worker takes a
    // request while another works one of the same key, so that none sits
    // waiting for it while other requests wait. Empty (the default): none.
    virtual std::string WorkKey(const HTTPRequest& request) const;
    // Whether the request's page may be worked beside the others of its key
    // that say so too (never beside one that does not). False by default.
    virtual bool SharesWorkKey(const HTTPRequest& request) const;
    virtual bool ErrorPage(HTTPRequest& request, int status);
    // The status a static file is answered with: 200 by default; a page that
    // stands for an error may answer that error's status (any thread).
    virtual int StaticFileStatus(const HTTPRequest& request) const;
    [[nodiscard]] virtual int Start();
    // The first two upload accounts whose names differ only in case or accents, as
    // "« alice » et « Alice »" (UTF-8); empty when every name stands apart.
    std::string AccountsDifferingInCase() const;
    virtual void Stop();
    virtual void Housekeeping();

    // One turn of the server loop: waits up to timeoutMs for socket
    // notifications, dispatches them, then runs the housekeeping pass.
    void Poll(int timeoutMs);
    // Ends a Poll early (any thread).
    void WakeLoop();

    // Serves a request to completion on the calling thread, without workers
    // (requests fed by hand, offline pages).
    void ServeInline(HTTPRequest& request);

    // Hands a request to the worker of queue q (any thread); the request
    // then belongs to that worker until it moves on or is done.
    void Enqueue(HTTPRequest& request, int q);
    // Wakes the worker of queue q.
    void SignalQueue(int q);

    // True when path (a server path) is folder or lies below it, lexically and
    // once symbolic links are resolved. last: as PathGuard::IsInside gives it.
    bool PathIsInside(const std::string& folder, const std::string& path, std::optional<FileLook>* last = nullptr);
    // Counts body bytes against maxHeldBodyBytes; false (nothing counted) when
    // they would pass it.
    [[nodiscard]] bool ReserveBodyBytes(std::int64_t bytes);
    void ReleaseBodyBytes(std::int64_t bytes);
    std::int64_t HeldBodyBytes() const { return heldBodyBytes; }
    DurableWriter& Durable() { return durable; }
    // The lockout of every password check of the server (uploads and queries).
    LoginThrottle& Throttle() { return throttle; }
    // A reply held until what it acknowledges is on disk, and its release
    // once sent on its way: Stop lets every held reply go first.
    void HoldReply();
    void ReleaseReply();
    // Appends each line (the file, then the line) to its file, the lines of
    // one file in one write.
    static void WriteStudyLogs(const std::vector<std::pair<std::string, std::string>>& lines);
    // Where the handlers of generated pages are registered (before Start).
    Router& GetRouter() { return router; }

    bool IsStarted() const;
    // Stop has begun: no connection is kept for another request.
    bool IsStopping() const { return stopping; }
    int ListeningPort() const;
    std::size_t OpenRequestCount() const { return connectionCount; }
    // Calls visit with every open connection, under the list's lock (tests, status).
    void VisitConnections(const std::function<void(const Connection&)>& visit);
    StaticFileCache& FileCache() { return fileCache; }
    platform::Reactor& GetReactor();
    const ServerClock& Clock() const { return *clock; }
    // Not owned; must outlive the server.
    void SetClock(const ServerClock* newClock);

    // Settings, written by the settings loader before Start.
    std::string hostName;
    std::string bindAddress;
    int port = 80;
    std::string modulesFolder;
    std::string studiesFolder;
    std::string pagesFolder;
    std::string programFolder;
    std::string programName = "talvek"; // the "Server" header
    std::vector<std::string> users;
    // Per user: a salted hash, or the clear text read from an older file.
    std::vector<std::string> passwords;
    bool debugLog = false;    // examination pre-log
    bool hourlyLogs = false;  // one traffic log per hour
    bool debugHTTP = false;   // raw received data and idle drops (hold secrets)
    RequestLimits limits;
    // Beyond it a new connection closes the oldest idle one, or is refused.
    std::size_t maxConnections = 4096;
    // The same per client address, so that one client cannot take them all.
    std::size_t maxConnectionsPerAddress = 256;
    // The reactors accepting connections (read at Start); 1 serves every
    // socket on the thread that calls Poll.
    int reactorCount = 1;
    // The workers of generated pages (read at Start): pages of different
    // requests are built at the same time, one per worker.
    int pageWorkers = DefaultPageWorkers();
    // A head begun must end within this time, a body must not pause longer.
    std::int64_t headDeadlineMs = 10000;
    std::int64_t bodyIdleMs = 60000;
    // A client that asks to keep its connection gets it for this many
    // requests in all (1: one request per connection), the next one to
    // begin within keepAliveIdleMs of the last reply.
    int maxRequestsPerConnection = 1000;
    std::int64_t keepAliveIdleMs = 5000;
    // The bytes of bodies held across all connections; a new body beyond gets 503.
    std::int64_t maxHeldBodyBytes = 256LL * 1024 * 1024;

    // Statistics and pending log lines, guarded by `lock`. The four arrays are
    // parallel, oldest first: double-ended, so that the expiry of the oldest
    // costs what it removes, not the size of the hour kept.
    std::int64_t startTime = 0;
    std::deque<std::int64_t> statTimes;
    std::deque<std::int64_t> statWorkTimes;
    std::deque<std::int64_t> statBytesIn;
    std::deque<std::int64_t> statBytesOut;
    // At most this many exchanges are kept (32 bytes each): past it the
    // oldest go, so an hour at a sustained high rate cannot fill the memory.
    std::size_t maxStatistics = std::size_t{1} << 21;
    // Appends one finished exchange to the four arrays (`lock` held).
    void RecordExchange(std::int64_t time, std::int64_t workTime, std::int64_t bytesIn, std::int64_t bytesOut);
    std::vector<std::string> pendingLogLines;
    // Lines of the studies' own logs not yet written: the file, then the line.
    std::vector<std::pair<std::string, std::string>> pendingStudyLogLines;

    // Guards the four statistics arrays and the pending log lines.
    std::mutex lock;

    // The idle limit of a connection that has sent nothing.
    static constexpr std::int64_t ReceiveTimeLimitMs = 300000;
    // How long a connection whose reply is sent waits for the peer to close.
    static constexpr std::int64_t LingerMs = 2000;
    static constexpr std::int64_t StatisticsSeconds = 3600;
    // The cores the process may run on, at most 4 (at least 1).
    static int DefaultPageWorkers();

private:
    // One queue per worker, guarded by its own mutex: handing a request on
    // never takes the server's lock.
    struct Waiting
    {
        HTTPRequest* request = nullptr;
        std::string key;
        bool shared = false;
    };
    struct Worked
    {
        std::string key;
        bool shared = false;
    };
    struct WorkerEvent
    {
        std::mutex mutex;
        std::condition_variable condition;
        std::deque<Waiting> waiting;
        // The keys (WorkKey) of the requests the queue's workers are on.
        std::vector<Worked> working;
    };

    // Whether no worker is on the key, or only on shared requests of it when
    // this one is shared too (event.mutex held).
    static bool KeyFree(const WorkerEvent& event, const std::string& key, bool shared);
    // The first waiting request of queue q whose key is free and that no
    // earlier waiting request of its key goes before, taken off the queue
    // with its key marked worked (event.mutex held); null when none.
    static HTTPRequest* TakeWork(WorkerEvent& event, Worked& worked);
    void RequestWorker(int q);
    void HandleByQueue(HTTPRequest& request);
    // An unexpected failure of a handler: 500 for that request and a log line.
    void AnswerFailure(HTTPRequest& request, const char* what);
    void WriteTrafficLog(const std::vector<std::string>& lines);

    // Closes every open connection, sending first what is ready (Stop).
    void CloseAll();
    // Opens the listeners of the reactors; a StartResult.
    int OpenListeners();
    // Stops the reactors' own threads and closes their listeners.
    void CloseListeners();

    // The first one always exists (created with the server); the others are made at Start.
    std::vector<std::unique_ptr<ReactorLane>> lanes;
    int reactorLanes = 1;
    AddressCounts addressCounts;
    const ServerClock* clock;
    WorkerEvent events[4];
    // One worker per queue, pageWorkers of them for queue 3.
    std::vector<std::thread> workers;
    std::atomic<bool> stopping{false};
    std::atomic<std::int64_t> heldBodyBytes{0};
    std::atomic<std::size_t> connectionCount{0};
    PathGuard pathGuard;
    StaticFileCache fileCache;
    Router router;
    CredentialCache credentials;
    LoginThrottle throttle;
    DurableWriter durable;
    // Guards heldReplies.
    std::mutex heldLock;
    std::condition_variable heldReleased;
    int heldReplies = 0;
};
