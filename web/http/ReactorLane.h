#pragma once

#include "platform/net/Reactor.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Connection;
class HTTPRequest;
class HTTPServer;

// One reactor of the server: its listening socket, the connections it accepted
// (owned) and their deadlines. Only the lane's thread touches its sockets;
// the first lane's thread is the one that calls HTTPServer::Poll, the others
// run a thread of their own.
class ReactorLane : public platform::ReactorHandler
{
public:
    explicit ReactorLane(HTTPServer& server);
    ~ReactorLane() override;
    ReactorLane(const ReactorLane&) = delete;
    ReactorLane& operator=(const ReactorLane&) = delete;

    platform::Reactor& GetReactor() { return reactor; }
    // Takes over a listening socket (closed by Unlisten).
    [[nodiscard]] bool Listen(int fd);
    void Unlisten();
    int ListenFd() const { return listenFd; }

    // A lane of its own thread: waits and keeps its connections until Halt.
    void RunThread(int passMs);
    void Halt();

    [[nodiscard]] bool Adopt(std::unique_ptr<Connection> connection);
    // Closes and deletes the connection (this lane's thread only).
    void Close(Connection& connection);
    // Arms finished replies, closes what is due (this lane's thread only).
    void CheckConnections(std::int64_t now);
    // Closes every connection, sending first what is ready.
    void CloseAll();
    void Visit(const std::function<void(const Connection&)>& visit);
    std::size_t AcceptedCount() const { return accepted; }
    // The first exchange of a new connection of peer: one that a closed
    // connection left, restarted, else a new one.
    std::unique_ptr<HTTPRequest> TakeExchange(Connection& carrier, const std::string& peer);
    // Keeps the exchange of a connection that goes for a later one.
    void KeepExchange(std::unique_ptr<HTTPRequest> exchange);

    // The lane accepting on the calling thread (null outside an accept).
    static ReactorLane* Accepting();
    // Whether the calling thread is the one that waits on this lane: what it
    // finishes there is sent by the pass that follows, without a wake-up.
    bool IsOwnThread() const { return owner.load() == std::this_thread::get_id(); }
    // The calling thread becomes the one that waits on this lane (the first
    // lane: the thread that calls HTTPServer::Poll).
    void TakeOver() { owner = std::this_thread::get_id(); }

private:
    void OnReadable() override; // the listener: accept
    void OnWritable() override {}
    void OnHangUp() override {}
    bool MakeRoomFor(const std::string& peer);

    HTTPServer& server;
    platform::Reactor reactor;
    int listenFd = -1;
    std::thread thread;
    std::atomic<bool> halting{false};
    std::atomic<std::size_t> accepted{0};
    std::atomic<std::thread::id> owner{};
    // Changed only by the lane's thread, under connectionsLock so that other threads may read it.
    std::vector<std::unique_ptr<Connection>> connections;
    std::mutex connectionsLock;
    // Exchanges of closed connections with the room their texts grew to:
    // a new connection costs no allocation of them. Guarded by spareLock.
    std::vector<std::unique_ptr<HTTPRequest>> spareExchanges;
    std::mutex spareLock;
};
