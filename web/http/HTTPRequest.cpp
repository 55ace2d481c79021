/*
 * Carries one HTTP exchange from received bytes to its reply, and can be restarted for the next.
 * AddReceived feeds chunks to the reader until the request is complete or refused, then copies
 * method, version and path for those who serve it. A nonzero refusal is the status to answer with;
 * it stops further reading and rules out keeping the connection. Space for a body is reserved with
 * the server when the head is read and given back by Restart or the destructor. A request can also
 * be built from a query text alone, without a server.
 */
#include "web/http/HTTPRequest.h"

#include "core/text/String.h"
#include "html/ParameterList.h"
#include "web/http/HTTPServer.h"
#include "web/http/ServerClock.h"

#include <chrono>

namespace
{

// Writes value in upper-case hexadecimal without leading zeros ("0" for 0);
// the end of what it wrote.
char* WriteHex(char* out, std::uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    int count = 1;
    // The test count < 8 comes first because shifting a 32-bit value by 32 is undefined. For 0x1A3
    // the loop stops at 3 digits and "1A3" is written.
    while (count < 8 && (value >> (4 * count)) != 0)
        ++count;
    for (int i = count - 1; i >= 0; --i)
        *out++ = digits[(value >> (4 * i)) & 15];
    return out;
}

// Unique per run: a counter started from the monotonic clock, its two
// halves in hexadecimal one after the other.
std::string NextRequestId()
{
    static std::atomic<std::uint64_t> counter{static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count())};
    const std::uint64_t value = counter.fetch_add(1);
    // Two halves of at most eight digits each fill it exactly; no terminating zero is written.
    char text[16];
    char* end = WriteHex(text, static_cast<std::uint32_t>(value >> 32));
    end = WriteHex(end, static_cast<std::uint32_t>(value));
    return std::string(text, static_cast<std::size_t>(end - text));
}

const std::string& DefaultServerName()
{
    static const std::string name = "talvek";
    return name;
}

// Whether a comma-separated field value holds the token (case folded).
bool HoldsToken(std::string_view value, std::string_view token)
{
    std::size_t start = 0;
    // For "keep-alive, Upgrade" (19 characters) the parts start at 0 and 11; after the last one
    // start is 20, which ends the loop. Whole parts are compared, so "closed" does not count as
    // "close".
    while (start <= value.size())
    {
        std::size_t end = value.find(',', start);
        if (end == std::string_view::npos)
            end = value.size();
        std::string_view part = value.substr(start, end - start);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t'))
            part.remove_suffix(1);
        if (EqualFolded(part, token))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

HTTPRequest::HTTPRequest(HTTPServer& owner, Connection* carrier)
    : server(&owner), reply(response.text), status(response.status), connection(carrier), reading(owner.limits),
      writer(response, owner.programName, owner.Clock())
{
    id = NextRequestId();
    time = owner.Clock().UnixSeconds();
    totalTime = owner.Clock().Milliseconds();
}

// For parameters without a connection. Restart and MoveToConnection use server without a null
// test, so they must not be called on such a request.
HTTPRequest::HTTPRequest(std::string_view queryText)
    : reply(response.text), status(response.status), writer(response, DefaultServerName(), SystemClock::Instance())
{
    id = NextRequestId();
    time = SystemClock::Instance().UnixSeconds();
    reading.request.parameters.Parse(queryText, false);
}

HTTPRequest::~HTTPRequest()
{
    if (server != nullptr)
        server->ReleaseBodyBytes(reservedBody);
}

void HTTPRequest::Restart()
{
    // Texts grown past this by a large body or page are not kept for the
    // next request; smaller ones keep their room, so that a kept connection
    // serves its requests without allocating again.
    constexpr std::size_t KeptBytes = 16 * 1024;
    // Given back before the count is cleared; the zero then keeps the destructor from releasing
    // the same bytes twice.
    server->ReleaseBodyBytes(reservedBody);
    reservedBody = 0;
    id = NextRequestId();
    time = server->Clock().UnixSeconds();
    totalTime = server->Clock().Milliseconds();
    workTime = 0;
    for (std::string* text : {&path, &file, &method, &version, &siteFolder, &accountPath})
        ClearKeepingRoom(*text, KeptBytes);
    upload = false;
    done = false;
    queue = QueueExamine;
    reading.Restart(KeptBytes);
    ClearKeepingRoom(response.text, KeptBytes);
    response.file.reset();
    response.status = 0;
    examinedLook.reset();
    for (std::string* field : {&uploadFields.user, &uploadFields.password, &uploadFields.where, &uploadFields.ext,
                               &uploadFields.lang, &uploadFields.id, &uploadFields.mail})
        field->clear();
    uploadFields.nq = 0;
    refusal = 0;
    servedInline = false;
    staticHere = false;
    if (replyGate)
        replyGate = nullptr;
}

void HTTPRequest::MoveToConnection(Connection* carrier)
{
    if (carrier == nullptr)
    {
        // Kept: nothing of the connection's stays, its body bytes are given back.
        Restart();
        clientAddress.clear();
    }
    else
    {
        // Taken again: it begins now.
        id = NextRequestId();
        time = server->Clock().UnixSeconds();
        totalTime = server->Clock().Milliseconds();
    }
    connection = carrier;
}

// Answers true when the request has just become complete or refused, which is the caller's signal
// to hand it over. Chunks that come after that are ignored and answer false, so the handover is
// not signalled twice.
bool HTTPRequest::AddReceived(std::string_view chunk)
{
    if (refusal != 0 || reading.State() != ReceiveState::Incomplete)
        return false;
    WriteDebugLog(chunk, false);
    // Comparing the state before and after the chunk makes the reservation happen once, on the
    // chunk that completes the head. The whole declared length is reserved: with a Content-Length
    // of 5000, all 5000 bytes count even if only 200 have come.
    const bool headBefore = reading.HeadRead();
    const ReceiveState state = reading.AddReceived(chunk);
    if (state == ReceiveState::Refused)
        refusal = reading.RefusalStatus();
    else if (!headBefore && reading.HeadRead() && reading.ContentLength() > 0 && server != nullptr)
    {
        // Bodies held across all connections are bounded: a new one beyond
        // the cap is answered at once instead of being read.
        if (server->ReserveBodyBytes(reading.ContentLength()))
            reservedBody = reading.ContentLength();
        else
            refusal = 503;
    }
    // A 503 set above ends the reading although the reader itself still waits for the body.
    if (state == ReceiveState::Incomplete && refusal == 0)
        return false;
    // Copied before answering true, because Connection::HandOver reads method at once to choose
    // where the request is served.
    method = reading.request.head.method;
    version = reading.request.head.version;
    path = reading.request.head.path;
    return true;
}

// The caller must hand the exchange over itself afterwards, as Connection::DueToClose does. The
// fields are copied as far as they were read, so that the refusal can be served like any other
// request.
void HTTPRequest::RefuseAtDeadline()
{
    refusal = 400;
    method = reading.request.head.method;
    version = reading.request.head.version;
    path = reading.request.head.path;
}

void HTTPRequest::WriteError(int code)
{
    // The server may supply its own page; only when it declines, or there is no server, does the
    // writer set the bare status.
    if (server != nullptr && server->ErrorPage(*this, code))
        return;
    writer.Status(code);
}

String HTTPRequest::GetHeader(std::string_view name) const
{
    const std::string* value = reading.request.head.FindHeader(name);
    return value != nullptr ? String::FromBytes(value->data(), static_cast<int>(value->size())) : String();
}

bool HTTPRequest::HasHeader(std::string_view name) const { return reading.request.head.FindHeader(name) != nullptr; }

Variant HTTPRequest::GetParameter(std::string_view name) const
{
    const std::string* value = reading.request.parameters.Find(name);
    if (value == nullptr)
        return Variant();
    return Variant(String::FromBytes(value->data(), static_cast<int>(value->size())));
}

// An absent parameter and an empty one both give an empty text; HasParameter tells them apart.
std::string HTTPRequest::GetParameterText(std::string_view name) const
{
    const std::string* value = reading.request.parameters.Find(name);
    return value != nullptr ? *value : std::string();
}

bool HTTPRequest::HasParameter(std::string_view name) const
{
    return reading.request.parameters.Find(name) != nullptr;
}

String HTTPRequest::RemoveParameter(std::string_view name)
{
    const std::string& query = reading.request.parameters.Remove(name);
    return String::FromBytes(query.data(), static_cast<int>(query.size()));
}

// HTTP/1.1 keeps the connection unless the client says "close"; HTTP/1.0 closes it unless the
// client says "keep-alive"; any other version closes it. This is only the client's side:
// Connection::DecideToKeep adds the server's conditions.
bool HTTPRequest::AsksToKeepConnection() const
{
    // A refused request may have a body that was not read, whose bytes would be taken for the
    // start of the next request.
    if (refusal != 0)
        return false;
    const std::string* field = reading.request.head.FindHeader("Connection");
    if (version == "HTTP/1.1")
        return field == nullptr || !HoldsToken(*field, "close");
    return version == "HTTP/1.0" && field != nullptr && HoldsToken(*field, "keep-alive");
}
