#include "web/http/ReactorLane.h"

#include "web/http/HTTPRequest.h"

#include "platform/net/Socket.h"
#include "web/http/Connection.h"
#include "web/http/HTTPServer.h"
#include "web/http/ServerClock.h"

namespace
{

thread_local ReactorLane* acceptingReactorLane = nullptr;

} // namespace

ReactorLane::ReactorLane(HTTPServer& owner) : server(owner) {}

ReactorLane::~ReactorLane()
{
    Halt();
    Unlisten();
    CloseAll();
}

ReactorLane* ReactorLane::Accepting() { return acceptingReactorLane; }

std::unique_ptr<HTTPRequest> ReactorLane::TakeExchange(Connection& carrier, const std::string& peer)
{
    std::unique_ptr<HTTPRequest> exchange;
    {
        std::lock_guard<std::mutex> guard(spareLock);
        if (!spareExchanges.empty())
        {
            exchange = std::move(spareExchanges.back());
            spareExchanges.pop_back();
        }
    }
    if (exchange == nullptr)
        exchange = std::make_unique<HTTPRequest>(server, &carrier);
    else
        exchange->MoveToConnection(&carrier);
    exchange->clientAddress = peer;
    return exchange;
}

void ReactorLane::KeepExchange(std::unique_ptr<HTTPRequest> exchange)
{
    // As many as the connections of a busy moment; the rest go.
    constexpr std::size_t KeptExchanges = 256;
    if (exchange == nullptr)
        return;
    exchange->MoveToConnection(nullptr);
    std::lock_guard<std::mutex> guard(spareLock);
    if (spareExchanges.size() < KeptExchanges)
        spareExchanges.push_back(std::move(exchange));
}

bool ReactorLane::Listen(int fd)
{
    if (!reactor.Add(fd, this, platform::InterestRead))
        return false;
    listenFd = fd;
    return true;
}

void ReactorLane::Unlisten()
{
    if (listenFd < 0)
        return;
    reactor.Remove(listenFd);
    platform::CloseSocket(listenFd);
    listenFd = -1;
}

void ReactorLane::RunThread(int passMs)
{
    halting = false;
    thread = std::thread([this, passMs] {
        TakeOver();
        while (!halting)
        {
            reactor.Wait(passMs);
            CheckConnections(server.Clock().Milliseconds());
        }
    });
}

void ReactorLane::Halt()
{
    if (!thread.joinable())
        return;
    halting = true;
    reactor.Wake();
    thread.join();
}

bool ReactorLane::Adopt(std::unique_ptr<Connection> connection)
{
    // Refused, the connection's end closes its socket.
    if (!server.CountConnection(connection->PeerAddress()))
        return false;
    if (!reactor.Add(connection->Socket(), connection.get(), platform::InterestRead | platform::InterestHangUp))
    {
        server.UncountConnection(connection->PeerAddress());
        return false;
    }
    connection->SetCounted();
    std::lock_guard<std::mutex> guard(connectionsLock);
    connections.push_back(std::move(connection));
    return true;
}

void ReactorLane::Close(Connection& connection)
{
    connection.BeforeClose();
    std::unique_ptr<Connection> closing;
    {
        std::lock_guard<std::mutex> guard(connectionsLock);
        for (auto it = connections.begin(); it != connections.end(); ++it)
            if (it->get() == &connection)
            {
                closing = std::move(*it);
                connections.erase(it);
                break;
            }
    }
    // A connection that goes here closes its socket below, which takes the
    // socket out of the kernel's set (accepted sockets are never shared):
    // only the reactor's entry need go.
    if (connection.Socket() >= 0 && closing != nullptr)
        reactor.Forget(connection.Socket());
    else if (connection.Socket() >= 0)
        reactor.Remove(connection.Socket());
    if (closing != nullptr && closing->IsCounted())
        server.UncountConnection(closing->PeerAddress());
    // Deleted outside the lock: its end drains and closes the socket.
}

void ReactorLane::Visit(const std::function<void(const Connection&)>& visit)
{
    std::lock_guard<std::mutex> guard(connectionsLock);
    for (const std::unique_ptr<Connection>& connection : connections)
        visit(*connection);
}

void ReactorLane::CloseAll()
{
    // Replies already finished still leave, as far as the sockets take them at once.
    std::vector<Connection*> open;
    {
        std::lock_guard<std::mutex> guard(connectionsLock);
        for (const std::unique_ptr<Connection>& connection : connections)
            open.push_back(connection.get());
    }
    for (Connection* connection : open)
    {
        if (connection->ArmReply() || connection->IsSending())
            connection->Send();
    }
    for (;;)
    {
        Connection* first = nullptr;
        {
            std::lock_guard<std::mutex> guard(connectionsLock);
            if (connections.empty())
                break;
            first = connections.front().get();
        }
        Close(*first);
    }
}

void ReactorLane::CheckConnections(std::int64_t now)
{
    // Only this thread changes the list; closing changes it, so go by a copy.
    std::vector<Connection*> open;
    open.reserve(connections.size());
    for (const std::unique_ptr<Connection>& connection : connections)
        open.push_back(connection.get());
    for (Connection* connection : open)
    {
        // A reply that the socket can take now need not wait for its notification.
        if (connection->ArmReply())
            connection->Send();
        else if (connection->DueToClose(now))
            Close(*connection);
    }
}

void ReactorLane::OnReadable()
{
    // Bounded per notification so that open connections are served meanwhile.
    for (int i = 0; i < 64 && listenFd >= 0; ++i)
    {
        std::string peer;
        const int fd = platform::AcceptConnection(listenFd, peer);
        if (fd < 0)
            return;
        if (!MakeRoomFor(peer))
        {
            platform::CloseSocket(fd);
            continue;
        }
        ++accepted;
        acceptingReactorLane = this;
        server.NewConnection(fd, peer);
        acceptingReactorLane = nullptr;
    }
}

bool ReactorLane::MakeRoomFor(const std::string& peer)
{
    // Only this thread changes the list: it is read here without its lock.
    // The address's count is shared by every lane; a victim can only be one
    // of this lane's, else the new connection is refused.
    for (int pass = 0; pass < 2; ++pass)
    {
        Connection* oldest = nullptr;
        Connection* oldestOfPeer = nullptr;
        for (const std::unique_ptr<Connection>& connection : connections)
        {
            if (!connection->IsIdle())
                continue;
            if (oldest == nullptr || connection->LastActivity() < oldest->LastActivity())
                oldest = connection.get();
            if (connection->PeerAddress() == peer &&
                (oldestOfPeer == nullptr || connection->LastActivity() < oldestOfPeer->LastActivity()))
                oldestOfPeer = connection.get();
        }
        Connection* victim = nullptr;
        if (server.AddressConnectionCount(peer) >= server.maxConnectionsPerAddress)
            victim = oldestOfPeer;
        else if (server.OpenRequestCount() >= server.maxConnections)
            victim = oldest;
        else
            return true;
        if (victim == nullptr)
            return false;
        Close(*victim);
    }
    return server.OpenRequestCount() < server.maxConnections;
}
