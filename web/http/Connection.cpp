#include "web/http/Connection.h"

#include "platform/net/Socket.h"
#include "web/http/HTTPServer.h"
#include "web/http/ReactorLane.h"
#include "web/http/ServerClock.h"

#include <cerrno>
#include <charconv>
#include <memory>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/uio.h>

Connection::Connection(HTTPServer& owner, int socketFd, const std::string& peerAddress)
    : server(owner), socket(socketFd), home(&owner.LaneForNewConnection()), peer(peerAddress),
      exchange(home->TakeExchange(*this, peerAddress))
{
    receiveStart = lastReceive = owner.Clock().Milliseconds();
}

Connection::~Connection()
{
    if (socket >= 0)
    {
        // Unread bytes at the close would reset the connection.
        platform::DrainInput(socket);
        platform::CloseSocket(socket);
    }
    home->KeepExchange(std::move(exchange));
}

void Connection::Close() { home->Close(*this); }

platform::Reactor& Connection::Events() { return home->GetReactor(); }

Connection::ReadResult Connection::ReadChunk()
{
    // Read straight into a buffer of the reactor's thread: one call per
    // request of the usual size, without asking first how much is waiting.
    constexpr std::size_t ChunkBytes = 64 * 1024;
    thread_local std::unique_ptr<char[]> buffer(new char[ChunkBytes]);
    const platform::IoResult result = platform::ReceiveBytes(socket, buffer.get(), ChunkBytes);
    if (result.status == platform::IoStatus::WouldBlock)
        return ReadResult::Nothing;
    if (result.status == platform::IoStatus::Failed)
        return ReadResult::Failed;
    if (result.count == 0)
        return ReadResult::Ended;
    Feed(std::string_view(buffer.get(), result.count));
    return ReadResult::Data;
}

Connection::ReadResult Connection::ReadAvailable()
{
    // Bounded so that one busy peer does not hold up the others.
    for (int i = 0; i < 64 && receiving; ++i)
    {
        const ReadResult result = ReadChunk();
        if (result != ReadResult::Data)
            return result;
    }
    return ReadResult::Data;
}

void Connection::Feed(std::string_view chunk)
{
    if (!receiving)
        return;
    lastReceive = server.Clock().Milliseconds();
    if (exchange->AddReceived(chunk))
        HandOver();
}

void Connection::HandOver()
{
    receiving = false;
    // Served here, the reply is armed by this reactor's pass that follows,
    // before any wait: the interests may stay as they are until then.
    const bool here = server.ServesStaticOnReactors() && (exchange->method == "GET" || exchange->method == "HEAD");
    if (here)
    {
        server.ExamineOnReactor(*exchange);
        if (exchange->done)
            return;
    }
    // Only the peer's end matters now; the reply is sent when the exchange is done.
    (void)Watch(platform::InterestHangUp);
    if (!here)
        server.Enqueue(*exchange, HTTPRequest::QueueExamine);
}

void Connection::OnReadable()
{
    if (lingering)
        return DropInput();
    if (!receiving)
        return CheckBroken();
    const ReadResult result = ReadAvailable();
    // A request cut short can never be answered: nobody is left to hear it.
    if (receiving && (result == ReadResult::Ended || result == ReadResult::Failed))
        return Close();
    if (result == ReadResult::Failed)
        return MarkBroken();
    if (result == ReadResult::Ended)
        EndInput();
}

void Connection::OnHangUp()
{
    if (lingering)
        return Close();
    if (receiving)
    {
        // What the peer sent before it ended its side still counts.
        (void)ReadAvailable();
        if (receiving)
            return Close();
    }
    EndInput();
}

void Connection::EndInput()
{
    if (inputEnded || broken)
        return;
    inputEnded = true;
    // A half-closed peer still waits for its reply: keep only the writing.
    (void)Watch(sending ? platform::InterestWrite : platform::InterestNone);
}

void Connection::CheckBroken()
{
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
        MarkBroken();
}

void Connection::MarkBroken()
{
    if (exchange->done || sending)
        return Close();
    broken = true;
    // No more notifications: the housekeeping closes it once the worker is done.
    Events().Remove(socket);
}

void Connection::DropInput()
{
    char buffer[4096];
    for (;;)
    {
        const platform::IoResult result = platform::ReceiveBytes(socket, buffer, sizeof buffer);
        if (result.status == platform::IoStatus::WouldBlock)
            return;
        if (result.status == platform::IoStatus::Failed || result.count == 0)
            return Close();
    }
}

bool Connection::ArmReply()
{
    if (receiving || sending || broken || !exchange->done)
        return false;
    sending = true;
    keeping = DecideToKeep();
    // The caller sends at once: the write interest waits for a full socket (WaitToWrite).
    return true;
}

bool Connection::Watch(unsigned interest)
{
    if (interest == watched)
        return true;
    watched = interest;
    return Events().SetInterest(socket, interest);
}

void Connection::WaitToWrite()
{
    (void)Watch(platform::InterestWrite | (inputEnded ? 0u : static_cast<unsigned>(platform::InterestHangUp)));
}

long Connection::SendSome()
{
    const Reply& reply = exchange->GetReply();
    const std::string& text = reply.text;
    const CachedFile* file = reply.file.get();
    constexpr int flags = MSG_NOSIGNAL | MSG_DONTWAIT;
    if (file == nullptr || file->Size() == 0)
        return ::send(socket, text.data() + sent, text.size() - sent, flags);
    if (file->InMemory())
    {
        // Head and body in one write.
        const std::string& bytes = file->Bytes();
        const std::size_t fromText = sent < text.size() ? text.size() - sent : 0;
        const std::size_t intoBody = sent < text.size() ? 0 : sent - text.size();
        iovec parts[2] = {{const_cast<char*>(text.data() + (text.size() - fromText)), fromText},
                          {const_cast<char*>(bytes.data() + intoBody), bytes.size() - intoBody}};
        msghdr message{};
        message.msg_iov = fromText > 0 ? parts : parts + 1;
        message.msg_iovlen = fromText > 0 ? 2 : 1;
        return ::sendmsg(socket, &message, flags);
    }
    if (sent < text.size())
        return ::send(socket, text.data() + sent, text.size() - sent, flags | MSG_MORE);
    off_t offset = static_cast<off_t>(sent - text.size());
    const ssize_t n = ::sendfile(socket, file->Fd(), &offset, file->Size() - (sent - text.size()));
    // A file cut since it was opened must not pass for the whole one.
    if (n == 0)
    {
        errno = EIO;
        return -1;
    }
    return n;
}

void Connection::Send()
{
    const std::size_t total = exchange->GetReply().Size();
    while (sent < total)
    {
        const long n = SendSome();
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return WaitToWrite(); // the next notification goes on
        if (n <= 0)
            return Close();
        sent += static_cast<std::size_t>(n);
    }
    Finish();
}

bool Connection::DecideToKeep()
{
    const int limit = server.maxRequestsPerConnection;
    if (!CanKeep() || inputEnded || server.IsStopping() || served + 1 >= limit || !exchange->AsksToKeepConnection())
        return false;
    // After a request refused as malformed nothing more is read from the client.
    const int status = exchange->GetReply().status;
    if (status == 400 || status == 413)
        return false;
    // The client learns how long the server waits and how many more it takes.
    char fields[128];
    std::size_t length = 0;
    const auto add = [&](std::string_view text) { length += text.copy(fields + length, sizeof fields - length); };
    const auto addNumber = [&](std::int64_t value) {
        length = static_cast<std::size_t>(std::to_chars(fields + length, fields + sizeof fields, value).ptr - fields);
    };
    add("Connection: keep-alive\r\nKeep-Alive: timeout=");
    addNumber(server.keepAliveIdleMs / 1000);
    add(", max=");
    addNumber(limit - served - 1);
    add("\r\n");
    return exchange->GetReply().KeepConnection(std::string_view(fields, length), exchange->method == "HEAD");
}

void Connection::Reuse()
{
    std::string next = exchange->TakeSurplus();
    ++served;
    keeping = false;
    sending = false;
    sent = 0;
    // The same request object serves the next exchange, with the room its texts have.
    exchange->Restart();
    receiving = true;
    receiveStart = lastReceive = server.Clock().Milliseconds();
    if (!Watch(platform::InterestRead | platform::InterestHangUp))
        return Close();
    if (!next.empty())
        Feed(next);
}

void Connection::Finish()
{
    if (keeping && !inputEnded)
        return Reuse();
    // The reply is whole; the peer hears that nothing more comes.
    ::shutdown(socket, SHUT_WR);
    if (inputEnded)
        return Close();
    StartLinger();
}

void Connection::StartLinger()
{
    // Closing with unread bytes would reset the connection and the client
    // could lose the reply: wait for the peer to close first.
    lingering = true;
    lingerStart = server.Clock().Milliseconds();
    if (!Watch(platform::InterestRead | platform::InterestHangUp))
        Close();
}

bool Connection::DueToClose(std::int64_t now)
{
    if (broken)
        return exchange->done;
    if (lingering)
        return now - lingerStart > HTTPServer::LingerMs;
    // A kept connection waits for its next request only as long as the reply said.
    const std::int64_t idleLimit = served > 0 ? server.keepAliveIdleMs : HTTPServer::ReceiveTimeLimitMs;
    if (receiving && !exchange->ReceivedAnything() && now - receiveStart > idleLimit)
    {
        exchange->WriteDebugLog("", true);
        return true;
    }
    // A TLS handshake begun too long ago: no request can be answered over it.
    if (receiving && HandshakeBegan() >= 0 && now - HandshakeBegan() > server.headDeadlineMs)
        return true;
    // A head begun too long ago, or a body that stopped coming: answered 400.
    if (receiving && exchange->ReceivedAnything() &&
        (exchange->HeadRead() ? now - lastReceive > server.bodyIdleMs : now - receiveStart > server.headDeadlineMs))
    {
        exchange->RefuseAtDeadline();
        HandOver();
        return false;
    }
    if (!HasTLSWork())
        return false;
    const ReadResult result = ReadAvailable();
    if (receiving)
        return result == ReadResult::Ended || result == ReadResult::Failed;
    if (result == ReadResult::Ended)
        EndInput();
    return false;
}
