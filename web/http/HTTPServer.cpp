#include "web/http/HTTPServer.h"

#include "platform/net/Socket.h"
#include "platform/sys/PasswordHash.h"
#include "platform/sys/SystemInfo.h"
#include "web/http/Connection.h"
#include "web/http/HTTPRequest.h"
#include "web/http/HttpDate.h"
#include "web/http/ReactorLane.h"
#include "web/http/ServerClock.h"
#include "core/io/PosixFiles.h"
#include "core/text/String.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace
{

// The first component of a URL path ("/u/s/f.txt" gives "u").
std::string FirstComponent(const std::string& path)
{
    std::size_t start = 0;
    while (start < path.size() && path[start] == '/')
        ++start;
    const std::size_t end = path.find('/', start);
    return path.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// An account's name, in the settings' code page, as UTF-8 between quotes.
std::string QuotedAccountName(const std::string& name)
{
    const String converted = String::FromBytes(name.data(), static_cast<int>(name.size())).ToUTF8();
    const std::string text(converted.GetText(), static_cast<std::size_t>(converted.GetLength()));
    return "\xC2\xAB " + text + " \xC2\xBB";
}

} // namespace

HTTPServer::HTTPServer() : clock(&SystemClock::Instance())
{
    hostName = platform::HostName();
    lanes.push_back(std::make_unique<ReactorLane>(*this));
}

HTTPServer::~HTTPServer()
{
    Stop();
    // A Stop overridden by a derived server has already run its own part.
    CloseAll();
}

void HTTPServer::SetClock(const ServerClock* newClock)
{
    clock = newClock != nullptr ? newClock : &SystemClock::Instance();
}

Connection* HTTPServer::NewConnection(int socket, const std::string& peerAddress)
{
    auto connection = std::make_unique<Connection>(*this, socket, peerAddress);
    Connection* added = connection.get();
    return Adopt(std::move(connection)) ? added : nullptr;
}

bool HTTPServer::Adopt(std::unique_ptr<Connection> connection)
{
    return connection->Home().Adopt(std::move(connection));
}

void HTTPServer::Close(Connection& connection) { connection.Home().Close(connection); }

bool HTTPServer::CountConnection(const std::string& peer)
{
    if (!addressCounts.TryAdd(peer, maxConnectionsPerAddress))
        return false;
    ++connectionCount;
    return true;
}

void HTTPServer::UncountConnection(const std::string& peer)
{
    addressCounts.Remove(peer);
    --connectionCount;
}

ReactorLane& HTTPServer::LaneForNewConnection()
{
    ReactorLane* accepting = ReactorLane::Accepting();
    return accepting != nullptr ? *accepting : *lanes.front();
}

std::vector<std::size_t> HTTPServer::AcceptedPerReactor() const
{
    std::vector<std::size_t> counts;
    for (const std::unique_ptr<ReactorLane>& lane : lanes)
        counts.push_back(lane->AcceptedCount());
    return counts;
}

platform::Reactor& HTTPServer::GetReactor() { return lanes.front()->GetReactor(); }

bool HTTPServer::IsStarted() const { return lanes.front()->ListenFd() >= 0; }

void HTTPServer::ExamineOnReactor(HTTPRequest& request)
{
    request.KeepStaticHere();
    HandleByQueue(request);
    // Handed to a worker (generated page), it is no longer this thread's.
    if (request.queue == HTTPRequest::QueueStatic)
        HandleByQueue(request);
}

void HTTPServer::VisitConnections(const std::function<void(const Connection&)>& visit)
{
    for (const std::unique_ptr<ReactorLane>& lane : lanes)
        lane->Visit(visit);
}

void HTTPServer::CloseAll()
{
    for (const std::unique_ptr<ReactorLane>& lane : lanes)
        lane->CloseAll();
    for (WorkerEvent& event : events)
    {
        std::lock_guard<std::mutex> guard(event.mutex);
        event.waiting.clear();
    }
}

bool HTTPServer::CheckAccount(const std::string& path, const std::string& user, const std::string& password,
                              const std::string&, const std::string&, const std::string&, int, std::string&)
{
    std::size_t index = 0;
    while (index < users.size() && !EqualFolded(users[index], user))
        ++index;
    if (index >= users.size() || index >= passwords.size())
        return false;
    // An account writes only below its own folder, named byte for byte: on a
    // case-sensitive file system "ALICE" is another folder than "alice".
    if (FirstComponent(path) != users[index])
        return false;
    const std::int64_t now = clock->Milliseconds();
    if (credentials.Remembers(users[index], password, passwords[index], now))
        return true;
    if (!platform::VerifyPassword(passwords[index], password))
        return false;
    credentials.Remember(users[index], password, passwords[index], now);
    return true;
}

bool HTTPServer::PathIsInside(const std::string& folder, const std::string& path, std::optional<FileLook>* last)
{
    std::string folderStorage, pathStorage;
    return pathGuard.IsInside(posix_files::NormalOsForm(folder, folderStorage),
                              posix_files::NormalOsForm(path, pathStorage), last);
}

bool HTTPServer::ReserveBodyBytes(std::int64_t bytes)
{
    std::int64_t held = heldBodyBytes.load();
    do
    {
        if (held + bytes > maxHeldBodyBytes)
            return false;
    } while (!heldBodyBytes.compare_exchange_weak(held, held + bytes));
    return true;
}

void HTTPServer::ReleaseBodyBytes(std::int64_t bytes)
{
    if (bytes > 0)
        heldBodyBytes -= bytes;
}

bool HTTPServer::HandleQuery(HTTPRequest& request, const std::string& file) { return router.Route(request, file); }

bool HTTPServer::ErrorPage(HTTPRequest&, int) { return false; }

int HTTPServer::StaticFileStatus(const HTTPRequest&) const { return 200; }

int HTTPServer::OpenListeners()
{
    CloseListeners();
    reactorLanes = reactorCount < 1 ? 1 : reactorCount;
    while (lanes.size() < static_cast<std::size_t>(reactorLanes))
        lanes.push_back(std::make_unique<ReactorLane>(*this));
    const bool shared = reactorLanes > 1;
    int listenPort = port;
    for (int index = 0; index < reactorLanes; ++index)
    {
        ReactorLane& lane = *lanes[static_cast<std::size_t>(index)];
        if (!lane.GetReactor().IsValid())
            return StartCannotCreate;
        int fd = -1;
        const platform::ListenResult result = platform::OpenListener(bindAddress, listenPort, fd, shared);
        if (result != platform::ListenResult::Ok || !lane.Listen(fd))
        {
            if (result == platform::ListenResult::Ok)
                platform::CloseSocket(fd);
            CloseListeners();
            return result != platform::ListenResult::Ok ? static_cast<int>(result) : StartCannotCreate;
        }
        // Port 0 asks for any: the other reactors take the one given to the first.
        listenPort = platform::LocalPort(fd);
    }
    for (int index = 1; index < reactorLanes; ++index)
        lanes[static_cast<std::size_t>(index)]->RunThread(1000);
    return StartOk;
}

void HTTPServer::CloseListeners()
{
    for (const std::unique_ptr<ReactorLane>& lane : lanes)
    {
        lane->Halt();
        lane->Unlisten();
    }
}

std::string HTTPServer::AccountsDifferingInCase() const
{
    for (std::size_t i = 0; i < users.size(); ++i)
        for (std::size_t j = i + 1; j < users.size(); ++j)
            if (EqualFolded(users[i], users[j]))
                return QuotedAccountName(users[i]) + " et " + QuotedAccountName(users[j]);
    return {};
}

int HTTPServer::Start()
{
    if (!AccountsDifferingInCase().empty())
        return StartAccountsInCase;
    if (const int result = OpenListeners(); result != StartOk)
        return result;
    // An upload cut by a crash leaves its hidden temporary file: none may stay.
    for (const std::string* folder : {&pagesFolder, &studiesFolder})
        if (!folder->empty())
            (void)DurableWriter::RemoveLeftovers(posix_files::ToOsPath(*folder));
    {
        std::lock_guard<std::mutex> guard(lock);
        startTime = clock->UnixSeconds();
        statTimes.clear();
        statWorkTimes.clear();
        statBytesIn.clear();
        statBytesOut.clear();
        pendingLogLines.clear();
    }
    if (workers.empty())
    {
        stopping = false;
        for (int q = 0; q < 4; ++q)
        {
            const int count = q == HTTPRequest::QueueGenerated ? std::clamp(pageWorkers, 1, 64) : 1;
            for (int i = 0; i < count; ++i)
                workers.emplace_back(&HTTPServer::RequestWorker, this, q);
        }
    }
    return StartOk;
}

void HTTPServer::Stop()
{
    // The workers end even when a failed restart has already closed the listener.
    if (!workers.empty())
    {
        stopping = true;
        for (WorkerEvent& event : events)
        {
            {
                std::lock_guard<std::mutex> guard(event.mutex);
            }
            event.condition.notify_all();
        }
        for (std::thread& worker : workers)
            if (worker.joinable())
                worker.join();
        workers.clear();
    }
    // Uploads being flushed and replies waiting for their answers' journal
    // still belong to their requests: let them finish.
    {
        std::unique_lock<std::mutex> guard(heldLock);
        heldReleased.wait(guard, [this] { return heldReplies == 0; });
    }
    durable.Drain();
    // No housekeeping pass follows: the studies' log lines go now.
    std::vector<std::pair<std::string, std::string>> studyLines;
    {
        std::lock_guard<std::mutex> guard(lock);
        studyLines.swap(pendingStudyLogLines);
    }
    WriteStudyLogs(studyLines);
    CloseListeners();
    // Nothing serves them until a restart: a connection left open would hold
    // its client without an answer.
    CloseAll();
}

void HTTPServer::HoldReply()
{
    std::lock_guard<std::mutex> guard(heldLock);
    ++heldReplies;
}

void HTTPServer::ReleaseReply()
{
    {
        std::lock_guard<std::mutex> guard(heldLock);
        --heldReplies;
    }
    heldReleased.notify_all();
}

int HTTPServer::DefaultPageWorkers() { return std::clamp(platform::GetAllowedCoreCount(), 1, 4); }

int HTTPServer::ListeningPort() const
{
    const int fd = lanes.front()->ListenFd();
    return fd >= 0 ? platform::LocalPort(fd) : -1;
}

void HTTPServer::SignalQueue(int q)
{
    WorkerEvent& event = events[q];
    {
        std::lock_guard<std::mutex> guard(event.mutex);
    }
    event.condition.notify_one();
}

std::string HTTPServer::WorkKey(const HTTPRequest& /*request*/) const { return {}; }

bool HTTPServer::SharesWorkKey(const HTTPRequest& /*request*/) const { return false; }

void HTTPServer::Enqueue(HTTPRequest& request, int q)
{
    WorkerEvent& event = events[q];
    std::string key = q == HTTPRequest::QueueGenerated ? WorkKey(request) : std::string();
    const bool shared = !key.empty() && SharesWorkKey(request);
    bool free = true;
    {
        std::lock_guard<std::mutex> guard(event.mutex);
        free = KeyFree(event, key, shared);
        event.waiting.push_back({&request, std::move(key), shared});
    }
    // A request whose key is worked waits for that worker, which takes it
    // itself: waking an idle one would be in vain.
    if (free)
        event.condition.notify_one();
}

bool HTTPServer::KeyFree(const WorkerEvent& event, const std::string& key, bool shared)
{
    if (key.empty())
        return true;
    for (const Worked& worked : event.working)
        if (worked.key == key && !(shared && worked.shared))
            return false;
    return true;
}

HTTPRequest* HTTPServer::TakeWork(WorkerEvent& event, Worked& worked)
{
    // Requests of one key go in their order: one that must wait holds back
    // those of its key behind it, so that shared ones never starve it.
    std::vector<const std::string*> heldBack;
    for (auto it = event.waiting.begin(); it != event.waiting.end(); ++it)
    {
        if (!it->key.empty())
        {
            const bool behind = std::any_of(heldBack.begin(), heldBack.end(),
                                            [&](const std::string* key) { return *key == it->key; });
            if (behind || !KeyFree(event, it->key, it->shared))
            {
                heldBack.push_back(&it->key);
                continue;
            }
        }
        HTTPRequest* request = it->request;
        worked = {std::move(it->key), it->shared};
        event.waiting.erase(it);
        if (!worked.key.empty())
            event.working.push_back(worked);
        return request;
    }
    return nullptr;
}

void HTTPServer::RequestWorker(int q)
{
    WorkerEvent& event = events[q];
    Worked worked;
    for (;;)
    {
        HTTPRequest* request = nullptr;
        {
            std::unique_lock<std::mutex> guard(event.mutex);
            event.condition.wait(guard, [&] { return stopping || (request = TakeWork(event, worked)) != nullptr; });
        }
        if (request == nullptr)
            return;
        HandleByQueue(*request);
        if (stopping)
            return;
        if (!worked.key.empty())
        {
            // This worker takes the first that can go now itself. Only the
            // end of a request worked alone can let several go at once (the
            // shared ones of its key): one more worker is woken for them.
            bool more = false;
            {
                std::lock_guard<std::mutex> guard(event.mutex);
                event.working.erase(std::find_if(event.working.begin(), event.working.end(), [&](const Worked& w) {
                    return w.key == worked.key && w.shared == worked.shared;
                }));
                if (!worked.shared)
                    more = std::count_if(event.waiting.begin(), event.waiting.end(), [&](const Waiting& waiting) {
                               return waiting.shared && waiting.key == worked.key;
                           }) > 1;
            }
            if (more)
                event.condition.notify_one();
        }
    }
}

void HTTPServer::HandleByQueue(HTTPRequest& request)
{
    const int queue = request.queue;
    try
    {
        switch (queue)
        {
        case HTTPRequest::QueueExamine: request.Examine(); break;
        case HTTPRequest::QueueStatic: request.SendFile(); break;
        case HTTPRequest::QueueUpload: request.WriteUpload(); break;
        case HTTPRequest::QueueGenerated: request.Generate(); break;
        default: break;
        }
    }
    catch (const std::exception& failure)
    {
        // A request handed on belongs to its next worker; only one still here is answered.
        if (!request.done && request.queue == queue)
            AnswerFailure(request, failure.what());
    }
    catch (...)
    {
        if (!request.done && request.queue == queue)
            AnswerFailure(request, "unknown failure");
    }
}

void HTTPServer::AnswerFailure(HTTPRequest& request, const char* what)
{
    std::fprintf(stderr, "talvek: request %s %s failed: %s\n", request.method.c_str(), request.id.c_str(), what);
    request.GetReply().Clear();
    request.WriteStatusLine(500);
    request.EndHead();
    request.Complete(false);
}

void HTTPServer::ServeInline(HTTPRequest& request)
{
    request.ServeInline();
    for (int step = 0; step < 4 && !request.done; ++step)
        HandleByQueue(request);
    if (!request.done)
        durable.Drain();
    // The caller reads the whole reply in memory.
    if (!request.GetReply().Flatten())
    {
        request.GetReply().Clear();
        request.WriteError(503);
    }
}

void HTTPServer::Poll(int timeoutMs)
{
    lanes.front()->TakeOver();
    GetReactor().Wait(timeoutMs);
    Housekeeping();
}

void HTTPServer::WakeLoop() { GetReactor().Wake(); }

void HTTPServer::RecordExchange(std::int64_t time, std::int64_t workTime, std::int64_t bytesIn, std::int64_t bytesOut)
{
    while (!statTimes.empty() && statTimes.size() >= maxStatistics)
    {
        statTimes.pop_front();
        statWorkTimes.pop_front();
        statBytesIn.pop_front();
        statBytesOut.pop_front();
    }
    statTimes.push_back(time);
    statWorkTimes.push_back(workTime);
    statBytesIn.push_back(bytesIn);
    statBytesOut.push_back(bytesOut);
}

void HTTPServer::Housekeeping()
{
    // The other reactors keep their own connections on their threads.
    lanes.front()->CheckConnections(clock->Milliseconds());

    std::vector<std::string> lines;
    std::unique_lock<std::mutex> guard(lock);
    const std::int64_t limit = clock->UnixSeconds() - StatisticsSeconds;
    std::size_t expired = 0;
    while (expired < statTimes.size() && statTimes[expired] < limit)
        ++expired;
    if (expired > 0)
    {
        const auto count = static_cast<std::ptrdiff_t>(expired);
        statTimes.erase(statTimes.begin(), statTimes.begin() + count);
        statWorkTimes.erase(statWorkTimes.begin(), statWorkTimes.begin() + count);
        statBytesIn.erase(statBytesIn.begin(), statBytesIn.begin() + count);
        statBytesOut.erase(statBytesOut.begin(), statBytesOut.begin() + count);
    }
    lines.swap(pendingLogLines);
    std::vector<std::pair<std::string, std::string>> studyLines;
    studyLines.swap(pendingStudyLogLines);
    guard.unlock();
    // Written outside the lock: the workers finishing requests meanwhile never wait for the disk.
    if (!lines.empty())
        WriteTrafficLog(lines);
    if (!studyLines.empty())
        WriteStudyLogs(studyLines);
}

void HTTPServer::WriteStudyLogs(const std::vector<std::pair<std::string, std::string>>& lines)
{
    // Best effort, in order: a file's lines keep the order they came in.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : lines)
    {
        const std::string& path = entry.first;
        auto same = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == path; });
        if (same == files.end())
            files.emplace_back(path, entry.second);
        else
            same->second += entry.second;
    }
    // The folder is made only when it is missing and the file could not be
    // written: a log line follows every request.
    for (const auto& [path, text] : files)
    {
        if (posix_files::AppendToFile(path, text))
            continue;
        const std::string folder = posix_files::Directory(path);
        if (posix_files::Read(folder).kind != posix_files::Kind::Folder && posix_files::CreateDirectories(folder))
            (void)posix_files::AppendToFile(path, text);
    }
}

void HTTPServer::WriteTrafficLog(const std::vector<std::string>& lines)
{
    // Best effort: without the folder "Logs" the lines are lost.
    const std::string logs = posix_files::ToOsPath(programFolder) + "/Logs";
    if (!programFolder.empty() && posix_files::Read(logs).kind == posix_files::Kind::Folder)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        (void)posix_files::AppendToFile(logs + "/" + LogFileDate(UnixToLocal(clock->UnixSeconds()), hourlyLogs), text);
    }
}
