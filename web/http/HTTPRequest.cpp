#include "web/http/HTTPRequest.h"

#include "core/text/String.h"
#include "platform/net/Socket.h"
#include "web/http/HTTPServer.h"
#include "web/http/ServerClock.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <sys/socket.h>

namespace
{

// Unique per run: a counter started from the monotonic clock.
std::string NextRequestId()
{
    static std::atomic<std::uint64_t> counter{static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count())};
    const std::uint64_t value = counter.fetch_add(1);
    char text[32];
    std::snprintf(text, sizeof text, "%X%X", static_cast<unsigned>(value >> 32), static_cast<unsigned>(value));
    return text;
}

} // namespace

HTTPRequest::HTTPRequest(HTTPServer& owner, int socketFd)
    : server(&owner), reading(owner.limits), socket(socketFd)
{
    id = NextRequestId();
    time = owner.Clock().UnixSeconds();
    receiveStart = totalTime = lastReceive = owner.Clock().Milliseconds();
    std::lock_guard<std::mutex> guard(owner.lock);
    owner.requests.push_back(this);
}

HTTPRequest::HTTPRequest(std::string_view queryText)
{
    id = NextRequestId();
    time = SystemClock::Instance().UnixSeconds();
    receiving = false;
    reading.parameters.Parse(queryText, false);
}

HTTPRequest::~HTTPRequest()
{
    if (server != nullptr)
    {
        {
            std::lock_guard<std::mutex> guard(server->lock);
            auto& list = server->requests;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (*it == this)
                {
                    list.erase(it);
                    break;
                }
        }
        if (socket >= 0)
            server->GetReactor().Remove(socket);
        server->ReleaseBodyBytes(reservedBody);
    }
    if (socket >= 0)
    {
        platform::DrainInput(socket);
        platform::CloseSocket(socket);
    }
}

void HTTPRequest::CloseAndDelete() { delete this; }

void HTTPRequest::OnReadable() { OnReceive(); }

void HTTPRequest::OnWritable() { OnSend(); }

void HTTPRequest::OnHangUp() { OnClose(); }

void HTTPRequest::OnClose()
{
    if (lingering)
        return CloseAndDelete();
    closed = true;
    // Nothing more to hear from the peer: keep only what the reply needs.
    if (server != nullptr && socket >= 0)
        (void)server->GetReactor().SetInterest(socket, sendArmed ? platform::InterestWrite : platform::InterestNone);
}

void HTTPRequest::DropInput()
{
    char buffer[4096];
    for (;;)
    {
        const platform::IoResult result = platform::ReceiveBytes(socket, buffer, sizeof buffer);
        if (result.status == platform::IoStatus::WouldBlock)
            return;
        if (result.status == platform::IoStatus::Failed || result.count == 0)
        {
            CloseAndDelete();
            return;
        }
    }
}

void HTTPRequest::StartLinger()
{
    // Closing with unread bytes would reset the connection and the client
    // could lose the reply: say we are done and let the peer close first.
    ::shutdown(socket, SHUT_WR);
    lingering = true;
    lingerStart = server->Clock().Milliseconds();
    if (!server->GetReactor().SetInterest(socket, platform::InterestRead | platform::InterestHangUp))
        CloseAndDelete();
}

void HTTPRequest::OnReceive()
{
    constexpr long MaxChunk = 256 * 1024;
    if (lingering)
        return DropInput();
    const long waiting = platform::BytesWaiting(socket);
    // A request in a worker's hands is never deleted here; the housekeeping
    // pass closes it once its reply is finished.
    if (waiting < 0)
    {
        if (receiving)
            CloseAndDelete();
        else
            OnClose();
        return;
    }
    std::string chunk(static_cast<std::size_t>(waiting > 0 ? (waiting < MaxChunk ? waiting : MaxChunk) : 4096), '\0');
    const platform::IoResult result = platform::ReceiveBytes(socket, chunk.data(), chunk.size());
    if (result.status == platform::IoStatus::WouldBlock)
        return;
    if (result.status == platform::IoStatus::Failed)
    {
        if (receiving)
            CloseAndDelete();
        else
            OnClose();
        return;
    }
    if (result.count == 0)
    {
        OnClose();
        return;
    }
    if (!receiving)
        return;
    chunk.resize(result.count);
    if (AddReceived(chunk))
    {
        receiving = false;
        (void)server->GetReactor().SetInterest(socket, platform::InterestHangUp);
        server->Enqueue(*this, QueueExamine);
    }
}

void HTTPRequest::OnSend()
{
    for (;;)
    {
        if (sentBytes >= reply.size())
        {
            StartLinger();
            return;
        }
        const platform::IoResult result =
            platform::SendBytes(socket, reply.data() + sentBytes, reply.size() - sentBytes);
        if (result.status == platform::IoStatus::WouldBlock)
            return; // the write interest stays armed: the next notification goes on
        if (result.status == platform::IoStatus::Failed)
        {
            CloseAndDelete();
            return;
        }
        sentBytes += result.count;
    }
}

bool HTTPRequest::AddReceived(std::string_view chunk)
{
    if (!receiving || refusal != 0)
        return false;
    WriteDebugLog(chunk, false);
    if (server != nullptr)
        lastReceive = server->Clock().Milliseconds();
    const bool headBefore = reading.HeadRead();
    const ReceiveState state = reading.AddReceived(chunk);
    if (state == ReceiveState::Refused)
        refusal = 400;
    else if (!headBefore && reading.HeadRead() && reading.ContentLength() > 0 && server != nullptr)
    {
        // Bodies held across all connections are bounded: a new one beyond
        // the cap is answered at once instead of being read.
        if (server->ReserveBodyBytes(reading.ContentLength()))
            reservedBody = reading.ContentLength();
        else
            refusal = 503;
    }
    if (state == ReceiveState::Incomplete && refusal == 0)
        return false;
    method = reading.head.method;
    version = reading.head.version;
    path = reading.head.path;
    return true;
}

void HTTPRequest::RefuseAtDeadline()
{
    refusal = 400;
    method = reading.head.method;
    version = reading.head.version;
    path = reading.head.path;
    receiving = false;
    (void)server->GetReactor().SetInterest(socket, platform::InterestHangUp);
    server->Enqueue(*this, QueueExamine);
}

String HTTPRequest::GetHeader(std::string_view name) const
{
    const std::string* value = reading.head.FindHeader(name);
    return value != nullptr ? String::FromBytes(value->data(), static_cast<int>(value->size())) : String();
}

bool HTTPRequest::HasHeader(std::string_view name) const { return reading.head.FindHeader(name) != nullptr; }

Variant HTTPRequest::GetParameter(std::string_view name) const
{
    const std::string* value = reading.parameters.Find(name);
    if (value == nullptr)
        return Variant();
    return Variant(String::FromBytes(value->data(), static_cast<int>(value->size())));
}

std::string HTTPRequest::GetParameterText(std::string_view name) const
{
    const std::string* value = reading.parameters.Find(name);
    return value != nullptr ? *value : std::string();
}

bool HTTPRequest::HasParameter(std::string_view name) const { return reading.parameters.Find(name) != nullptr; }

String HTTPRequest::RemoveParameter(std::string_view name)
{
    const std::string& query = reading.parameters.Remove(name);
    return String::FromBytes(query.data(), static_cast<int>(query.size()));
}
